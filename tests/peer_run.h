// A peer run: a Python script with scikit-rf, whose figures a test compares
// with the program's. The system's Python (/usr/bin/python3) is the one
// Debian's python3-scikit-rf serves; scripts/deps.sh installs it.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace testing_support {

// Debian 12's scikit-rf (0.15) still names numpy's aliases for the builtin
// types, which numpy 1.24 no longer has: they are put back before it loads.
// What it says on loading (that matplotlib is missing) goes to standard
// output, where the script's figures go: it is set aside.
inline constexpr const char* kScikitRfPreamble = R"(
import contextlib
import io
import numpy
for _name, _type in (("complex", complex), ("float", float), ("int", int)):
    if not hasattr(numpy, _name):
        setattr(numpy, _name, _type)
with contextlib.redirect_stdout(io.StringIO()):
    import skrf
)";

// Runs the Python script with `input` on its standard input and gives what
// it printed on its standard output; a test failure, with what it said on
// its standard error, where it does not end well. For a script that needs
// numpy alone (scikit-rf takes seconds to load).
inline std::string runPython(const std::string& script, const std::string& input) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("designer-peer-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "peer.py") << script;
  std::ofstream(dir / "input.txt") << input;
  const std::string command = "/usr/bin/python3 '" + (dir / "peer.py").string() + "' < '" +
                              (dir / "input.txt").string() + "' 2> '" + (dir / "stderr.txt").string() + "'";
  std::string out;
  if (FILE* f = ::popen(command.c_str(), "r")) {
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    const int status = ::pclose(f);
    if (status != 0) {
      std::stringstream err;
      err << std::ifstream(dir / "stderr.txt").rdbuf();
      ADD_FAILURE() << "the peer (/usr/bin/python3, python3-scikit-rf) did not run: " << err.str();
    }
  } else {
    ADD_FAILURE() << "cannot start /usr/bin/python3";
  }
  fs::remove_all(dir);
  return out;
}

// The same, after kScikitRfPreamble: a script with scikit-rf.
inline std::string runScikitRf(const std::string& script, const std::string& input) {
  return runPython(kScikitRfPreamble + script, input);
}

}  // namespace testing_support
