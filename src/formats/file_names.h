// The name a typed answer gives a file the program writes for other tools
// (a Touchstone file, a CSV table): the answer, with the form's first
// extension where it has none. Refused, with the reason, where it holds a
// folder, begins or ends with a blank, begins with a dot (a hidden file,
// which the file lists leave out), holds a control character, or has an
// extension the form does not take: no name that the program's own lists
// hide is written, and nothing lands outside the program's folder.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace formats {

struct TypedFileName {
  std::string name;     // when taken
  std::string refusal;  // when refused: why, for the screen
};

// `extensions` in lower case, the first added where the answer has none;
// `otherExtension` ends the refusal of any other (after the typed name).
TypedFileName typedFileName(std::string_view typed, std::initializer_list<std::string_view> extensions,
                            std::string_view otherExtension);

// A CSV table: .csv, added where no extension is given.
TypedFileName csvFileName(std::string_view typed);

}  // namespace formats
