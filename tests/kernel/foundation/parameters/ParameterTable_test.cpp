/*
 * Holds the parameter store and the static keyword table to a separate list of expected rows. For
 * each row, definitionOf picks the values that apply to a system type, expectDefinition reads them
 * back through the typed accessors, and expectCondition pushes the entry out of range to see when
 * it is reported. The parameterized tests do this on a store reset for each of three system types,
 * and the plain tests at the end cover an unknown type and the table's own functions. The helpers
 * change the store while they probe it and put the values back, so rows can be checked one after
 * another.
 */
#include "kernel/foundation/parameters/ParameterTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/parameters/Parameters.h"
#include "support/RecordingSink.h"

namespace ravol {
namespace {

enum Kind { B, I, R };

// Marks a side of a real range as having no limit.
constexpr double OPEN = 1e30;
// One above the smallest int32_t, so that outOfRange can go one lower, to -2147483648, and still
// fit in the type.
constexpr double LOW = -2147483647.0;
constexpr double HIGH = 2147483647.0;

// The column for turbidite and lobes. A bound left empty means that the fluvial bound of the row
// applies.
struct Turbidite {
    double value;
    std::optional<double> minimum;
    std::optional<double> maximum;
};

// Changes the default alone: T(10) for CHNL_MARGIN keeps the fluvial range of 1 to 100.
Turbidite T(double value) {
    return {value, std::nullopt, std::nullopt};
}
// Replaces the range too: T(800, 20, 4000) moves CHNL_WIDTH from 5..500 to 20..4000.
Turbidite T(double value, double minimum, double maximum) {
    return {value, minimum, maximum};
}

// One row per keyword, written from the keyword tables: type, fluvial default, range, condition and the
// turbidite and lobes column.
struct Expected {
    const char* keyword;
    Kind kind;
    // Held as a double for all kinds; a boolean is 0 or 1 and leaves both bounds at 0, unread.
    double value;
    double minimum;
    double maximum;
    // The integer selector that decides whether the entry is range checked; empty when it is
    // checked regardless of any selector.
    const char* parent;
    // The selector value under which the entry is checked. It has no meaning when parent is empty.
    int32_t parentValue;
    // When empty, the fluvial definition also serves turbidite and lobes.
    std::optional<Turbidite> turbidite;
    // True for the grid entries, whose current values survive a partial reset.
    bool domain = false;
};

// Works on its own copy of the row, so the table below can wrap the grid rows in place and leave
// the flag at false for the others.
Expected D(Expected row) {
    row.domain = true;
    return row;
}

// The order of the rows counts, because a later test compares it with the order of the keyword
// table.
const std::vector<Expected>& expectedRows() {
    // CHNL_SCALE_MIN, for example, is checked only while CHNL_SCALE_DIST is 1. A column that
    // repeats the fluvial default, such as T(4e-8) for EROD_COEF, is not the same as {}: the row
    // then has a column and must appear in the table's turbidite list.
    static const std::vector<Expected> rows = {
        D({"DOMAIN_OX", R, 0, -OPEN, OPEN, "", 0, {}}),
        D({"DOMAIN_OY", R, 0, -OPEN, OPEN, "", 0, {}}),
        D({"DOMAIN_NX", I, 251, 20, 5000, "", 0, T(251)}),
        D({"DOMAIN_NY", I, 201, 20, 5000, "", 0, T(201)}),
        D({"DOMAIN_DX", R, 10, 1, OPEN, "", 0, T(200)}),
        D({"DOMAIN_DY", R, 10, 1, OPEN, "", 0, T(200)}),
        D({"DOMAIN_GRID_DIR", R, 0, -360, 360, "", 0, {}}),
        D({"DOMAIN_ZREF", R, 0, -OPEN, OPEN, "", 0, {}}),
        {"SIM_SEED", I, 165426111, 1, HIGH, "", 0, {}},
        {"DOMAIN_SLOPE", R, 0.001, 1e-4, 0.1, "", 0, T(0.005, 1e-4, 0.5)},
        {"CHNL_WIDTH", R, 30, 5, 500, "", 0, T(800, 20, 4000)},
        {"CHNL_MAX_DEPTH", R, 3, 0.5, 15, "", 0, T(40, 10, 500)},
        {"CHNL_WAVELENGTH", R, 375, 10, 10000, "", 0, T(4000, 100, 20000)},
        {"CHNL_DIM_FAC", R, 1, 0.25, 4, "", 0, {}},
        {"CHNL_MARGIN", R, 12, 1, 100, "", 0, T(10)},
        {"CHNL_FLW_DIR", R, 90, -360, 360, "", 0, {}},
        {"CHNL_SCALE_DIST", I, 0, LOW, HIGH, "", 0, {}},
        {"CHNL_SCALE_CONST", R, 100, 80, 120, "CHNL_SCALE_DIST", 0, {}},
        {"CHNL_SCALE_MIN", R, 80, 50, 100, "CHNL_SCALE_DIST", 1, {}},
        {"CHNL_SCALE_MAX", R, 120, 100, 150, "CHNL_SCALE_DIST", 1, {}},
        {"CHNL_SCALE_NORM_MEAN", R, 100, 90, 110, "CHNL_SCALE_DIST", 2, {}},
        {"CHNL_SCALE_NORM_STDEV", R, 20, 0, 40, "CHNL_SCALE_DIST", 2, {}},
        {"CHNL_SCALE_LOGNORM_MEAN", R, 100, 90, 110, "CHNL_SCALE_DIST", 3, {}},
        {"CHNL_SCALE_LOGNORM_STDEV", R, 20, 0, 40, "CHNL_SCALE_DIST", 3, {}},
        {"EROD_COEF", R, 4e-8, 0, 2e-7, "", 0, T(4e-8)},
        {"EROD_OFFSET", R, 0, -OPEN, OPEN, "", 0, {}},
        {"ZUL_TYPE", I, 0, LOW, HIGH, "", 0, {}},
        {"AV_LV_OB", B, 0, 0, 0, "", 0, {}},
        {"AV_NO_SPLAY", B, 0, 0, 0, "", 0, {}},
        {"AV_LOC_FREQ", I, 2, LOW, HIGH, "", 0, {}},
        {"AV_LOC_PERIOD", I, 280, 1, HIGH, "AV_LOC_FREQ", 1, T(288)},
        {"AV_LOC_POISSON", I, 280, 1, HIGH, "AV_LOC_FREQ", 2, T(288)},
        {"AV_LOC_PROB1", R, 0.5, 0, 1, "", 0, {}},
        {"AV_LOC_PROB2", R, 0.9, 0, 1, "", 0, {}},
        {"AV_REG_FREQ", I, 2, LOW, HIGH, "", 0, {}},
        {"AV_REG_PERIOD", I, 500, 1, HIGH, "AV_REG_FREQ", 1, T(470)},
        {"AV_REG_POISSON", I, 500, 1, HIGH, "AV_REG_FREQ", 2, T(470)},
        {"AG_TYPE", I, 2, LOW, HIGH, "", 0, {}},
        {"AG_DRAP", I, 12, LOW, HIGH, "", 0, T(13)},
        {"AG_EXP_DEC_THICK", R, 919, 5, OPEN, "", 0, T(8107, 100, OPEN)},
        {"AG_LV_WIDTH", R, 6, 0.05, OPEN, "", 0, T(2)},
        {"AG_TURB_HEIGHT_COEF", R, 1, 0.1, 10, "", 0, T(1)},
        {"AG_RAND_LAMBDA", B, 1, 0, 0, "", 0, {}},
        {"AG_OB_FREQ", I, 2, LOW, HIGH, "", 0, {}},
        {"AG_OB_PERIOD", I, 70, 1, HIGH, "AG_OB_FREQ", 1, T(24)},
        {"AG_OB_POISSON", I, 70, 1, HIGH, "AG_OB_FREQ", 2, T(24)},
        {"AG_OB_DIST", I, 2, LOW, HIGH, "", 0, {}},
        {"AG_OB_CONST", R, 0.1, 0, OPEN, "AG_OB_DIST", 0, T(2)},
        {"AG_OB_MIN", R, 0.07, 0, OPEN, "AG_OB_DIST", 1, T(1.4)},
        {"AG_OB_MAX", R, 0.13, 0.03, OPEN, "AG_OB_DIST", 1, T(2.6)},
        {"AG_OB_NORM_MEAN", R, 0.1, 0, OPEN, "AG_OB_DIST", 2, T(2)},
        {"AG_OB_NORM_STDEV", R, 0.03, 0, OPEN, "AG_OB_DIST", 2, T(0.6)},
        {"AG_OB_LOGNORM_MEAN", R, 0.1, 0, OPEN, "AG_OB_DIST", 3, T(2)},
        {"AG_OB_LOGNORM_STDEV", R, 0.03, 0, OPEN, "AG_OB_DIST", 3, T(0.6)},
        {"AG_OB_PEAT", R, 0, 0, 99, "", 0, {}},
        {"AG_OB_PEL_DRAP_INT", R, 0, 0, 100, "", 0, {}},
        {"AG_EP_INIT_ELEV", R, 9999, -OPEN, OPEN, "", 0, {}},
        {"AG_EP_FREQ", I, 0, LOW, HIGH, "", 0, {}},
        {"AG_EP_PERIOD", I, 70, 1, HIGH, "AG_EP_FREQ", 1, T(24)},
        {"AG_EP_POISSON", I, 70, 1, HIGH, "AG_EP_FREQ", 2, T(24)},
        {"AG_EP_DIST", I, 0, LOW, HIGH, "", 0, {}},
        {"AG_EP_CONST", R, 0.1, -OPEN, OPEN, "AG_EP_DIST", 0, T(2)},
        {"AG_EP_MIN", R, 0.07, -OPEN, OPEN, "AG_EP_DIST", 1, T(1.4)},
        {"AG_EP_MAX", R, 0.13, -OPEN, OPEN, "AG_EP_DIST", 1, T(2.6)},
        {"AG_EP_NORM_MEAN", R, 0.1, -OPEN, OPEN, "AG_EP_DIST", 2, T(2)},
        {"AG_EP_NORM_STDEV", R, 0.03, 0, OPEN, "AG_EP_DIST", 2, T(0.6)},
        {"AG_EP_LOGNORM_MEAN", R, 0.1, -OPEN, OPEN, "AG_EP_DIST", 3, T(2)},
        {"AG_EP_LOGNORM_STDEV", R, 0.03, 0, OPEN, "AG_EP_DIST", 3, T(0.6)},
        {"COND_WELL_RELAX", R, 20, 0, 100, "", 0, {}},
        {"COND_WELL_CLOSURE_ON", B, 0, 0, 0, "", 0, {}},
        {"COND_WELL_STOP_HONORED", B, 0, 0, 0, "", 0, {}},
        {"COND_WELL_CLOSURE", R, 0.1, 0.01, 1, "", 0, T(1.4, 0.1, 10)},
        {"SED_LOAD_MEAN", R, 0.01, 0.001, 0.5, "", 0, T(0.1)},
        {"MASS_BAL_ACTIVE", B, 0, 0, 0, "", 0, {}},
        {"MASS_BAL_COEF", R, 0.2, 0, OPEN, "", 0, T(0.8)},
        {"GR_PB", B, 0, 0, 0, "", 0, {}},
        {"GR_QUICK_C0", B, 0, 0, 0, "", 0, {}},
        {"GR_THRESHOLD", R, 0.75, 0.05, 0.95, "", 0, {}},
        {"GR_PB_PROXY", B, 0, 0, 0, "", 0, {}},
        {"GR_PB_OPTIM", B, 0, 0, 0, "", 0, {}},
        {"GR_PB_OPTIM_MIN", I, 6, 1, 10, "", 0, {}},
        {"GR_PB_OPTIM_MAX", I, 13, 3, 13, "", 0, {}},
        {"GR_PB_OPTIM_ALPHA", R, 0.25, 0.05, 0.95, "", 0, {}},
    };
    return rows;
}

// Expected percentages for the 15 indexed SED_LOAD_VOL entries, which have no row above. Each
// array adds up to 100.
const int32_t FLUVIAL_LOAD[15] = {0, 0, 0, 0, 2, 3, 6, 13, 27, 26, 10, 8, 5, 0, 0};
const int32_t TURBIDITE_LOAD[15] = {0, 1, 2, 3, 4, 8, 17, 25, 22, 8, 5, 3, 2, 0, 0};

// The row's definition for the system type, as (value, minimum, maximum).
struct Definition {
    double value;
    double minimum;
    double maximum;
};

// CHNL_WIDTH gives 30 in 5..500 for fluvial and 800 in 20..4000 otherwise. A row without a column
// gives its fluvial values in both cases.
Definition definitionOf(const Expected& row, bool turbidite) {
    if (!turbidite || !row.turbidite) return {row.value, row.minimum, row.maximum};
    const Turbidite& t = *row.turbidite;
    return {t.value, t.minimum.value_or(row.minimum), t.maximum.value_or(row.maximum)};
}

// The map a keyword lives in, found by which typed setter accepts its own current value.
Kind kindOf(Parameters& parameters, const std::string& keyword, int& maps) {
    // Writing an entry's current value back leaves it as it was, so the probe does not disturb the
    // checks that follow.
    const bool isBool = parameters.setBool(keyword, parameters.getBool(keyword));
    const bool isInt = parameters.setInt(keyword, parameters.getInt(keyword));
    const bool isReal = parameters.setDouble(keyword, parameters.getDouble(keyword));
    maps = int(isBool) + int(isInt) + int(isReal);
    return isBool ? B : (isInt ? I : R);
}

// Compares the current value as well as the default, so the entry must be freshly reset or
// restored when this is called.
void expectDefinition(Parameters& parameters, const Expected& row, const Definition& d) {
    const std::string keyword = row.keyword;
    int maps = 0;
    EXPECT_EQ(kindOf(parameters, keyword, maps), row.kind);
    EXPECT_EQ(maps, 1);
    switch (row.kind) {
        // Booleans have no bounds, so only the default and the current value are compared.
        case B:
            EXPECT_EQ(parameters.getBoolDefault(keyword), d.value != 0);
            EXPECT_EQ(parameters.getBool(keyword), d.value != 0);
            break;
        case I:
            EXPECT_EQ(parameters.getIntDefault(keyword), d.value);
            EXPECT_EQ(parameters.getInt(keyword), d.value);
            EXPECT_EQ(parameters.getIntMin(keyword), d.minimum);
            EXPECT_EQ(parameters.getIntMax(keyword), d.maximum);
            break;
        case R:
            EXPECT_EQ(parameters.getDoubleDefault(keyword), d.value);
            EXPECT_EQ(parameters.getDouble(keyword), d.value);
            EXPECT_EQ(parameters.getDoubleMin(keyword), d.minimum);
            EXPECT_EQ(parameters.getDoubleMax(keyword), d.maximum);
            break;
    }
}

// A value just outside the range: below the minimum for integers, above the maximum for reals.
double outOfRange(const Expected& row, const Definition& d) {
    // SIM_SEED with minimum 1 gives 0, and CHNL_MARGIN with maximum 100 gives 1001. The factor 10
    // is what exceeds an open maximum, since adding 1 to 1e30 changes nothing in a double.
    return row.kind == I ? d.minimum - 1 : d.maximum * 10 + 1;
}

// Tells whether the range report names this keyword. The result of checkRanges is not used, as it
// speaks for the whole store and not for one entry.
bool reported(Parameters& parameters, const std::string& keyword) {
    std::string report;
    parameters.checkRanges(report);
    // The dash before and the equals sign after tie the match to the whole keyword: SED_LOAD_VOL_1
    // is not found in a line for SED_LOAD_VOL_10.
    return report.find("\n  - " + keyword + " = ") != std::string::npos;
}

// Out of range, the entry is reported exactly while its condition holds.
void expectCondition(Parameters& parameters, const Expected& row, const Definition& d) {
    // A boolean has no range to leave.
    if (row.kind == B) return;
    const std::string keyword = row.keyword;
    const std::string parent = row.parent;
    // setValue takes a value outside the range; finding it is left to checkRanges, which is what
    // makes this probe possible.
    ASSERT_TRUE(parameters.setValue(keyword, outOfRange(row, d)));
    if (parent.empty()) {
        EXPECT_TRUE(reported(parameters, keyword));
    } else {
        // Kept so that the selector can be put back. For AG_OB_CONST the selector AG_OB_DIST goes
        // from 2 to 0, where the entry is reported, then to 1, where it is not, and back to 2.
        const int32_t selector = parameters.getInt(parent);
        ASSERT_TRUE(parameters.setInt(parent, row.parentValue));
        EXPECT_TRUE(reported(parameters, keyword));
        // A different selector value makes the entry irrelevant, so the same bad value must now go
        // unreported.
        ASSERT_TRUE(parameters.setInt(parent, row.parentValue + 1));
        EXPECT_FALSE(reported(parameters, keyword));
        parameters.setInt(parent, selector);
    }
    // Puts the default back, so that the entry does not stay out of range for the rest of the
    // test.
    parameters.setValue(keyword, d.value);
}

// Runs over the system types "Fluvial", "Turbidite" and "Lobes", each store reset fully for its type.
class KeywordTableTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // The type must be set before the reset, which takes its definitions from it. The full
        // reset is needed to give the grid entries the values of that type as well.
        _parameters.setString("SIM_TYPE", GetParam());
        _parameters.reset(true);
    }
    // Lobes has no column of its own and shares the turbidite one.
    bool isTurbiditeColumn() const { return std::string(GetParam()) != "Fluvial"; }

    Tracer _tracer;
    Parameters _parameters{_tracer};
};

TEST_P(KeywordTableTest, EveryKeywordHasItsTypeDefaultRangeAndCondition) {
    const bool turbidite = isTurbiditeColumn();
    Parameters& parameters = _parameters;
    std::string report;
    // Both checks return true when they have something to report, so false means that the defaults
    // of this system type pass.
    EXPECT_FALSE(parameters.checkRanges(report)) << report;
    EXPECT_FALSE(parameters.checkHardLimits(report)) << report;
    for (const Expected& row : expectedRows()) {
        SCOPED_TRACE(row.keyword);
        const Definition d = definitionOf(row, turbidite);
        // Goes first, because expectCondition overwrites the value and restores it only at its
        // end.
        expectDefinition(parameters, row, d);
        expectCondition(parameters, row, d);
    }
    // The indexed entries are read by name and index, but the range report lists them under joined
    // names such as SED_LOAD_VOL_4.
    for (int32_t index = 0; index < 15; ++index) {
        SCOPED_TRACE(index);
        const int32_t load = turbidite ? TURBIDITE_LOAD[index] : FLUVIAL_LOAD[index];
        EXPECT_EQ(parameters.getIndexedIntDefault("SED_LOAD_VOL", index), load);
        EXPECT_EQ(parameters.getIndexedInt("SED_LOAD_VOL", index), load);
        EXPECT_EQ(parameters.getIndexedIntMin("SED_LOAD_VOL", index), 0);
        EXPECT_EQ(parameters.getIndexedIntMax("SED_LOAD_VOL", index), 100);
        // One above the maximum of 100, and still accepted by the setter.
        ASSERT_TRUE(parameters.setIndexedInt("SED_LOAD_VOL", index, 101));
        EXPECT_TRUE(reported(parameters, "SED_LOAD_VOL_" + std::to_string(index)));
        parameters.setIndexedInt("SED_LOAD_VOL", index, load);
    }
}

TEST_P(KeywordTableTest, APartialResetRedefinesAllButTheDomainGrid) {
    const bool turbidite = isTurbiditeColumn();
    for (const Expected& row : expectedRows()) {
        const Definition d = definitionOf(row, turbidite);
        // Moves every entry off its default: booleans are flipped and numbers raised by 3. Some
        // end up out of range, such as AV_LOC_PROB1 at 3.5, which setValue does not refuse.
        ASSERT_TRUE(_parameters.setValue(row.keyword, row.kind == B ? 1 - d.value : d.value + 3));
    }
    _parameters.reset(false);
    for (const Expected& row : expectedRows()) {
        SCOPED_TRACE(row.keyword);
        const Definition d = definitionOf(row, turbidite);
        if (!row.domain) {
            expectDefinition(_parameters, row, d);
            continue;
        }
        // The grid keeps its changed value while its default stays defined: for fluvial, DOMAIN_NX
        // remains at 254 with a default of 251.
        EXPECT_EQ(_parameters.getValue(row.keyword), d.value + 3);
        // Grid rows are integer or real, so no boolean case is needed.
        const double defaultValue = row.kind == I ? _parameters.getIntDefault(row.keyword)
                                                  : _parameters.getDoubleDefault(row.keyword);
        EXPECT_EQ(defaultValue, d.value);
    }
}

TEST_P(KeywordTableTest, TheStoreHoldsExactlyTheTableKeywords) {
    Parameters& parameters = _parameters;
    // The system type is text and has no row in the expected list, so it is added by hand.
    std::set<std::string> expected = {"SIM_TYPE"};
    for (const Expected& row : expectedRows()) expected.insert(row.keyword);
    for (int index = 0; index < 15; ++index) expected.insert("SED_LOAD_VOL_" + std::to_string(index));
    std::set<std::string> stored;
    for (const auto& [keyword, line] : parameters.exportLines()) stored.insert(keyword);
    EXPECT_EQ(stored, expected);
    // 83 rows, 15 sediment loads and SIM_TYPE. The fixed number also catches a keyword removed
    // from both the store and the expected list, which the comparison of sets cannot see.
    EXPECT_EQ(stored.size(), 99u);
    // The numbers a batch sequence may set are those the store holds, and no other.
    for (const std::string& keyword : stored) {
        // Booleans count as numeric here; the system type is the one stored keyword that does not.
        EXPECT_EQ(ParameterTable::isNumericKeyword(keyword), keyword != "SIM_TYPE") << keyword;
    }
    // Near misses: no index, an empty index, one past the last index 14, a leading zero, a
    // negative index and lower case.
    for (const char* other : {"SED_LOAD_VOL", "SED_LOAD_VOL_", "SED_LOAD_VOL_15", "SED_LOAD_VOL_01",
                              "SED_LOAD_VOL_-1", "sed_load_vol_1", "chnl_width"}) {
        EXPECT_FALSE(ParameterTable::isNumericKeyword(other)) << other;
    }
}

// The last argument names each run after its system type. Test names allow only letters, digits
// and underscores, which these values satisfy.
INSTANTIATE_TEST_SUITE_P(SystemTypes, KeywordTableTest, ::testing::Values("Fluvial", "Turbidite", "Lobes"),
                         [](const auto& info) { return std::string(info.param); });

TEST(KeywordTableTest, AnUnknownSystemTypeResetsToTheFluvialDefinitions) {
    Tracer tracer;
    Parameters parameters(tracer);
    // Starts from turbidite values, so the fluvial ones found below must come from the reset and
    // not from the initial state.
    parameters.setTurbidite();
    // Type names are case sensitive: in lower case this is an unknown type, and the reset falls
    // back to fluvial.
    parameters.setString("SIM_TYPE", "turbidite");
    parameters.reset(true);
    for (const Expected& row : expectedRows()) {
        SCOPED_TRACE(row.keyword);
        expectDefinition(parameters, row, definitionOf(row, false));
    }
}

TEST(KeywordTableTest, TableRowsAreInResetOrderAndTheTurbiditeListCoversTheirColumn) {
    std::vector<std::string> tableOrder;
    for (const KeywordRow& row : ParameterTable::domainGridRows()) tableOrder.emplace_back(row.keyword);
    for (const KeywordRow& row : ParameterTable::rows()) tableOrder.emplace_back(row.keyword);
    std::vector<std::string> expectedOrder;
    for (const Expected& row : expectedRows()) expectedOrder.emplace_back(row.keyword);
    // Comparing sequences covers order, missing rows and duplicates at once. The grid rows come
    // first in both.
    EXPECT_EQ(tableOrder, expectedOrder);

    // A multiset ignores order but keeps repeats, so a keyword listed twice fails just as a
    // missing one does.
    std::multiset<std::string> listed;
    for (const auto keyword : ParameterTable::turbiditeDomainGridOrder()) listed.emplace(keyword);
    for (const auto keyword : ParameterTable::turbiditeOrder()) listed.emplace(keyword);
    std::multiset<std::string> withColumn;
    for (const Expected& row : expectedRows()) {
        if (row.turbidite) withColumn.emplace(row.keyword);
    }
    EXPECT_EQ(listed, withColumn);
    // The order within the turbidite list is checked only at its two ends.
    EXPECT_EQ(ParameterTable::turbiditeOrder().front(), "DOMAIN_SLOPE");
    EXPECT_EQ(ParameterTable::turbiditeOrder().back(), "MASS_BAL_COEF");
}

// Looks at the table's own arrays, so a changed percentage must be balanced by another one in the
// same array.
TEST(KeywordTableTest, EachSedimentLoadTableSumsToOneHundred) {
    for (const auto* table :
         {&ParameterTable::fluvialSedimentLoad(), &ParameterTable::turbiditeSedimentLoad()}) {
        int32_t sum = 0;
        for (const int32_t percentage : *table) sum += percentage;
        EXPECT_EQ(sum, 100);
    }
}

// An unknown keyword gives a null pointer, hence the assertion before the row is read. The search
// is case sensitive, and SIM_TYPE has no row because the table leaves it out.
TEST(KeywordTableTest, FindGivesTheRowOfAKeyword) {
    ASSERT_NE(ParameterTable::find("DOMAIN_NX"), nullptr);
    EXPECT_EQ(ParameterTable::find("DOMAIN_NX")->value, 251);
    ASSERT_NE(ParameterTable::find("GR_PB_OPTIM_ALPHA"), nullptr);
    EXPECT_EQ(ParameterTable::find("chnl_width"), nullptr);
    EXPECT_EQ(ParameterTable::find("SIM_TYPE"), nullptr);
}

TEST(KeywordTableTest, EveryDefaultOfBothSystemsLiesWithinTheHardLimits) {
    // Joins the grid rows and the other rows into one list, so that both groups go through the
    // same checks.
    std::vector<KeywordRow> rows(ParameterTable::domainGridRows().begin(),
                                 ParameterTable::domainGridRows().end());
    rows.insert(rows.end(), ParameterTable::rows().begin(), ParameterTable::rows().end());
    for (const KeywordRow& row : rows) {
        SCOPED_TRACE(std::string(row.keyword));
        EXPECT_LT(row.hard.minimum, row.hard.maximum);
        for (const KeywordDefinition& d :
             {ParameterTable::fluvialDefinition(row), ParameterTable::turbiditeDefinition(row)}) {
            // An empty string means that the value is within the limits; otherwise the message is
            // returned.
            EXPECT_EQ(ParameterTable::checkHardLimits(row.keyword, d.value), "");
            // The range check warns inside the hard limits, or its side is open.
            if (d.type == ParameterType::Boolean) continue;
            // The minimum that triggers a warning must not lie below the hard one, or values
            // between the two would be refused without ever being in the warning zone. Open
            // minimums, -1e30 or LOW, are exempt.
            EXPECT_TRUE(d.minimum >= row.hard.minimum || d.minimum <= -OPEN || d.minimum == LOW);
        }
    }
    // A keyword without hard limits passes with any value, even NaN.
    EXPECT_EQ(ParameterTable::checkHardLimits("NO_SUCH_KEYWORD", std::nan("")), "");
    // The values that switch friction and bank erosion off, -1 and 1e30, must pass the hard limits
    // too.
    EXPECT_EQ(ParameterTable::checkHardLimits(kw::FRICTION_COEFF, -1.0), "");
    EXPECT_EQ(ParameterTable::checkHardLimits(kw::BANK_EROD_COEFF, 1e30), "");
    // For a keyword with limits NaN is refused. The message quotes the hard limits 0 to 100000,
    // which are wider than the warning range of 5 to 500.
    EXPECT_EQ(ParameterTable::checkHardLimits(kw::CHNL_WIDTH, std::nan("")),
              "CHNL_WIDTH = nan is not a finite number within [0, 100000]");
}

}  // namespace
}  // namespace ravol
