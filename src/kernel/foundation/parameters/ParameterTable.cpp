/*
 * Holds the constant definitions of the numeric keywords: default, advisory range, parent
 * condition, hard limits and, for some, a second set of values for turbidite systems. Small
 * constexpr builders turn each table line into a row, and lookups search the grid rows first and
 * the general rows after them. A fluvial definition is the row as it stands, while a turbidite
 * definition overlays the row's own column on it. The per-class sediment load keywords have no
 * rows: they are recognised by prefix and index, and their defaults sit in two separate arrays.
 */
#include "kernel/foundation/parameters/ParameterTable.h"

#include <algorithm>
#include <optional>

#include "kernel/foundation/base/InputLimits.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {

namespace {

// An open side of a real range.
constexpr double OPEN = 1e30;
// The keywords of the sediment loads of the grain classes: "SED_LOAD_VOL_0" and on.
const std::string SED_LOAD_PREFIX = std::string(kw::SED_LOAD_VOL) + "_";
// The range of integer selectors and switches.
constexpr double INT_LOW = -2147483647.0;
// Both bounds are whole numbers that a double holds exactly, so a row's integer bounds convert
// back to int32_t without loss. The lower one is one above the smallest int32_t.
constexpr double INT_HIGH = 2147483647.0;

// Hard limits, by the kind of quantity: wide enough for any real study, narrow enough that what is
// derived from a value (cell index, step count, unit count, iteration target) fits its type.
constexpr HardLimits ANY_INTEGER{INT_LOW, INT_HIGH};
// Starts at 1 because event periods use it, and a period of zero iterations would have no meaning.
constexpr HardLimits POSITIVE_INTEGER{1.0, INT_HIGH};
constexpr HardLimits COORDINATE{-InputLimits::COORDINATE, InputLimits::COORDINATE};
constexpr HardLimits ELEVATION{-InputLimits::ELEVATION, InputLimits::ELEVATION};
// Per axis; the node count of the whole grid has its own limit where the grid is built.
constexpr HardLimits NODE_COUNT{2.0, 100000.0};
// The lower bound keeps a cell size away from zero and from negative values.
constexpr HardLimits LAG{0.01, InputLimits::MAX_LAG};
constexpr HardLimits ANGLE{-InputLimits::ROTATION, InputLimits::ROTATION};
// Lengths and thicknesses [m].
constexpr HardLimits LENGTH{0.0, 1e5};
constexpr HardLimits FACTOR{0.0, 1000.0};
// Unlike FACTOR, this one admits negative values, which the erodibility offset needs.
constexpr HardLimits SIGNED_FACTOR{-1000.0, 1000.0};
constexpr HardLimits PERCENT{0.0, 100.0};
// Variable scale of the channel [%].
constexpr HardLimits SCALE{0.0, 1000.0};
constexpr HardLimits FRACTION{0.0, 1.0};
// Zero is excluded, so a slope within the limits is strictly positive.
constexpr HardLimits SLOPE{1e-6, 1.0};
constexpr HardLimits ERODIBILITY{0.0, 1e-3};
constexpr HardLimits GRAIN_CLASS{0.0, 15.0};

// Expert settings with the values that turn them off: -1 for the scour factor and the friction
// coefficient, 1e30 for the bank erodibility, below 1 for the conditioning distance factor.
constexpr ExpertRow EXPERT_ROWS[] = {
    // -1 reads as the largest interval, which turns the computation off.
    {kw::SINUOSITY_INTERVAL, {-1.0, 4294967295.0}},
    {kw::CURVATURE_PTS_NB, {0.0, 1000.0}},
    {kw::SCOUR_FACTOR, {-1.0, 10.0}},
    // A friction coefficient of 1 already throws the centerline out of the grid.
    {kw::FRICTION_COEFF, {-1.0, 0.1}},
    {kw::BANK_EROD_COEFF, {0.0, OPEN}},
    {kw::COND_MIG_WELLS_FACTOR, {INT_LOW, 10000.0}},
    {kw::COND_WELLS_BLOCK_AV_RATIO, FRACTION},
};

// Replaces the default only: the row keeps its fluvial range. The lag, for instance, goes from 10
// to 200 while its range still starts at 1.
constexpr TurbiditeColumn turbidite(double value) {
    return {true, value, false, 0.0, 0.0};
}
// Replaces the range along with the default. The channel width goes from 30 in 5 to 500 to 800 in
// 20 to 4000, since 800 would be out of range under the fluvial bounds.
constexpr TurbiditeColumn turbidite(double value, double minimum, double maximum) {
    return {true, value, true, minimum, maximum};
}

constexpr KeywordRow real(std::string_view keyword, double value, double minimum, double maximum,
                          HardLimits hard, TurbiditeColumn column = {}) {
    // An empty parent means the row is in force whatever the other parameters hold; the parent
    // value 0 is then not looked at.
    return {{keyword, ParameterType::Real, value, minimum, maximum, {}, 0}, column, hard};
}
constexpr KeywordRow realIf(std::string_view keyword, double value, double minimum, double maximum,
                            std::string_view parent, int32_t parentValue, HardLimits hard,
                            TurbiditeColumn column = {}) {
    // The row counts only while the integer parameter `parent` equals `parentValue`. The constant
    // channel scale is checked when the scale distribution is 0, its minimum and maximum when it
    // is 1.
    return {{keyword, ParameterType::Real, value, minimum, maximum, parent, parentValue}, column, hard};
}
constexpr KeywordRow integer(std::string_view keyword, double value, double minimum, double maximum,
                             HardLimits hard, TurbiditeColumn column = {}) {
    return {{keyword, ParameterType::Integer, value, minimum, maximum, {}, 0}, column, hard};
}
// Event periods [iterations].
constexpr KeywordRow integerIf(std::string_view keyword, double value, std::string_view parent,
                               int32_t parentValue, TurbiditeColumn column = {}) {
    // The advisory range and the hard limits coincide here, so a period below 1 is refused
    // outright when read from text, not just reported.
    return {{keyword, ParameterType::Integer, value, 1.0, INT_HIGH, parent, parentValue},
            column,
            POSITIVE_INTEGER};
}
constexpr KeywordRow selector(std::string_view keyword, double value, TurbiditeColumn column = {}) {
    // The table does not list which codes a selector knows: its range covers the integers from
    // INT_LOW to INT_HIGH, so an unknown code passes both range checks.
    return {{keyword, ParameterType::Integer, value, INT_LOW, INT_HIGH, {}, 0}, column, ANY_INTEGER};
}
constexpr KeywordRow boolean(std::string_view keyword, bool value) {
    // The 0 to 0 range is a filler, since a boolean is defined from its value alone. The hard
    // limits still apply to the number read for it from text.
    return {{keyword, ParameterType::Boolean, value ? 1.0 : 0.0, 0.0, 0.0, {}, 0}, {}, ANY_INTEGER};
}

// Origin [m], node counts, lags [m], rotation [degrees counter-clockwise], reference elevation [m].
constexpr KeywordRow DOMAIN_GRID_ROWS[] = {
    real(kw::DOMAIN_OX, 0, -OPEN, OPEN, COORDINATE),
    real(kw::DOMAIN_OY, 0, -OPEN, OPEN, COORDINATE),
    integer(kw::DOMAIN_NX, 251, 20, 5000, NODE_COUNT, turbidite(251)),
    integer(kw::DOMAIN_NY, 201, 20, 5000, NODE_COUNT, turbidite(201)),
    real(kw::DOMAIN_DX, 10, 1, OPEN, LAG, turbidite(200)),
    real(kw::DOMAIN_DY, 10, 1, OPEN, LAG, turbidite(200)),
    real(kw::DOMAIN_GRID_DIR, 0, -360, 360, ANGLE),
    real(kw::DOMAIN_ZREF, 0, -OPEN, OPEN, ELEVATION),
};

// The numbers after a keyword are default, minimum and maximum, followed by the hard limits and an
// optional turbidite column. The first range is advisory and the hard one refuses: a fluvial
// channel width of 800 exceeds the advisory 500 but can still be loaded, as the hard limit is 1e5.
// Parent rows must be integer ones, because the parent is compared through its integer value.
constexpr KeywordRow ROWS[] = {
    // Seed and slope.
    // Any seed is drawn from; the range check warns of those that give a constant series.
    integer(kw::SIM_SEED, 165426111, 1, INT_HIGH, ANY_INTEGER),
    real(kw::DOMAIN_SLOPE, 0.001, 1e-4, 0.1, SLOPE, turbidite(0.005, 1e-4, 0.5)),
    // Channel: width [m], maximum depth [m], wavelength [m], dimension factor, margin [channel widths],
    // flow direction [degrees clockwise] and the variable scale [%].
    real(kw::CHNL_WIDTH, 30, 5, 500, LENGTH, turbidite(800, 20, 4000)),
    real(kw::CHNL_MAX_DEPTH, 3, 0.5, 15, LENGTH, turbidite(40, 10, 500)),
    real(kw::CHNL_WAVELENGTH, 375, 10, 10000, LENGTH, turbidite(4000, 100, 20000)),
    real(kw::CHNL_DIM_FAC, 1, 0.25, 4, FACTOR),
    real(kw::CHNL_MARGIN, 12, 1, 100, FACTOR, turbidite(10)),
    real(kw::CHNL_FLW_DIR, 90, -360, 360, ANGLE),
    selector(kw::CHNL_SCALE_DIST, 0),
    realIf(kw::CHNL_SCALE_CONST, 100, 80, 120, kw::CHNL_SCALE_DIST, 0, SCALE),
    realIf(kw::CHNL_SCALE_MIN, 80, 50, 100, kw::CHNL_SCALE_DIST, 1, SCALE),
    realIf(kw::CHNL_SCALE_MAX, 120, 100, 150, kw::CHNL_SCALE_DIST, 1, SCALE),
    realIf(kw::CHNL_SCALE_NORM_MEAN, 100, 90, 110, kw::CHNL_SCALE_DIST, 2, SCALE),
    realIf(kw::CHNL_SCALE_NORM_STDEV, 20, 0, 40, kw::CHNL_SCALE_DIST, 2, SCALE),
    realIf(kw::CHNL_SCALE_LOGNORM_MEAN, 100, 90, 110, kw::CHNL_SCALE_DIST, 3, SCALE),
    realIf(kw::CHNL_SCALE_LOGNORM_STDEV, 20, 0, 40, kw::CHNL_SCALE_DIST, 3, SCALE),
    // Erodibility and upper limit.
    real(kw::EROD_COEF, 4e-8, 0, 2e-7, ERODIBILITY, turbidite(4e-8)),
    real(kw::EROD_OFFSET, 0, -OPEN, OPEN, SIGNED_FACTOR),
    selector(kw::ZUL_TYPE, 0),
    // Avulsions.
    boolean(kw::AV_LV_OB, false),
    boolean(kw::AV_NO_SPLAY, false),
    selector(kw::AV_LOC_FREQ, 2),
    integerIf(kw::AV_LOC_PERIOD, 280, kw::AV_LOC_FREQ, 1, turbidite(288)),
    integerIf(kw::AV_LOC_POISSON, 280, kw::AV_LOC_FREQ, 2, turbidite(288)),
    real(kw::AV_LOC_PROB1, 0.5, 0, 1, FRACTION),
    real(kw::AV_LOC_PROB2, 0.9, 0, 1, FRACTION),
    selector(kw::AV_REG_FREQ, 2),
    integerIf(kw::AV_REG_PERIOD, 500, kw::AV_REG_FREQ, 1, turbidite(470)),
    integerIf(kw::AV_REG_POISSON, 500, kw::AV_REG_FREQ, 2, turbidite(470)),
    // Aggradation: overbank thickness [m], peatland proportion [%], pelagic intensity [m per 10000
    // iterations].
    selector(kw::AG_TYPE, 2),
    selector(kw::AG_DRAP, 12, turbidite(13)),
    real(kw::AG_EXP_DEC_THICK, 919, 5, OPEN, LENGTH, turbidite(8107, 100, OPEN)),
    real(kw::AG_LV_WIDTH, 6, 0.05, OPEN, FACTOR, turbidite(2)),
    real(kw::AG_TURB_HEIGHT_COEF, 1, 0.1, 10, FACTOR, turbidite(1)),
    boolean(kw::AG_RAND_LAMBDA, true),
    selector(kw::AG_OB_FREQ, 2),
    integerIf(kw::AG_OB_PERIOD, 70, kw::AG_OB_FREQ, 1, turbidite(24)),
    integerIf(kw::AG_OB_POISSON, 70, kw::AG_OB_FREQ, 2, turbidite(24)),
    selector(kw::AG_OB_DIST, 2),
    realIf(kw::AG_OB_CONST, 0.1, 0, OPEN, kw::AG_OB_DIST, 0, LENGTH, turbidite(2)),
    realIf(kw::AG_OB_MIN, 0.07, 0, OPEN, kw::AG_OB_DIST, 1, LENGTH, turbidite(1.4)),
    realIf(kw::AG_OB_MAX, 0.13, 0.03, OPEN, kw::AG_OB_DIST, 1, LENGTH, turbidite(2.6)),
    realIf(kw::AG_OB_NORM_MEAN, 0.1, 0, OPEN, kw::AG_OB_DIST, 2, LENGTH, turbidite(2)),
    realIf(kw::AG_OB_NORM_STDEV, 0.03, 0, OPEN, kw::AG_OB_DIST, 2, LENGTH, turbidite(0.6)),
    realIf(kw::AG_OB_LOGNORM_MEAN, 0.1, 0, OPEN, kw::AG_OB_DIST, 3, LENGTH, turbidite(2)),
    realIf(kw::AG_OB_LOGNORM_STDEV, 0.03, 0, OPEN, kw::AG_OB_DIST, 3, LENGTH, turbidite(0.6)),
    real(kw::AG_OB_PEAT, 0, 0, 99, PERCENT),
    real(kw::AG_OB_PEL_DRAP_INT, 0, 0, 100, LENGTH),
    // Equilibrium profile: initial elevation [m] and size of its changes [m].
    real(kw::AG_EP_INIT_ELEV, 9999, -OPEN, OPEN, ELEVATION),
    selector(kw::AG_EP_FREQ, 0),
    integerIf(kw::AG_EP_PERIOD, 70, kw::AG_EP_FREQ, 1, turbidite(24)),
    integerIf(kw::AG_EP_POISSON, 70, kw::AG_EP_FREQ, 2, turbidite(24)),
    selector(kw::AG_EP_DIST, 0),
    realIf(kw::AG_EP_CONST, 0.1, -OPEN, OPEN, kw::AG_EP_DIST, 0, ELEVATION, turbidite(2)),
    realIf(kw::AG_EP_MIN, 0.07, -OPEN, OPEN, kw::AG_EP_DIST, 1, ELEVATION, turbidite(1.4)),
    realIf(kw::AG_EP_MAX, 0.13, -OPEN, OPEN, kw::AG_EP_DIST, 1, ELEVATION, turbidite(2.6)),
    realIf(kw::AG_EP_NORM_MEAN, 0.1, -OPEN, OPEN, kw::AG_EP_DIST, 2, ELEVATION, turbidite(2)),
    realIf(kw::AG_EP_NORM_STDEV, 0.03, 0, OPEN, kw::AG_EP_DIST, 2, LENGTH, turbidite(0.6)),
    realIf(kw::AG_EP_LOGNORM_MEAN, 0.1, -OPEN, OPEN, kw::AG_EP_DIST, 3, ELEVATION, turbidite(2)),
    realIf(kw::AG_EP_LOGNORM_STDEV, 0.03, 0, OPEN, kw::AG_EP_DIST, 3, LENGTH, turbidite(0.6)),
    // Well conditioning: relaxation [%] and closure limit [m].
    real(kw::COND_WELL_RELAX, 20, 0, 100, PERCENT),
    boolean(kw::COND_WELL_CLOSURE_ON, false),
    boolean(kw::COND_WELL_STOP_HONORED, false),
    real(kw::COND_WELL_CLOSURE, 0.1, 0.01, 1, LENGTH, turbidite(1.4, 0.1, 10)),
    // Sediment load and mass balance.
    real(kw::SED_LOAD_MEAN, 0.01, 0.001, 0.5, FRACTION, turbidite(0.1)),
    boolean(kw::MASS_BAL_ACTIVE, false),
    real(kw::MASS_BAL_COEF, 0.2, 0, OPEN, FACTOR, turbidite(0.8)),
    // Grain size.
    boolean(kw::GR_PB, false),
    boolean(kw::GR_QUICK_C0, false),
    real(kw::GR_THRESHOLD, 0.75, 0.05, 0.95, FRACTION),
    boolean(kw::GR_PB_PROXY, false),
    boolean(kw::GR_PB_OPTIM, false),
    integer(kw::GR_PB_OPTIM_MIN, 6, 1, 10, GRAIN_CLASS),
    integer(kw::GR_PB_OPTIM_MAX, 13, 3, 13, GRAIN_CLASS),
    real(kw::GR_PB_OPTIM_ALPHA, 0.25, 0.05, 0.95, FRACTION),
};

// Kept apart from the next list because the grid keywords are redefined only on a full reset.
constexpr std::string_view TURBIDITE_DOMAIN_GRID_ORDER[] = {kw::DOMAIN_DX, kw::DOMAIN_DY, kw::DOMAIN_NX,
                                                            kw::DOMAIN_NY};

// The keywords redefined for turbidites and lobes after the fluvial pass. A turbidite column in a
// row takes effect only if its keyword is also named in one of these lists, and a name without a
// row fails the check made when the definitions are built. The keywords are distinct and each
// definition stands alone, so their order does not change the result.
constexpr std::string_view TURBIDITE_ORDER[] = {
    kw::DOMAIN_SLOPE,        kw::CHNL_WIDTH,       kw::CHNL_WAVELENGTH,    kw::CHNL_MAX_DEPTH,
    kw::CHNL_MARGIN,         kw::EROD_COEF,        kw::COND_WELL_CLOSURE,  kw::AG_LV_WIDTH,
    kw::AG_TURB_HEIGHT_COEF, kw::AG_DRAP,          kw::AG_EXP_DEC_THICK,   kw::AG_EP_PERIOD,
    kw::AG_EP_POISSON,       kw::AG_EP_CONST,      kw::AG_EP_MIN,          kw::AG_EP_MAX,
    kw::AG_EP_NORM_MEAN,     kw::AG_EP_NORM_STDEV, kw::AG_EP_LOGNORM_MEAN, kw::AG_EP_LOGNORM_STDEV,
    kw::AG_OB_PERIOD,        kw::AG_OB_POISSON,    kw::AG_OB_CONST,        kw::AG_OB_MIN,
    kw::AG_OB_MAX,           kw::AG_OB_NORM_MEAN,  kw::AG_OB_NORM_STDEV,   kw::AG_OB_LOGNORM_MEAN,
    kw::AG_OB_LOGNORM_STDEV, kw::AV_LOC_PERIOD,    kw::AV_LOC_POISSON,     kw::AV_REG_PERIOD,
    kw::AV_REG_POISSON,      kw::SED_LOAD_MEAN,    kw::MASS_BAL_COEF,
};

// Percentages of the sediment load per grain-size class, finest first; each sums to 100.
constexpr ParameterTable::SedimentLoad FLUVIAL_SEDIMENT_LOAD = {0,  0,  0,  0, 2, 3, 6, 13,
                                                                27, 26, 10, 8, 5, 0, 0};
// The finest classes weigh more than in the fluvial load: the running sum passes 50 at the eighth
// class instead of the ninth.
constexpr ParameterTable::SedimentLoad TURBIDITE_SEDIMENT_LOAD = {0,  1, 2, 3, 4, 8, 17, 25,
                                                                  22, 8, 5, 3, 2, 0, 0};

// A linear search returning the first match, so a keyword repeated in a table would hide its later
// rows. The pointer refers to the table itself and stays valid for the whole run.
const KeywordRow* findIn(std::span<const KeywordRow> rows, std::string_view keyword) {
    const auto found =
        std::find_if(rows.begin(), rows.end(), [&](const KeywordRow& r) { return r.keyword == keyword; });
    return found == rows.end() ? nullptr : &*found;
}

}  // namespace

// Separate from the other rows so that a partial reset can leave the grid geometry as the user set
// it.
std::span<const KeywordRow> ParameterTable::domainGridRows() {
    return DOMAIN_GRID_ROWS;
}

std::span<const KeywordRow> ParameterTable::rows() {
    return ROWS;
}

std::span<const std::string_view> ParameterTable::turbiditeDomainGridOrder() {
    return TURBIDITE_DOMAIN_GRID_ORDER;
}

std::span<const std::string_view> ParameterTable::turbiditeOrder() {
    return TURBIDITE_ORDER;
}

const ParameterTable::SedimentLoad& ParameterTable::fluvialSedimentLoad() {
    return FLUVIAL_SEDIMENT_LOAD;
}

const ParameterTable::SedimentLoad& ParameterTable::turbiditeSedimentLoad() {
    return TURBIDITE_SEDIMENT_LOAD;
}

// Null means that the keyword has no row. That includes the sediment load classes and the expert
// settings, which are numeric but are not defined by rows.
const KeywordRow* ParameterTable::find(std::string_view keyword) {
    const KeywordRow* row = findIn(DOMAIN_GRID_ROWS, keyword);
    return row != nullptr ? row : findIn(ROWS, keyword);
}

// The index is compared as text with each valid class number, so only its exact spelling matches.
// With the prefix alone, or with an index equal to the class count, the answer is false.
bool ParameterTable::isSedimentLoadKeyword(std::string_view keyword) {
    if (!keyword.starts_with(SED_LOAD_PREFIX)) return false;
    const std::string_view index = keyword.substr(SED_LOAD_PREFIX.size());
    for (int32_t grainClass = 0; grainClass < GRAIN_SIZE_CLASS_COUNT; ++grainClass) {
        if (index == NumberText::integer(grainClass)) return true;
    }
    return false;
}

bool ParameterTable::isNumericKeyword(std::string_view keyword) {
    return find(keyword) != nullptr || isSedimentLoadKeyword(keyword);
}

// Later sources override earlier ones: first the table row, then the expert settings, then the
// sediment load prefix. No value at the end means that the keyword has no limits, which callers
// treat as "nothing to check" rather than as an error.
std::optional<HardLimits> ParameterTable::hardLimits(std::string_view keyword) {
    std::optional<HardLimits> hard;
    if (const KeywordRow* row = find(keyword)) hard = row->hard;
    const auto expert = std::find_if(std::begin(EXPERT_ROWS), std::end(EXPERT_ROWS),
                                     [&](const ExpertRow& r) { return r.keyword == keyword; });
    if (expert != std::end(EXPERT_ROWS)) hard = expert->hard;
    // Only the prefix is tested here, not the index. Whether the class exists is the business of
    // `isSedimentLoadKeyword`.
    if (keyword.starts_with(SED_LOAD_PREFIX)) hard = PERCENT;
    return hard;
}

// An empty string means accepted, and also that the keyword has no hard limits. Callers that must
// reject unknown keywords have to test for that themselves.
std::string ParameterTable::checkHardLimits(std::string_view keyword, double value) {
    const std::optional<HardLimits> hard = hardLimits(keyword);
    return hard ? InputLimits::check(keyword, value, hard->minimum, hard->maximum) : std::string();
}

KeywordDefinition ParameterTable::fluvialDefinition(const KeywordRow& row) {
    // The conversion keeps only the definition part of the row; the turbidite column and the hard
    // limits stay behind in the table.
    return row;
}

KeywordDefinition ParameterTable::turbiditeDefinition(const KeywordRow& row) {
    KeywordDefinition definition = fluvialDefinition(row);
    const TurbiditeColumn& column = row.turbidite;
    // A row without a turbidite column yields its fluvial values unchanged, so this can be called
    // for a row of either table.
    if (!column.defined) return definition;
    definition.value = column.value;
    if (column.ownRange) {
        definition.minimum = column.minimum;
        definition.maximum = column.maximum;
    }
    return definition;
}

}  // namespace ravol
