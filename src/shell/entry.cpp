#include "shell/entry.h"

#include "core/frequency.h"
#include "core/polar.h"

namespace program {

void enterSParameters(Program& p, FrequencyPoint& point) {
  for (const SParameterField* s : kEntryOrder) {
    for (;;) {
      p.con.cls();
      const auto v = p.con.inputNumbers(s->prompt, 2);
      point.*s->mag = v[0];
      point.*s->ang = v[1];
      if (s->accepts(v[0], v[1])) break;
    }
  }
  for (const SParameterField* s : kEntryOrder) point.*s->ang = point.*s->ang * core::kDegToRad;
}

Single enterFrequency(Program& p, std::string_view prompt) {
  for (;;) {
    p.con.cls();
    const Single mhz = p.con.inputNumber(prompt);
    if (frequencyInRange(mhz)) return mhz;
  }
}

Single askInRange(Program& p, std::string_view prompt, Single lo, Single hi) {
  for (;;) {
    const Single v = p.con.inputNumber(prompt);
    if (inRange(v, lo, hi)) return v;
  }
}

void finishDeviceEntry(WorkingDevice& d) {
  d.frequency = core::hzFromMhz(d.frequency);
  d.s11Re = core::realPart(d.s11Mag, d.s11Ang);
  d.s11Im = core::imagPart(d.s11Mag, d.s11Ang);
}

}  // namespace program
