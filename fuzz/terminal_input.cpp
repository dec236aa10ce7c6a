// The terminal frontend's key decoder, fed any bytes as a terminal might
// send them. The first byte of the input chooses how the rest is cut into
// the pieces that reads return; whatever it is given:
//
// - the keys and answers do not depend on how the bytes were cut: read in
//   pieces, one byte at a time or all at once, the same sequence comes out;
// - once the rest of a sequence is overdue, nothing is left waiting;
// - an answer is a whole escape sequence, and a key is a key word.
#include <string>
#include <vector>

#include "frontend/tty/terminal_input.h"
#include "fuzz_support.h"

namespace {

using frontend::tty::InputDecoder;
using frontend::tty::TerminalInput;

// Feeds `bytes` in pieces of the given sizes (cycled), decoding after each
// piece as the host does while more may come, then once as overdue.
std::vector<TerminalInput> decodeInPieces(std::string_view bytes, std::string_view sizes) {
  InputDecoder decoder;
  std::vector<TerminalInput> out;
  std::size_t at = 0, turn = 0;
  while (at < bytes.size()) {
    const std::size_t size = sizes.empty() ? bytes.size() : 1 + static_cast<unsigned char>(sizes[turn++ % sizes.size()]) % 16;
    const std::string_view piece = bytes.substr(at, size);
    at += piece.size();
    decoder.feed(piece);
    for (auto& input : decoder.decode(false)) out.push_back(std::move(input));
  }
  for (auto& input : decoder.decode(true)) out.push_back(std::move(input));
  FUZZ_CHECK(!decoder.waiting());
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t cuts = data[0] % 8;
  if (size < 1 + cuts) return 0;
  const std::string_view sizes = fuzz::bytesOf(data + 1, cuts);
  const std::string_view bytes = fuzz::bytesOf(data + 1 + cuts, size - 1 - cuts);

  const auto whole = decodeInPieces(bytes, {});
  FUZZ_CHECK(decodeInPieces(bytes, sizes) == whole);
  FUZZ_CHECK(decodeInPieces(bytes, std::string_view("\0", 1)) == whole);
  for (const auto& input : whole) {
    if (input.kind == TerminalInput::Kind::Answer) {
      FUZZ_CHECK(input.answer.size() >= 2 && input.answer[0] == '\x1b');
      FUZZ_CHECK(input.key == 0);
    } else {
      FUZZ_CHECK(input.answer.empty());
    }
  }
  return 0;
}
