// Headless key scripts: what a tester types, one answer per line.
//
// Each line is typed followed by Enter. {UP} {DOWN} {LEFT} {RIGHT} {HOME}
// {END} {PGUP} {PGDN} {CTRLHOME} {CTRLEND} {CTRLPGUP} {CTRLPGDN} {ENTER}
// {ESC} {F1} {TAB} {SHIFTTAB} {SPACE} {BKSP} {SCROLLLOCK} {LBRACE} type one
// key; {RIGHT*12} types it 12 times; a line ending in {NOENTER} is typed
// without the Enter; {# ...} is a comment, and a line holding only comments
// types nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pc/keys.h"

namespace frontend {

struct ScriptLine {
  std::vector<pc::KeyWord> keys;
  bool typesNothing = false;  // only comments
};

// nullopt with the reason in `error` for a malformed line.
std::optional<ScriptLine> parseScriptLine(const std::string& line, std::string& error);

}  // namespace frontend
