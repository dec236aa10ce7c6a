// What the stabiliser's search costs on a data set of 400 frequencies (the
// most a data set holds): the made-up SiGe HBT of the tests at 400 points,
// 10 MHz to 12 GHz, over its whole band. Reached: the best of each form by
// gain, each candidate dropped at the first frequency that fails it. Not
// reached (a margin no network meets): every candidate worked until it falls
// below the best found so far.
#include <benchmark/benchmark.h>

#include <string>

#include "dataset/start_file.h"
#include "modify/stabilise.h"

namespace {

program::DataSet hbt400() {
  auto start = program::readStartFile(std::string(DESIGNER_SOURCE_DIR) + "/tests/stabilise/HBT400.s2p");
  return start.data ? *start.data : program::DataSet{};
}

void search(benchmark::State& state, float margin, program::StabiliserSearch::Outcome expected) {
  const program::DataSet d = hbt400();
  // The design frequency: the point nearest 2 GHz.
  const core::Single design = d.point(67).frequency;
  const program::StabilityAim aim{d.point(1).frequency, d.point(400).frequency, design, margin};
  if (program::stabilityAimRefusal(d, aim)) {
    state.SkipWithError("aim refused");
    return;
  }
  for (auto _ : state) {
    const auto result = program::searchStabilisers(d, aim);
    if (result.outcome != expected) state.SkipWithError("unexpected outcome");
    benchmark::DoNotOptimize(result.rows.data());
  }
}

void BM_Stabilise400Reached(benchmark::State& state) {
  search(state, 1.05f, program::StabiliserSearch::Outcome::Reached);
}
void BM_Stabilise400NotReached(benchmark::State& state) {
  search(state, 3.0f, program::StabiliserSearch::Outcome::NotReached);
}
BENCHMARK(BM_Stabilise400Reached)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stabilise400NotReached)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
