// Audio benchmark: the window's limiter over one block the sound card asks for (1,024 stereo
// float frames at 44.1 kHz, 23 ms of sound) of a sum that overloads it. Ends with the
// "limiter_block_us: X" line.
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/median_figures.h"
#include "engine/audio/limiter.h"

namespace {

void limiter_block(benchmark::State& state) {
    lf::Limiter limiter(44100, 2);
    std::vector<float> tone(1024 * 2);
    for (std::size_t f = 0; f < 1024; ++f) {
        const auto s = static_cast<float>(1.6 * std::sin(f * 0.07));
        tone[f * 2] = s;
        tone[f * 2 + 1] = -s;
    }
    std::vector<float> block;
    for (auto _ : state) {
        block = tone;
        limiter.process(block.data(), 1024);
        benchmark::DoNotOptimize(block.data());
    }
}
BENCHMARK(limiter_block)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    auto s = lf::bench::run_for_medians(argc, argv);
    if (s.count("limiter_block")) {
        std::printf(
            "# limiter_block_us: the window's limiter over one sound-card block of 1,024 "
            "stereo frames (23 ms of sound) that overloads it; goal 500 or less\n");
        std::printf("limiter_block_us: %.1f\n", s["limiter_block"] * 1e6);
    }
    return 0;
}
