#include "kernel/channel/MeanderCalculator.h"

#include <cmath>

#include "kernel/foundation/Constants.h"
#include "kernel/foundation/NumericCast.h"
#include "kernel/foundation/Parameters.h"
#include "kernel/foundation/Tracer.h"

namespace ravol {

namespace {

constexpr double GRAVITY = 9.81;
/// Submerged relative density of the sediment of a turbidity current.
constexpr double TURBIDITY_DENSITY_FACTOR = 1.65;
/// Scour factor A used when none is set.
constexpr double DEFAULT_SCOUR_FACTOR = 7.0;
constexpr double SECONDS_PER_YEAR = 3.15576e7;
constexpr double PI = 3.14159265;
constexpr double TWO_PI = 6.2831853;
constexpr double REFERENCE_SINUOSITY = 1.5;
/// Below this a positive physical input counts as missing.
constexpr double MISSING = 1e-6;

/// Rounds half away from zero through a 32-bit integer.
double roundWhole(double x) {
    return static_cast<double>(NumericCast::saturateRoundToInt32(x));
}

/// Rounds to 1 / `scale` (scale 10000 rounds to 1e-4).
double roundScaled(double x, double scale) {
    return roundWhole(x * scale) / scale;
}

bool isUndefined(double x) {
    return x == UNDEFINED_REAL;
}

}  // namespace

MeanderCalculator::MeanderCalculator(Parameters* parameters, Tracer* tracer)
    : _parameters(parameters), _tracer(tracer) {}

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
    return 1.5 * meanDepth;
}

double MeanderCalculator::meanFromMaxDepth(double maxDepth) const {
    return maxDepth * (2.0 / 3.0);
}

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

double MeanderCalculator::widthFromMeanDepth(double meanDepth) const {
    return roundWhole((isTurbiditic() ? 30.0 : 15.0) * meanDepth);
}

double MeanderCalculator::widthFromMaxDepth(double maxDepth) const {
    return widthFromMeanDepth(meanFromMaxDepth(maxDepth));
}

double MeanderCalculator::wavelengthFromWidth(double width) const {
    return roundWhole((isTurbiditic() ? 5.0 : 12.5) * width);
}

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
        logError("Wavelength cannot be negative or null");
        return 0.0;
    }
    // Linear bend theory: the friction that makes L the wavelength of fastest growth.
    double cf = TWO_PI * h / (wavelength * std::sqrt(4.0 * std::sqrt(1.0 + scourFactor() / 2.0) - 4.0));
    const double userFriction = _parameters->getFrictionCoeff();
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
    const double channelSlope = sinuosity >= 1.0 ? slope / sinuosity : slope;
    // Uniform flow (Chezy): gravity balances bed friction.
    return std::sqrt(reducedGravity(defaultSedLoadMean()) * h * channelSlope / friction);
}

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

double MeanderCalculator::migrationRate(double width, double wavelength, double velocity) const {
    if (wavelength < MISSING) {
        logError("Wavelength cannot be negative or null");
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

double MeanderCalculator::azimuthToFlowAngle(double rotation, double azimuth) const {
    return (90.0 - azimuth - rotation) * PI / 180.0;
}

double MeanderCalculator::flowAngleToAzimuth(double rotation, double angle) const {
    return roundWhole(90.0 - angle * 180.0 / PI - rotation);
}

double MeanderCalculator::defaultErodCoef() const {
    return _parameters->getDoubleDefault("EROD_COEF");
}

double MeanderCalculator::defaultMaxDepth() const {
    return _parameters->getDoubleDefault("CHNL_MAX_DEPTH");
}

double MeanderCalculator::defaultSlope() const {
    return _parameters->getDoubleDefault("DOMAIN_SLOPE");
}

double MeanderCalculator::defaultWavelength() const {
    return _parameters->getDoubleDefault("CHNL_WAVELENGTH");
}

double MeanderCalculator::defaultSedLoadMean() const {
    return _parameters->getDoubleDefault("SED_LOAD_MEAN");
}

double MeanderCalculator::maxErodCoef() const {
    return _parameters->getDoubleMax("EROD_COEF");
}

double MeanderCalculator::erodCoefForWavelength(double wavelength) const {
    const double coef = defaultErodCoef() * std::sqrt(wavelength / defaultWavelength());
    return roundWhole(coef / 1e-8 * 100.0) / 100.0 * 1e-8;
}

}  // namespace ravol
