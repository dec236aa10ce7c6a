#include "pc/disk.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <limits>
#include <mutex>
#include <new>
#include <random>
#include <system_error>
#include <type_traits>
#include <utility>

#include "core/failure.h"

namespace pc {

namespace fs = std::filesystem;
using core::FailureKind;
using core::RuntimeFailure;

namespace {
bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}
}  // namespace

bool matchesPattern(std::string_view pattern, std::string_view name) {
  // Iterative glob with backtracking to the last star.
  std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  auto eq = [](char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
  };
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || eq(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

void Disk::checkName(std::string_view name) {
  static constexpr std::string_view kRefused = "\"*+/:;<=>?[\\]|";
  if (name.empty() || name == "." || name == ".." || name.size() > 255)
    throw RuntimeFailure(FailureKind::BadFileName, std::string(name));
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || kRefused.find(c) != std::string_view::npos)
      throw RuntimeFailure(FailureKind::BadFileName, std::string(name));
  }
}

std::optional<fs::path> regularFileAnyCase(const fs::path& folder, std::string_view name) {
  std::error_code ec;
  const fs::path exact = folder / std::string(name);
  if (fs::is_regular_file(exact, ec)) return exact;
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (sameName(entry.path().filename().string(), name) && entry.is_regular_file(ec)) found.push_back(entry.path());
  }
  if (found.empty()) return std::nullopt;
  std::sort(found.begin(), found.end());
  return found.front();
}

std::optional<fs::path> Disk::find(std::string_view name) const {
  checkName(name);
  return regularFileAnyCase(root_, name);
}

namespace {

// The memory of the last file read, kept for the next one when it is
// released: the Touchstone listing reads every file of the folder, and
// reading one of them then reads it again. Memory whose pages are filled
// in already costs nothing to fill again (the kernel zeroes, accounts and
// maps each page of a new mapping, as much as it costs to read into it).
// One mapping is kept, the largest.
struct Spare {
  std::mutex lock;
  char* data = nullptr;
  std::size_t mapped = 0;
};
Spare& spare() {
  static Spare s;
  return s;
}

}  // namespace

FileBytes::FileBytes(std::size_t size) : size_(size) {
  if (size == 0) return;
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t needed = (size + page - 1) / page * page;
  {
    Spare& s = spare();
    const std::lock_guard held(s.lock);
    if (s.data != nullptr && s.mapped >= needed) {
      data_ = std::exchange(s.data, nullptr);
      mapped_ = std::exchange(s.mapped, 0);
      return;
    }
  }
  mapped_ = needed;
  void* p = ::mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  if (p == MAP_FAILED) {
    mapped_ = size_ = 0;
    throw std::bad_alloc();
  }
  data_ = static_cast<char*>(p);
}

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept {
  if (this != &other) {
    release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    mapped_ = std::exchange(other.mapped_, 0);
  }
  return *this;
}

void FileBytes::release() {
  if (data_ != nullptr) {
    Spare& s = spare();
    const std::lock_guard held(s.lock);
    if (s.mapped < mapped_) {
      std::swap(s.data, data_);
      std::swap(s.mapped, mapped_);
    }
    if (data_ != nullptr) ::munmap(data_, mapped_);
  }
  data_ = nullptr;
  size_ = mapped_ = 0;
}

namespace {

// A file opened to be read whole, and its size asked of the open file;
// closed when it goes. "Device fault" when it cannot be opened.
struct OpenFile {
  OpenFile(const fs::path& path, std::string_view name) : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (fd < 0) throw RuntimeFailure(FailureKind::DeviceFault, std::string(name), errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
      const int error = errno;
      ::close(fd);
      throw RuntimeFailure(FailureKind::DeviceFault, std::string(name), error);
    }
    size = static_cast<std::uintmax_t>(st.st_size);
  }
  ~OpenFile() { ::close(fd); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd;
  std::uintmax_t size = 0;
};

// The file in one piece: the bytes read straight into a buffer of its size
// (a string, or FileBytes), with no stream between (which copied a large
// file twice over, and more). Nullopt when it is longer than maxBytes.
template <class Buffer>
std::optional<Buffer> readWhole(const fs::path& path, std::string_view name, std::uintmax_t maxBytes) {
  const OpenFile file(path, name);
  const int fd = file.fd;
  const std::uintmax_t size = file.size;
  if (size > maxBytes) return std::nullopt;
  Buffer bytes = [&] {
    if constexpr (std::is_same_v<Buffer, std::string>) {
      return std::string(static_cast<std::size_t>(size), '\0');
    } else {
      return Buffer(static_cast<std::size_t>(size));
    }
  }();
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw RuntimeFailure(FailureKind::DeviceFault, std::string(name), errno);
    if (n == 0) break;  // cut short while we read: what there is
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

}  // namespace

std::string Disk::readFile(std::string_view name) const {
  auto path = find(name);
  if (!path) throw RuntimeFailure(FailureKind::FileNotFound, std::string(name));
  return *readWhole<std::string>(*path, name, std::numeric_limits<std::uintmax_t>::max());
}

namespace {

// The classic error for a failed write: a full disk (or a file grown past
// the size the system allows) is "Disk full", a file or disk the user may
// not write "Permission denied", anything else a "Device fault".
FailureKind writeFailure(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return FailureKind::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS: return FailureKind::PermissionDenied;
    default: return FailureKind::DeviceFault;
  }
}

// A file the user may not write is not saved over. DOS refused to overwrite
// a read-only file whoever asked, so a file with no write permission at all
// is refused even to the superuser, who may write anything else.
bool mayReplace(const fs::path& file, const struct stat& st) {
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0;
}

// The longest name the target's folder takes, in bytes.
std::size_t nameLimit(const fs::path& target) {
  const long max = ::pathconf(target.parent_path().c_str(), _PC_NAME_MAX);
  return max > 0 ? static_cast<std::size_t>(max) : 255;
}

// A new file beside the target, under a name nobody else has: created
// exclusively, so that nothing standing at that name (a file, or a link to
// somewhere else) is ever written through. Returns the descriptor, or -1
// with errno set.
int createTemporary(const fs::path& target, fs::path& temp) {
  static std::mt19937 pick{std::random_device{}()};
  static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
  // ".", the target's name, ".", eight letters, ".new": within the folder's
  // limit, the target's name cut where it must be (the target keeps its own).
  constexpr std::size_t kAround = 1 + 1 + 8 + 4;
  std::string stem = target.filename().string();
  const std::size_t limit = nameLimit(target);
  if (stem.size() + kAround > limit) stem.resize(limit > kAround ? limit - kAround : 0);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string tag(8, ' ');
    for (char& c : tag) c = kLetters[pick() % kLetters.size()];
    // A leading dot keeps it out of the program's own file list.
    temp = target.parent_path() / ("." + stem + "." + tag + ".new");
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

int writeAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// Writes a new file beside the target and renames it over the target only
// once it is complete on the disk. `replacing` says the target is a file of
// the folder that is being saved over.
void writeReplacing(const fs::path& target, bool replacing, std::string_view bytes, std::string_view name) {
  // A file grown past the size limit of the process must fail the write
  // (and so the save), not kill the program half-way through it.
  std::signal(SIGXFSZ, SIG_IGN);
  struct stat old {};
  replacing = replacing && ::stat(target.c_str(), &old) == 0;
  if (replacing && !mayReplace(target, old)) throw RuntimeFailure(FailureKind::PermissionDenied, std::string(name));
  // Refused before anything is written: the rename would be.
  if (target.filename().string().size() > nameLimit(target))
    throw RuntimeFailure(writeFailure(ENAMETOOLONG), std::string(name), ENAMETOOLONG);

  fs::path temp;
  const int fd = createTemporary(target, temp);
  if (fd < 0) {
    const int error = errno;
    throw RuntimeFailure(writeFailure(error), std::string(name), error);
  }
  // The replaced file keeps its permissions and, where we may give it, its
  // owner, before any of its contents are written; a new file gets what the
  // user's umask gives any new file.
  int error = 0;
  if (replacing) {
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) (void)::fchown(fd, old.st_uid, old.st_gid);
    if (::fchmod(fd, old.st_mode & 0777) != 0) error = errno;
  }
  if (error == 0) error = writeAll(fd, bytes);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  // Renamed over the old file only when complete and in the same folder, so
  // the old file is there until the new one takes its place in one step.
  if (error == 0 && std::rename(temp.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp.c_str());
    throw RuntimeFailure(writeFailure(error), std::string(name), error);
  }
}

void checkOwnName(std::string_view name) {
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos)
    throw RuntimeFailure(FailureKind::BadFileName, std::string(name));
}

}  // namespace

void Disk::writeFile(std::string_view name, std::string_view bytes) const {
  checkName(name);
  const auto existing = find(name);
  writeReplacing(existing.value_or(root_ / std::string(name)), existing.has_value(), bytes, name);
}

std::optional<fs::path> Disk::findByOwnName(std::string_view name) const {
  checkOwnName(name);
  const std::optional<fs::path> found = regularFileAnyCase(root_, name);
  if (!found) return std::nullopt;
  std::error_code ec;
  // A link in the folder may lead anywhere; only files in the folder count.
  const fs::path real = fs::canonical(*found, ec);
  if (ec || real.parent_path() != fs::canonical(root_, ec))
    throw RuntimeFailure(FailureKind::BadFileName, std::string(name));
  return found;
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

void MappedFile::release() {
  if (data_ != nullptr) ::munmap(const_cast<char*>(data_), size_);
  data_ = nullptr;
  size_ = 0;
}

std::optional<MappedFile> mapFileBytes(const fs::path& path, std::uintmax_t maxBytes) {
  const std::string name = path.filename().string();
  const OpenFile file(path, name);
  const std::uintmax_t size = file.size;
  if (size > maxBytes) return std::nullopt;
  MappedFile mapped;
  if (size == 0) return mapped;
  void* p = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, file.fd, 0);
  if (p == MAP_FAILED) throw RuntimeFailure(FailureKind::DeviceFault, name, errno);
  mapped.data_ = static_cast<const char*>(p);
  mapped.size_ = static_cast<std::size_t>(size);
  return mapped;
}

std::optional<FileBytes> readFileBytes(const fs::path& path, std::uintmax_t maxBytes) {
  return readWhole<FileBytes>(path, path.filename().string(), maxBytes);
}

std::optional<FileBytes> Disk::readByOwnName(std::string_view name, std::uintmax_t maxBytes) const {
  const auto path = findByOwnName(name);
  if (!path) throw RuntimeFailure(FailureKind::FileNotFound, std::string(name));
  return readWhole<FileBytes>(*path, name, maxBytes);
}

namespace {

// What one entry of the folder is, by its own kind (a link not followed).
Standing standingOf(const fs::path& entry, const fs::path& root) {
  struct stat st {};
  if (::lstat(entry.c_str(), &st) != 0) return {};
  if (S_ISREG(st.st_mode)) return {Standing::Kind::File, entry, ""};
  const auto other = [&](const char* what) { return Standing{Standing::Kind::Other, entry, what}; };
  if (S_ISLNK(st.st_mode)) {
    std::error_code ec;
    const fs::path real = fs::canonical(entry, ec);
    if (ec) return other("a link that leads nowhere");
    if (real.parent_path() != fs::canonical(root, ec)) return other("a link that leads out of this folder");
    if (!fs::is_regular_file(real, ec)) return other("a link to what is not a file");
    return {Standing::Kind::File, real, ""};
  }
  if (S_ISFIFO(st.st_mode)) return other("a FIFO (a named pipe)");
  if (S_ISDIR(st.st_mode)) return other("a folder");
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return other("a device");
  if (S_ISSOCK(st.st_mode)) return other("a socket");
  return other("not a file");
}

}  // namespace

Standing Disk::standingAt(std::string_view name) const {
  checkOwnName(name);
  const Standing exact = standingOf(root_ / std::string(name), root_);
  if (exact.kind != Standing::Kind::Nothing) return exact;
  std::vector<fs::path> matches;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(root_, ec)) {
    if (sameName(entry.path().filename().string(), name)) matches.push_back(entry.path());
  }
  std::sort(matches.begin(), matches.end());
  Standing found;
  for (const auto& m : matches) {
    const Standing s = standingOf(m, root_);
    if (s.kind == Standing::Kind::File) return s;
    if (found.kind == Standing::Kind::Nothing) found = s;
  }
  return found;
}

void Disk::writeByOwnName(std::string_view name, std::string_view bytes) const {
  const Standing at = standingAt(name);
  switch (at.kind) {
    case Standing::Kind::Nothing:
      writeReplacing(root_ / std::string(name), false, bytes, name);
      return;
    case Standing::Kind::File:
      writeReplacing(at.path, true, bytes, name);
      return;
    case Standing::Kind::Other:
      break;
  }
  throw RuntimeFailure(FailureKind::BadFileName, std::string(name));
}

std::vector<DirEntry> Disk::list(std::string_view pattern) const {
  std::vector<DirEntry> entries;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(root_, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    if (!matchesPattern(pattern, name)) continue;
    entries.push_back({name, entry.is_directory(ec)});
  }
  std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return entries;
}

std::uint64_t Disk::freeBytes() const {
  std::error_code ec;
  const auto info = fs::space(root_, ec);
  return ec ? 0 : info.available;
}

void Disk::remove(std::string_view pattern) const {
  bool any = false;
  for (const auto& e : list(pattern)) {
    if (e.directory) continue;
    std::error_code ec;
    if (!fs::remove(root_ / e.name, ec) || ec) throw RuntimeFailure(FailureKind::DeviceFault, e.name);
    any = true;
  }
  if (!any) throw RuntimeFailure(FailureKind::FileNotFound, std::string(pattern));
}

}  // namespace pc
