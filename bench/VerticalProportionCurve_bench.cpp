// Vertical proportion curve over many cores: cores per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "kernel/foundation/facies/Facies.h"
#include "kernel/foundation/parameters/Constants.h"
#include "kernel/wells/Core.h"
#include "kernel/wells/VerticalProportionCurve.h"

namespace {

constexpr int CORES = 25000;
constexpr int SAMPLES = 100;
constexpr double TOP = 100.0;

/// Vertical cores of beds 0.2 m to 1.8 m thick, facies drawn among the 13 codes, from a fixed seed.
std::vector<ravol::Core> makeCores() {
    // The generator is created once, before the loop over cores, so the cores differ from one
    // another while each call returns the same set.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> code(1, 13);
    std::uniform_real_distribution<double> thickness(0.2, 1.8);
    std::vector<ravol::Core> cores;
    cores.reserve(CORES);
    for (int c = 0; c < CORES; ++c) {
        ravol::Core core("W", nullptr);
        core.setZ(TOP);
        double z = TOP;
        for (int s = 0; s < SAMPLES; ++s) {
            const int f = code(random);
            // The depth drops before the sample is added, so the first one lies 0.2 to 1.8 m below
            // TOP. Steps average 1 m, so 100 samples end near z = 0, the lower bound given to the
            // curve; single cores stop above or below it.
            z -= thickness(random);
            const ravol::FaciesInfo& info = ravol::Facies::info_of_code(f);
            core.addSample(f, 0, 0, z, 0, info._grain, info._abbrev, ravol::UNDEFINED_REAL, "");
        }
        cores.push_back(core);
    }
    return cores;
}

std::vector<std::string> faciesNames() {
    std::vector<std::string> names;
    // These are the same abbreviations, from the same codes 1 to 13, that makeCores gives its
    // samples; keep both ranges equal.
    for (int f = 1; f <= 13; ++f) names.push_back(ravol::Facies::info_of_code(f)._abbrev);
    return names;
}

void BM_VerticalProportionCurve(benchmark::State& state) {
    const std::vector<ravol::Core> cores = makeCores();
    const std::vector<std::string> names = faciesNames();
    const auto levels = static_cast<ravol::MP_int>(state.range(0));
    for (auto _ : state) {
        // A new curve for each iteration keeps results from accumulating between them; its
        // construction is timed too.
        ravol::VerticalProportionCurve vpc(0);
        vpc.computeByNbLevels(names, cores, levels, 0.0, TOP);
        benchmark::DoNotOptimize(vpc._patt.data());
    }
    state.counters["cores/s"] = benchmark::Counter(
        static_cast<double>(CORES) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Over 100 m, 100 levels are 1 m thick and 1000 are 0.1 m, thinner than the thinnest bed.
BENCHMARK(BM_VerticalProportionCurve)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
