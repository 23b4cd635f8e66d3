/*
 * Holds the hydraulic and geometric relations that turn a few channel dimensions into flow,
 * migration and deposition values, and the inverse relations that recover a setting from a wanted
 * result. Depth and wavelength lead to friction, friction and slope to velocity, and velocity to
 * migration, which the sand forecasts set against overbank deposition. Most relations switch
 * between a fluvial and a turbiditic form according to the shared parameters. Bad input is usually
 * logged and answered with 0, -1 or the undefined value, so callers must check the result. Larger
 * inferences on parameters and wells are passed to helper classes.
 */
#include "kernel/channel/MeanderCalculator.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "kernel/channel/ChannelDepth.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/base/NumericCast.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/geometry/ShortPi.h"
#include "kernel/foundation/parameters/Constants.h"
#include "kernel/foundation/parameters/Keywords.h"
#include "kernel/foundation/parameters/Parameters.h"
#include "kernel/inference/NexusInference.h"
#include "kernel/inference/ParameterConsistency.h"
#include "kernel/inference/WellClustering.h"
#include "kernel/inference/WellNexusInference.h"
#include "kernel/wells/Core.h"

namespace ravol {

namespace {

/// Submerged relative density of the sediment of a turbidity current.
constexpr double TURBIDITY_DENSITY_FACTOR = 1.65;
/// Scour factor A used when none is set.
constexpr double DEFAULT_SCOUR_FACTOR = 7.0;
// This is 365.25 days of 86400 seconds.
constexpr double SECONDS_PER_YEAR = 3.15576e7;
// Stands in for an undefined sinuosity and is the value at which the sinuosity corrections have no
// effect.
constexpr double REFERENCE_SINUOSITY = 1.5;

/// Rounds half away from zero through a 32-bit integer.
double roundWhole(double x) {
    // Values beyond the 32-bit range saturate. Through roundScaled with a scale of 10000, that
    // already happens above about 214748.
    return static_cast<double>(NumericCast::saturateRoundToInt32(x));
}

/// Rounds to 1 / `scale` (scale 10000 rounds to 1e-4).
double roundScaled(double x, double scale) {
    return roundWhole(x * scale) / scale;
}

// Exact comparison is enough because the marker is assigned and not computed.
bool isUndefined(double x) {
    return x == UNDEFINED_REAL;
}

/// Preset tables of the non-expert box: shown value, "Ribbon", "Std", "Sheet".
constexpr int32_t FLUVIAL_SAND_BODY_INDEX[] = {80, 50, 80, 110};
constexpr int32_t TURBIDITIC_SAND_BODY_INDEX[] = {60, 30, 60, 90};
constexpr double FLUVIAL_NET_TO_GROSS[] = {50, 30, 50, 70};
constexpr double TURBIDITIC_NET_TO_GROSS[] = {6, 3, 6, 10};

// An index outside the table falls back to entry 0, the shown value, which equals the "Std" entry
// in these tables.
template <typename T>
T preset(const T (&table)[4], int32_t index) {
    return index >= 0 && index < 4 ? table[index] : table[0];
}

const std::string SAND_NULL = "Sand proportion cannot be negative or null";
const std::string SAND_FULL = "Sand proportion cannot be greater or equal to 1.";
const std::string VELOCITY_NULL = "Velocity cannot be negative or null";
const std::string MIGRATION_NULL = "Migration parameters cannot be negative or null";
const std::string WAVELENGTH_NULL = "Wavelength cannot be negative or null";
const std::string EXTENT_NULL = "Apparent diameter extended cannot be negative or null";

}  // namespace

MeanderCalculator::MeanderCalculator(Parameters* parameters, Tracer* tracer)
    : _parameters(parameters), _tracer(tracer) {}

// The parameters and the tracer are only borrowed, so they are not deleted here and must outlive
// the calculator.
MeanderCalculator::~MeanderCalculator() {
    _parameters = nullptr;
    _tracer = nullptr;
}

bool MeanderCalculator::isTurbiditic() const {
    return _parameters->isTurbidite() || _parameters->isLobe();
}

double MeanderCalculator::scourFactor() const {
    const double a = _parameters->getScourFactor();
    return a > 0.0 ? a : DEFAULT_SCOUR_FACTOR;
}

double MeanderCalculator::reducedGravity(double concentration) const {
    return isTurbiditic() ? GRAVITY * TURBIDITY_DENSITY_FACTOR * concentration : GRAVITY;
}

void MeanderCalculator::logError(const std::string& text) const {
    _tracer->error(text);
}

double MeanderCalculator::maxFromMeanDepth(double meanDepth) const {
    return ChannelDepth::maxFromMean(meanDepth);
}

double MeanderCalculator::meanFromMaxDepth(double maxDepth) const {
    return ChannelDepth::meanFromMax(maxDepth);
}

// Converts mean channel depth to the depth used in the flow formulas. For a maximum depth of 6, a
// turbidity current gives 18 / 3 = 6 and a river 6 / 1.5 = 4. A missing depth is logged and
// replaced by the default, so the calculation goes on.
double MeanderCalculator::flowDepth(double meanDepth) const {
    if (meanDepth < MISSING) {
        logError("Mean channel depth cannot be negative or null");
        meanDepth = meanFromMaxDepth(defaultMaxDepth());
    }
    // A turbidity current is as thick as the channel is deep at its centre.
    const double thickness = flowThickness(maxFromMeanDepth(meanDepth));
    return isTurbiditic() ? thickness / 3.0 : thickness / 1.5;
}

double MeanderCalculator::flowThickness(double maxDepth) const {
    return isTurbiditic() ? 3.0 * maxDepth : maxDepth;
}

// A mean depth of 4 gives a width of 60 for a river and 120 for a turbidity channel.
double MeanderCalculator::widthFromMeanDepth(double meanDepth) const {
    return roundWhole((isTurbiditic() ? 30.0 : 15.0) * meanDepth);
}

double MeanderCalculator::widthFromMaxDepth(double maxDepth) const {
    return widthFromMeanDepth(meanFromMaxDepth(maxDepth));
}

// A width of 60 gives 750 for a river, and one of 120 gives 600 for a turbidity channel.
double MeanderCalculator::wavelengthFromWidth(double width) const {
    return roundWhole((isTurbiditic() ? 5.0 : 12.5) * width);
}

// Depth at a distance x from the centreline, which falls from 1.5 times the mean at the centre to
// zero at the banks. With a width of 100 and a mean depth of 2, it is 3 at the centre and 2.25 at
// x = 25.
double MeanderCalculator::parabolicDepth(double x, double width, double meanDepth) const {
    const double halfWidth = width / 2.0;
    if (halfWidth < MISSING) {
        logError("Channel width cannot be negative or null");
        return 0.0;
    }
    if (x < -halfWidth || x > halfWidth) return 0.0;
    const double ratio = x / halfWidth;
    const double z = (1.0 - ratio * ratio) * 1.5 * meanDepth;
    if (z < 0.0) {
        _tracer->warning("Negative parabolic depth encountered!");
        return 0.0;
    }
    return z;
}

double MeanderCalculator::depthForSinuosity(double depth, double sinuosity) const {
    if (isUndefined(sinuosity)) return depth;
    return depth * std::pow(sinuosity / REFERENCE_SINUOSITY, 1.0 / 3.0);
}

// The exponent is the opposite of the one for depth, so the product of depth and velocity is kept.
// At a sinuosity of 3, depth grows by about 1.26 and velocity shrinks by the same factor.
double MeanderCalculator::velocityForSinuosity(double velocity, double sinuosity) const {
    if (isUndefined(sinuosity)) return velocity;
    return velocity * std::pow(sinuosity / REFERENCE_SINUOSITY, -1.0 / 3.0);
}

double MeanderCalculator::sinuosityConstant() const {
    return REFERENCE_SINUOSITY;
}

double MeanderCalculator::frictionCoefficient(double meanDepth, double wavelength) const {
    const double h = flowDepth(meanDepth);
    if (wavelength < MISSING) {
        logError(WAVELENGTH_NULL);
        return 0.0;
    }
    // Linear bend theory: the friction that makes L the wavelength of fastest growth.
    double cf = SHORT_TWO_PI * h / (wavelength * std::sqrt(4.0 * std::sqrt(1.0 + scourFactor() / 2.0) - 4.0));
    const double userFriction = _parameters->getFrictionCoeff();
    // A friction set by the user replaces the computed one, but is still rounded to four decimals
    // and still needs a valid wavelength.
    if (userFriction > 0.0) cf = userFriction;
    return roundScaled(cf, 10000.0);
}

double MeanderCalculator::flowVelocity(double meanDepth, double friction, double slope,
                                       double sinuosity) const {
    const double h = flowDepth(meanDepth);
    if (friction < MISSING) {
        logError("Friction coefficient cannot be negative or null");
        return 0.0;
    }
    if (isUndefined(sinuosity)) sinuosity = REFERENCE_SINUOSITY;
    // A winding channel spreads the same fall over a longer path, so the valley slope is divided
    // by the sinuosity. Values below 1 are not possible lengths and leave the slope as it is.
    const double channelSlope = sinuosity >= 1.0 ? slope / sinuosity : slope;
    // Uniform flow (Chezy): gravity balances bed friction.
    return std::sqrt(reducedGravity(defaultSedLoadMean()) * h * channelSlope / friction);
}

// Expects a depth already converted by flowDepth, whereas froudeSquared takes the mean depth and
// converts it. Passing a converted depth to the latter would apply the conversion twice.
double MeanderCalculator::froudeSquaredOfFlow(double flowDepth, double velocity, double concentration) const {
    if (isUndefined(concentration)) concentration = defaultSedLoadMean();
    return velocity * velocity / (reducedGravity(concentration) * flowDepth);
}

double MeanderCalculator::froudeSquared(double meanDepth, double velocity, double concentration) const {
    return froudeSquaredOfFlow(flowDepth(meanDepth), velocity, concentration);
}

double MeanderCalculator::discharge(double width, double meanDepth, double velocity) const {
    return flowDepth(meanDepth) * width * velocity;
}

void MeanderCalculator::bendFlowCoefficients(double width, double meanDepth, double velocity, double friction,
                                             double concentration, double& first, double& second,
                                             double& third, double& fourth) const {
    const double h = flowDepth(meanDepth);
    const double halfWidth = width / 2.0;
    const double u2 = velocity * velocity;
    const double f2 = froudeSquaredOfFlow(h, velocity, concentration);
    first = velocity;
    second = 2.0 * friction * velocity / h;
    third = -halfWidth * u2;
    fourth = (halfWidth * friction * u2 / h) * (f2 * f2 + scourFactor() - 1.0);
}

double MeanderCalculator::migrationCoefficient() const {
    return isTurbiditic() ? 0.75 : 0.87;
}

// Migration speed before erodibility is applied. With a scour factor of 7, a width of 60, a
// velocity of 2 and a wavelength of 750, a river gives 4.30 * 0.87 * 0.16, or about 0.599.
// Rounding to three decimals turns rates below 0.0005 into 0, which the inverse relations then
// treat as missing.
double MeanderCalculator::migrationRate(double width, double wavelength, double velocity) const {
    if (wavelength < MISSING) {
        logError(WAVELENGTH_NULL);
        return 0.0;
    }
    const double rate =
        std::pow(scourFactor(), 0.75) * migrationCoefficient() * width * velocity / wavelength;
    return roundScaled(rate, 1000.0);
}

double MeanderCalculator::meanderMigrationRate(double width, double wavelength, double slope,
                                               double erodibility) const {
    return std::sqrt(slope) * width * erodibility * std::pow(wavelength, -1.5);
}

double MeanderCalculator::yearsToSeconds(double years) const {
    return years * SECONDS_PER_YEAR;
}

// Turns a clockwise azimuth in degrees into a counterclockwise angle in radians within the rotated
// grid. Without rotation, azimuth 90 gives 0 and azimuth 0 gives a quarter turn.
double MeanderCalculator::azimuthToFlowAngle(double rotation, double azimuth) const {
    return (90.0 - azimuth - rotation) * SHORT_PI / 180.0;
}

// Inverse of azimuthToFlowAngle, but rounded to whole degrees and not wrapped: an angle of half a
// turn gives -90, not 270.
double MeanderCalculator::flowAngleToAzimuth(double rotation, double angle) const {
    return roundWhole(90.0 - angle * 180.0 / SHORT_PI - rotation);
}

double MeanderCalculator::defaultErodCoef() const {
    return _parameters->getDoubleDefault(kw::EROD_COEF);
}

double MeanderCalculator::defaultMaxDepth() const {
    return _parameters->getDoubleDefault(kw::CHNL_MAX_DEPTH);
}

double MeanderCalculator::defaultSlope() const {
    return _parameters->getDoubleDefault(kw::DOMAIN_SLOPE);
}

double MeanderCalculator::defaultWavelength() const {
    return _parameters->getDoubleDefault(kw::CHNL_WAVELENGTH);
}

double MeanderCalculator::defaultSedLoadMean() const {
    return _parameters->getDoubleDefault(kw::SED_LOAD_MEAN);
}

double MeanderCalculator::maxErodCoef() const {
    return _parameters->getDoubleMax(kw::EROD_COEF);
}

// Erodibility grows with the square root of the wavelength, so four times the default wavelength
// doubles it. The result is rounded to two decimals in units of 1e-8: 1.234e-8 becomes 1.23e-8.
double MeanderCalculator::erodCoefForWavelength(double wavelength) const {
    const double coef = defaultErodCoef() * std::sqrt(wavelength / defaultWavelength());
    return roundWhole(coef / 1e-8 * 100.0) / 100.0 * 1e-8;
}

// ---- Non-expert inference ----

void MeanderCalculator::shareMessage(const std::string& text) {
    // An empty text leaves the previous message in place.
    if (!text.empty()) _message = text;
}

// The message is copied out whether or not the inference succeeds, so a caller can show why it
// failed.
bool MeanderCalculator::inferNexusParameters(Parameters* parameters, Tracer* tracer,
                                             const NexusParameters& record, bool force,
                                             std::string& message) {
    RAVOL_CHECK(parameters != nullptr && tracer != nullptr);
    NexusInference inference(*parameters, *tracer);
    const bool inferred = inference.inferNexus(record, force);
    message = inference.message();
    return inferred;
}

bool MeanderCalculator::inferNeqsusParameters(Parameters* parameters, Tracer* tracer,
                                              const NexusParameters& record, bool force,
                                              std::string& message) {
    RAVOL_CHECK(parameters != nullptr && tracer != nullptr);
    NexusInference inference(*parameters, *tracer);
    const bool inferred = inference.inferNeqsus(record, force);
    message = inference.message();
    return inferred;
}

// ---- Parameter consistency ----

int32_t MeanderCalculator::checkParameterConsistency(std::string& report) const {
    ParameterConsistency consistency(*_parameters);
    const RunStatus status = consistency.check();
    report = consistency.report();
    return status;
}

// ---- Analyses of the conditioning wells ----

NexusParameters MeanderCalculator::inferNexusFromWells(std::vector<Core> cores, Tracer* tracer,
                                                       NexusParameters& record, bool* success,
                                                       const std::string& histogramPath,
                                                       int32_t histogramLevels, std::string& message) {
    RAVOL_CHECK(tracer != nullptr);
    WellNexusInference inference(*tracer, histogramPath, histogramLevels);
    const bool ok = inference.infer(cores, record);
    message = inference.message();
    if (success != nullptr) *success = ok;
    return record;
}

WellUnits MeanderCalculator::clusterWellUnits(std::vector<Core> cores, Tracer* tracer, WellUnits& units,
                                              bool* success, bool channelized, std::string& message) {
    RAVOL_CHECK(tracer != nullptr);
    WellClustering clustering(*tracer, channelized);
    const bool ok = clustering.cluster(cores, units);
    message = clustering.message();
    if (success != nullptr) *success = ok;
    return units;
}

// ---- Forecasts and their inverse relations ----

double MeanderCalculator::nexusWidthCoefficient() const {
    return isTurbiditic() ? 1.25 : 0.6;
}

double MeanderCalculator::nexusSandCoefficient() const {
    return isTurbiditic() ? 0.95 : 0.75;
}

int32_t MeanderCalculator::sandBodyIndexPreset(int32_t index) const {
    return preset(isTurbiditic() ? TURBIDITIC_SAND_BODY_INDEX : FLUVIAL_SAND_BODY_INDEX, index);
}

double MeanderCalculator::netToGrossPreset(int32_t index) const {
    return preset(isTurbiditic() ? TURBIDITIC_NET_TO_GROSS : FLUVIAL_NET_TO_GROSS, index);
}

// Width of the domain, margins included, as seen across the flow, with theta in radians. Flow
// along x sees only ly + 2 my.
double MeanderCalculator::apparentDomainExtent(double lx, double ly, double theta, double mx,
                                               double my) const {
    return (lx + 2.0 * mx) * std::abs(std::sin(theta)) + (ly + 2.0 * my) * std::abs(std::cos(theta));
}

double MeanderCalculator::forecastAggradationRate(double width, double lx, double ly, double theta, double mx,
                                                  double my, double decay, double intensity,
                                                  double period) const {
    if (period < MISSING || intensity < MISSING) return -1.0;
    const double extent = apparentDomainExtent(lx, ly, theta, mx, my);
    if (extent < MISSING) {
        logError(EXTENT_NULL);
        return -1.0;
    }
    // The overbank belt receives 1.5 I per event on average, spread over the whole extent.
    return (width + nexusWidthCoefficient() * decay) * (1.5 * intensity / period) / extent;
}

// Takes the maximum depth, unlike the sand relations below, which take the mean depth. The result
// is a yearly distance because the rate is multiplied by the seconds in a year.
double MeanderCalculator::forecastMigration(double width, double maxDepth, double erodibility, double slope,
                                            double wavelength, double sinuosity) const {
    const double d = meanFromMaxDepth(maxDepth);
    const double cf = frictionCoefficient(d, wavelength);
    const double u = flowVelocity(d, cf, slope, sinuosity);
    return migrationRate(width, wavelength, u) * erodibility * SECONDS_PER_YEAR;
}

double MeanderCalculator::sandMigration(double meanDepth, double width, double velocity, double wavelength,
                                        double erodibility) const {
    return nexusSandCoefficient() * meanDepth * migrationRate(width, wavelength, velocity) * erodibility *
           SECONDS_PER_YEAR;
}

double MeanderCalculator::forecastMigrationSand(double width, double meanDepth, double decay,
                                                double intensity, double period, double erodibility,
                                                double slope, double wavelength) const {
    if (intensity < MISSING || period < MISSING) return 0.0;
    const double cf = frictionCoefficient(meanDepth, wavelength);
    // The undefined sinuosity makes flowVelocity use its reference value.
    const double u = flowVelocity(meanDepth, cf, slope, UNDEFINED_REAL);
    const double rate = migrationRate(width, wavelength, u);
    // Overbank section built per iteration, against the point bars that migration lays meanwhile.
    const double overbank = (width + nexusWidthCoefficient() * decay) * intensity / period;
    // Guards the division below, as no overbank section means there is nothing to compare the
    // point bars with.
    if (overbank < MISSING) return 0.0;
    // Sand rises towards 1 as point bars outgrow overbank deposits. When both sections are equal,
    // the proportion is 1 - exp(-1), about 0.63.
    return 1.0 -
           std::exp(-(nexusSandCoefficient() * meanDepth * rate * erodibility * SECONDS_PER_YEAR) / overbank);
}

double MeanderCalculator::forecastSand(double width, double meanDepth, double decay, double intensity,
                                       double period, double erodibility, double slope,
                                       double wavelength) const {
    return forecastMigrationSand(width, meanDepth, decay, intensity, period, erodibility, slope, wavelength);
}

// Solves forecastMigrationSand for the sand coefficient, given the wanted proportion. Sand must be
// below 1, where the logarithm becomes infinite. A result of -1 means that no coefficient could be
// computed.
double MeanderCalculator::migrationConstant(double sand, double width, double meanDepth, double velocity,
                                            double wavelength, double erodibility, double decay,
                                            double intensity, double period) const {
    if (period < MISSING || intensity < MISSING) return -1.0;
    if (wavelength < MISSING) {
        logError(WAVELENGTH_NULL);
        return -1.0;
    }
    const double c = migrationRate(width, wavelength, velocity) * meanDepth * erodibility * SECONDS_PER_YEAR;
    if (c < MISSING) return -1.0;
    return (width + nexusWidthCoefficient() * decay) * -std::log(1.0 - sand) * intensity / period / c;
}

double MeanderCalculator::overbankConstant(double aggradation, double extent, double width, double decay,
                                           double intensity, double period) const {
    if (period < MISSING || intensity < MISSING) return -1.0;
    if (extent < MISSING) {
        logError(EXTENT_NULL);
        return 0.0;
    }
    const double h = 1.5 * intensity / period;
    const double l = h * decay;
    if (l < MISSING) return -1.0;
    // Solves the aggradation forecast for the width coefficient. A rate of 0.0003 over an extent
    // of 4000, with width 100, decay 500 and 0.003 per iteration, gives (1.2 - 0.3) / 1.5 = 0.6,
    // the river value.
    return (aggradation * extent - h * width) / l;
}

// Solves migrationRate for its coefficient, so the migration given must exclude erodibility and
// time. A rate of 0.599 with the same dimensions gives back about 0.87.
double MeanderCalculator::velocityPerturbationConstant(double migration, double width, double velocity,
                                                       double wavelength) const {
    if (wavelength < MISSING) {
        logError(WAVELENGTH_NULL);
        return 0.0;
    }
    const double p = std::pow(scourFactor(), 0.75) * width * velocity / wavelength;
    if (p < MISSING) return 0.0;
    return migration / p;
}

// Proportional to depth, with a lower bound for shallow channels. A mean depth of 8 gives 0.6 for
// a turbidity channel, and one of 4 gives 0.2 for a river.
double MeanderCalculator::overbankIntensityForDepth(double meanDepth) const {
    if (isTurbiditic()) return std::max(0.4, roundScaled(meanDepth * 3.0 / 40.0, 100.0));
    return std::max(0.04, roundScaled(meanDepth / 20.0, 1000.0));
}

// The caller chooses what an impossible proportion yields, because the limits differ: without sand
// the overbank period falls to 1 while the decay length has no value, and with full sand the
// period has no value while the length is 0.
bool MeanderCalculator::checkSand(double sand, double belowValue, double aboveValue, double& failure) const {
    if (sand < MISSING) {
        logError(SAND_NULL);
        failure = belowValue;
        return false;
    }
    if (sand >= 1.0) {
        logError(SAND_FULL);
        failure = aboveValue;
        return false;
    }
    return true;
}

double MeanderCalculator::overbankPeriod(double sand, double meanDepth, double width, double velocity,
                                         double wavelength, double erodibility, double intensity,
                                         double decay) const {
    double failure = 0.0;
    if (!checkSand(sand, 1.0, UNDEFINED_REAL, failure)) return failure;
    if (velocity < MISSING) {
        logError(VELOCITY_NULL);
        return 0.0;
    }
    const double b = sandMigration(meanDepth, width, velocity, wavelength, erodibility);
    if (b < MISSING) {
        logError(MIGRATION_NULL);
        return UNDEFINED_REAL;
    }
    // This is forecastMigrationSand solved for the period: more sand calls for rarer overbank
    // events.
    const double period = (width + nexusWidthCoefficient() * decay) * -std::log(1.0 - sand) * intensity / b;
    if (period < 10.0) _tracer->warning("Capping Tob to 10 iterations!!");
    double t = 0.0;
    if (!NumericCast::roundToWhole(period, t)) return UNDEFINED_REAL;
    if (t <= 10.0) return 10.0;
    // Long periods are rounded to convenient values, and the floor is 10. So 37 stays, 73 becomes
    // 70 and 160 becomes 200, which the second step leaves unchanged.
    if (t > 100.0) t = roundWhole(t / 100.0) * 100.0;
    if (t > 50.0) t = roundWhole(t / 10.0) * 10.0;
    return t;
}

double MeanderCalculator::decayLengthForSand(double sand, double meanDepth, double width, double velocity,
                                             double wavelength, double erodibility, double intensity,
                                             double period) const {
    double failure = 0.0;
    if (!checkSand(sand, UNDEFINED_REAL, 0.0, failure)) return failure;
    if (velocity < MISSING) {
        logError(VELOCITY_NULL);
        return 0.0;
    }
    const double q = -std::log(1.0 - sand);
    const double b = sandMigration(meanDepth, width, velocity, wavelength, erodibility);
    const double u = nexusWidthCoefficient() * q;
    if (u < MISSING) {
        logError(MIGRATION_NULL);
        return UNDEFINED_REAL;
    }
    double length = 0.0;
    // The same balance solved for the decay length. The result is negative when the point bars are
    // too small to balance even the deposits over the channel width.
    if (!NumericCast::roundToWhole((b * period / intensity - width * q) / u, length)) return UNDEFINED_REAL;
    return length;
}

// Returns the regional period that, together with the local one, produces the total. With both
// total and local at 300, the divisor is 225 and the result 400. A local period of a quarter of
// the total or less leaves no room for regional avulsions and is reported as an error.
double MeanderCalculator::avulsionPeriods(double total, double local) const {
    // 1/ta = 1/tr + 0.25/tl: a levee breach counts for a quarter of a regional avulsion.
    const double den = local - 0.25 * total;
    if (den < MISSING) {
        logError("Local + global avulsion period cannot be negative or null");
        return 0.0;
    }
    double t = 0.0;
    if (!NumericCast::roundToWhole(total * local / den, t)) return UNDEFINED_REAL;
    if (t <= 1.0) return 1.0;
    // Coarser steps for longer periods: 640 becomes 600, 73 becomes 70, and values up to 50 stay
    // whole numbers.
    if (t > 500.0) t = roundWhole(t / 100.0) * 100.0;
    if (t > 50.0) t = roundWhole(t / 10.0) * 10.0;
    return t;
}

// Puts at least three cells across a river and four across a turbidity channel: a width of 100
// gives 33 or 25. Widths below 3 or 4 give 0.
double MeanderCalculator::cellSizeForWidth(double width) const {
    return std::floor(width / (isTurbiditic() ? 4.0 : 3.0));
}

// Scales the default period by the ratio of the logarithms of the mud fractions. For a river, a
// sand proportion of 0.5 gives the default and 0.75 gives twice that. NaN is tested separately
// because it would pass the comparison with 1.
int32_t MeanderCalculator::neqsusOverbankPeriod(double sand) const {
    if (sand >= 1.0 || std::isnan(sand)) {
        logError(SAND_FULL);
        return UNDEFINED_INT;
    }
    // Net to gross of the "Std" preset, whose overbank period is the default one.
    const double reference = isTurbiditic() ? 0.06 : 0.5;
    double p = -std::log(1.0 - sand) * _parameters->getIntDefault(kw::AG_OB_PERIOD);
    if (-std::log(1.0 - reference) > MISSING) p /= -std::log(1.0 - reference);
    int32_t period = 0;
    // Close to full sand the period can outgrow an integer, so a failed conversion is reported in
    // the same way as full sand.
    if (!NumericCast::roundToInt32(p, period)) {
        logError(SAND_FULL);
        return UNDEFINED_INT;
    }
    return period;
}

}  // namespace ravol
