#include "frontend/screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "frontend/png.h"

namespace frontend {

namespace {

// SCREEN01 to SCREEN99 keep to the classic 8.3 names; a folder that full
// goes on to three digits.
constexpr int kLastNumber = 999;

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

Screenshot saveScreenshot(const Picture& picture, const std::filesystem::path& folder) {
  std::set<std::string> taken;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) taken.insert(upper(entry.path().filename().string()));
  if (ec) return {{}, folder.string() + ": " + ec.message()};
  for (int n = 1; n <= kLastNumber; ++n) {
    char name[24];  // room for any int, though n stops at kLastNumber
    std::snprintf(name, sizeof name, "SCREEN%02d.PNG", n);
    if (taken.count(name)) continue;
    const std::filesystem::path path = folder / name;
    // Made here and now, or not at all: a file or link that came meanwhile
    // is passed by like the others.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return {{}, std::string(name) + ": " + std::strerror(errno)};
    }
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
      const int why = errno;
      ::close(fd);
      ::unlink(path.c_str());
      return {{}, std::string(name) + ": " + std::strerror(why)};
    }
    errno = 0;
    if (!writePng(file, picture.width, picture.height, picture.pixels.data())) {
      const int why = errno;
      ::unlink(path.c_str());
      return {{}, std::string(name) + ": " + (why ? std::strerror(why) : "cannot be written")};
    }
    return {name, {}};
  }
  return {{}, "no free name up to SCREEN" + std::to_string(kLastNumber) + ".PNG"};
}

}  // namespace frontend
