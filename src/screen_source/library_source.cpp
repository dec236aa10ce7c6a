#include "screen_source/library_source.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <optional>
#include <set>

#include "pc/cp437.h"
#include "pc/keys.h"
#include "pc/utf8.h"

namespace winrt {

namespace {

// The sixteen colours of the text screen, by attribute nibble.
constexpr std::array<std::string_view, 16> kColours = {
    "black",    "blue",      "green",      "cyan",      "red",      "magenta",      "brown",  "lightgrey",
    "darkgrey", "lightblue", "lightgreen", "lightcyan", "lightred", "lightmagenta", "yellow", "white",
};

struct FlagName {
  std::string_view name;
  std::uint8_t bit;
};
constexpr FlagName kFlags[] = {
    {"noesc", flag::kNoEsc},   {"perm", flag::kPerm},       {"bit2", flag::kBit2},      {"bit3", flag::kBit3},
    {"nomove", flag::kNoMove}, {"nohelp", flag::kNoHelp},   {"noclose", flag::kNoClose}, {"nowait", flag::kNoWait},
};

// ------------------------------------------------------------ tokenising

struct Token {
  std::string text;
  bool quoted = false;
};

// Splits a line into words and quoted strings (escapes resolved, still
// UTF-8); a "#" outside quotes ends the line.
bool tokenise(std::string_view line, std::vector<Token>& out, std::string& error) {
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      Token t{"", true};
      ++i;
      for (;;) {
        if (i >= line.size()) {
          error = "unterminated string";
          return false;
        }
        const char d = line[i++];
        if (d == '"') break;
        if (static_cast<unsigned char>(d) < 0x20) {
          error = "control character in a string; write \\xNN";
          return false;
        }
        if (d != '\\') {
          t.text += d;
          continue;
        }
        if (i >= line.size()) {
          error = "unterminated string";
          return false;
        }
        const char e = line[i++];
        if (e == '"' || e == '\\') {
          t.text += e;
        } else if (e == 'x' && i + 2 <= line.size()) {
          unsigned v = 0;
          const auto r = std::from_chars(line.data() + i, line.data() + i + 2, v, 16);
          if (r.ec != std::errc{} || r.ptr != line.data() + i + 2) {
            error = "bad \\x escape";
            return false;
          }
          // Marked so that the byte is taken as it is, not as UTF-8.
          t.text += '\x01';
          t.text += static_cast<char>(v);
          i += 2;
        } else {
          error = std::string("unknown escape \\") + e;
          return false;
        }
      }
      out.push_back(std::move(t));
    } else {
      Token t;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') t.text += line[i++];
      out.push_back(std::move(t));
    }
  }
  return true;
}

// UTF-8 (with raw bytes marked by 01h) to code page 437 bytes.
std::optional<std::string> toCp437(std::string_view s, std::string& error) {
  std::string out;
  while (!s.empty()) {
    if (s[0] == '\x01' && s.size() > 1) {
      out += s[1];
      s.remove_prefix(2);
      continue;
    }
    const pc::Utf8Char c = pc::decodeUtf8(s);
    if (c.status != pc::Utf8Char::Status::Complete) {
      error = "text is not UTF-8";
      return std::nullopt;
    }
    const auto byte = pc::unicodeToCp437(c.cp);
    if (!byte) {
      error = "character U+" + std::to_string(static_cast<unsigned>(c.cp)) + " is not in code page 437";
      return std::nullopt;
    }
    out += static_cast<char>(*byte);
    s.remove_prefix(c.length);
  }
  return out;
}

// Key text (pc/keys.h) with raw key words as well: {x1C0D}.
std::optional<std::vector<pc::KeyWord>> parseKeys(std::string_view s, std::string& error) {
  std::vector<pc::KeyWord> keys;
  for (const pc::KeyPiece& piece : pc::splitKeyText(s)) {
    switch (piece.kind) {
      case pc::KeyPiece::Kind::Char: {
        if (piece.ch == '\x01') {
          error = "\\x escapes are not keys; write {xHHHH}";
          return std::nullopt;
        }
        const auto ch = static_cast<std::uint8_t>(piece.ch);
        if (ch < 0x20 || ch > 0x7E) {
          error = "only typed characters and {NAMES} make keys";
          return std::nullopt;
        }
        keys.push_back(pc::keyWordForChar(ch));
        break;
      }
      case pc::KeyPiece::Kind::Unclosed:
        error = "unclosed { in keys";
        return std::nullopt;
      case pc::KeyPiece::Kind::Name: {
        const std::string_view name = piece.name;
        if (name.size() == 5 && name[0] == 'x') {
          unsigned v = 0;
          const auto r = std::from_chars(name.data() + 1, name.data() + 5, v, 16);
          if (r.ec != std::errc{} || r.ptr != name.data() + 5) {
            error = "bad raw key {" + std::string(name) + "}";
            return std::nullopt;
          }
          keys.push_back(static_cast<pc::KeyWord>(v));
        } else if (const auto k = pc::keyWordForName(name)) {
          keys.push_back(*k);
        } else {
          error = "unknown key {" + std::string(name) + "}";
          return std::nullopt;
        }
        break;
      }
    }
  }
  return keys;
}

std::optional<int> number(const Token& t) {
  int v = 0;
  const auto r = std::from_chars(t.text.data(), t.text.data() + t.text.size(), v);
  if (t.quoted || r.ec != std::errc{} || r.ptr != t.text.data() + t.text.size()) return std::nullopt;
  return v;
}

std::optional<int> colour(const Token& t) {
  for (std::size_t i = 0; i < kColours.size(); ++i)
    if (t.text == kColours[i]) return static_cast<int>(i);
  const auto n = number(t);
  if (n && *n >= 0 && *n <= 15) return n;
  return std::nullopt;
}

bool validName(std::string_view name) {
  return !name.empty() && name.size() <= kNameSize && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

std::string trimmedName(std::string_view padded) {
  const auto end = padded.find_last_not_of(' ');
  return std::string(padded.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

// ------------------------------------------------------------ compiling

class Compiler {
 public:
  CompiledSource run(std::string_view source);

 private:
  using Tokens = std::vector<Token>;
  // One statement; t[0] is its word.
  void statement(const Tokens& t);
  void openWindow(const Tokens& t);
  // The statements inside a window, one handler each.
  void end(const Tokens& t, WindowRecord& w);
  void at(const Tokens& t, WindowRecord& w);
  void size(const Tokens& t, WindowRecord& w);
  void colourStatement(const Tokens& t, WindowRecord& w);
  void border(const Tokens& t, WindowRecord& w);
  void bar(const Tokens& t, WindowRecord& w);
  void current(const Tokens& t, WindowRecord& w);
  void returnSetting(const Tokens& t, WindowRecord& w);
  void kind(const Tokens& t, WindowRecord& w);
  void esc(const Tokens& t, WindowRecord& w);
  void flags(const Tokens& t, WindowRecord& w);
  void text(const Tokens& t, WindowRecord& w) { line(t, w, false); }
  void item(const Tokens& t, WindowRecord& w) { line(t, w, true); }
  void rule(const Tokens& t, WindowRecord& w);
  void finishWindow();
  void err(std::string message) { result_.errors.push_back({lineNo_, std::move(message)}); }
  bool count(const std::vector<Token>& t, std::size_t n) {
    if (t.size() == n) return true;
    err("'" + t[0].text + "' takes " + std::to_string(n - 1) + " value(s)");
    return false;
  }
  std::optional<int> ranged(const Token& t, int lo, int hi, std::string_view what) {
    const auto v = number(t);
    if (!v || *v < lo || *v > hi) {
      err(std::string(what) + " must be a number from " + std::to_string(lo) + " to " + std::to_string(hi));
      return std::nullopt;
    }
    return v;
  }
  void line(const Tokens& t, WindowRecord& w, bool item);

  CompiledSource result_;
  std::optional<WindowRecord> window_;
  int windowLine_ = 0;
  int lineNo_ = 0;
  bool currentGiven_ = false;
  std::vector<std::pair<int, std::string>> helpRefs_;  // source line, name
};

CompiledSource Compiler::run(std::string_view source) {
  std::size_t pos = 0;
  while (pos <= source.size()) {
    const auto nl = std::min(source.find('\n', pos), source.size());
    ++lineNo_;
    std::vector<Token> tokens;
    std::string error;
    if (!tokenise(source.substr(pos, nl - pos), tokens, error)) {
      err(error);
    } else if (!tokens.empty()) {
      statement(tokens);
    }
    pos = nl + 1;
  }
  if (window_) {
    lineNo_ = windowLine_;
    err("window " + trimmedName(window_->name) + " has no 'end'");
  }
  std::set<std::string> names;
  for (const auto& w : result_.windows) names.insert(w.name);
  for (const auto& [at, name] : helpRefs_)
    if (!names.count(paddedName(name))) result_.errors.push_back({at, "help window " + name + " is not in the library"});
  if (result_.windows.size() > kMaxWindows) result_.errors.push_back({lineNo_, "more than 255 windows"});
  // Only a library free of other errors is tried in the writer: what it
  // refuses then is the size of the whole.
  std::string error;
  if (result_.errors.empty() && !encodeLibraryFile(result_.windows, error)) result_.errors.push_back({lineNo_, error});
  return std::move(result_);
}

void Compiler::statement(const Tokens& t) {
  struct Statement {
    std::string_view word;
    void (Compiler::*handle)(const Tokens&, WindowRecord&);
  };
  // The "default-" words set what DEF restores, and not what is shown now.
  static constexpr Statement kStatements[] = {
      {"end", &Compiler::end},
      {"at", &Compiler::at},
      {"default-at", &Compiler::at},
      {"size", &Compiler::size},
      {"colour", &Compiler::colourStatement},
      {"default-colour", &Compiler::colourStatement},
      {"border", &Compiler::border},
      {"default-border", &Compiler::border},
      {"bar", &Compiler::bar},
      {"default-bar", &Compiler::bar},
      {"current", &Compiler::current},
      {"return", &Compiler::returnSetting},
      {"kind", &Compiler::kind},
      {"esc", &Compiler::esc},
      {"flags", &Compiler::flags},
      {"text", &Compiler::text},
      {"item", &Compiler::item},
      {"rule", &Compiler::rule},
  };
  const std::string& word = t[0].text;
  if (t[0].quoted) {
    err("a statement starts with a word");
    return;
  }
  if (word == "window") {
    openWindow(t);
    return;
  }
  if (!window_) {
    err("'" + word + "' outside a window");
    return;
  }
  const auto found = std::find_if(std::begin(kStatements), std::end(kStatements),
                                  [&](const Statement& st) { return st.word == word; });
  if (found == std::end(kStatements)) {
    err("unknown statement '" + word + "'");
    return;
  }
  (this->*found->handle)(t, *window_);
}

void Compiler::openWindow(const Tokens& t) {
  if (window_) {
    err("window inside window " + trimmedName(window_->name) + " (missing 'end')");
    return;
  }
  if (t.size() < 2 || t.size() > 3 || !validName(t[1].text) || (t.size() == 3 && t[2].text != "menu")) {
    err("expected: window NAME [menu], NAME up to 8 capitals, digits or _");
    return;
  }
  for (const auto& w : result_.windows)
    if (w.name == paddedName(t[1].text)) err("window " + t[1].text + " is defined twice");
  window_ = WindowRecord{};
  window_->name = paddedName(t[1].text);
  window_->kind = t.size() == 3 ? kKindMenu : kKindText;
  windowLine_ = lineNo_;
  currentGiven_ = false;
}

void Compiler::end(const Tokens& t, WindowRecord&) {
  if (count(t, 1)) finishWindow();
}

void Compiler::at(const Tokens& t, WindowRecord& w) {
  if (!count(t, 3)) return;
  const auto r = ranged(t[1], 1, pc::kTextRows, "row"), c = ranged(t[2], 1, pc::kScreenCols, "column");
  if (!r || !c) return;
  w.defaultTop = static_cast<std::uint8_t>(*r - 1);
  w.defaultLeft = static_cast<std::uint8_t>(*c - 1);
  if (t[0].text == "at") {
    w.top = w.defaultTop;
    w.left = w.defaultLeft;
  }
}

void Compiler::size(const Tokens& t, WindowRecord& w) {
  if (!count(t, 3)) return;
  // The bottom border lies on the row below the height: a window from the
  // top row may reach down to the last border row.
  const auto wd = ranged(t[1], 2, pc::kScreenCols, "width"), h = ranged(t[2], 1, kLastBorderRow, "height");
  if (wd && h) {
    w.width = static_cast<std::uint8_t>(*wd);
    w.height = static_cast<std::uint8_t>(*h);
  }
}

void Compiler::colourStatement(const Tokens& t, WindowRecord& w) {
  const std::string& word = t[0].text;
  if (t.size() != 4 || t[2].text != "on") {
    err("expected: " + word + " FOREGROUND on BACKGROUND");
    return;
  }
  const auto fg = colour(t[1]), bg = colour(t[3]);
  if (!fg || !bg) {
    err("unknown colour");
    return;
  }
  w.defaultAttr = static_cast<std::uint8_t>(*bg << 4 | *fg);
  if (word == "colour") w.attr = w.defaultAttr;
}

void Compiler::border(const Tokens& t, WindowRecord& w) {
  if (!count(t, 2)) return;
  if (const auto v = ranged(t[1], 0, 9, "border")) {
    w.defaultBorder = static_cast<std::uint8_t>(*v);
    if (t[0].text == "border") w.border = w.defaultBorder;
  }
}

void Compiler::bar(const Tokens& t, WindowRecord& w) {
  if (!count(t, 2)) return;
  if (const auto v = ranged(t[1], 0, 2, "bar style")) {
    w.defaultBarStyle = static_cast<std::uint8_t>(*v);
    if (t[0].text == "bar") w.barStyle = w.defaultBarStyle;
  }
}

void Compiler::current(const Tokens& t, WindowRecord& w) {
  if (!count(t, 2)) return;
  if (const auto v = ranged(t[1], 0, 255, "current item")) {
    w.currentItem = static_cast<std::uint8_t>(*v);
    currentGiven_ = true;
  }
}

void Compiler::returnSetting(const Tokens& t, WindowRecord& w) {
  if (!count(t, 2)) return;
  if (const auto v = ranged(t[1], 0, 9, "return setting")) w.returnByte = static_cast<std::uint8_t>(*v);
}

void Compiler::kind(const Tokens& t, WindowRecord& w) {
  if (!count(t, 2)) return;
  if (const auto v = ranged(t[1], 0, 255, "kind")) w.kind = static_cast<std::uint8_t>(*v);
}

void Compiler::esc(const Tokens& t, WindowRecord& w) {
  if (!count(t, 2)) return;
  std::string error;
  const auto keys = parseKeys(t[1].text, error);
  if (!keys || keys->size() != 1) {
    err(keys ? "esc takes exactly one key" : error);
    return;
  }
  w.escKey = keys->front();
}

void Compiler::flags(const Tokens& t, WindowRecord& w) {
  for (std::size_t i = 1; i < t.size(); ++i) {
    const auto it = std::find_if(std::begin(kFlags), std::end(kFlags), [&](const FlagName& f) { return f.name == t[i].text; });
    if (it == std::end(kFlags)) {
      err("unknown flag '" + t[i].text + "'");
      continue;
    }
    w.flags = static_cast<std::uint8_t>(w.flags | it->bit);
  }
}

void Compiler::rule(const Tokens& t, WindowRecord& w) {
  if (t.size() != 2 && !(t.size() == 3 && t[2].text == "double")) {
    err("expected: rule ROW [double]");
    return;
  }
  const auto r = ranged(t[1], 1, 255, "row");
  if (!r) return;
  if (w.width < 3) {
    err("'size' must come before 'rule'");
    return;
  }
  LineRecord l;
  l.row = static_cast<std::uint8_t>(*r);
  l.col = 1;
  l.text.assign(static_cast<std::size_t>(w.width - 2), static_cast<char>(t.size() == 3 ? 0xCD : 0xC4));
  l.help = paddedName("");
  w.lines.push_back(std::move(l));
}

void Compiler::line(const Tokens& t, WindowRecord& w, bool item) {
  // text ROW COL "TEXT" [help NAME]; item ROW COL "TEXT" keys "KEYS" [disabled] [help NAME]
  if (t.size() < 4 || !t[3].quoted) {
    err(item ? "expected: item ROW COLUMN|centre \"TEXT\" keys \"KEYS\" [disabled] [help NAME]"
             : "expected: text ROW COLUMN|centre \"TEXT\" [help NAME]");
    return;
  }
  std::string error;
  const auto text = toCp437(t[3].text, error);
  if (!text) {
    err(error);
    return;
  }
  LineRecord l;
  l.text = *text;
  l.help = paddedName("");
  const auto row = ranged(t[1], 1, 255, "row");
  if (!row) return;
  l.row = static_cast<std::uint8_t>(*row);
  int col = 0;
  if (t[2].text == "centre" && !t[2].quoted) {
    col = 1 + std::max(0, (w.width - 2 - static_cast<int>(l.text.size())) / 2);
  } else if (const auto c = ranged(t[2], 1, 255, "column")) {
    col = *c;
  } else {
    return;
  }
  l.col = static_cast<std::uint8_t>(col);
  for (std::size_t i = 4; i < t.size(); ++i) {
    const std::string& word = t[i].text;
    if (item && word == "keys" && i + 1 < t.size() && t[i + 1].quoted) {
      const auto keys = parseKeys(t[++i].text, error);
      if (!keys) {
        err(error);
        return;
      }
      l.keys = *keys;
    } else if (item && word == "disabled") {
      l.state = 1;
    } else if (word == "help" && i + 1 < t.size() && validName(t[i + 1].text)) {
      l.help = paddedName(t[++i].text);
      helpRefs_.push_back({lineNo_, t[i].text});
    } else {
      err("unexpected '" + word + "'");
      return;
    }
  }
  if (item && l.keys.empty()) {
    err("an item needs keys");
    return;
  }
  w.lines.push_back(std::move(l));
}

void Compiler::finishWindow() {
  WindowRecord& w = *window_;
  const std::string name = trimmedName(w.name);
  const int line = lineNo_;
  lineNo_ = windowLine_;
  if (w.width == 0) err("window " + name + " needs a size");
  if (w.top + w.height > kLastBorderRow) err("window " + name + " reaches below row 24");
  if (w.left + w.width > pc::kScreenCols) err("window " + name + " reaches past column 80");
  if (w.lines.size() > 255) err("window " + name + " has more than 255 lines");
  int lastRow = 0;
  for (const auto& l : w.lines) {
    if (l.row >= w.height) err("a line of " + name + " lies below its last inner row");
    if (l.row < lastRow) err("the lines of " + name + " are not in row order");
    if (l.col + static_cast<int>(l.text.size()) - 1 > w.width - 2) err("a line of " + name + " runs into its right border");
    lastRow = l.row;
  }
  if (!currentGiven_ && w.isMenu()) {
    const auto first = std::find_if(w.lines.begin(), w.lines.end(), [](const LineRecord& l) { return l.isItem(); });
    if (first != w.lines.end()) w.currentItem = static_cast<std::uint8_t>(first - w.lines.begin() + 1);
  }
  if (w.currentItem > w.lines.size()) err("the current item of " + name + " is not one of its lines");
  lineNo_ = line;
  result_.windows.push_back(std::move(w));
  window_.reset();
}

// ------------------------------------------------------------ dumping

std::string quoteText(std::string_view bytes) {
  std::string out = "\"";
  for (char c : bytes) {
    const auto b = static_cast<std::uint8_t>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (b >= 0x20 && b < 0x7F) {
      out += c;
    } else if (b >= 0x80) {
      out += pc::cp437ToUtf8(b);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    }
  }
  return out + "\"";
}

std::string quoteKeys(const std::vector<pc::KeyWord>& keys) {
  std::string out = "\"";
  for (const auto k : keys) {
    const auto ch = pc::charOf(k);
    if (ch >= 0x20 && ch < 0x7F && k == pc::keyWordForChar(ch)) {
      if (ch == '{') {
        out += "{LBRACE}";
      } else {
        if (ch == '"' || ch == '\\') out += '\\';
        out += static_cast<char>(ch);
      }
      continue;
    }
    if (const auto name = pc::nameOfKeyWord(k)) {
      out += "{" + std::string(*name) + "}";
    } else {
      char raw[12];
      std::snprintf(raw, sizeof raw, "{x%04X}", k);
      out += raw;
    }
  }
  return out + "\"";
}

std::string colourText(std::uint8_t attr) {
  return std::string(kColours[attr & 15]) + " on " + std::string(kColours[attr >> 4]);
}

}  // namespace

CompiledSource compileSource(std::string_view source) { return Compiler{}.run(source); }

std::string dumpSource(const std::vector<WindowRecord>& windows) {
  std::string out;
  auto add = [&](const std::string& s) { out += s + "\n"; };
  for (const auto& w : windows) {
    add(std::string("window ") + trimmedName(w.name) + (w.kind == kKindMenu ? " menu" : ""));
    add("  at " + std::to_string(w.top + 1) + " " + std::to_string(w.left + 1));
    if (w.defaultTop != w.top || w.defaultLeft != w.left)
      add("  default-at " + std::to_string(w.defaultTop + 1) + " " + std::to_string(w.defaultLeft + 1));
    add("  size " + std::to_string(w.width) + " " + std::to_string(w.height));
    add("  colour " + colourText(w.attr));
    if (w.defaultAttr != w.attr) add("  default-colour " + colourText(w.defaultAttr));
    add("  border " + std::to_string(w.border));
    if (w.defaultBorder != w.border) add("  default-border " + std::to_string(w.defaultBorder));
    add("  bar " + std::to_string(w.barStyle));
    if (w.defaultBarStyle != w.barStyle) add("  default-bar " + std::to_string(w.defaultBarStyle));
    add("  current " + std::to_string(w.currentItem));
    add("  return " + std::to_string(w.returnSetting()));
    if (w.escKey != kNoEscKey) add("  esc " + quoteKeys({w.escKey}));
    if (w.flags) {
      std::string f = "  flags";
      for (const auto& fl : kFlags)
        if (w.flags & fl.bit) f += " " + std::string(fl.name);
      add(f);
    }
    if (w.kind != kKindMenu && w.kind != kKindText) add("  kind " + std::to_string(w.kind));
    for (const auto& l : w.lines) {
      std::string s = std::string(l.isItem() ? "  item " : "  text ") + std::to_string(l.row) + " " +
                      std::to_string(l.col) + " " + quoteText(l.text);
      if (l.isItem()) s += " keys " + quoteKeys(l.keys);
      if (l.isItem() && l.state != 0) s += " disabled";
      if (l.hasHelp()) s += " help " + trimmedName(l.help);
      add(s);
    }
    add("end");
    add("");
  }
  return out;
}

}  // namespace winrt
