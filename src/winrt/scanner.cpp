#include "winrt/scanner.h"

#include <cctype>

namespace winrt {

namespace {
bool isQuote(std::uint8_t ch) { return ch == '"' || ch == '\''; }
}  // namespace

void CommandScanner::reset() {
  state_ = State::Idle;
  held_.clear();
  command_ = Command{};
}

CommandScanner::Result CommandScanner::abandon() {
  Result r;
  r.outcome = Outcome::Abandoned;
  r.release = std::move(held_);
  reset();
  return r;
}

CommandScanner::Result CommandScanner::feed(const pc::VideoCall& call, int row, int col, std::uint8_t leftOfCursor) {
  const std::uint8_t ch = call.al;
  switch (state_) {
    case State::Idle: {
      // A "~" opens a command unless it stands right of a quote on the screen.
      if (ch != '~' || isQuote(leftOfCursor)) return {};
      held_.push_back({call, row, col});
      state_ = State::Letter;
      return {Outcome::Held, {}, {}};
    }
    case State::Letter: {
      held_.push_back({call, row, col});
      const char letter = static_cast<char>(std::toupper(ch));
      const bool known = recognition_ ? kCommandLetters.find(letter) != std::string_view::npos : letter == 'E';
      if (!known) return abandon();
      command_.letter = letter;
      state_ = State::Separator;
      return {Outcome::Held, {}, {}};
    }
    case State::Separator: {
      held_.push_back({call, row, col});
      if (ch != '=' && ch != '.') return abandon();
      state_ = State::Argument;
      return {Outcome::Held, {}, {}};
    }
    case State::Argument: {
      const bool terminator = ch == '/' || ch < 0x20;
      if (!terminator) command_.argument += static_cast<char>(ch);
      if (terminator || command_.argument.size() >= kMaxArgument) {
        Result r;
        r.outcome = Outcome::Complete;
        r.command = std::move(command_);
        r.command.slash = ch == '/';
        reset();
        return r;
      }
      return {Outcome::Held, {}, {}};
    }
  }
  return {};
}

std::string normaliseArgument(std::string_view argument) {
  // "{a}..." names one key in braces: its letter's case is its meaning.
  const bool keyName = argument.size() >= 3 && argument[0] == '{' && argument[2] == '}';
  std::string out;
  bool literal = false;
  for (char c : argument) {
    if (c == ' ') continue;
    if (c == '=') literal = true;
    if (c == ',') literal = false;
    out += literal || keyName ? c : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

}  // namespace winrt
