// The stability survey across frequency: in which part of the band the
// device is unconditionally stable (K > 1 with |Delta| < 1, or K > 1 with
// B1 > 0).
#include "dataset/dataset.h"
#include "dataset/tables.h"
#include "formats/csv.h"

namespace program {

void stabilitySurvey(Program& p) {
  auto& con = p.con;
  const auto& data = p.data;
  con.cls();
  ScreenPager pager;
  if (dataSetMissing(p)) return;
  // The window is asked once: an unexpected answer prints no table at all.
  const std::string device = con.menuChoice("~W=LIST,NOESC/", console::AfterInput::StayOnLine);
  con.cls();
  if (device == kCsvChoice) {
    // Worked out whole before a name is asked: a fault of a point goes to
    // the failure handler, and no file is written.
    writeCsvTable(p, "The stability survey", formats::surveyCsvBytes(data));
    return;
  }

  if (device == "p") printSurveyHeader(p.printer());
  if (device == "s") printSurveyHeader(p.screen());
  for (int k = 1; Single(k) <= data.pointCount; ++k) {
    const FrequencyPoint& point = data.point(k);
    // Worked out for every point, even when nothing is printed.
    const PointStabilityResult s = stabilityOf(point);
    if (device == "p") {
      printSurveyRow(p.printer(), point, s);
    } else if (device == "s") {
      printSurveyRow(p.screen(), point, s);
      pager.afterRow(p);
    }
  }
  // No form feed follows the printed survey.
  if (device == "p") p.printer().endJob();
  finishScreenTable(p);
}

}  // namespace program
