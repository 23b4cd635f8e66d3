// The default records of the channel, erodibility, avulsion, aggradation, equilibrium-profile,
// grain-size, mass-balance and wells groups against the defaults of the keyword lists, for the
// fluvial and the turbidite system types.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ProjectTest.h"
#include "gui/project/AggradationParams.h"
#include "gui/project/AvulsionParams.h"
#include "gui/project/EquilibriumProfileParams.h"
#include "gui/project/ErodibilityParams.h"
#include "gui/project/GrainsizeParams.h"
#include "gui/project/MassBalanceParams.h"
#include "gui/project/NetworkParams.h"
#include "gui/project/WellsParams.h"

namespace ravol {
namespace {

using GroupDefaults = test::ProjectTest;

/// One default record of each group, built for the system type in force.
struct Defaults {
    // No member is given a value here, so whatever a record holds comes from its own default
    // initialisation. That ties the values to the moment a Defaults object is created, and a
    // record built earlier says nothing about a system type set later.
    NetworkParams channel;
    ErodibilityParams erodibility;
    AvulsionParams avulsions;
    AggradationParams aggradation;
    EquilibriumProfileParams profile;
    GrainsizeParams grainSize;
    MassBalanceParams massBalance;
    WellsParams wells;
};

// One field with its expected default under either system type. Booleans, enumerators, counts and
// reals all pass through double, so a single table and a single comparison cover them.
struct Row {
    // Text of the path as spelled in the table, such as "channel.slope", used only to name the row
    // when a check does not hold.
    const char* field;
    // Takes the records as an argument instead of capturing them, so the same table serves both
    // Defaults objects that the test builds.
    std::function<double(const Defaults&)> value;
    double fluvial;
    double turbidite;
};

// The field's text and its value as a real.
#define FIELD(path) #path, [](const Defaults& d) { return static_cast<double>(d.path); }

// FIELD supplies the first two initialisers of a row, the text and the lambda, and the two numbers
// after it are the fluvial and the turbidite default. FIELD(avulsions.local.period), 280, 288 thus
// expects 280 for the fluvial type and 288 for the turbidite one. A boolean field is written as 0
// or 1 and an enumerator by its number, so renumbering an enumeration shows up here. A new numeric
// field needs a row of its own, as nothing compares the table with the members of the records.
const std::vector<Row> ROWS = {
    {FIELD(channel.slope), 0.001, 0.005},
    {FIELD(channel.width), 30, 800},
    {FIELD(channel.maxDepth), 3, 40},
    {FIELD(channel.wavelength), 375, 4000},
    {FIELD(channel.dimensionFactor), 1, 1},
    {FIELD(channel.margin), 12, 10},
    {FIELD(channel.flowDirection), 90, 90},
    {FIELD(channel.useCenterlineFile), 0, 0},
    {FIELD(channel.tossCenterline), 0, 0},
    {FIELD(channel.scale.kind), 0, 0},
    {FIELD(channel.scale.constant), 100, 100},
    {FIELD(channel.scale.min), 80, 80},
    {FIELD(channel.scale.max), 120, 120},
    {FIELD(channel.scale.mean), 100, 100},
    {FIELD(channel.scale.stdev), 20, 20},
    {FIELD(channel.scale.logMean), 100, 100},
    {FIELD(channel.scale.logStdev), 20, 20},
    {FIELD(erodibility.coefficient), 4e-8, 4e-8},
    {FIELD(erodibility.offset), 0, 0},
    {FIELD(erodibility.mode), 0, 0},
    {FIELD(avulsions.leveeBreachOverbank), 0, 0},
    {FIELD(avulsions.noSplay), 0, 0},
    {FIELD(avulsions.local.kind), 2, 2},
    {FIELD(avulsions.local.period), 280, 288},
    {FIELD(avulsions.local.meanPeriod), 280, 288},
    {FIELD(avulsions.regional.kind), 2, 2},
    {FIELD(avulsions.regional.period), 500, 470},
    {FIELD(avulsions.regional.meanPeriod), 500, 470},
    {FIELD(avulsions.csiToCsiiProbability), 0.5, 0.5},
    {FIELD(avulsions.newCsChannelProbability), 0.9, 0.9},
    {FIELD(aggradation.type), 2, 2},
    {FIELD(aggradation.drapingFacies), 12, 13},
    {FIELD(aggradation.thicknessDecrease), 919, 8107},
    {FIELD(aggradation.leveeWidth), 6, 2},
    {FIELD(aggradation.turbiditeHeightCoef), 1, 1},
    {FIELD(aggradation.randomizeLambda), 1, 1},
    {FIELD(aggradation.peatlandProportion), 0, 0},
    {FIELD(aggradation.drapingIntensity), 0, 0},
    {FIELD(aggradation.occurrence.kind), 2, 2},
    {FIELD(aggradation.occurrence.period), 70, 24},
    {FIELD(aggradation.occurrence.meanPeriod), 70, 24},
    {FIELD(aggradation.thickness.kind), 2, 2},
    {FIELD(aggradation.thickness.constant), 0.1, 2},
    {FIELD(aggradation.thickness.min), 0.07, 1.4},
    {FIELD(aggradation.thickness.max), 0.13, 2.6},
    {FIELD(aggradation.thickness.mean), 0.1, 2},
    {FIELD(aggradation.thickness.stdev), 0.03, 0.6},
    {FIELD(aggradation.thickness.logMean), 0.1, 2},
    {FIELD(aggradation.thickness.logStdev), 0.03, 0.6},
    {FIELD(profile.initialElevation), 9999, 9999},
    {FIELD(profile.changes.kind), 0, 0},
    {FIELD(profile.changes.period), 70, 24},
    {FIELD(profile.changes.meanPeriod), 70, 24},
    {FIELD(profile.variation.kind), 0, 0},
    {FIELD(profile.variation.constant), 0.1, 2},
    {FIELD(profile.variation.min), 0.07, 1.4},
    {FIELD(profile.variation.max), 0.13, 2.6},
    {FIELD(profile.variation.mean), 0.1, 2},
    {FIELD(profile.variation.stdev), 0.03, 0.6},
    {FIELD(profile.variation.logMean), 0.1, 2},
    {FIELD(profile.variation.logStdev), 0.03, 0.6},
    {FIELD(grainSize.quickC0), 0, 0},
    {FIELD(grainSize.rouseThreshold), 0.75, 0.75},
    {FIELD(grainSize.pb), 0, 0},
    {FIELD(grainSize.pbProxy), 0, 0},
    {FIELD(grainSize.pbOptim), 0, 0},
    {FIELD(grainSize.optimMinClass), 6, 6},
    {FIELD(grainSize.optimMaxClass), 13, 13},
    {FIELD(grainSize.optimAlpha), 0.25, 0.25},
    {FIELD(massBalance.active), 0, 0},
    {FIELD(massBalance.coefficient), 1e30, 1e30},  // unset, not the kernel's default
    {FIELD(wells.n_wells), 0, 0},
    {FIELD(wells.user_classes.count()), 0, 0},
    {FIELD(wells.user_classes.getType()), 0, 0},
    {FIELD(wells.relaxation), 20, 20},
    {FIELD(wells.closure_on), 0, 0},
    {FIELD(wells.stop_honored), 0, 0},
    {FIELD(wells.closure), 0.1, 1.4},
};

#undef FIELD

// Builds the records once per system type and compares them with the matching column of the table.
// The three file and well name members are checked apart.
TEST_F(GroupDefaults, TakeTheDefaultsOfTheSystemTypeInForce) {
    // Fluvial has to come first: the loop switches to turbidite and has no step that switches
    // back, so the first pass relies on the type the fixture starts with.
    for (const bool fluvial : {true, false}) {
        // Must precede the construction of the records below, which take their defaults from the
        // type in force at that moment.
        if (!fluvial) parameters().setTurbidite();
        // Declared inside the loop so that the second pass gets new records, not those filled
        // under the fluvial type.
        const Defaults defaults;
        for (const Row& row : ROWS) {
            // The comparison is exact, without a tolerance. A default that is computed and rounds
            // to a neighbouring double fails, as would 0.1 held in a float, which widens to a
            // slightly larger double.
            EXPECT_EQ(row.value(defaults), fluvial ? row.fluvial : row.turbidite)
                << row.field << (fluvial ? " (fluvial)" : " (turbidite)");
        }
        // Names have no value as a real and cannot go through the table, so they are checked here,
        // for both system types.
        EXPECT_TRUE(defaults.channel.centerlineFile.empty());
        EXPECT_TRUE(defaults.erodibility.mapFile.empty());
        EXPECT_TRUE(defaults.wells.well_names.empty());
    }
}

}  // namespace
}  // namespace ravol
