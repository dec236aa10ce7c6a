// The window runtime's command scanner, fed any bytes one write-character
// call at a time, as the program's output reaches it. Every character comes
// out exactly once and in order: written at once, held and then written
// where it was meant to go, or part of a command whose letter, separator
// and argument are the characters that were held. "~D" turns recognition
// off and "~E" on again, as the runtime does with them.
#include <cctype>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "winrt/scanner.h"

namespace {

struct Fed {
  std::uint8_t ch;
  int row, col;
};

bool isQuote(std::uint8_t ch) { return ch == '"' || ch == '\''; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  using Outcome = winrt::CommandScanner::Outcome;
  winrt::CommandScanner scanner;
  scanner.setRecognition((data[0] & 1) != 0);
  std::vector<Fed> held;
  std::uint8_t left = 0;  // the character just left of the cursor
  int row = 0, col = 0;
  auto write = [&](std::uint8_t ch) {
    left = ch;
    if (++col == 80) {
      col = 0;
      left = 0;
      row = (row + 1) % 25;
    }
  };

  for (std::size_t i = 1; i < size; ++i) {
    const std::uint8_t ch = data[i];
    const bool idle = !scanner.open();
    pc::VideoCall call;
    call.ah = 0x09;
    call.al = ch;
    const auto result = scanner.feed(call, row, col, left);
    switch (result.outcome) {
      case Outcome::PassOn:
        FUZZ_CHECK(idle && held.empty() && !scanner.open());
        FUZZ_CHECK(ch != '~' || isQuote(left));
        write(ch);
        break;
      case Outcome::Held:
        FUZZ_CHECK(scanner.open());
        held.push_back({ch, row, col});
        break;
      case Outcome::Abandoned: {
        held.push_back({ch, row, col});
        FUZZ_CHECK(!scanner.open() && result.release.size() == held.size());
        for (std::size_t k = 0; k < held.size(); ++k) {
          const auto& r = result.release[k];
          FUZZ_CHECK(r.call.al == held[k].ch && r.row == held[k].row && r.col == held[k].col);
          write(held[k].ch);
        }
        held.clear();
        break;
      }
      case Outcome::Complete: {
        held.push_back({ch, row, col});
        const auto& command = result.command;
        FUZZ_CHECK(!scanner.open() && held.size() >= 4);
        FUZZ_CHECK(held[0].ch == '~' && !isQuote(left));
        FUZZ_CHECK(std::toupper(held[1].ch) == command.letter);
        FUZZ_CHECK(winrt::kCommandLetters.find(command.letter) != std::string_view::npos);
        FUZZ_CHECK(held[2].ch == '=' || held[2].ch == '.');
        const bool terminator = ch == '/' || ch < 0x20;
        FUZZ_CHECK(command.slash == (ch == '/'));
        std::string argument;
        for (std::size_t k = 3; k < held.size() - (terminator ? 1 : 0); ++k) argument += static_cast<char>(held[k].ch);
        FUZZ_CHECK(command.argument == argument);
        FUZZ_CHECK(argument.size() <= winrt::kMaxArgument);
        FUZZ_CHECK(terminator || argument.size() == winrt::kMaxArgument);
        for (char c : argument) FUZZ_CHECK(c != '/' && static_cast<std::uint8_t>(c) >= 0x20);
        FUZZ_CHECK(winrt::normaliseArgument(argument).find(' ') == std::string::npos);
        if (!scanner.recognition()) FUZZ_CHECK(command.letter == 'E');
        if (command.letter == 'D') scanner.setRecognition(false);
        if (command.letter == 'E') scanner.setRecognition(true);
        held.clear();
        break;
      }
    }
  }
  return 0;
}
