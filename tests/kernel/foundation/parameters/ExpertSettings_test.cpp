/*
 * Exercises the expert settings through the parameter store: which values the setters take, what
 * replaces a refused one, what is logged, and how the settings are reset and printed. Most tests
 * share a fixture whose sink records what the store's tracer emits, so an empty record proves that
 * a setter stayed silent. The table-driven test builds its own tracer, sink and store for each
 * case instead. The last test calls the settings record directly, where the refusal comes back as
 * a returned string rather than a logged message.
 */
#include "kernel/foundation/parameters/ExpertSettings.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/parameters/Parameters.h"
#include "support/RecordingSink.h"

namespace ravol {
namespace {

using test::ERROR;
using test::Logged;

const double NaN = std::numeric_limits<double>::quiet_NaN();

class ExpertSettingsTest : public ::testing::Test {
protected:
    // Attached before each test body runs, so the record covers every message that the body
    // causes.
    void SetUp() override { _sink.attach(_tracer); }

    // Returns the last 11 lines of the full listing, which are the expert settings. Only text
    // ended by a newline counts as a line, so a final piece without one would be dropped.
    std::vector<std::string> expertListing() {
        const std::string text = _parameters.print("", true);
        std::vector<std::string> lines;
        std::size_t start = 0;
        // Each round cuts up to the next newline and restarts just after it: "a\nb\n" gives "a"
        // and "b".
        for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        // The number 11 must follow the printed block: a setting added to or removed from the
        // listing changes it here and in both expected listings. The listing must have at least 11
        // lines for this range to be valid.
        return {lines.end() - 11, lines.end()};
    }

    // Must stay declared before _parameters, whose initializer uses it, because members are
    // constructed in declaration order.
    Tracer _tracer;
    test::RecordingSink _sink;
    Parameters _parameters{_tracer};
};

TEST_F(ExpertSettingsTest, SettersAcceptRefuseAndLog) {
    // One setter call on a fresh store, with the value that must be stored afterwards and the
    // message that must be logged.
    struct Case {
        const char* name;
        std::function<void(Parameters&)> set;
        std::function<double(const Parameters&)> get;
        // A double holds every 32-bit integer exactly, so integer settings, INT_MAX included,
        // share this column with the real ones.
        double stored;
        const char* message;  // empty when accepted
    };
    // Each of these factories turns a value into a callable for the table. The value is captured
    // by copy, since the factory's argument is gone by the time the callable runs.
    const auto curvature = [](int32_t v) { return [v](Parameters& p) { p.setCurvaturePointsNb(v); }; };
    const auto sinuosity = [](uint32_t v) { return [v](Parameters& p) { p.setSinuosityInterval(v); }; };
    const auto migration = [](int32_t v) { return [v](Parameters& p) { p.setCondMigWellsFactor(v); }; };
    const auto ratio = [](double v) { return [v](Parameters& p) { p.setCondWellsBlockAvRatio(v); }; };
    const auto bank = [](double v) { return [v](Parameters& p) { p.setBankErodCoeff(v); }; };
    const auto scour = [](double v) { return [v](Parameters& p) { p.setScourFactor(v); }; };
    const auto friction = [](double v) { return [v](Parameters& p) { p.setFrictionCoeff(v); }; };
    const auto getCurvature = [](const Parameters& p) { return p.getCurvaturePointsNb(); };
    const auto getSinuosity = [](const Parameters& p) { return p.getSinuosityInterval(); };
    const auto getMigration = [](const Parameters& p) { return p.getCondMigWellsFactor(); };
    const auto getRatio = [](const Parameters& p) { return p.getCondWellsBlockAvRatio(); };
    const auto getBank = [](const Parameters& p) { return p.getBankErodCoeff(); };
    const auto getScour = [](const Parameters& p) { return p.getScourFactor(); };
    const auto getFriction = [](const Parameters& p) { return p.getFrictionCoeff(); };
    const char* curvatureMessage = "Point number for curvature < 1 or > 20 -> Use default: 3";
    const char* ratioMessage =
        "Ratio of sand to be protected for conditioning is < 0 or > 1 -> Use default: 0.5";
    const char* bankMessage = "Bank erodibility coefficient is < 0 or > 1 -> Deactivated";
    // Limits are probed on both sides: curvature 1 and 20 are stored, 0 and 21 become 3. A refused
    // value is replaced either by a default (3 or 0.5) or by the value that switches the feature
    // off (0, INT_MAX, 1e30 or -1). Passing 0 for the sinuosity, 1e30 for the bank or -1 for scour
    // and friction is a legal way to switch off and logs nothing.
    const Case cases[] = {
        {"curvature 0", curvature(0), getCurvature, 3, curvatureMessage},
        {"curvature -3", curvature(-3), getCurvature, 3, curvatureMessage},
        {"curvature 21", curvature(21), getCurvature, 3, curvatureMessage},
        {"curvature 20", curvature(20), getCurvature, 20, ""},
        {"curvature 1", curvature(1), getCurvature, 1, ""},
        {"sinuosity 1000", sinuosity(1000), getSinuosity, 1000, ""},
        {"sinuosity 0", sinuosity(0), getSinuosity, 0, ""},
        {"sinuosity 1001", sinuosity(1001), getSinuosity, 0, "Sinuo interval > 1000 -> Deactivated"},
        {"migration 0", migration(0), getMigration, INT_MAX,
         "Mig factor for conditioning is negative -> Deactivated"},
        {"migration 1", migration(1), getMigration, 1, ""},
        {"ratio 1", ratio(1), getRatio, 1, ""},
        {"ratio 0", ratio(0), getRatio, 0, ""},
        {"ratio 1.01", ratio(1.01), getRatio, 0.5, ratioMessage},
        {"ratio -0.01", ratio(-0.01), getRatio, 0.5, ratioMessage},
        {"bank off", bank(1e30), getBank, 1e30, ""},
        {"bank 1.5", bank(1.5), getBank, 1e30, bankMessage},
        {"bank -0.1", bank(-0.1), getBank, 1e30, bankMessage},
        {"bank 0", bank(0), getBank, 0, ""},
        {"bank 1", bank(1), getBank, 1, ""},
        {"scour off", scour(-1), getScour, -1, ""},
        {"scour -0.5", scour(-0.5), getScour, -1, "Scour factor is negative -> Deactivated"},
        {"scour 0", scour(0), getScour, 0, ""},
        {"scour 2", scour(2), getScour, 2, ""},
        {"friction off", friction(-1), getFriction, -1, ""},
        {"friction -0.5", friction(-0.5), getFriction, -1, "Friction coefficient is negative -> Deactivated"},
        {"friction 0", friction(0), getFriction, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New objects for each case keep the stored values and messages of one case out of the
        // next.
        Tracer tracer;
        test::RecordingSink sink;
        sink.attach(tracer);
        Parameters parameters(tracer);
        c.set(parameters);
        EXPECT_EQ(c.get(parameters), c.stored);
        if (std::string(c.message).empty()) {
            EXPECT_TRUE(sink.messages().empty());
        } else {
            // An assertion rather than an expectation, because the next line indexes the first
            // message and needs it to exist. The parentheses keep the commas inside the braces
            // from splitting the macro's arguments.
            ASSERT_EQ(sink.logged(), (std::vector<Logged>{{ERROR, std::string(c.message)}}));
            // Level 2 is what lets a verbosity of 1 silence these errors, as the next test relies
            // on.
            EXPECT_EQ(sink.messages()[0].level, 2);
        }
    }
}

// The replacement must not depend on the message being shown: with verbosity 1 the level 2 error
// is dropped, yet 0 still becomes 3.
TEST_F(ExpertSettingsTest, RefusedValueIsReplacedEvenWhenErrorsAreSilenced) {
    _tracer.setVerbosity(1);
    _parameters.setCurvaturePointsNb(0);
    EXPECT_EQ(_parameters.getCurvaturePointsNb(), 3);
    EXPECT_TRUE(_sink.messages().empty());
}

// Ordered comparisons with NaN are false, so tests such as "< 0" or "> 1" do not refuse it: the
// value is stored as it is and nothing is logged. The bank erosion must still count as inactive
// with NaN stored.
TEST_F(ExpertSettingsTest, NaNPassesEveryTestOfTheRealSetters) {
    _parameters.setCondWellsBlockAvRatio(NaN);
    _parameters.setBankErodCoeff(NaN);
    _parameters.setScourFactor(NaN);
    _parameters.setFrictionCoeff(NaN);
    EXPECT_TRUE(std::isnan(_parameters.getCondWellsBlockAvRatio()));
    EXPECT_TRUE(std::isnan(_parameters.getBankErodCoeff()));
    EXPECT_TRUE(std::isnan(_parameters.getScourFactor()));
    EXPECT_TRUE(std::isnan(_parameters.getFrictionCoeff()));
    EXPECT_FALSE(_parameters.isBankErodActive());
    EXPECT_TRUE(_sink.messages().empty());
}

// Checks which stored values count as active, starting from the initial ones: 15 for the well
// migration factor, which is active, and 1e30 for the bank erodibility, which is not.
TEST_F(ExpertSettingsTest, ActivityTests) {
    EXPECT_TRUE(_parameters.isCondMigWellsActive());
    // The setter refuses 0 and stores INT_MAX, so this and the direct INT_MAX below reach the same
    // inactive state.
    _parameters.setCondMigWellsFactor(0);
    EXPECT_FALSE(_parameters.isCondMigWellsActive());
    _parameters.setCondMigWellsFactor(INT_MAX);
    EXPECT_FALSE(_parameters.isCondMigWellsActive());
    _parameters.setCondMigWellsFactor(1);
    EXPECT_TRUE(_parameters.isCondMigWellsActive());

    EXPECT_FALSE(_parameters.isBankErodActive());
    // 0 is a valid coefficient and is stored, but it has no effect and so counts as inactive like
    // 1e30.
    _parameters.setBankErodCoeff(0);
    EXPECT_FALSE(_parameters.isBankErodActive());
    _parameters.setBankErodCoeff(0.3);
    EXPECT_TRUE(_parameters.isBankErodActive());
}

TEST_F(ExpertSettingsTest, EveryResetBringsBackTheInitialValues) {
    // Every value here is accepted and differs from its initial one, so a setting that a reset
    // forgets is noticed. A new expert setting needs a line both here and in expectInitial.
    const auto change = [](Parameters& p) {
        p.setSinuosityInterval(7);
        p.setCurvaturePointsNb(5);
        p.setCondMigWellsFactor(4);
        p.setCondAvWells(false);
        p.setCondWellsBlockAvRatio(0.2);
        p.setCondWellsForceAv(false);
        p.setCondWellsAvMp(true);
        p.setCondWellsBlockAv(false);
        p.setNoAbandonedChannelFilling(true);
        p.setOldFillingAlgorithm(true);
        p.setBankErodCoeff(0.4);
        p.setScourFactor(2);
        p.setFrictionCoeff(3);
    };
    const auto expectInitial = [](const Parameters& p) {
        EXPECT_EQ(p.getSinuosityInterval(), 1u);
        EXPECT_EQ(p.getCurvaturePointsNb(), 3);
        EXPECT_EQ(p.getCondMigWellsFactor(), 15);
        EXPECT_TRUE(p.getCondAvWells());
        EXPECT_EQ(p.getCondWellsBlockAvRatio(), 0.5);
        EXPECT_TRUE(p.getCondWellsForceAv());
        EXPECT_FALSE(p.getCondWellsAvMp());
        EXPECT_TRUE(p.getCondWellsBlockAv());
        EXPECT_FALSE(p.getNoAbandonedChannelFilling());
        EXPECT_FALSE(p.getOldFillingAlgorithm());
        EXPECT_EQ(p.getBankErodCoeff(), 1e30);
        EXPECT_EQ(p.getScourFactor(), -1);
        EXPECT_EQ(p.getFrictionCoeff(), -1);
    };
    // Run once before any change, so the values given by construction are held to the same list as
    // those given by the resets.
    expectInitial(_parameters);
    // The partial reset, the full reset and both switches of system type must all restore the
    // settings, whatever the type.
    const std::vector<std::function<void(Parameters&)>> resets = {
        [](Parameters& p) { p.reset(false); },
        [](Parameters& p) { p.reset(true); },
        [](Parameters& p) { p.setTurbidite(); },
        [](Parameters& p) { p.setFluvial(); },
    };
    for (const auto& reset : resets) {
        change(_parameters);
        // Confirms that the change took hold, since a change without effect would let the check
        // after the reset pass for nothing.
        EXPECT_TRUE(_parameters.getCondWellsAvMp());
        reset(_parameters);
        expectInitial(_parameters);
    }
}

// "Fill Abandoned Channels" prints the opposite of the stored flag: NoAbandonedChannelFilling is
// false, so the line says Yes. The values 1e30 and -1 print as "Not used". The block avulsion
// ratio and the CondWellsAvMp flag have no line.
TEST_F(ExpertSettingsTest, ListingOfTheInitialSettings) {
    EXPECT_EQ(expertListing(), (std::vector<std::string>{
                                   "Real Sinuosity Computation Interval         = 1",
                                   "Number of Points for Curvatures Calculation = 3",
                                   "Maximum Well Influence Distance Factor      = 15",
                                   "Avulsions Conditioned by Wells              = Yes",
                                   "Conditioning Force Avulsion                 = Yes",
                                   "Conditioning Block Avulsion                 = Yes",
                                   "Fill Abandoned Channels                     = Yes",
                                   "Bank Erodibility Coefficient                = Not used",
                                   "Using Old Filling Algorithm                 = No",
                                   "Scour Factor                                = Not used",
                                   "Friction Coefficient                        = Not used",
                               }));
}

TEST_F(ExpertSettingsTest, ListingOfChangedSettings) {
    _parameters.setSinuosityInterval(1000);
    _parameters.setCurvaturePointsNb(20);
    // Stored as INT_MAX, which the listing prints as "Not used".
    _parameters.setCondMigWellsFactor(0);
    _parameters.setCondAvWells(false);
    _parameters.setCondWellsForceAv(false);
    _parameters.setCondWellsBlockAv(false);
    _parameters.setNoAbandonedChannelFilling(true);
    _parameters.setBankErodCoeff(0.25);
    _parameters.setOldFillingAlgorithm(true);
    _parameters.setScourFactor(1.5);
    // 0 is accepted and kept as 0, but the listing shows it as "Not used", just like -1.
    _parameters.setFrictionCoeff(0);
    EXPECT_EQ(expertListing(), (std::vector<std::string>{
                                   "Real Sinuosity Computation Interval         = 1000",
                                   "Number of Points for Curvatures Calculation = 20",
                                   "Maximum Well Influence Distance Factor      = Not used",
                                   "Avulsions Conditioned by Wells              = No",
                                   "Conditioning Force Avulsion                 = No",
                                   "Conditioning Block Avulsion                 = No",
                                   "Fill Abandoned Channels                     = No",
                                   "Bank Erodibility Coefficient                = 0.25",
                                   "Using Old Filling Algorithm                 = Yes",
                                   "Scour Factor                                = 1.5",
                                   "Friction Coefficient                        = Not used",
                               }));
}

// The record needs no tracer: its setter returns an empty string on success, or the same text that
// the store logs on refusal. Setting 3 first shows that a refused value overwrites the earlier one
// with -1 instead of leaving it in place.
TEST(ExpertSettingsRecordTest, SetterReturnsTheRefusalMessage) {
    ExpertSettings settings;
    EXPECT_EQ(settings.setScourFactor(3), "");
    EXPECT_EQ(settings.setScourFactor(-3), "Scour factor is negative -> Deactivated");
    EXPECT_EQ(settings.getScourFactor(), -1);
}

}  // namespace
}  // namespace ravol
