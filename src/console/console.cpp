#include "console/console.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/failure.h"
#include "pc/colours.h"

namespace console {

using core::FailureKind;
using core::RuntimeFailure;

// ---------------------------------------------------------------- ScreenOut

namespace {

// Text in the graphics modes is bright white on black.
std::uint8_t textAttribute(const pc::Display& display) {
  return display.graphics() ? pc::colour::attribute(pc::colour::kBrightWhite, pc::colour::kBlack)
                            : pc::colour::kPlainText;
}

}  // namespace

int ScreenOut::position() const { return pendingWrap_ ? kWidth + 1 : display_.cursorCol() + 1; }

void ScreenOut::newline() {
  pendingWrap_ = false;
  int row = display_.cursorRow();
  if (row < scrollBottom()) {
    ++row;
  } else {
    // Rows 1 to 24 scroll; the last row lies outside the scrolling area.
    display_.scrollUp(0, scrollBottom());
    row = scrollBottom();
  }
  display_.setCursor(row, 0);
  display_.noteNewline();
}

void ScreenOut::emit(std::uint8_t ch) {
  if (pendingWrap_) newline();
  const int row = display_.cursorRow(), col = display_.cursorCol();
  display_.write(row, col, ch, textAttribute(display_));
  if (col + 1 >= kWidth) {
    pendingWrap_ = true;
  } else {
    display_.setCursor(row, col + 1);
  }
}

// A run of characters a line's piece at a time: the same characters
// written to the same cells as emit() writes them, with the cursor moved
// once for the piece (most of what the program shows goes through here).
void ScreenOut::emitRun(std::string_view s) {
  const std::uint8_t attr = textAttribute(display_);
  while (!s.empty()) {
    if (pendingWrap_) newline();
    const int row = display_.cursorRow(), col = display_.cursorCol();
    const auto piece = std::min(s.size(), static_cast<std::size_t>(std::max(kWidth - col, 1)));
    display_.writeRun(row, col, s.substr(0, piece), attr);
    const int end = col + static_cast<int>(piece);
    if (end >= kWidth) {
      display_.setCursor(row, end - 1);
      pendingWrap_ = true;
    } else {
      display_.setCursor(row, end);
    }
    s.remove_prefix(piece);
  }
}

void ScreenOut::backspace() {
  int row = display_.cursorRow(), col = display_.cursorCol();
  if (pendingWrap_) {
    pendingWrap_ = false;
  } else if (col > 0) {
    --col;
  } else if (row > 0) {
    --row;
    col = kWidth - 1;
  }
  display_.poke(row, col, ' ', textAttribute(display_));
  display_.setCursor(row, col);
}

// --------------------------------------------------------------- PrinterOut

void PrinterOut::emit(std::uint8_t ch) {
  if (static_cast<int>(line_.size()) >= kWidth) newline();
  line_ += static_cast<char>(ch);
}

void PrinterOut::emitRun(std::string_view s) {
  while (!s.empty()) {
    if (static_cast<int>(line_.size()) >= kWidth) newline();
    const auto piece = std::min(s.size(), static_cast<std::size_t>(kWidth) - line_.size());
    line_.append(s.substr(0, piece));
    s.remove_prefix(piece);
  }
}

void PrinterOut::newline() {
  std::string bytes = line_ + "\r\n";
  line_.clear();
  printer_.write(bytes);
}

void PrinterOut::formFeed() {
  emit(12);
  newline();
}

// ------------------------------------------------------------------ Console

Console::Console(pc::Machine& machine)
    : machine_(machine), screen_(machine.display), printer_(machine.printer) {}

void Console::cls() {
  machine_.display.clear();
  screen_.resetWrap();
}

void Console::locate(int row, int col) {
  if (row < 1 || row > machine_.display.rows() || col < 1 || col > machine_.display.cols())
    throw RuntimeFailure(FailureKind::IllegalFunctionCall, "cursor position");
  machine_.display.setCursor(row - 1, col - 1);
  screen_.resetWrap();
}

void Console::setMode(int mode) {
  machine_.display.setMode(mode);
  screen_.resetWrap();
}

void Console::sendWindowCommand(std::string_view command) {
  for (char c : command) {
    pc::VideoCall call;
    call.ah = 0x09;
    call.al = static_cast<std::uint8_t>(c);
    call.bh = 0;
    call.bl = pc::colour::kPlainText;
    call.cx = 1;
    machine_.video.call(call);
  }
}

std::string Console::readLine(std::string_view endKeys, std::uint8_t* endedBy) {
  auto& display = machine_.display;
  std::string line;
  display.setCursorVisible(true);
  if (endedBy) *endedBy = 0;
  for (;;) {
    const pc::KeyWord key = machine_.keyboard.read();
    const std::uint8_t ch = pc::charOf(key);
    if (ch == 0x0D) break;
    if (ch != 0 && endKeys.find(static_cast<char>(ch)) != std::string_view::npos && (ch < 0x20 || line.empty())) {
      if (endedBy) *endedBy = ch;
      break;
    }
    if (ch == 0x08) {
      if (!line.empty()) {
        line.pop_back();
        screen_.backspace();
      }
    } else if (ch == 0x1B) {
      // Esc wipes the line typed so far.
      while (!line.empty()) {
        line.pop_back();
        screen_.backspace();
      }
    } else if (ch >= 0x20 && ch != 0x7F && line.size() < kMaxLine) {
      line += static_cast<char>(ch);
      screen_.put(std::string_view(reinterpret_cast<const char*>(&ch), 1));
    }
  }
  display.setCursorVisible(false);
  return line;
}

std::string Console::menuChoice(std::string_view showCommand, AfterInput after) {
  sendWindowCommand(showCommand);
  std::string word = lineInput("", after);
  sendWindowCommand("~C=ALL/");
  return word;
}

std::string Console::lineInput(std::string_view prompt, AfterInput after) {
  screen_.put(prompt);
  std::string line = readLine();
  if (after == AfterInput::NextLine) screen_.newline();
  return line;
}

bool Console::splitFields(std::string_view line, const std::vector<FieldKind>& kinds, std::vector<Field>& out,
                          bool& overflow) {
  out.clear();
  overflow = false;
  std::size_t i = 0;
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    if (k > 0) {
      if (i >= line.size() || line[i] != ',') return false;  // fewer fields than values
      ++i;
    }
    Field f;
    if (kinds[k] == FieldKind::Text) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
      if (i < line.size() && line[i] == '"') {
        const auto close = line.find('"', i + 1);
        f.text = std::string(line.substr(i + 1, close == std::string_view::npos ? std::string_view::npos : close - i - 1));
        i = close == std::string_view::npos ? line.size() : close + 1;
        while (i < line.size() && line[i] == ' ') ++i;
        if (i < line.size() && line[i] != ',') return false;
      } else {
        const auto comma = line.find(',', i);
        const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
        std::string_view t = line.substr(i, end - i);
        while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
        f.text = std::string(t);
        i = end;
      }
    } else {
      const auto comma = line.find(',', i);
      const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
      const std::string_view field = line.substr(i, end - i);
      const ParsedNumber p = parseNumber(field);
      if (p.end != field.size()) {
        // Only blanks may follow the number.
        for (std::size_t j = p.end; j < field.size(); ++j)
          if (field[j] != ' ' && field[j] != '\t') return false;
      }
      if (!p.value) {
        overflow = true;
        return false;
      }
      f.number = *p.value;
      i = end;
    }
    out.push_back(std::move(f));
  }
  return i == line.size();  // more fields than values refuse the line
}

namespace {

// The line, blanks around it left out, is `word` in any case of its letters.
bool typedAlone(std::string_view line, std::string_view word) {
  const auto first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return word.empty();
  const std::string_view typed = line.substr(first, line.find_last_not_of(" \t") - first + 1);
  return typed.size() == word.size() && std::equal(typed.begin(), typed.end(), word.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

}  // namespace

std::vector<Console::Field> Console::prompted(std::string_view prompt, const std::vector<FieldKind>& kinds,
                                             std::string_view endKeys, std::uint8_t* endedBy, const Words* words) {
  std::vector<Field> fields;
  for (;;) {
    screen_.put(prompt);
    screen_.put("? ");
    const std::string line = readLine(endKeys, endedBy);
    screen_.newline();
    if (endedBy && *endedBy != 0) return {};
    if (words) {
      for (std::string_view w : words->words) {
        if (typedAlone(line, w)) {
          words->word = std::string(w);
          return {};
        }
      }
    }
    bool overflow = false;
    if (splitFields(line, kinds, fields, overflow)) return fields;
    if (overflow) screen_.line("Overflow");
    screen_.line("Redo from start");
  }
}

Single Console::inputNumber(std::string_view prompt) {
  return prompted(prompt, {FieldKind::Number})[0].number;
}

std::vector<Single> Console::inputNumbers(std::string_view prompt, int count) {
  const auto fields = prompted(prompt, std::vector<FieldKind>(static_cast<std::size_t>(count), FieldKind::Number));
  std::vector<Single> values;
  for (const auto& f : fields) values.push_back(f.number);
  return values;
}

std::string Console::inputText(std::string_view prompt) { return prompted(prompt, {FieldKind::Text})[0].text; }

Console::TextOrKey Console::inputTextOrKey(std::string_view prompt, std::string_view keys) {
  TextOrKey result;
  const auto fields = prompted(prompt, {FieldKind::Text}, keys, &result.key);
  if (result.key == 0) result.text = fields[0].text;
  return result;
}

Console::NumberOrWord Console::inputNumberOrWord(std::string_view prompt, const std::vector<std::string_view>& words) {
  NumberOrWord result{Single(0), ""};
  const Words taken{words, result.word};
  const auto fields = prompted(prompt, {FieldKind::Number}, {}, nullptr, &taken);
  if (result.word.empty()) result.number = fields[0].number;
  return result;
}

std::string Console::inkey() {
  if (!machine_.keyboard.peek()) return "";
  const pc::KeyWord key = machine_.keyboard.read();
  const std::uint8_t ch = pc::charOf(key);
  if (ch == 0 || ch == 0xE0) return std::string{'\0', static_cast<char>(pc::scanOf(key))};
  return std::string(1, static_cast<char>(ch));
}

void Console::waitKey() { (void)machine_.keyboard.read(); }

std::string Console::dateText() const {
  const std::tm t = machine_.clock.now();
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900);
  return buf;
}

std::string Console::timeText() const {
  const std::tm t = machine_.clock.now();
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
  return buf;
}

void Console::listDirectory(std::string_view pattern) {
  const auto entries = machine_.disk.list(pattern);
  if (entries.empty()) throw RuntimeFailure(FailureKind::FileNotFound, std::string(pattern));
  screen_.line(machine_.disk.currentDirectoryText());
  int onLine = 0;
  for (const auto& e : entries) {
    // Name left-aligned in 8 columns, extension with its point in 4; a name
    // longer than DOS allowed is shown whole rather than cut.
    std::string base = e.name, ext;
    const auto dot = e.name.rfind('.');
    if (dot != std::string::npos && dot > 0) {
      base = e.name.substr(0, dot);
      ext = e.name.substr(dot);
    }
    if (base.size() < 8) base.resize(8, ' ');
    if (ext.size() < 4) ext.resize(4, ' ');
    screen_.put(base + ext + (e.directory ? "<DIR> " : "      "));
    if (++onLine == 4) {
      screen_.newline();
      onLine = 0;
    }
  }
  screen_.newline();
  screen_.line(Single(static_cast<float>(machine_.disk.freeBytes())), "Bytes free");
}

void Console::deleteFiles(std::string_view pattern) { machine_.disk.remove(pattern); }

}  // namespace console
