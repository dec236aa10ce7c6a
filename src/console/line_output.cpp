#include "console/line_output.h"

#include <algorithm>

namespace console {

namespace {

// wrapWords, with room for `firstRoom` columns on the first line.
std::vector<std::string> wrapFrom(std::string_view text, std::size_t firstRoom, std::size_t width,
                                  std::string_view indent) {
  std::vector<std::string> lines;
  std::string_view rest = text;
  std::string opening;
  std::size_t room = std::max<std::size_t>(firstRoom, 1);
  for (;;) {
    if (rest.size() <= room) {
      lines.push_back(opening + std::string(rest));
      return lines;
    }
    // The last blank within reach that follows a word of this line; where
    // there is none the first word alone is longer than the line, and is cut.
    const std::size_t firstWord = rest.find_first_not_of(' ');
    std::size_t cut = rest.rfind(' ', room);
    if (cut == std::string_view::npos || cut < firstWord) {
      cut = room;
      lines.push_back(opening + std::string(rest.substr(0, cut)));
    } else {
      lines.push_back(opening + std::string(rest.substr(0, rest.find_last_not_of(' ', cut) + 1)));
    }
    const std::size_t next = rest.find_first_not_of(' ', cut);
    if (next == std::string_view::npos) return lines;
    rest.remove_prefix(next);
    opening.assign(indent);
    room = std::max<std::size_t>(width > indent.size() ? width - indent.size() : 0, 1);
  }
}

}  // namespace

std::vector<std::string> wrapWords(std::string_view text, std::size_t width, std::string_view indent) {
  return wrapFrom(text, width, width, indent);
}

std::string printedText(std::string_view s) { return std::string(s); }
std::string printedText(Single v) { return freeFormat(v) + " "; }
std::string printedText(const Using& u) { return formatUsing(u.tmpl, u.value); }

int LineOutput::wrapped(std::string_view text, std::string_view indent) {
  // A full line waiting for its end is ended first; the first line takes
  // what is left of the line it starts on.
  if (position() > kWidth) newline();
  const auto lines = wrapFrom(text, static_cast<std::size_t>(kWidth - position() + 1), kWidth, indent);
  for (const auto& l : lines) {
    raw(l);
    newline();
  }
  return static_cast<int>(lines.size());
}

void LineOutput::fit(std::size_t length) {
  if (position() > 1 && position() - 1 + static_cast<int>(length) > kWidth) newline();
}

void LineOutput::raw(std::string_view s) {
  for (char c : s) emit(static_cast<std::uint8_t>(c));
}

void LineOutput::text(std::string_view s) {
  fit(s.size());
  raw(s);
}

void LineOutput::number(Single v) {
  const std::string s = freeFormat(v) + " ";
  fit(s.size());
  raw(s);
}

void LineOutput::formatted(std::string_view tmpl, Single v) {
  const std::string s = formatUsing(tmpl, v);
  fit(s.size());
  raw(s);
}

void LineOutput::zone() {
  const int pos = position();
  const int next = ((pos - 1) / 14 + 1) * 14 + 1;
  if (next >= 71) {
    newline();
    return;
  }
  while (position() < next) emit(' ');
}

void LineOutput::spaces(int n) {
  n %= kWidth;
  for (int i = 0; i < n; ++i) emit(' ');
}

void LineOutput::column(int n) {
  if (position() > n) newline();
  while (position() < n) emit(' ');
}

}  // namespace console
