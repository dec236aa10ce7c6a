// The system clock: the host's local time, or a fixed time for repeatable runs.
#pragma once

#include <ctime>
#include <optional>
#include <string>

namespace pc {

class Clock {
 public:
  Clock() = default;
  explicit Clock(std::optional<std::tm> fixed) : fixed_(fixed) {}
  std::tm now() const;
  // "YYYY-MM-DD HH:MM:SS"; nullopt when the text is not such a time.
  static std::optional<std::tm> parse(const std::string& text);

 private:
  std::optional<std::tm> fixed_;
};

}  // namespace pc
