#include "frontend/tty/chafa_library.h"

#include "frontend/shared_library.h"

namespace frontend::tty {

const ChafaLibrary* chafaLibrary() {
  static const ChafaLibrary* const loaded = [] {
    static ChafaLibrary lib;
    // chafa's soname has been libchafa.so.0 since its first release.
    static SharedLibrary file("libchafa.so.0");
    bool all = file.loaded();
#define DESIGNER_CHAFA_LOAD(name) all = file.get("chafa_" #name, lib.name) && all;
    DESIGNER_CHAFA_FUNCTIONS(DESIGNER_CHAFA_LOAD)
#undef DESIGNER_CHAFA_LOAD
    all = file.get("g_string_free", lib.string_free) && all;
    return all ? &lib : nullptr;
  }();
  return loaded;
}

}  // namespace frontend::tty
