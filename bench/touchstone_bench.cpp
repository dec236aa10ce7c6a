// What reading a network analyser's sweep costs: the Touchstone reader on a
// 16,001-point two-port file in memory (2.3 MB: a frequency in hertz and
// eight numbers of ten significant digits a line, as analysers write
// them), in MB/s, beside std::from_chars alone on the same numbers, cut out
// of the file beforehand: the rate no reader of decimal text can pass.
// After the table, the reader's rate as a share of that limit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "formats/touchstone.h"

namespace {

// A GaAs FET from 10 MHz to 20 GHz, magnitude and angle, as
// scripts/big-touchstone.py writes it (without its noise).
const std::string& sweep() {
  static const std::string bytes = [] {
    std::string out = "! Two-port sweep, 16001 points\n# Hz S MA R 50\n";
    constexpr int kPoints = 16001;
    char line[256];
    for (int k = 0; k < kPoints; ++k) {
      const double f = 10e6 + (20e9 - 10e6) * k / (kPoints - 1), g = f / 1e9;
      const double v[8] = {0.95 * std::exp(-0.012 * g), std::remainder(-28 * g, 360),
                           5.2 / std::sqrt(1 + g * g / 9), std::remainder(170 - 24 * g, 360),
                           0.015 * g / (1 + 0.06 * g) + 1e-4, std::remainder(80 - 11 * g, 360),
                           0.62 * std::exp(-0.01 * g), std::remainder(-14 * g, 360)};
      std::snprintf(line, sizeof line, "%.0f %.9e %.9e %.9e %.9e %.9e %.9e %.9e %.9e\n", f, v[0], v[1], v[2], v[3],
                    v[4], v[5], v[6], v[7]);
      out += line;
    }
    return out;
  }();
  return bytes;
}

void readerOfTheSweep(benchmark::State& state) {
  const std::string& bytes = sweep();
  for (auto _ : state) {
    const auto read = formats::readTouchstone(bytes);
    if (!read.file || read.file->points.size() != 16001) state.SkipWithError("the sweep was not read");
    benchmark::DoNotOptimize(read.file->points.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(readerOfTheSweep)->Unit(benchmark::kMillisecond);

// The read for a person to choose from (the data menu's and the command
// line's): every number checked, only the frequencies worked out, then the
// 400 points kept taken.
void sweepOfTheSweep(benchmark::State& state) {
  const std::string& bytes = sweep();
  std::vector<std::size_t> kept;
  for (std::size_t k = 0; k < 400; ++k) kept.push_back(k * 40);
  for (auto _ : state) {
    const auto read = formats::sweepTouchstone(bytes);
    if (!read.sweep || read.sweep->size() != 16001) state.SkipWithError("the sweep was not read");
    const auto points = read.sweep->points(kept);
    benchmark::DoNotOptimize(points.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(sweepOfTheSweep)->Unit(benchmark::kMillisecond);

// The folder's listing of the file: its count, first and last frequency.
void listingOfTheSweep(benchmark::State& state) {
  const std::string& bytes = sweep();
  for (auto _ : state) {
    const auto read = formats::summariseTouchstone(bytes);
    if (!read.summary || read.summary->points != 16001) state.SkipWithError("the sweep was not listed");
    benchmark::DoNotOptimize(read.summary->last);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(listingOfTheSweep)->Unit(benchmark::kMillisecond);

// The numbers of the same file, each converted once; counted against the
// whole file's bytes, as the reader is.
void fromCharsOfTheSweep(benchmark::State& state) {
  const std::string& bytes = sweep();
  const std::string_view text = bytes;
  std::vector<std::string_view> numbers;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t end = text.find('\n', pos);
    const std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (line.starts_with('!') || line.starts_with('#')) continue;
    for (std::size_t i = 0; i < line.size();) {
      const std::size_t blank = std::min(line.find(' ', i), line.size());
      numbers.push_back(line.substr(i, blank - i));
      i = blank + 1;
    }
  }
  for (auto _ : state) {
    double sum = 0;
    for (const auto n : numbers) {
      double v = 0;
      std::from_chars(n.data(), n.data() + n.size(), v);
      sum += v;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  state.counters["numbers"] = static_cast<double>(numbers.size());
}
BENCHMARK(fromCharsOfTheSweep)->Unit(benchmark::kMillisecond);

// The console's table, and the rates kept for the ratio.
class RateReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (const auto rate = run.counters.find("bytes_per_second"); rate != run.counters.end())
        rates[run.benchmark_name()] = rate->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> rates;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto limit = reporter.rates.find("fromCharsOfTheSweep");
  for (const char* name : {"readerOfTheSweep", "sweepOfTheSweep", "listingOfTheSweep"}) {
    const auto reader = reporter.rates.find(name);
    if (reader != reporter.rates.end() && limit != reporter.rates.end())
      std::printf("%s %.0f MB/s, std::from_chars on the same numbers %.0f MB/s: %.2f times that\n", name,
                  reader->second / 1e6, limit->second / 1e6, reader->second / limit->second);
  }
  return 0;
}
