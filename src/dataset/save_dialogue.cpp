// The dialogue of every file the data menu writes for other tools under a
// name the user types (a Touchstone file, a CSV table): the name asked for,
// what stands there asked about, the file written safely.
#include "datafile/failure_words.h"
#include "dataset/dataset.h"

namespace program {

using console::AfterInput;
using datafile::diskFailureWords;

std::optional<std::string> saveUnderTypedName(Program& p, std::string_view ask,
                                              formats::TypedFileName (*rule)(std::string_view),
                                              const std::function<std::string()>& bytes) {
  auto& con = p.con;
  auto& out = p.screen();
  for (;;) {
    out.line(ask);
    const std::string typed = con.lineInput("", AfterInput::NextLine);
    if (typed.empty()) return std::nullopt;
    const auto chosen = rule(typed);
    if (!chosen.refusal.empty()) {
      out.wrapped(chosen.refusal, "");
      continue;
    }
    std::string name = chosen.name;
    try {
      const pc::Standing at = p.machine.disk.standingAt(name);
      if (at.kind == pc::Standing::Kind::Other) {
        out.wrapped(name + " is there already, and is " + at.what + ", not a file: it is left as it is.", "");
        continue;
      }
      if (at.kind == pc::Standing::Kind::File) {
        if (const auto found = p.machine.disk.findByOwnName(name)) name = found->filename().string();
        std::string answer;
        do {
          answer = con.inputText(name + " is there already. Replace it (y/n)");
        } while (answer != "y" && answer != "n" && answer != "Y" && answer != "N");
        if (answer == "n" || answer == "N") continue;
      }
      p.machine.disk.writeByOwnName(name, bytes());
    } catch (const core::RuntimeFailure& f) {
      out.wrappedLine(name, " was not written: ", diskFailureWords(f), ".");
      continue;
    }
    return name;
  }
}

void waitForMenu(Program& p) {
  p.screen().newline();
  p.screen().line("Press any key for the data menu.");
  p.con.waitKey();
  p.con.cls();
}

}  // namespace program
