// Converting the slots of every point, and the common-base conversion.
#include "modify/parameter_conversions.h"

#include "modify/slots.h"

namespace program {

using twoport::convertSY;
using twoport::k11;
using twoport::k12;
using twoport::k21;
using twoport::k22;
using twoport::PolarSet;
using twoport::RectSet;
using twoport::SyMode;

namespace {

void convertPoint(FrequencyPoint& point, Conversion conversion) {
  switch (conversion) {
    case Conversion::StoY: {
      PolarSet s = polarSlots(point);
      RectSet y;
      convertSY(s, y, SyMode::ToY);
      storePolarForms(point, y);
      break;
    }
    case Conversion::YtoS: {
      RectSet y = rectSlots(point);
      PolarSet s;
      convertSY(s, y, SyMode::ToS);
      storeSlots(point, s);
      break;
    }
    case Conversion::StoZ:
      storePolarForms(point, twoport::sToZ(polarSlots(point)));
      break;
    case Conversion::ZtoS:
      storeSlots(point, twoport::zToS(rectSlots(point)));
      break;
    case Conversion::StoABCD:
      storeSlots(point, twoport::sToAbcd(polarSlots(point)));
      break;
    case Conversion::ABCDtoS:
      storeSlots(point, twoport::abcdToS(rectSlots(point)));
      break;
  }
}

}  // namespace

void convertEveryPoint(DataSet& data, Conversion conversion) {
  forEveryPoint(data, [&](FrequencyPoint& point) { convertPoint(point, conversion); });
}

void commonBaseEveryPoint(DataSet& data) {
  forEveryPoint(data, [](FrequencyPoint& point) {
    PolarSet s = polarSlots(point);
    RectSet y;
    convertSY(s, y, SyMode::ToY);
    // Exchanging the common and the input terminal of a three-terminal device.
    RectSet base;
    base[k11] = {y[k11].re + y[k12].re + y[k21].re + y[k22].re, y[k11].im + y[k12].im + y[k21].im + y[k22].im};
    base[k12] = {(y[k12].re + y[k22].re) * Single(-1), (y[k12].im + y[k22].im) * Single(-1)};
    base[k21] = {(y[k21].re + y[k22].re) * Single(-1), (y[k21].im + y[k22].im) * Single(-1)};
    base[k22] = y[k22];
    convertSY(s, base, SyMode::ToS);
    storeSlots(point, s);
  });
}

}  // namespace program
