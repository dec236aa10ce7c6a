// The runtime's own messages on the screen: a failed command in a frame
// across rows 12 to 14, and the prompt on the bottom row while a window is
// hidden or being moved. Both are drawn straight into video memory over what
// was there, which the caller puts back afterwards.
#pragma once

#include <cstdint>
#include <string_view>

#include "pc/colours.h"
#include "pc/display.h"
#include "winrt/paint.h"

namespace winrt {

namespace message {
inline constexpr std::string_view kNotInMemory = "This Window Is Not In Memory:";
inline constexpr std::string_view kSyntax = "Syntax Error In Command ->";
inline constexpr std::string_view kOutOfRange = "Value Out Of Range In Command ->";
inline constexpr std::string_view kPressAnyKey = "Press Any Key";
inline constexpr std::string_view kHidden = "Press SPACE BAR To Re-Display Window";
inline constexpr std::string_view kMoving = "Use Keypad to Move Window. Press [Scroll-Lock] for Selection Mode.";
inline constexpr std::uint8_t kAttr = pc::colour::attribute(pc::colour::kLightRed, pc::colour::kBlack);
}  // namespace message

// A single-line frame across the screen on rows 12 to 14: the message
// centred inside it, what it names after it, cut at the frame, and "Press
// Any Key" in the bottom line. Returns what lay under the frame.
SavedCells drawMessageFrame(pc::Display& display, std::string_view text, std::string_view detail);

// The text centred on row 25, the rest of the row blank. Returns what lay
// under it.
SavedCells drawBottomLine(pc::Display& display, std::string_view text);

}  // namespace winrt
