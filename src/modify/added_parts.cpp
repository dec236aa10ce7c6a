// Added parts: the cascade and lead-or-feedback arithmetic and the per-point
// chains.
#include "modify/added_parts.h"

#include "console/format.h"
#include "core/frequency.h"
#include "modify/slots.h"

namespace program {

using core::Polar;
using core::Rect;
using twoport::PolarSet;
using twoport::RectSet;

namespace {

Rect rectOf(Single mag, Single ang) { return {core::realPart(mag, ang), core::imagPart(mag, ang)}; }

}  // namespace

void addLeadOrFeedback(RectSet& set, Single r, Single l, Single c, Single f) {
  using twoport::k11;
  using twoport::k12;
  using twoport::k21;
  using twoport::k22;
  if (l == Single(0)) {
    // A common-lead impedance appears in every element of Z.
    for (auto& z : set) z.re = z.re + r;
    return;
  }
  if (l < Single(0)) {
    addFeedbackConductance(set, r);
    return;
  }
  const Single xl = core::kPi * Single(2) * f * l;
  const Single wc = core::kPi * Single(2) * f * c;
  const Single xc = Single(1) / wc;
  const Polar zf = core::toPolar(r, xl - xc);
  const Rect yf = rectOf(Single(1) / zf.mag, zf.ang * Single(-1));
  using element_values::addTo;
  addTo(set[k11], yf);
  // -Yf: the angle of 1/Zf turned by pi.
  const Rect minusYf = rectOf(Single(1) / zf.mag, core::wrapAngle(core::kPi - zf.ang));
  addTo(set[k12], minusYf);
  addTo(set[k21], minusYf);
  addTo(set[k22], yf);
}

void addToPoint(FrequencyPoint& point, Addition addition, Single r, Single l, Single c) {
  // The sign of the inductance selects the element in addLeadOrFeedback,
  // and exactly 0 selects the common-lead resistor, which added to Y is no
  // feedback element at all: a feedback inductance of 0 is taken as R only,
  // like a negative one.
  const Single feedbackInductance = (l == Single(0)) ? Single(-1) : l;
  switch (addition) {
    case Addition::BaseR:
    case Addition::SeriesR:
    case Addition::ShuntR:
    case Addition::InputShuntR: {
      const auto kind = addition == Addition::BaseR     ? CascadeElement::InputSeries
                        : addition == Addition::SeriesR ? CascadeElement::OutputSeries
                        : addition == Addition::ShuntR  ? CascadeElement::OutputShunt
                                                        : CascadeElement::InputShunt;
      storeSlots(point, twoport::abcdToS(addCascadeResistor(twoport::sToAbcd(polarSlots(point)), kind, r)));
      break;
    }
    case Addition::EmitterR: {
      RectSet z = twoport::sToZ(polarSlots(point));
      addLeadOrFeedback(z, r, 0, 0, core::hzFromMhz(point.frequency));
      storeSlots(point, twoport::zToS(z));
      break;
    }
    case Addition::Feedback: {
      PolarSet s = polarSlots(point);
      RectSet y;
      twoport::convertSY(s, y, twoport::SyMode::ToY);
      addLeadOrFeedback(y, r, feedbackInductance, c, core::hzFromMhz(point.frequency));
      twoport::convertSY(s, y, twoport::SyMode::ToS);
      storeSlots(point, s);
      break;
    }
  }
}

void addToEveryPoint(DataSet& data, Addition addition, Single r, Single l, Single c) {
  // The slots are read as S: of any other form the result is no form.
  if (data.holds != SlotContent::S) data.holds = SlotContent::Unknown;
  // A resistor adds noise of its own and feedback moves the optimum source:
  // the device's measured noise parameters no longer describe the result.
  data.noise.clear();
  data.additions.push_back(additionText(addition, r, l, c));
  forEveryPoint(data, [&](FrequencyPoint& point) { addToPoint(point, addition, r, l, c); });
}

std::string additionText(Addition addition, Single r, Single l, Single c) {
  const std::string ohms = console::plainNumber(r) + " ohms";
  switch (addition) {
    case Addition::BaseR:
      return "series resistor " + ohms + " at the input";
    case Addition::SeriesR:
      return "series resistor " + ohms + " at the output";
    case Addition::ShuntR:
      return "shunt resistor " + ohms + " across the output";
    case Addition::InputShuntR:
      return "shunt resistor " + ohms + " across the input";
    case Addition::EmitterR:
      return "resistor " + ohms + " in the common lead";
    case Addition::Feedback:
      break;
  }
  std::string text = "feedback resistor " + ohms;
  // An inductance above 0 brings the capacitor along; 0 or below is R alone.
  if (l > Single(0)) {
    text += ", " + console::plainNumber(l / 1e-9f) + " nH, " + console::plainNumber(c / 1e-12f) + " pF";
  }
  return text + " from output to input";
}

}  // namespace program
