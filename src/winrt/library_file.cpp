#include "winrt/library_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <system_error>

#include "core/failure.h"

namespace winrt {

namespace fs = std::filesystem;

std::vector<fs::path> defaultLibraryDirs() {
  // The folder of the running program first: a build tree carries its own
  // library beside the program, which an installed copy must not shadow.
  std::vector<fs::path> dirs;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) dirs.push_back(exe.parent_path());
#ifdef DESIGNER_DATADIR_FROM_BINDIR
  if (!ec) dirs.push_back((exe.parent_path() / DESIGNER_DATADIR_FROM_BINDIR).lexically_normal());
#endif
#ifdef DESIGNER_DATADIR
  if (std::find(dirs.begin(), dirs.end(), fs::path(DESIGNER_DATADIR)) == dirs.end()) dirs.emplace_back(DESIGNER_DATADIR);
#endif
  return dirs;
}

std::string libraryFileName(std::string_view name) {
  std::string file(name);
  if (file.size() < 4 || file[file.size() - 4] != '.') file += ".WIN";
  return file;
}

std::variant<FoundLibrary, LoadFailure> findLibrary(const pc::Disk& disk, const std::vector<fs::path>& dirs,
                                                    const std::string& fileName) {
  auto onDisk = [&](const pc::Disk& d) -> std::optional<fs::path> {
    try {
      return d.find(fileName);
    } catch (const core::RuntimeFailure&) {
      return std::nullopt;  // a name DOS would refuse is not on the disk
    }
  };
  std::optional<fs::path> path = onDisk(disk);
  for (std::size_t i = 0; !path && i < dirs.size(); ++i) path = onDisk(pc::Disk(dirs[i]));
  if (!path) return LoadFailure::NotFound;
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(*path, ec);
  if (ec || size < kMinFileSize || size > kMaxFileSize) return LoadFailure::NotFound;
  return FoundLibrary{*path, size};
}

std::variant<DecodedFile, LoadFailure> readLibrary(const FoundLibrary& file) {
  // Read straight into the buffer, with no C++ stream: the first stream a
  // process makes sets up the standard library's locale, which a headless
  // run, mostly start-up, would pay for nothing else. The buffer is not
  // cleared first: the read fills it, or the library is refused.
  const auto size = static_cast<std::size_t>(file.size);
  const std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[size]);
  const int fd = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return LoadFailure::ReadError;
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, bytes.get() + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (done != size) return LoadFailure::ReadError;
  return decodeLibraryFile(std::span<const std::uint8_t>(bytes.get(), size));
}

}  // namespace winrt
