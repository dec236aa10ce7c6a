// Key scripts of the headless frontend.
#include <gtest/gtest.h>

#include "frontend/headless/key_script.h"

namespace {

using frontend::parseScriptLine;
namespace key = pc::key;

TEST(KeyScript, LinesBecomeKeyWords) {
  const pc::KeyWord a = pc::keyWordForChar('a'), brace = pc::keyWordForChar('{');
  // Each case is a script line with the key words it should yield. Every line ends with Enter
  // unless it has {NOENTER}, and an empty line still gives Enter.
  struct Case {
    const char* line;
    std::vector<pc::KeyWord> keys;
    // Set only for a line that is nothing but a comment. A comment after typed text leaves it
    // false.
    bool nothing;
  } cases[] = {
      {"a", {a, key::kEnter}, false},
      {"", {key::kEnter}, false},
      {"{RIGHT*3}{NOENTER}", {key::kRight, key::kRight, key::kRight}, false},
      {"{LBRACE}a", {brace, a, key::kEnter}, false},
      {"{# a comment}", {}, true},
      {"a{# typed, then a comment}", {a, key::kEnter}, false},
      {"{F1}{ESC}{CTRLPGDN}", {key::kF1, key::kEsc, key::kCtrlPgDn, key::kEnter}, false},
  };
  for (const auto& c : cases) {
    std::string error;
    auto line = parseScriptLine(c.line, error);
    // ASSERT stops at the first refused line and shows the parser's error.
    ASSERT_TRUE(line) << c.line << ": " << error;
    EXPECT_EQ(line->keys, c.keys) << c.line;
    EXPECT_EQ(line->typesNothing, c.nothing) << c.line;
  }
}

TEST(KeyScript, MalformedLinesAreRefused) {
  // An unknown name, a repeat count of zero, text after {NOENTER}, and an unclosed brace.
  for (const char* bad : {"{UPP}", "{RIGHT*0}", "{NOENTER}x", "{RIGHT"}) {
    std::string error;
    EXPECT_FALSE(parseScriptLine(bad, error)) << bad;
    // A refusal must also give its reason.
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
