#include "winrt/library.h"

#include <algorithm>

namespace winrt {

namespace {

// Reads little-endian fields from a span; every read past the end fails the
// reader, and a failed reader reads only zeros.
class Reader {
 public:
  Reader(std::span<const std::uint8_t> data, std::size_t pos) : data_(data), pos_(pos), ok_(pos <= data.size()) {}

  bool ok() const { return ok_; }
  std::size_t pos() const { return pos_; }
  std::size_t left() const { return ok_ ? data_.size() - pos_ : 0; }

  bool need(std::size_t n) {
    if (!ok_ || n > data_.size() - pos_) ok_ = false;
    return ok_;
  }
  std::uint8_t u8() {
    if (!need(1)) return 0;
    return data_[pos_++];
  }
  std::uint16_t u16() {
    if (!need(2)) return 0;
    const std::uint16_t v = static_cast<std::uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
  }
  std::string bytes(std::size_t n) {
    if (!need(n)) return {};
    std::string s(reinterpret_cast<const char*>(data_.data() + pos_), n);
    pos_ += n;
    return s;
  }
  void skip(std::size_t n) {
    if (need(n)) pos_ += n;
  }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t pos_;
  bool ok_;
};

class Writer {
 public:
  void u8(std::uint8_t v) { out.push_back(v); }
  void u16(std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  void bytes(std::string_view s) { out.insert(out.end(), s.begin(), s.end()); }
  void zeros(std::size_t n) { out.insert(out.end(), n, 0); }
  void put16(std::size_t at, std::uint16_t v) {
    out[at] = static_cast<std::uint8_t>(v & 0xFF);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
  }
  std::vector<std::uint8_t> out;
};

// A key count byte of FFh announces a 16-bit count.
constexpr std::uint8_t kWideCount = 0xFF;

// Reads a line record into `line`; false when it does not fit the data.
bool readLine(Reader& r, LineRecord& line) {
  std::size_t count = r.u8();
  if (count == kWideCount) count = r.u16();
  // Checked before the words are taken, so a count larger than the record
  // cannot make the vector grow past the data.
  if (!r.need(2 * count)) return false;
  line.keys.reserve(count);
  for (std::size_t i = 0; i < count; ++i) line.keys.push_back(r.u16());
  line.state = r.u8();
  line.row = r.u8();
  line.col = r.u8();
  const std::size_t length = r.u8();
  line.text = r.bytes(length);
  const std::uint8_t terminator = r.u8();
  line.help = r.bytes(kNameSize);
  return r.ok() && terminator == 0;
}

// Reads the window record at `offset` into `w`, and the offset of the
// next; false when it does not fit the data. Read in place: a library's
// records are most of what a run allocates at start.
bool readWindow(std::span<const std::uint8_t> data, std::size_t offset, WindowRecord& w, std::uint16_t& next) {
  Reader r(data, offset);
  w.name = r.bytes(kNameSize);
  next = r.u16();
  w.top = r.u8();
  w.left = r.u8();
  w.width = r.u8();
  w.height = r.u8();
  const std::size_t lineCount = r.u8();
  w.currentItem = r.u8();
  w.attr = r.u8();
  w.barStyle = r.u8();
  w.flags = r.u8();
  r.skip(1);
  w.kind = r.u8();
  w.border = r.u8();
  w.defaultTop = r.u8();
  w.defaultLeft = r.u8();
  r.skip(2);
  w.defaultBarStyle = r.u8();
  w.defaultAttr = r.u8();
  w.returnByte = r.u8();
  w.escKey = r.u16();
  w.defaultBorder = r.u8();
  r.skip(1);
  w.workByte = r.u8();
  r.skip(3);
  if (!r.ok()) return false;
  // A line record takes 14 bytes at the least (a text line with no text):
  // room is made at once for as many as the data can hold.
  constexpr std::size_t kShortestLine = 14;
  w.lines.reserve(std::min(lineCount, r.left() / kShortestLine));
  for (std::size_t i = 0; i < lineCount; ++i)
    if (!readLine(r, w.lines.emplace_back())) return false;
  return true;
}

// The largest counts and lengths the record's fields hold.
constexpr std::size_t kMaxLines = 0xFF;
constexpr std::size_t kMaxTextLength = 0xFF;
constexpr std::size_t kMaxKeys = 0xFFFF;
constexpr std::size_t kMaxOffset = 0xFFFF;

// Why the record cannot be written; empty when it can.
std::string unwritable(const WindowRecord& rec) {
  const std::string name = "window " + rec.name.substr(0, rec.name.find_last_not_of(' ') + 1);
  if (rec.name.size() > kNameSize) return name + ": its name is longer than 8 characters";
  if (rec.lines.size() > kMaxLines) return name + ": more than 255 lines";
  for (const auto& line : rec.lines) {
    if (line.text.size() > kMaxTextLength) return name + ": a line's text is longer than 255 bytes";
    if (line.keys.size() > kMaxKeys) return name + ": an item has more than 65535 keys";
    if (line.help.size() > kNameSize) return name + ": a help window name is longer than 8 characters";
  }
  return {};
}

void writeWindow(Writer& w, const WindowRecord& rec) {
  w.bytes(paddedName(rec.name));
  w.u16(0);  // next offset, patched by the caller
  w.u8(rec.top);
  w.u8(rec.left);
  w.u8(rec.width);
  w.u8(rec.height);
  w.u8(static_cast<std::uint8_t>(rec.lines.size()));
  w.u8(rec.currentItem);
  w.u8(rec.attr);
  w.u8(rec.barStyle);
  w.u8(rec.flags);
  w.u8(0);
  w.u8(rec.kind);
  w.u8(rec.border);
  w.u8(rec.defaultTop);
  w.u8(rec.defaultLeft);
  w.zeros(2);
  w.u8(rec.defaultBarStyle);
  w.u8(rec.defaultAttr);
  w.u8(rec.returnByte);
  w.u16(rec.escKey);
  w.u8(rec.defaultBorder);
  w.u8(0);
  w.u8(rec.workByte);
  w.zeros(3);
  for (const auto& line : rec.lines) {
    if (line.keys.size() >= kWideCount) {
      w.u8(kWideCount);
      w.u16(static_cast<std::uint16_t>(line.keys.size()));
    } else {
      w.u8(static_cast<std::uint8_t>(line.keys.size()));
    }
    for (auto k : line.keys) w.u16(k);
    w.u8(line.state);
    w.u8(line.row);
    w.u8(line.col);
    w.u8(static_cast<std::uint8_t>(line.text.size()));
    w.bytes(line.text);
    w.u8(0);
    w.bytes(paddedName(line.help));
  }
}

}  // namespace

std::string paddedName(std::string_view name) {
  std::string s(name.substr(0, kNameSize));
  s.resize(kNameSize, ' ');
  return s;
}

std::uint16_t bsdChecksum(std::span<const std::uint8_t> bytes) {
  std::uint16_t sum = 0;
  const auto step = [&sum](std::uint8_t b) {
    sum = static_cast<std::uint16_t>((sum >> 1) | ((sum & 1) << 15));
    sum = static_cast<std::uint16_t>(sum + b);
  };
  // Four bytes a round: the whole library is summed at every load.
  std::size_t i = 0;
  for (; i + 4 <= bytes.size(); i += 4) {
    step(bytes[i]);
    step(bytes[i + 1]);
    step(bytes[i + 2]);
    step(bytes[i + 3]);
  }
  for (; i < bytes.size(); ++i) step(bytes[i]);
  return sum;
}

std::string_view messageFor(LoadFailure failure) {
  switch (failure) {
    case LoadFailure::NotFound: return "Can Not Find Library On Disk:";
    case LoadFailure::BufferTooSmall: return "Buffer Size Is Too Small For Library:";
    case LoadFailure::NotLibrary: return "Not a Screen or a Library File:";
    case LoadFailure::ReadError: return "Error Read / Writing File:";
    case LoadFailure::TooManyWindows: return "No more than 256 windows are allowed.";
  }
  return "";
}

std::optional<std::vector<WindowRecord>> decodeWindowData(std::span<const std::uint8_t> data) {
  std::vector<WindowRecord> windows;
  if (data.empty()) return windows;
  // The chain ends at a next offset of 0; an offset seen before is a loop.
  std::vector<bool> seen(data.size());
  std::size_t offset = 0;
  for (;;) {
    if (offset >= data.size() || seen[offset]) return std::nullopt;
    seen[offset] = true;
    std::uint16_t next = 0;
    if (!readWindow(data, offset, windows.emplace_back(), next)) return std::nullopt;
    if (next == 0) return windows;
    offset = next;
  }
}

std::variant<DecodedFile, LoadFailure> decodeLibraryFile(std::span<const std::uint8_t> file) {
  if (file.size() < kHeaderSize) return LoadFailure::ReadError;
  const std::string_view signature(reinterpret_cast<const char*>(file.data()), kSignatureSize);
  if (signature != kSignatureLibrary && signature != kSignatureWindows) return LoadFailure::NotLibrary;
  Reader header(file, kDataLengthOffset);
  const std::size_t dataLength = header.u16();
  Reader sum(file, kChecksumOffset);
  const std::uint16_t checksum = sum.u16();
  if (dataLength > file.size() - kHeaderSize) return LoadFailure::ReadError;
  const auto data = file.subspan(kHeaderSize, dataLength);
  if (checksum != 0 && checksum != bsdChecksum(data)) return LoadFailure::ReadError;
  auto windows = decodeWindowData(data);
  if (!windows) return LoadFailure::ReadError;
  return DecodedFile{std::move(*windows), dataLength};
}

std::optional<std::vector<std::uint8_t>> encodeWindowData(const std::vector<WindowRecord>& windows,
                                                          std::string& error) {
  Writer w;
  std::size_t previous = 0;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    if (std::string why = unwritable(windows[i]); !why.empty()) {
      error = std::move(why);
      return std::nullopt;
    }
    const std::size_t start = w.out.size();
    if (i > 0) {
      if (start > kMaxOffset) {
        error = "the records reach beyond the 65535 bytes their offsets can point to";
        return std::nullopt;
      }
      w.put16(previous + kNameSize, static_cast<std::uint16_t>(start));
    }
    writeWindow(w, windows[i]);
    previous = start;
  }
  return std::move(w.out);
}

std::optional<std::vector<std::uint8_t>> encodeLibraryFile(const std::vector<WindowRecord>& windows,
                                                           std::string& error) {
  const auto encoded = encodeWindowData(windows, error);
  if (!encoded) return std::nullopt;
  const std::vector<std::uint8_t>& data = *encoded;
  const std::size_t padded = (data.size() + kBlockSize - 1) / kBlockSize * kBlockSize;
  if (kHeaderSize + padded > kMaxFileSize) {
    error = "the library is larger than a library file can be";
    return std::nullopt;
  }
  Writer w;
  w.bytes(kSignatureLibrary);
  w.u16(static_cast<std::uint16_t>(data.size()));
  w.zeros(kChecksumOffset - w.out.size());
  w.u16(bsdChecksum(data));
  w.zeros(kHeaderSize - w.out.size());
  w.out.insert(w.out.end(), data.begin(), data.end());
  w.zeros(padded - data.size());
  if (w.out.size() < kMinFileSize) w.zeros(kMinFileSize - w.out.size());
  return std::move(w.out);
}

}  // namespace winrt
