/*
 * Drives whole simulators through init, newSequence, run and endRun, and checks status codes,
 * messages, event order and the state reached. The keywords are set first, init builds the block,
 * newSequence takes over the keywords, run creates the channel if needed and iterates, and endRun
 * writes the reached state back to the keywords. Reproducibility is tested by giving a second
 * simulator the same settings and comparing seeds, base levels or written blocks.
 * SimulatorSequence and SimulatorIteration are the same fixture under two names, which only group
 * the results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <stdexcept>
#include "SimulatorTestSupport.h"
#include "interface/RunStatus.h"
#include "kernel/foundation/base/KernelException.h"

namespace ravol::test {
namespace {

using SimulatorSequence = SimulatorFixture;

// The elevation is set after init, so the values checked below can only come from newSequence. The
// sink is cleared at the same point, which makes the launch line the first one logged.
TEST_F(SimulatorSequence, NewSequenceTakesTheKeywords) {
    small();
    ASSERT_EQ(sim.init(true), RunStatusCode::SUCCESS);
    sink.clear();
    params().setDouble("AG_EP_INIT_ELEV", 25.0);
    ASSERT_EQ(sim.newSequence(), RunStatusCode::SUCCESS);
    ASSERT_FALSE(sink.messages().empty());
    EXPECT_EQ(sink.logged().front(), (Logged{INFO, "Iteration 0 : Launching system Fluvial"}));
    EXPECT_DOUBLE_EQ(sim.getEquilibriumProfileElevation(), 25.0);
    EXPECT_DOUBLE_EQ(SimulatorProbe::network(sim)->_baseLevel, 25.0);
    EXPECT_DOUBLE_EQ(SimulatorProbe::baseGrain(sim), 0.5625);
    const double width = 30.0 * params().getDouble("AG_LV_WIDTH");
    // The decay solves 0.5625 * 0.37^(width / decay) = 0.3125 + 1e-6: grain that starts at the
    // base value falls to about 0.3125 at the levee width. Both logarithms are negative, so the
    // result is positive, about 1.69 widths.
    EXPECT_DOUBLE_EQ(SimulatorProbe::leveeDecay(sim),
                     std::log(0.37) * width / std::log((0.3125 + 1e-6) / 0.5625));
}

TEST_F(SimulatorSequence, TurbiditicSystemsUseACoarserBaseGrain) {
    params().setTurbidite();
    params().setInt("DOMAIN_NX", 40);
    params().setInt("DOMAIN_NY", 40);
    start();
    EXPECT_DOUBLE_EQ(SimulatorProbe::baseGrain(sim), 0.625);
}

TEST_F(SimulatorSequence, WavelengthMustExceedTwiceTheWidth) {
    small();
    ASSERT_EQ(sim.init(true), RunStatusCode::SUCCESS);
    params().setDouble("CHNL_WAVELENGTH", 60.0);
    EXPECT_EQ(sim.newSequence(), RunStatusCode::SUCCESS);
    params().setDouble("CHNL_WAVELENGTH", 59.9);
    sink.clear();
    EXPECT_EQ(sim.newSequence(), RunStatusCode::PARAMETER_ERROR);
    EXPECT_EQ(atLevel(ERROR), std::vector<std::string>{"Channel wavelength MUST be greater than 2 "
                                                       "times channel width.\nThis CANNOT be overridden!"});
    // This refusal is reported through the log and the returned code, and does not set the last
    // message.
    EXPECT_TRUE(sim.getLastMessage().empty());
    EXPECT_NE(SimulatorProbe::lavProcess(sim), nullptr);  // the sequence was prepared all the same
}

// Replays a run after clear with the seed the first run reached, and compares it with a new
// simulator given that seed. Anything clear left behind that influences a run, such as generator
// state or old deposits, would show up as a different seed or block.
TEST_F(SimulatorSequence, ARunAfterAClearStartsFromItsSeedAsInAFreshSimulator) {
    small();
    start();
    ASSERT_EQ(sim.run(10), RunStatusCode::SUCCESS);
    ASSERT_EQ(sim.endRun(), RunStatusCode::SUCCESS);
    // The seed a page shows after the run: the state the generator reached.
    const int32_t reached = sim.getSeed();
    ASSERT_TRUE(sim.clear());
    // Only the seed is set again. The comparison with a fresh block of 60 by 50 relies on the
    // other keywords outliving the clear.
    params().setInt("SIM_SEED", reached);
    start();
    ASSERT_EQ(sim.run(10), RunStatusCode::SUCCESS);
    Simulator fresh;
    fresh.getTracer()->setVerbosity(2);
    fresh.getParameters()->setInt("DOMAIN_NX", 60);
    fresh.getParameters()->setInt("DOMAIN_NY", 50);
    fresh.getParameters()->setInt("SIM_SEED", reached);
    ASSERT_EQ(fresh.init(true), RunStatusCode::SUCCESS);
    ASSERT_EQ(fresh.newSequence(), RunStatusCode::SUCCESS);
    ASSERT_EQ(fresh.run(10), RunStatusCode::SUCCESS);
    EXPECT_EQ(sim.getInitialSeed(), reached);
    EXPECT_EQ(sim.getSeed(), fresh.getSeed());
    std::ostringstream freshBlock;
    SimulatorProbe::domain(fresh)->write(freshBlock);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both serialized blocks on a
    // mismatch.
    EXPECT_TRUE(block() == freshBlock.str()) << "the same deposits";
}

// Separates two values: getInitialSeed is the seed the simulation began with, while getSeed is the
// current state of the generator, which moves on as numbers are drawn. The twin shows that the
// same SIM_SEED leads to the same state after newSequence.
TEST_F(SimulatorSequence, SeedIsTakenWhenChangedAndKeptAtIterationZero) {
    small();
    params().setInt("SIM_SEED", 1234);
    start();
    EXPECT_EQ(sim.getInitialSeed(), 1234);
    Simulator twin;
    twin.getTracer()->setVerbosity(2);
    twin.getParameters()->setInt("DOMAIN_NX", 60);
    twin.getParameters()->setInt("DOMAIN_NY", 50);
    twin.getParameters()->setInt("SIM_SEED", 1234);
    ASSERT_EQ(twin.init(true), RunStatusCode::SUCCESS);
    ASSERT_EQ(twin.newSequence(), RunStatusCode::SUCCESS);
    EXPECT_EQ(sim.getSeed(), twin.getSeed());

    // The reached state as SIM_SEED continues the stream; another value reseeds.
    sim.setIteration(10);
    const int32_t reached = sim.getSeed();
    // Equal to the generator's current state, so newSequence has nothing to reseed. This is what
    // lets a sequence continue after endRun has written the reached seed into SIM_SEED.
    params().setInt("SIM_SEED", reached);
    ASSERT_EQ(sim.newSequence(), RunStatusCode::SUCCESS);
    EXPECT_EQ(sim.getSeed(), reached);
    params().setInt("SIM_SEED", 777);
    ASSERT_EQ(sim.newSequence(), RunStatusCode::SUCCESS);
    EXPECT_NE(sim.getSeed(), reached);
    // Reseeding at iteration 10 does not touch the initial seed, which is still the one taken at
    // iteration 0.
    EXPECT_EQ(sim.getInitialSeed(), 1234);
}

// An initial seed set by the caller at a later iteration must survive a new sequence, even one
// that reseeds from a changed SIM_SEED.
TEST_F(SimulatorSequence, KeepsAnInitialSeedGivenBackAfterIterationZero) {
    small();
    params().setInt("SIM_SEED", 1234);
    start();
    sim.setIteration(300);
    sim.setInitialSeed(55);
    params().setInt("SIM_SEED", 777);
    ASSERT_EQ(sim.newSequence(), RunStatusCode::SUCCESS);
    EXPECT_EQ(sim.getInitialSeed(), 55);
}

// The channel is created ahead of the first iteration, so run(0) is enough to get one. Later tests
// use this to have the channel in place before they take a snapshot or move the iteration.
TEST_F(SimulatorSequence, RunWithoutIterationsCreatesTheChannel) {
    small();
    start();
    EXPECT_EQ(sim.run(0), RunStatusCode::SUCCESS);
    EXPECT_NE(sim.getChannel(), nullptr);
    EXPECT_TRUE(sink.contains("Automatic channel creation"));
    EXPECT_EQ(sim.getIteration(), 0u);
}

TEST_F(SimulatorSequence, NoRouteForTheFirstChannel) {
    small();
    start();
    Domain& domain = *SimulatorProbe::domain(sim);
    // Done after start() because the columns belong to the block, which must exist first. Each
    // column gets the same values, so no part of the grid offers a way through.
    for (int32_t j = 0; j < domain.getNy(); ++j) {
        for (int32_t i = 0; i < domain.getNx(); ++i)
            domain.at(i, j)->setErodibility(std::vector<double>(1, 0.0), 1e30, 0.0);
    }
    sink.clear();
    EXPECT_EQ(sim.run(5), RunStatusCode::NO_ROUTE);
    EXPECT_EQ(
        sim.getLastMessage(),
        "Cannot construct initial route for the channel. Check your topography/erodibility file or please, "
        "build the channel centerline manually!");
    // The failure is both logged and kept as the last message, and it comes before the first
    // iteration, so the count stays at 0 and no channel is left.
    EXPECT_TRUE(sink.logged(ERROR, sim.getLastMessage()));
    EXPECT_EQ(sim.getIteration(), 0u);
    EXPECT_EQ(sim.getChannel(), nullptr);
}

// With no well to object, aggradation and avulsion are allowed and neither kind of avulsion is
// forced.
TEST_F(SimulatorSequence, WithoutWellsEverythingIsAllowed) {
    small();
    start();
    int32_t postponement = 5;
    EXPECT_TRUE(sim.aggradationAllowed());
    EXPECT_TRUE(sim.avulsionAllowed(postponement));
    EXPECT_EQ(postponement, 5) << "no well asks, so the count stays as the caller set it";
    EXPECT_FALSE(sim.localAvulsionForced());
    EXPECT_FALSE(sim.regionalAvulsionForced());
    // False here, where the test leaves COND_WELL_STOP_HONORED alone. The next test sets that
    // keyword, and the run then stops with no well present.
    EXPECT_FALSE(sim.allWellsHonored());
}

// The wells are checked before the channel is created, so a run that stops at once leaves neither
// an iteration nor a channel behind.
TEST_F(SimulatorSequence, StopWhenHonouredStopsAtOnceWithoutWells) {
    small();
    params().setBool("COND_WELL_STOP_HONORED", true);
    start();
    EXPECT_EQ(sim.run(10), RunStatusCode::WELLS_HONORED);
    EXPECT_EQ(sim.getLastMessage(), "All wells are honored");
    EXPECT_TRUE(sink.logged(INFO, "All wells are honored"));
    EXPECT_EQ(sim.getIteration(), 0u);
    EXPECT_EQ(sim.getChannel(), nullptr);
}

TEST_F(SimulatorSequence, ProgressStopEndsTheRun) {
    small();
    start();
    sim.getTracer()->setProgressCallback([](int32_t) { return false; });
    EXPECT_EQ(sim.run(10), RunStatusCode::STOPPED);
    // The answer of the callback takes effect after an iteration is complete, so the first one
    // still counts.
    EXPECT_EQ(sim.getIteration(), 1u);
}

TEST_F(SimulatorSequence, ARunPastTheLastIterationIsRefusedSayingHowManyRemain) {
    small();
    start();
    // The largest int32_t, although iterations are passed as uint32_t.
    constexpr uint32_t LAST = 2147483647u;
    struct Case {
        uint32_t from;
        uint32_t asked;
        uint32_t remain;
    };
    // LAST - 47 with 48 asked is one too many, and 47 remain. From 3, asking for LAST would end at
    // 2147483650, which still fits a uint32_t, so the refusal must come from the limit and not
    // from a wrapped sum.
    const Case cases[] = {{LAST, 1, 0}, {LAST, 100, 0}, {LAST - 47, 48, 47}, {3, LAST, LAST - 3}};
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.from) + " + " + std::to_string(c.asked);
        sim.setIteration(c.from);
        sink.clear();
        EXPECT_EQ(sim.run(c.asked), RunStatusCode::FAILURE) << name;
        // The refusal comes before any work, so the run is not shortened to what remains.
        EXPECT_EQ(sim.getIteration(), c.from) << name;
        const std::string message = "Cannot run " + std::to_string(c.asked) + " iterations from iteration " +
                                    std::to_string(c.from) + ": " + std::to_string(c.remain) +
                                    " remain before the last iteration, 2147483647";
        EXPECT_EQ(sim.getLastMessage(), message) << name;
        EXPECT_TRUE(sink.logged(ERROR, message)) << name;
    }
    // Room left, but the columns were last laid near iteration 0: the first deposit refuses the gap.
    sim.setIteration(LAST - 47);
    // 47 is exactly what remains, so the range check lets it pass and the failure arises inside
    // the run. That is why the message now starts with the operation's name. The test compares
    // only the beginning, which leaves the last digits of the iteration open.
    EXPECT_EQ(sim.run(47), RunStatusCode::FAILURE);
    EXPECT_TRUE(sim.getLastMessage().starts_with("Simulator::run : A deposit at iteration 214748"))
        << sim.getLastMessage();
}

TEST_F(SimulatorSequence, LaunchChainsTheSteps) {
    small();  // parameters outside their usual range: a warning that does not stop launch
    ASSERT_EQ(sim.init(true), RunStatusCode::SUCCESS);
    ASSERT_EQ(sim.checkParameters(), RunStatusCode::PARAMETER_WARNING);
    EXPECT_EQ(sim.launch(3), RunStatusCode::SUCCESS);
    EXPECT_EQ(sim.getIteration(), 3u);
    // The keyword agrees with the generator only because launch also performs endRun, which writes
    // the seed back.
    EXPECT_EQ(params().getInt("SIM_SEED"), sim.getSeed());

    params().setDouble("CHNL_WIDTH", 1.0);  // out of range: refused before the sequence
    EXPECT_EQ(sim.launch(3), RunStatusCode::PARAMETER_ERROR);
    EXPECT_EQ(sim.getIteration(), 3u);

    // The valid width is restored so that the parameter check passes and launch reaches the check
    // of the wells.
    params().setDouble("CHNL_WIDTH", 30.0);
    params().setBool("COND_WELL_STOP_HONORED", true);
    EXPECT_EQ(sim.launch(3), RunStatusCode::WELLS_HONORED);
}

TEST_F(SimulatorSequence, EndRunWritesTheReachedState) {
    small();
    params().setInt("AG_EP_FREQ", 1);
    params().setInt("AG_EP_PERIOD", 2);
    start();
    ASSERT_EQ(sim.run(5), RunStatusCode::SUCCESS);
    // With a period of 2, five iterations hold two events, at 2 and 4, hence two steps of
    // AG_EP_CONST. The start is read as the keyword's default, because endRun will overwrite the
    // keyword itself.
    const double baseLevel =
        params().getDoubleDefault("AG_EP_INIT_ELEV") + 2 * params().getDouble("AG_EP_CONST");
    EXPECT_DOUBLE_EQ(sim.getEquilibriumProfileElevation(), baseLevel);
    ASSERT_EQ(sim.endRun(), RunStatusCode::SUCCESS);
    EXPECT_EQ(params().getInt("SIM_SEED"), sim.getSeed());
    EXPECT_DOUBLE_EQ(params().getDouble("AG_EP_INIT_ELEV"), baseLevel);
    EXPECT_DOUBLE_EQ(params().getDouble("CHNL_WIDTH"), 30.0);
}

// ---- Failure convention in sequences and runs

TEST_F(SimulatorSequence, KernelTextBecomesTheOperationsMessage) {
    small();
    ASSERT_EQ(sim.init(true), RunStatusCode::SUCCESS);
    // Raises at the line newSequence logs when it launches the system. The text of a
    // KernelException is kept and prefixed with the operation's name.
    raiseOn<KernelException>(sim, "Launching system", "x > 0 failed at [src/a.cpp, line: 3]");
    EXPECT_EQ(sim.newSequence(), RunStatusCode::FAILURE);
    EXPECT_EQ(sim.getLastMessage(), "Simulator::newSequence : x > 0 failed at [src/a.cpp, line: 3]");
}

TEST_F(SimulatorSequence, OtherExceptionsLeaveTheGenericMessage) {
    small();
    ASSERT_EQ(sim.init(true), RunStatusCode::SUCCESS);
    // The same failure point with another exception type: newSequence drops its text, whereas run
    // keeps that of a standard exception, as the next test shows.
    raiseOn<std::runtime_error>(sim, "Launching system", "boom");
    EXPECT_EQ(sim.newSequence(), RunStatusCode::FAILURE);
    EXPECT_EQ(sim.getLastMessage(), Simulator::OTHER_EXCEPTION_MESSAGE);
    // Replaces the previous sink with one that raises at each message. checkParameters then
    // answers its own failure value, PARAMETER_ERROR, and not the FAILURE that newSequence gives.
    sim.getTracer()->setMessageCallback([](const std::string&, int32_t) { throw Thrown{}; });
    EXPECT_EQ(sim.checkParameters(), RunStatusCode::PARAMETER_ERROR);  // its warning raised
    EXPECT_EQ(sim.getLastMessage(), Simulator::OTHER_EXCEPTION_MESSAGE);
}

TEST_F(SimulatorSequence, StandardExceptionsInRunKeepTheirText) {
    small();
    start();
    // The return type is spelled out because a body that only throws would otherwise give the
    // lambda a void result.
    sim.getTracer()->setProgressCallback([](int32_t) -> bool { throw std::runtime_error("progress lost"); });
    EXPECT_EQ(sim.run(3), RunStatusCode::FAILURE);
    EXPECT_EQ(sim.getLastMessage(), "Simulator::run : progress lost");
    EXPECT_EQ(sim.getIteration(), 1u);  // the iteration done before stays done
    EXPECT_TRUE(sink.logged(ERROR, "Simulator::run : progress lost"));
}

// ---- One iteration

using SimulatorIteration = SimulatorFixture;

/// The "Iteration <n> : <event>" lines of the information log.
std::vector<std::string> iterationLines(const RecordingSink& sink) {
    std::vector<std::string> lines;
    const std::string prefix = "Iteration ";
    for (const std::string& text : sink.logged(INFO)) {
        // Searching backwards from position 0 can match only at the start, so a line that mentions
        // the prefix further on is left out. "Iteration 5 : Overbank Flow" is stored as "5 :
        // Overbank Flow".
        if (text.rfind(prefix, 0) == 0) lines.push_back(text.substr(prefix.size()));
    }
    return lines;
}

// Periods 5, 7 and 11 share no factor, so within 35 iterations two events coincide only at 35 = 5
// * 7. There the overbank flow must be logged before the levee breach.
TEST_F(SimulatorIteration, EventsComeInTheirFixedOrder) {
    small();
    params().setInt("AG_OB_FREQ", 1);
    params().setInt("AG_OB_PERIOD", 5);
    params().setInt("AV_LOC_FREQ", 1);
    params().setInt("AV_LOC_PERIOD", 7);
    params().setInt("AV_REG_FREQ", 1);
    params().setInt("AV_REG_PERIOD", 11);
    start();
    sink.clear();
    ASSERT_EQ(sim.run(35), RunStatusCode::SUCCESS);
    std::vector<std::string> events;
    for (const std::string& line : iterationLines(sink)) {
        if (line.find("Overbank") != std::string::npos || line.find("Levee") != std::string::npos ||
            line.find("Regional") != std::string::npos) {
            events.push_back(line);
        }
    }
    const std::vector<std::string> expected = {
        "5 : Overbank Flow",      "7 : Levee Breaches (others)",  "10 : Overbank Flow",
        "11 : Regional Avulsion", "14 : Levee Breaches (others)", "15 : Overbank Flow",
        "20 : Overbank Flow",     "21 : Levee Breaches (others)", "22 : Regional Avulsion",
        "25 : Overbank Flow",     "28 : Levee Breaches (others)", "30 : Overbank Flow",
        "33 : Regional Avulsion", "35 : Overbank Flow",           "35 : Levee Breaches (others)"};
    EXPECT_EQ(events, expected);
}

// Avulsions would be due at 3 and 6, yet only the drapes at 4 and 8 are logged. Draping follows
// AG_OB_PERIOD although overbankPeriod() answers 0 in this mode.
TEST_F(SimulatorIteration, DrapingModeNeitherMigratesNorAvulses) {
    small();
    params().setInt("AG_TYPE", 1);
    params().setInt("AG_OB_FREQ", 1);
    params().setInt("AG_OB_PERIOD", 4);
    params().setInt("AV_LOC_FREQ", 1);
    params().setInt("AV_LOC_PERIOD", 3);
    start();
    sink.clear();
    ASSERT_EQ(sim.run(8), RunStatusCode::SUCCESS);
    EXPECT_EQ(sim.getChannel(), nullptr);
    EXPECT_EQ(iterationLines(sink), (std::vector<std::string>{"4 : Draping", "8 : Draping"}));
}

TEST_F(SimulatorIteration, GhostModeMovesNothingInAFluvialSystem) {
    small();
    params().setInt("AG_TYPE", 3);
    params().setInt("AV_LOC_FREQ", 1);
    params().setInt("AV_LOC_PERIOD", 3);
    start();
    // Creates the channel before the block is written out, so the comparison covers the six
    // iterations alone.
    ASSERT_EQ(sim.run(0), RunStatusCode::SUCCESS);
    const std::string before = block();
    sink.clear();
    ASSERT_EQ(sim.run(6), RunStatusCode::SUCCESS);
    EXPECT_TRUE(iterationLines(sink).empty());
    EXPECT_EQ(block(), before);
}

// The index is recorded at iteration 100 and not at 99. Reading it after 99 iterations gives the
// recorded value, and with a count of 1 the sum is that single index.
TEST_F(SimulatorIteration, OneIndexEveryHundredIterations) {
    small();
    start();
    ASSERT_EQ(sim.run(99), RunStatusCode::SUCCESS);
    EXPECT_EQ(SimulatorProbe::isbxCount(sim), 0u);
    // Recorded before the channel of iteration 100 moves.
    const int32_t index = sim.getSandBodyExtensionIndex();
    ASSERT_EQ(sim.run(1), RunStatusCode::SUCCESS);
    ASSERT_EQ(SimulatorProbe::isbxCount(sim), 1u);
    EXPECT_EQ(SimulatorProbe::isbxSum(sim), index);
}

TEST_F(SimulatorIteration, MeanTopographyEveryTenThousandIterations) {
    small();
    start();
    ASSERT_EQ(sim.run(0), RunStatusCode::SUCCESS);
    // Jumps to just before the report, so one iteration reaches 10000 without running the others.
    // The channel was already created by run(0).
    sim.setIteration(9999);
    sink.clear();
    ASSERT_EQ(sim.run(1), RunStatusCode::SUCCESS);
    ASSERT_FALSE(iterationLines(sink).empty());
    const std::string line = iterationLines(sink).front();
    EXPECT_EQ(line.rfind("10000 : Mean topography elevation (Geographic): ", 0), 0u) << line;
    EXPECT_EQ(line.back(), 'm');
}

// ---- Reproducibility and sequences

TEST_F(SimulatorIteration, SameSeedSameBlock) {
    small();
    start();
    ASSERT_EQ(sim.run(300), RunStatusCode::SUCCESS);
    ASSERT_EQ(sim.endRun(), RunStatusCode::SUCCESS);

    // Set up by hand because the fixture's helpers act on its own simulator. Neither simulator
    // sets SIM_SEED, so both start from the default seed.
    Simulator twin;
    twin.getTracer()->setVerbosity(2);
    twin.getParameters()->setInt("DOMAIN_NX", 60);
    twin.getParameters()->setInt("DOMAIN_NY", 50);
    ASSERT_EQ(twin.init(true), RunStatusCode::SUCCESS);
    ASSERT_EQ(twin.newSequence(), RunStatusCode::SUCCESS);
    ASSERT_EQ(twin.run(300), RunStatusCode::SUCCESS);
    ASSERT_EQ(twin.endRun(), RunStatusCode::SUCCESS);
    std::ostringstream twinBlock;
    SimulatorProbe::domain(twin)->write(twinBlock);
    EXPECT_TRUE(block() == twinBlock.str());
    EXPECT_EQ(sim.getSeed(), twin.getSeed());
}

TEST_F(SimulatorIteration, SecondSequenceContinuesTheFirst) {
    // Two sequences of 150 iterations draw the same random numbers and move the base level as one
    // sequence of 300 (no regional avulsion, whose rescaled channel the end of a sequence restores).
    const auto configure = [](iParameters& p) {
        p.setInt("DOMAIN_NX", 60);
        p.setInt("DOMAIN_NY", 50);
        p.setInt("AG_EP_FREQ", 1);
        p.setInt("AG_EP_PERIOD", 50);
        p.setInt("AV_REG_FREQ", 0);
    };
    configure(params());
    start();
    ASSERT_EQ(sim.run(150), RunStatusCode::SUCCESS);
    ASSERT_EQ(sim.endRun(), RunStatusCode::SUCCESS);
    EXPECT_EQ(params().getInt("SIM_SEED"), sim.getSeed());
    // Taken before the next sequence so that the checks below can tell whether newSequence kept
    // these objects. A rebuilt process would count its period from iteration 150 and could shift
    // the later events.
    TimeProcess* ep = SimulatorProbe::epProcess(sim);
    DistributionGenerator* scale = SimulatorProbe::scaleGenerator(sim);
    const int32_t reached = sim.getSeed();
    ASSERT_EQ(sim.newSequence(), RunStatusCode::SUCCESS);
    // endRun wrote the reached seed into SIM_SEED, so newSequence finds it equal to the
    // generator's state and the random stream goes on.
    EXPECT_EQ(sim.getSeed(), reached);
    EXPECT_EQ(SimulatorProbe::epProcess(sim), ep);
    EXPECT_EQ(SimulatorProbe::scaleGenerator(sim), scale);
    ASSERT_EQ(sim.run(150), RunStatusCode::SUCCESS);
    ASSERT_EQ(sim.endRun(), RunStatusCode::SUCCESS);

    Simulator single;
    single.getTracer()->setVerbosity(2);
    configure(*single.getParameters());
    ASSERT_EQ(single.init(true), 0);
    ASSERT_EQ(single.newSequence(), 0);
    ASSERT_EQ(single.run(300), 0);
    ASSERT_EQ(single.endRun(), 0);
    EXPECT_EQ(sim.getSeed(), single.getSeed());
    EXPECT_DOUBLE_EQ(sim.getEquilibriumProfileElevation(), single.getEquilibriumProfileElevation());
    // A period of 50 gives six steps in 300 iterations. The event at 150 closes the first sequence
    // and must be counted once, not again when the second begins.
    EXPECT_DOUBLE_EQ(sim.getEquilibriumProfileElevation(),
                     params().getDoubleDefault("AG_EP_INIT_ELEV") + 6 * params().getDouble("AG_EP_CONST"));
}

}  // namespace
}  // namespace ravol::test
