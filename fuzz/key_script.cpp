// Headless key scripts, fed any bytes as a script. Each line either is
// refused with a reason or types keys; the keys it types, written back as a
// script line (characters as themselves, other keys by name), type the same
// keys again.
#include <map>
#include <string>
#include <string_view>

#include "frontend/headless/key_script.h"
#include "fuzz_support.h"

namespace {

constexpr std::string_view kNames[] = {
    "ENTER", "ESC", "TAB", "SHIFTTAB", "BKSP", "SPACE", "UP", "DOWN", "LEFT", "RIGHT", "HOME", "END", "PGUP",
    "PGDN", "CTRLHOME", "CTRLEND", "CTRLPGUP", "CTRLPGDN", "F1", "SCROLLLOCK",
};

// How a script line types each key word: "{LBRACE}" for "{", a name for
// the keys that have one, else the character itself.
const std::map<pc::KeyWord, std::string>& spellings() {
  static const auto table = [] {
    std::map<pc::KeyWord, std::string> t;
    t[pc::keyWordForChar('{')] = "{LBRACE}";
    for (auto name : kNames) t.emplace(*pc::keyWordForName(name), "{" + std::string(name) + "}");
    for (int c = 0; c < 256; ++c)
      if (c != '\n') t.emplace(pc::keyWordForChar(static_cast<std::uint8_t>(c)), std::string(1, static_cast<char>(c)));
    return t;
  }();
  return table;
}

std::string written(pc::KeyWord key) {
  const auto found = spellings().find(key);
  FUZZ_CHECK(found != spellings().end());  // a key no script line can type
  return found->second;
}

// The script line that types these keys.
std::string lineFor(const frontend::ScriptLine& line) {
  if (line.typesNothing) return "{# comment}";
  std::string out;
  const bool enter = !line.keys.empty() && line.keys.back() == pc::key::kEnter;
  for (std::size_t i = 0; i + (enter ? 1 : 0) < line.keys.size(); ++i) out += written(line.keys[i]);
  if (!enter) out += "{NOENTER}";
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view script = fuzz::bytesOf(data, size);
  std::size_t start = 0;
  while (start <= script.size()) {
    const std::size_t end = std::min(script.find('\n', start), script.size());
    const std::string text(script.substr(start, end - start));
    start = end + 1;
    std::string error;
    const auto line = frontend::parseScriptLine(text, error);
    if (!line) {
      FUZZ_CHECK(!error.empty());
      continue;
    }
    FUZZ_CHECK(!line->typesNothing || line->keys.empty());
    std::string againError;
    const auto again = frontend::parseScriptLine(lineFor(*line), againError);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->keys == line->keys && again->typesNothing == line->typesNothing);
  }
  return 0;
}
