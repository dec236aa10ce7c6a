// Added parts: the cascade and lead-or-feedback arithmetic and the per-point
// chains.
#include "modify/added_parts.h"

#include "core/frequency.h"
#include "modify/slots.h"

namespace program {

using core::Polar;
using core::Rect;
using twoport::kA;
using twoport::kB;
using twoport::kC;
using twoport::kD;
using twoport::PolarSet;
using twoport::RectSet;

namespace {

Rect rectOf(Single mag, Single ang) { return {core::realPart(mag, ang), core::imagPart(mag, ang)}; }

void addTo(Rect& target, Rect v) {
  target.re = target.re + v.re;
  target.im = target.im + v.im;
}

}  // namespace

RectSet addCascadeResistor(const PolarSet& abcd, CascadeElement kind, Single r) {
  RectSet out;
  for (std::size_t i = 0; i < 4; ++i) out[i] = rectOf(abcd[i].mag, abcd[i].ang);
  switch (kind) {
    case CascadeElement::InputSeries:
      addTo(out[kA], rectOf(abcd[kC].mag * r, abcd[kC].ang));
      addTo(out[kB], rectOf(abcd[kD].mag * r, abcd[kD].ang));
      break;
    case CascadeElement::OutputSeries:
      addTo(out[kB], rectOf(abcd[kA].mag * r, abcd[kA].ang));
      addTo(out[kD], rectOf(abcd[kC].mag * r, abcd[kC].ang));
      break;
    case CascadeElement::OutputShunt:
      addTo(out[kA], rectOf(abcd[kB].mag / r, abcd[kB].ang));
      addTo(out[kC], rectOf(abcd[kD].mag / r, abcd[kD].ang));
      break;
  }
  return out;
}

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
    const Single g = Single(1) / r;
    set[k11].re = set[k11].re + g;
    set[k12].re = set[k12].re - g;
    set[k21].re = set[k21].re - g;
    set[k22].re = set[k22].re + g;
    return;
  }
  const Single xl = core::kPi * Single(2) * f * l;
  const Single wc = core::kPi * Single(2) * f * c;
  const Single xc = Single(1) / wc;
  const Polar zf = core::toPolar(r, xl - xc);
  const Rect yf = rectOf(Single(1) / zf.mag, zf.ang * Single(-1));
  addTo(set[k11], yf);
  // -Yf: the angle of 1/Zf turned by pi.
  const Rect minusYf = rectOf(Single(1) / zf.mag, core::wrapAngle(core::kPi - zf.ang));
  addTo(set[k12], minusYf);
  addTo(set[k21], minusYf);
  addTo(set[k22], yf);
}

void addToEveryPoint(DataSet& data, Addition addition, Single r, Single l, Single c) {
  // The sign of the inductance selects the element in addLeadOrFeedback,
  // and exactly 0 selects the common-lead resistor, which added to Y is no
  // feedback element at all: a feedback inductance of 0 is taken as R only,
  // like a negative one.
  const Single feedbackInductance = (l == Single(0)) ? Single(-1) : l;
  // The slots are read as S: of any other form the result is no form.
  if (data.holds != SlotContent::S) data.holds = SlotContent::Unknown;
  // A resistor adds noise of its own and feedback moves the optimum source:
  // the device's measured noise parameters no longer describe the result.
  data.noise.clear();
  forEveryPoint(data, [&](FrequencyPoint& point) {
    switch (addition) {
      case Addition::BaseR:
      case Addition::SeriesR:
      case Addition::ShuntR: {
        const auto kind = addition == Addition::BaseR    ? CascadeElement::InputSeries
                          : addition == Addition::SeriesR ? CascadeElement::OutputSeries
                                                          : CascadeElement::OutputShunt;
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
  });
}

}  // namespace program
