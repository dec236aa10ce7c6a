// A shared library opened when it is first needed rather than when the
// program starts: the window's SDL2 and the terminal's chafa bring dozens of
// libraries with them (audio, Wayland, X11, D-Bus, GLib) that a headless
// run, or a terminal showing no picture, never uses, and loading them was
// most of a short run's time. libpng (for pictures written) and zlib (for
// the fonts drawn from) are loaded so too: a headless run that writes no
// pictures needs neither, and loading and relocating a library costs a
// short run more than most of its work.
//
// Loading libraries is the host's business, not the virtual PC's: a
// platform without shared libraries (a browser) has hosts of its own that
// need none.
#pragma once

#include <dlfcn.h>

#include <string>

namespace frontend {

class SharedLibrary {
 public:
  // Opens the library by its file name (its soname, searched where the
  // system keeps its libraries). It stays loaded to the end of the process:
  // SDL and GLib leave threads and handlers behind that would otherwise
  // run code no longer there.
  explicit SharedLibrary(const char* soname) : name_(soname), handle_(::dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {
    if (!handle_) error_ = describe();
  }

  bool loaded() const { return handle_ != nullptr; }
  // Why it could not be opened, or the first function it lacked.
  const std::string& error() const { return error_; }

  // Looks up the function `name` into `fn`, whose type is the function's
  // own (declared by the library's header); false, with error() telling,
  // when the library lacks it.
  template <class Function>
  bool get(const char* name, Function*& fn) {
    fn = nullptr;
    if (!handle_) return false;
    void* address = ::dlsym(handle_, name);
    if (!address) {
      if (error_.empty()) error_ = name_ + " has no " + name;
      return false;
    }
    fn = reinterpret_cast<Function*>(address);
    return true;
  }

 private:
  std::string describe() const {
    const char* why = ::dlerror();
    return why ? std::string(why) : name_ + " cannot be loaded";
  }

  std::string name_;
  void* handle_;
  std::string error_;
};

}  // namespace frontend
