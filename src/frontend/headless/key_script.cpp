#include "frontend/headless/key_script.h"

#include <cstdlib>

namespace frontend {

std::optional<ScriptLine> parseScriptLine(const std::string& raw, std::string& error) {
  std::string line = raw;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  ScriptLine out;
  bool enter = true, anyKeyOrText = false, anyComment = false;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] != '{') {
      out.keys.push_back(pc::keyWordForChar(static_cast<std::uint8_t>(line[i])));
      anyKeyOrText = true;
      ++i;
      continue;
    }
    const auto close = line.find('}', i);
    if (close == std::string::npos) {
      error = "unclosed { in key script line: " + raw;
      return std::nullopt;
    }
    std::string name = line.substr(i + 1, close - i - 1);
    i = close + 1;
    if (!name.empty() && name[0] == '#') {
      anyComment = true;
      continue;
    }
    if (name == "NOENTER") {
      if (i != line.size()) {
        error = "{NOENTER} must end the line: " + raw;
        return std::nullopt;
      }
      enter = false;
      anyKeyOrText = true;
      continue;
    }
    int count = 1;
    if (const auto star = name.find('*'); star != std::string::npos) {
      char* end = nullptr;
      const long n = std::strtol(name.c_str() + star + 1, &end, 10);
      if (!end || *end || n < 1 || n > 10000) {
        error = "bad repeat count in {" + name + "}";
        return std::nullopt;
      }
      count = static_cast<int>(n);
      name.resize(star);
    }
    std::optional<pc::KeyWord> key;
    if (name == "LBRACE") {
      key = pc::keyWordForChar('{');
    } else {
      key = pc::keyWordForName(name);
    }
    if (!key) {
      error = "unknown key {" + name + "} in key script line: " + raw;
      return std::nullopt;
    }
    for (int k = 0; k < count; ++k) out.keys.push_back(*key);
    anyKeyOrText = true;
  }
  if (anyComment && !anyKeyOrText) {
    out.typesNothing = true;
    return out;
  }
  if (enter) out.keys.push_back(pc::key::kEnter);
  return out;
}

}  // namespace frontend
