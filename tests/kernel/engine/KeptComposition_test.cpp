// Runs keep the block's composition, which the statistics lines print, as a count made afresh gives
// it, to the last bit, at every iteration: both systems on two seeds each, and the systems whose
// events change columns in their own ways (draping, incision, avulsions, wells, an erosive surface
// restored at the end of the run, flattening); a state saved and loaded carries it on. Tectonics,
// which come every 1000 iterations, are tried on a block of their own (`BlockTally_test.cpp`).
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "interface/RunStatus.h"
#include "interface/iParameters.h"
#include "kernel/deposition/Domain.h"
#include "kernel/engine/Simulator.h"
#include "support/RestartSystems.h"
#include "support/TempDir.h"

namespace ravol::test {
namespace {

/// A system on a small grid, its surfaces and wells, and the iterations it runs.
struct CompositionRun {
    const char* name;
    bool turbidite;
    restart::Keywords keywords;
    uint32_t iterations;
    void (*surfaces)(Simulator&) = nullptr;
    std::vector<std::string> wells = {};
};

void PrintTo(const CompositionRun& run, std::ostream* out) {
    *out << run.name;
}

class KeptComposition : public testing::TestWithParam<CompositionRun> {
protected:
    void start(Simulator& sim) {
        const CompositionRun& run = GetParam();
        restart::initSystem(sim, run.turbidite, run.keywords, run.wells, run.surfaces);
        if (HasFatalFailure()) return;
        ASSERT_EQ(sim.newSequence(), RunStatusCode::SUCCESS) << sim.getLastMessage();
    }

    /// True when the kept composition is the recount's; otherwise a failure naming the moment.
    static bool keptAsCounted(const Simulator& sim, const std::string& when) {
        const Domain& domain = *sim.kernelDomain();
        const bool same = domain.composition() == domain.recountComposition();
        EXPECT_TRUE(same) << "kept and recounted compositions differ " << when;
        return same;
    }

    TempDir dir;
};

TEST_P(KeptComposition, EqualsARecountAtEveryIterationAndAcrossASavedState) {
    Simulator sim;
    start(sim);
    if (HasFatalFailure()) return;
    for (uint32_t k = 0; k < GetParam().iterations; ++k) {
        ASSERT_EQ(sim.run(1), RunStatusCode::SUCCESS) << sim.getLastMessage();
        if (!keptAsCounted(sim, "at iteration " + std::to_string(sim.getIteration()))) return;
    }
    ASSERT_EQ(sim.endRun(), RunStatusCode::SUCCESS);
    if (!keptAsCounted(sim, "after the end of the run")) return;

    ASSERT_TRUE(sim.save(dir.file(""))) << sim.getLastMessage();
    Simulator loaded;
    if (GetParam().turbidite) loaded.getParameters()->setTurbidite();
    ASSERT_TRUE(loaded.load(dir.file(""))) << loaded.getLastMessage();
    EXPECT_TRUE(loaded.kernelDomain()->composition() == sim.kernelDomain()->composition());
    ASSERT_EQ(sim.newSequence(), RunStatusCode::SUCCESS) << sim.getLastMessage();
    ASSERT_EQ(loaded.newSequence(), RunStatusCode::SUCCESS) << loaded.getLastMessage();
    for (int k = 0; k < 5; ++k) {
        ASSERT_EQ(sim.run(1), RunStatusCode::SUCCESS) << sim.getLastMessage();
        ASSERT_EQ(loaded.run(1), RunStatusCode::SUCCESS) << loaded.getLastMessage();
        const std::string when = "at iteration " + std::to_string(sim.getIteration()) + " after the load";
        if (!keptAsCounted(loaded, when)) return;
        EXPECT_TRUE(loaded.kernelDomain()->composition() == sim.kernelDomain()->composition()) << when;
    }
}

INSTANTIATE_TEST_SUITE_P(Systems, KeptComposition,
                         testing::Values(CompositionRun{"Fluvial", false, restart::FLUVIAL, 150},
                                         CompositionRun{"Fluvial seed 7", false, restart::SEED_7, 100},
                                         CompositionRun{"Turbidite", true, restart::TURBIDITE, 60},
                                         CompositionRun{"Turbidite seed 3", true,
                                                        restart::small({{"SIM_SEED", 3}}), 60},
                                         CompositionRun{"Draping", false, restart::DRAPING, 60},
                                         CompositionRun{"Incision", false, restart::INCISION, 80},
                                         CompositionRun{"Avulsions", false, restart::AVULSIONS, 100},
                                         CompositionRun{"Conditioned", false, restart::CONDITIONED, 80,
                                                        nullptr, restart::CONDITIONING_WELLS},
                                         CompositionRun{"Erosive surface and tectonic map", false,
                                                        restart::SURFACES, 60, restart::erosiveAndTectonic},
                                         CompositionRun{"Flattening and erodibility", false, restart::FLUVIAL,
                                                        80, restart::flatteningAndErodibility}),
                         [](const testing::TestParamInfo<CompositionRun>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace ravol::test
