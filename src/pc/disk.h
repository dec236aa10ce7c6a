// The disk: DOS file names on a Linux folder.
//
// The folder the program starts in is the data disk, drive C:, and its root
// is the current directory; the program's file names are plain DOS names in
// it. A name is matched without regard to case, as DOS did (AMP.DAT finds
// amp.dat), and so are patterns such as *.dat. Names that DOS would refuse,
// and any path, are a "Bad file name": a typed name never reaches another
// folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pc {

struct DirEntry {
  std::string name;
  bool directory = false;
};

// What stands in the folder at a name: nothing, a file (or a link to a file
// of the folder), or something else, which nothing of the program writes
// over.
struct Standing {
  enum class Kind { Nothing, File, Other };
  Kind kind = Kind::Nothing;
  std::filesystem::path path;  // the entry; for a link to a file, that file
  std::string what;            // for Other: "a FIFO (a named pipe)", "a link that leads nowhere", ...
};

// A file's bytes, read into memory of their own. The pages are asked of
// the system in one call and filled in by it at once (MAP_POPULATE),
// rather than each page faulting in as it is first written, which on a
// virtual machine costs several times what reading the page does: a
// network analyser's 2 MB sweep is some 550 pages. Movable; views into it
// last as long as it does.
class FileBytes {
 public:
  FileBytes() = default;
  explicit FileBytes(std::size_t size);  // std::bad_alloc when there is no room
  FileBytes(FileBytes&& other) noexcept { *this = std::move(other); }
  FileBytes& operator=(FileBytes&& other) noexcept;
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;
  ~FileBytes() { release(); }

  char* data() { return data_; }
  std::size_t size() const { return size_; }
  void resize(std::size_t size) { size_ = size < size_ ? size : size_; }  // shorter only
  std::string_view view() const { return {data_, size_}; }
  operator std::string_view() const { return view(); }
  friend bool operator==(const FileBytes& a, std::string_view b) { return a.view() == b; }

 private:
  void release();
  char* data_ = nullptr;
  std::size_t size_ = 0, mapped_ = 0;
};

class Disk {
 public:
  explicit Disk(std::filesystem::path root) : root_(std::move(root)) {}

  const std::filesystem::path& root() const { return root_; }
  // "C:\": the data folder is the root of the current drive.
  std::string currentDirectoryText() const { return "C:\\"; }

  // Throws RuntimeFailure "Bad file name".
  static void checkName(std::string_view name);
  // The existing file of that DOS name, whatever the case of its letters.
  std::optional<std::filesystem::path> find(std::string_view name) const;
  bool exists(std::string_view name) const { return find(name).has_value(); }

  // Whole file; "File not found" when it is not there, "Device fault" when it
  // cannot be read.
  std::string readFile(std::string_view name) const;
  // Replaces the file only once the new contents are completely on the disk:
  // written into a new file of its own beside it and renamed over it, so a
  // failure never loses the old file. A file the user may not write, or one
  // with no write permission (DOS's read-only file), is "Permission denied"
  // and left as it was; a replaced file keeps its permissions. "Disk full"
  // (no room, or past the size limit) or "Device fault" on other failures;
  // each carries the system's reason (RuntimeFailure::systemError).
  void writeFile(std::string_view name, std::string_view bytes) const;

  // Files by their own names, as other tools name them: long, mixed-case,
  // with any character but a folder separator. The name is matched whatever
  // its case. "Bad file name" for a name with a folder separator or a NUL,
  // for "." and "..", and for a link that leads out of the folder: nothing
  // outside it is reached.
  std::optional<std::filesystem::path> findByOwnName(std::string_view name) const;
  // The whole file, or nullopt when it is longer than maxBytes; "File not
  // found", "Device fault".
  std::optional<FileBytes> readByOwnName(std::string_view name, std::uintmax_t maxBytes) const;
  // What stands at a name of its own: the entry of that name, else one whose
  // name differs only in the case of its letters (a file among them first).
  // "Bad file name" as findByOwnName.
  Standing standingAt(std::string_view name) const;
  // As writeFile: written beside the old file and renamed over it; over a
  // link of the folder to a file, that file. Where anything but a file
  // stands at the name (standingAt) it is left as it is: "Bad file name".
  void writeByOwnName(std::string_view name, std::string_view bytes) const;

  // Entries matching a DOS pattern (* and ?), sorted by name; hidden files
  // (a leading dot) are not shown.
  std::vector<DirEntry> list(std::string_view pattern) const;
  std::uint64_t freeBytes() const;
  // Deletes every file matching the pattern; "File not found" when none does.
  void remove(std::string_view pattern) const;

 private:
  std::filesystem::path root_;
};

// DOS pattern match, case-insensitive.
bool matchesPattern(std::string_view pattern, std::string_view name);

// A file read whole, by its path, as Disk reads its own: nullopt when it is
// longer than maxBytes; RuntimeFailure "Device fault" when it cannot be
// read.
std::optional<FileBytes> readFileBytes(const std::filesystem::path& path, std::uintmax_t maxBytes);

// A file's bytes mapped into memory, read only, their pages filled in at
// once: no copy of them, and no memory zeroed first to copy them into.
// Where another program cuts the file short while it is mapped, reading
// what is gone raises SIGBUS: so only the file the program starts with is
// mapped, read before anything is in memory, under a guard that ends the
// program with a word of why (datafile/cut_short.h).
class MappedFile {
 public:
  MappedFile() = default;
  MappedFile(MappedFile&& other) noexcept { *this = std::move(other); }
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile() { release(); }
  std::string_view view() const { return {data_, size_}; }

 private:
  friend std::optional<MappedFile> mapFileBytes(const std::filesystem::path& path, std::uintmax_t maxBytes);
  void release();
  const char* data_ = nullptr;
  std::size_t size_ = 0;
};

// The file mapped: nullopt when it is longer than maxBytes;
// RuntimeFailure "Device fault" when it cannot be opened or mapped.
std::optional<MappedFile> mapFileBytes(const std::filesystem::path& path, std::uintmax_t maxBytes);

// The regular file of a folder (a link to one counts) of that name whatever
// the case of its letters: the name itself where it is one, else the first
// of those that match, in sorted order.
std::optional<std::filesystem::path> regularFileAnyCase(const std::filesystem::path& folder, std::string_view name);

}  // namespace pc
