#include "console/line_output.h"

#include <algorithm>

namespace console {

namespace {

// wrapWords, with room for `firstRoom` columns on the first line.
std::vector<std::string> wrapFrom(std::string_view text, std::size_t firstRoom, std::size_t width,
                                  std::string_view indent) {
  constexpr auto npos = std::string_view::npos;
  const std::size_t room = std::max<std::size_t>(width > indent.size() ? width - indent.size() : 0, 1);
  // Each line as the part of the text it shows, [begin, end).
  struct Part {
    std::size_t begin, end;
  };
  std::vector<Part> parts;
  std::size_t begin = 0;
  for (std::size_t reach = std::max<std::size_t>(firstRoom, 1);; reach = room) {
    if (text.size() - begin <= reach) {
      parts.push_back({begin, text.size()});
      break;
    }
    // The last blank within reach that follows a word of this line; where
    // there is none the first word alone is longer than the line, and is cut.
    const std::size_t firstWord = text.find_first_not_of(' ', begin);
    std::size_t cut = text.rfind(' ', begin + reach);
    if (cut == npos || cut < firstWord) {
      cut = begin + reach;
      parts.push_back({begin, cut});
    } else {
      parts.push_back({begin, text.find_last_not_of(' ', cut) + 1});
    }
    begin = text.find_first_not_of(' ', cut);
    if (begin == npos) break;
  }
  // A last word is not left alone on its line ("MHz:", "folder."): the word
  // before it goes down with it, where the line above keeps a word and the
  // two fit.
  if (parts.size() >= 2) {
    Part& last = parts.back();
    Part& above = parts[parts.size() - 2];
    const std::size_t blank = text.rfind(' ', above.end - 1);
    const std::size_t aboveFirstWord = text.find_first_not_of(' ', above.begin);
    if (text.substr(last.begin, last.end - last.begin).find(' ') == npos && blank != npos && blank >= above.begin &&
        blank > aboveFirstWord) {
      const std::size_t word = blank + 1;
      if (last.end - word <= room) {
        last.begin = word;
        above.end = text.find_last_not_of(' ', blank) + 1;
      }
    }
  }
  std::vector<std::string> lines;
  for (const Part& part : parts)
    lines.push_back((lines.empty() ? std::string() : std::string(indent)) +
                    std::string(text.substr(part.begin, part.end - part.begin)));
  return lines;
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

void LineOutput::raw(std::string_view s) { emitRun(s); }

void LineOutput::text(std::string_view s) {
  fit(s.size());
  raw(s);
}

void LineOutput::number(Single v) {
  std::string s = freeFormat(v);
  s += ' ';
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
