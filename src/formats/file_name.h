// The name a typed answer gives a file the program writes: what every
// writer's dialogue refuses, so that no name the program's own lists hide,
// and none outside its folder, is ever written.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace formats {

struct TypedFileName {
  std::string name;     // when taken
  std::string refusal;  // when refused: why, for the screen
};

// Why a typed name cannot be written, or nothing: it holds a folder, begins
// or ends with a blank, begins with a dot (a hidden file, which the file
// lists leave out), or holds a control character.
std::string typedNameRefusal(std::string_view typed);

// The name, with "." and `extension` where it has none (or ends in a dot);
// a name with an extension of its own is taken as it is.
TypedFileName fileNameWithExtension(std::string_view typed, std::string_view extension);

// A file of a form that the program's lists show by extension: the name,
// with "." and the first of `extensions` (lower case) where it has none; one
// with any other extension refused, `otherExtension` ending the refusal
// (after the typed name), so that no file is written that the list hides.
TypedFileName typedFileName(std::string_view typed, std::initializer_list<std::string_view> extensions,
                            std::string_view otherExtension);

// A CSV table: .csv, added where no extension is given.
TypedFileName csvFileName(std::string_view typed);

}  // namespace formats
