#pragma once

#include <string>

namespace ravol {

class Parameters;
class Tracer;

/// Hydraulic formula service of the kernel.
/// Turns a channel's geometry (width W, mean depth d or maximum depth D, wavelength L [m]),
/// the valley slope S [-] and the system type (Fluvial, or turbiditic: Turbidite and Lobes)
/// into flow depth [m], friction coefficient Cf [-], mean velocity U [m/s], Froude number,
/// discharge [m3/s], the coefficients of the bend-flow recurrence and migration rates;
/// converts flow angles [rad] and azimuths [deg]. Reads the parameter store on every call
/// (nothing is cached) and reports missing inputs through the message log; never throws.
class MeanderCalculator {
public:
    /// Explanation of the last inference or report, shared by the whole process.
    inline static std::string _message;

    MeanderCalculator(Parameters* parameters, Tracer* tracer);
    virtual ~MeanderCalculator();

    Parameters* getParameters() const { return _parameters; }
    Tracer* getTracer() const { return _tracer; }

    // Geometry and depth
    double maxFromMeanDepth(double meanDepth) const;
    double meanFromMaxDepth(double maxDepth) const;
    double flowDepth(double meanDepth) const;
    double flowThickness(double maxDepth) const;
    double widthFromMeanDepth(double meanDepth) const;
    double widthFromMaxDepth(double maxDepth) const;
    double wavelengthFromWidth(double width) const;
    /// Water depth [m] at `x` [m] from the centreline of a parabolic section; 0 outside the banks.
    double parabolicDepth(double x, double width, double meanDepth) const;
    double depthForSinuosity(double depth, double sinuosity) const;
    double velocityForSinuosity(double velocity, double sinuosity) const;
    double sinuosityConstant() const;

    // Hydraulics
    double frictionCoefficient(double meanDepth, double wavelength) const;
    /// `sinuosity` may be undefined (1e30): the reference sinuosity is used then.
    double flowVelocity(double meanDepth, double friction, double slope, double sinuosity) const;
    /// `concentration` may be undefined: the default sediment load is used then.
    double froudeSquared(double meanDepth, double velocity, double concentration) const;
    double discharge(double width, double meanDepth, double velocity) const;
    /// The four coefficients of the velocity-perturbation recurrence, in the order it consumes them.
    void bendFlowCoefficients(double width, double meanDepth, double velocity, double friction,
                              double concentration, double& first, double& second, double& third,
                              double& fourth) const;

    // Migration
    double migrationCoefficient() const;
    /// Lateral migration rate per unit erodibility [m/s].
    double migrationRate(double width, double wavelength, double velocity) const;
    double meanderMigrationRate(double width, double wavelength, double slope, double erodibility) const;
    double yearsToSeconds(double years) const;

    // Angles
    double azimuthToFlowAngle(double rotation, double azimuth) const;
    /// Whole degrees, as a real.
    double flowAngleToAzimuth(double rotation, double angle) const;

    // Defaults of the current system type
    double defaultErodCoef() const;
    double defaultMaxDepth() const;
    double defaultSlope() const;
    double defaultWavelength() const;
    double defaultSedLoadMean() const;
    double maxErodCoef() const;
    double erodCoefForWavelength(double wavelength) const;

private:
    bool isTurbiditic() const;
    double scourFactor() const;
    /// Gravity reduced for a flow of `concentration`: plain gravity for rivers.
    double reducedGravity(double concentration) const;
    double froudeSquaredOfFlow(double flowDepth, double velocity, double concentration) const;
    void logError(const std::string& text) const;

    Parameters* _parameters = nullptr;
    Tracer* _tracer = nullptr;
};

}  // namespace ravol
