// The program: its state, its console, and how control passes between steps.
//
// Every menu and every step of a flow is a function that returns the next
// step; one driver loop runs them, so going round the menus for hours never
// deepens the stack. A run-time failure goes to the one failure handler: in a
// "called operation" it abandons that operation only and control goes on after
// the call; anywhere else the main menu follows.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "console/console.h"
#include "pc/machine.h"
#include "shell/state.h"

namespace program {

struct Program;

// The next step of the program; a null step ends the run.
struct Next {
  using Fn = Next (*)(Program&);
  Fn fn = nullptr;
};
inline constexpr Next kEnd{};

struct ProgramOptions {
  // How long the title stays up. The classic program counted to 30000 in an
  // empty loop; that was about a second on the machines of its day.
  int titlePauseMs = 1000;
  // Told about each run-time failure (the classic error name), for logs.
  std::function<void(const std::string&)> log;
  // The data set the program starts with (a data file named on the command
  // line); none: the program starts without one, as it always did.
  std::optional<DataSet> startData;
};

struct Program {
  Program(pc::Machine& m, ProgramOptions o = {}) : machine(m), con(m), options(std::move(o)) {}

  pc::Machine& machine;
  console::Console con;
  ProgramOptions options;

  WorkingDevice device;
  DesignState design;
  DataSet data;
  ChartGeometry chart;
  MatchingState matching;
  LowNoiseState lowNoise;
  ResponseState response;
  Single referenceImpedance;
  // The data set as it was before the stabiliser first added a network to
  // it, kept so that it can be restored bit for bit; dropped once the data
  // set is saved (as a .DAT file) or another one is read or typed in.
  std::optional<DataSet> unstabilised;
  // How the run ended: 0 after sign-off, 1 for want of a graphics display.
  int exitStatus = 0;

  // Shorthands for the screen and the printer.
  console::ScreenOut& screen() { return con.screen(); }
  console::PrinterOut& printer() { return con.printer(); }
};

// Runs the program from start-up to its end; returns the exit status.
int run(Program& p);

// The program-wide failure handler for failures after start-up: text screen,
// cleared, the fixed message, one key.
void failureHandler(Program& p, const core::RuntimeFailure& failure);

// Runs a called operation: a run-time failure inside it goes to the failure
// handler and control continues after the call.
template <class F>
void calledOperation(Program& p, F&& operation) {
  try {
    operation();
  } catch (const core::RuntimeFailure& failure) {
    failureHandler(p, failure);
  }
}

}  // namespace program
