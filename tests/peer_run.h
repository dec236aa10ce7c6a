// Peer runs, whose figures a test compares with the program's: a Python
// script with scikit-rf, and ngspice on a netlist. The system's Python
// (/usr/bin/python3) is the one Debian's python3-scikit-rf serves;
// scripts/deps.sh installs it and Debian's ngspice.
#pragma once

#include <gtest/gtest.h>

#include <complex>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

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

// Runs a Python script with `input` on its standard input and gives what
// it printed on its standard output; a test failure, with what it said on
// its standard error, where it does not end well.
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
      ADD_FAILURE() << "/usr/bin/python3 (with python3-scikit-rf where it is asked for) did not run: " << err.str();
    }
  } else {
    ADD_FAILURE() << "cannot start /usr/bin/python3";
  }
  fs::remove_all(dir);
  return out;
}

// Runs the script after kScikitRfPreamble, as runPython.
inline std::string runScikitRf(const std::string& script, const std::string& input) {
  return runPython(kScikitRfPreamble + script, input);
}

// Runs ngspice in batch on a netlist and reads its S-parameter tables:
// for each of s_1_1, s_2_1, s_1_2, s_2_2 the rows "index frequency re, im".
struct NgspiceRun {
  std::string output;
  std::vector<std::vector<std::complex<double>>> tables;
};
inline NgspiceRun ngspiceS(const std::string& netlist) {
  const auto dir = std::filesystem::temp_directory_path() / ("designer-ngspice-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "net.cir";
  std::ofstream(file) << netlist;
  // ngspice writes its notes to stderr, interleaved anywhere: only stdout is read.
  const std::string command = "ngspice -b " + file.string() + " 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string text;
  char buf[4096];
  while (pipe && std::fgets(buf, sizeof buf, pipe.get())) text += buf;
  pipe.reset();
  std::filesystem::remove_all(dir);
  NgspiceRun run{text, {}};
  auto& tables = run.tables;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("Index", 0) == 0) tables.emplace_back();
    int index;
    double f, re, im;
    char comma;
    std::istringstream row(line);
    if (!tables.empty() && (row >> index >> f >> re >> comma >> im) && comma == ',') tables.back().push_back({re, im});
  }
  return run;
}

}  // namespace testing_support
