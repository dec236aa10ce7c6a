// What the stabiliser's search costs on a data set of 400 frequencies (the
// most a data set holds): the made-up SiGe HBT of the tests at 400 points,
// 10 MHz to 12 GHz. Over its whole band, reached: the best of each form by
// gain, each candidate dropped at the first frequency that fails it. Not
// reached (a margin no network meets): every candidate worked until it falls
// below the best found so far.
#include <benchmark/benchmark.h>

#include <string>

#include "datafile/start_file.h"
#include "modify/stabilise.h"

namespace {

program::DataSet hbt400() {
  auto start = datafile::readStartFile(std::string(DESIGNER_SOURCE_DIR) + "/tests/stabilise/HBT400.s2p");
  return start.data ? *start.data : program::DataSet{};
}

// The band from point `first` to the last; the design frequency at point
// `design`.
void search(benchmark::State& state, int first, int design, float margin, program::StabiliserSearch::Outcome expected) {
  const program::DataSet d = hbt400();
  const program::StabilityAim aim{d.point(first).frequency, d.point(400).frequency, d.point(design).frequency, margin};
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

// The whole band, the gain at the point nearest 2 GHz.
void BM_Stabilise400Reached(benchmark::State& state) {
  search(state, 1, 67, 1.05f, program::StabiliserSearch::Outcome::Reached);
}
void BM_Stabilise400NotReached(benchmark::State& state) {
  search(state, 1, 67, 3.0f, program::StabiliserSearch::Outcome::NotReached);
}
// 3 to 12 GHz (300 points), the gain at 310 MHz below it, where K < 1
// remains: the MSG, the same for every resistor at a port, so every
// candidate of those forms ties and is worked for its margin.
void BM_Stabilise300MsgTies(benchmark::State& state) {
  search(state, 101, 11, 1.3f, program::StabiliserSearch::Outcome::Reached);
}
BENCHMARK(BM_Stabilise400Reached)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stabilise400NotReached)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stabilise300MsgTies)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
