// The screen library: the ".WIN" file of pre-designed windows that the
// resident window runtime shows, and its window records.
//
// The file is a 128-byte header (signature, length of the window-record data,
// a BSD checksum of that data) followed by the window records, little-endian.
// Each window record is a 37-byte head (name, the offset of the next record,
// position, size, colours, option flags, kind, border, the defaults that DEF
// restores, the return setting and the Esc keystroke) followed by its line
// records: a menu item when it carries key words, otherwise a plain text line.
// The records form a chain by their next-record offsets; the first starts at
// offset 0 of the data.
//
// The file is outside input. Decoding walks it with bounds checks on every
// field and refuses it whole (LoadFailure::ReadError) when an offset, a count
// or a length points outside the data or the chain loops, so nothing is ever
// read outside the buffer. Decoded records are plain structures; the runtime
// writes its option changes into them, as the classic runtime wrote them into
// the records in its library memory.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "pc/colours.h"
#include "pc/keys.h"
#include "pc/screen_size.h"

namespace winrt {

// The signature the runtime writes, and the older form it still accepts.
inline constexpr std::string_view kSignatureLibrary = "Quarrymoorhaulage-Library";
inline constexpr std::string_view kSignatureWindows = "Quarrymoorhaulage-Windows";
inline constexpr std::size_t kSignatureSize = 25;
inline constexpr std::size_t kHeaderSize = 128;
inline constexpr std::size_t kDataLengthOffset = 25;
inline constexpr std::size_t kChecksumOffset = 48;
inline constexpr std::size_t kMinFileSize = 256;
inline constexpr std::size_t kMaxFileSize = 65535;
// The runtime pads the window-record data to whole 128-byte blocks.
inline constexpr std::size_t kBlockSize = 128;
inline constexpr std::size_t kMaxWindows = 255;
inline constexpr std::size_t kNameSize = 8;
inline constexpr std::size_t kRecordHeadSize = 37;

// Window kinds (record byte 20).
inline constexpr std::uint8_t kKindMenu = 0xFF;
// A menu while it is shown without interaction (NOWAIT, or as a help window).
inline constexpr std::uint8_t kKindMenuShownOnly = 3;
// A menu while all of its items are disabled.
inline constexpr std::uint8_t kKindMenuAllDisabled = 2;
// A plain window: text lines and no items (any other kind value acts so).
inline constexpr std::uint8_t kKindText = 0;

inline constexpr std::uint16_t kNoEscKey = 0xFFFF;

// Option flags (record byte 18).
namespace flag {
inline constexpr std::uint8_t kNoEsc = 0x01;    // NOE: Esc does not close the window
inline constexpr std::uint8_t kPerm = 0x02;     // PER: drawn without being stacked
inline constexpr std::uint8_t kBit2 = 0x04;     // not interpreted; DEF keeps it
inline constexpr std::uint8_t kBit3 = 0x08;     // reserved for the runtime; DEF keeps it
inline constexpr std::uint8_t kNoMove = 0x10;   // NOM: can neither be hidden nor moved
inline constexpr std::uint8_t kNoHelp = 0x20;   // NOH: help display off
inline constexpr std::uint8_t kNoClose = 0x40;  // NOC: stays on the screen after a choice
inline constexpr std::uint8_t kNoWait = 0x80;   // NOW: shown without waiting for a key
}  // namespace flag

// The lowest screen row (0-based) a window's bottom border may lie on: row 24.
// Row 25 lies outside the program's scrolling area; the runtime writes its
// prompts for a hidden or moving window there.
inline constexpr int kLastBorderRow = pc::kTextRows - 2;

struct LineRecord {
  std::vector<pc::KeyWord> keys;  // the item's return keystrokes; empty for a text line
  std::uint8_t state = 0;         // 0 selectable, anything else disabled
  std::uint8_t row = 0;           // inside the window, the top border being row 0
  std::uint8_t col = 0;           // inside the window, the left border being column 0
  std::string text;               // code page 437 bytes
  std::string help;               // help window name, padded to 8; all blanks for none

  bool isItem() const { return !keys.empty(); }
  bool selectable() const { return isItem() && state == 0; }
  bool hasHelp() const { return help.find_first_not_of(' ') != std::string::npos; }
  bool operator==(const LineRecord&) const = default;
};

struct WindowRecord {
  std::string name;  // padded with spaces to 8
  std::uint8_t top = 0, left = 0;  // 0-based screen position of the top-left corner
  std::uint8_t width = 0;          // columns, both side borders included
  std::uint8_t height = 0;         // rows from the top border to the last inner row
  std::uint8_t currentItem = 0;    // 1-based over line records; 0 none
  std::uint8_t attr = pc::colour::kPlainText;
  std::uint8_t barStyle = 0;
  std::uint8_t flags = 0;
  std::uint8_t kind = kKindText;
  std::uint8_t border = 0;
  std::uint8_t defaultTop = 0, defaultLeft = 0, defaultBarStyle = 0, defaultAttr = pc::colour::kPlainText, defaultBorder = 0;
  std::uint8_t returnByte = 0;  // low four bits: return setting
  std::uint16_t escKey = kNoEscKey;
  std::uint8_t workByte = 0;  // the border style put aside while the window moves
  std::vector<LineRecord> lines;

  bool isMenu() const {
    return kind == kKindMenu || kind == kKindMenuShownOnly || kind == kKindMenuAllDisabled;
  }
  int returnSetting() const { return returnByte & 0x0F; }
  bool operator==(const WindowRecord&) const = default;
};

// Pads or cuts a window name to the 8 characters of the record.
std::string paddedName(std::string_view name);

// The BSD checksum: for each byte, rotate the 16-bit sum right by one bit,
// then add the byte.
std::uint16_t bsdChecksum(std::span<const std::uint8_t> bytes);

// What can go wrong with a library file, one runtime message each.
enum class LoadFailure {
  NotFound,        // cannot be opened, or its size is out of bounds
  BufferTooSmall,  // does not fit in the library memory
  NotLibrary,      // neither signature
  ReadError,       // short read, checksum mismatch, or records that cannot be walked
  TooManyWindows,  // more than 255 windows in all
};

std::string_view messageFor(LoadFailure failure);

// The window records of the data area, in chain order; nullopt when the
// chain cannot be walked inside the data (an offset, count or length outside
// it, or a loop).
std::optional<std::vector<WindowRecord>> decodeWindowData(std::span<const std::uint8_t> data);

// A whole library file: header checks (size, signature, data length,
// checksum) and the records. The size limits and the window count are the
// loader's, which knows the library memory.
struct DecodedFile {
  std::vector<WindowRecord> windows;
  std::size_t dataLength = 0;
};
std::variant<DecodedFile, LoadFailure> decodeLibraryFile(std::span<const std::uint8_t> file);

// Window-record data for the records, chained in order. None, with the
// reason in `error`, for records that the format cannot hold, which would
// break the chain: a name or help name longer than 8 characters, more than
// 255 lines in a window, a line's text longer than 255 bytes, more than 65535
// keys on an item, or a record starting beyond the reach of the 16-bit
// next-record offsets.
std::optional<std::vector<std::uint8_t>> encodeWindowData(const std::vector<WindowRecord>& windows,
                                                          std::string& error);
// A whole library file as the runtime writes it: the "Library" signature,
// the data length, its checksum, the data padded with zeros to whole blocks,
// at least 256 bytes in all. None, with the reason, where encodeWindowData
// refuses, or for a file larger than the loader takes.
std::optional<std::vector<std::uint8_t>> encodeLibraryFile(const std::vector<WindowRecord>& windows,
                                                           std::string& error);

}  // namespace winrt
