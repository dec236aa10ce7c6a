#include "frontend/screen_text.h"

#include "pc/cp437.h"

namespace frontend {

std::vector<std::string> screenLines(const pc::Display& display) {
  std::vector<std::string> lines;
  for (int r = 0; r < display.rows(); ++r) {
    std::string bytes;
    for (int c = 0; c < display.cols(); ++c) {
      const auto ch = display.charAt(r, c);
      bytes += static_cast<char>(ch == 0 ? ' ' : ch);
    }
    while (!bytes.empty() && bytes.back() == ' ') bytes.pop_back();
    lines.push_back(pc::cp437ToUtf8(bytes));
  }
  return lines;
}

}  // namespace frontend
