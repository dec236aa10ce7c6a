#include "console/line_output.h"

namespace console {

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
