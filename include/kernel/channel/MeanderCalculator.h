#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/inference/NexusParameters.h"
#include "kernel/inference/WellUnits.h"

namespace ravol {

class Core;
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
    /// Explanation of the last inference or report, shared by the whole process. The operations below
    /// hand their text to their caller; only the readers that show it to the user copy it here.
    inline static std::string _message;

    /// Copies a non-empty `text` into `_message`; an empty one leaves the previous text.
    static void shareMessage(const std::string& text);

    /// Below this a positive physical input counts as missing: a formula that needs it logs an error.
    static constexpr double MISSING = 1e-6;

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

    // Forecasts and their inverse relations. Symbols: width W, mean depth d, maximum depth D,
    // wavelength L, velocity U [m/s], valley slope S, erodibility E, overbank event thickness I [m],
    // overbank period T [iterations], overbank decay length X [m], net to gross N in [0, 1).
    /// Weight kw of the decay length in the overbank belt width W + kw X.
    double nexusWidthCoefficient() const;
    /// Weight ks of migration in the sand forecasts.
    double nexusSandCoefficient() const;
    /// Presets of the non-expert box: 0 shown value, 1 "Ribbon", 2 "Std", 3 "Sheet"; others give 0.
    int32_t sandBodyIndexPreset(int32_t index) const;
    /// Net to gross [%] of the presets.
    double netToGrossPreset(int32_t index) const;
    /// Length of the domain seen across the flow, margins included [m].
    double apparentDomainExtent(double lx, double ly, double theta, double mx, double my) const;
    /// Aggradation [m/iteration]; -1 when impossible.
    double forecastAggradationRate(double width, double lx, double ly, double theta, double mx, double my,
                                   double decay, double intensity, double period) const;
    /// Migration [m/iteration]; `sinuosity` may be undefined.
    double forecastMigration(double width, double maxDepth, double erodibility, double slope,
                             double wavelength, double sinuosity) const;
    /// Sand proportion in [0, 1) that migration reaches between overbank events.
    double forecastMigrationSand(double width, double meanDepth, double decay, double intensity,
                                 double period, double erodibility, double slope, double wavelength) const;
    double forecastSand(double width, double meanDepth, double decay, double intensity, double period,
                        double erodibility, double slope, double wavelength) const;
    /// kmig: how far a net to gross `sand` departs from the migration forecast; -1 when impossible.
    double migrationConstant(double sand, double width, double meanDepth, double velocity, double wavelength,
                             double erodibility, double decay, double intensity, double period) const;
    /// kob: the belt weight that explains an aggradation rate [m/iteration]; -1 when impossible.
    double overbankConstant(double aggradation, double extent, double width, double decay, double intensity,
                            double period) const;
    /// kvp: a migration rate [m/s] over that of the bend-flow formula without its coefficient.
    double velocityPerturbationConstant(double migration, double width, double velocity,
                                        double wavelength) const;
    /// Mean thickness of one overbank event [m].
    double overbankIntensityForDepth(double meanDepth) const;
    /// The overbank period [iterations] that gives the net to gross `sand`; 1e30 when impossible.
    double overbankPeriod(double sand, double meanDepth, double width, double velocity, double wavelength,
                          double erodibility, double intensity, double decay) const;
    /// The decay length [m] that gives the net to gross `sand`; 1e30 when impossible.
    double decayLengthForSand(double sand, double meanDepth, double width, double velocity, double wavelength,
                              double erodibility, double intensity, double period) const;
    /// Regional avulsion period [iterations] from the total `ta` and the local `tl` periods; 1e30 when
    /// it has no integer form.
    double avulsionPeriods(double total, double local) const;
    /// Grid cell size [m] that resolves a channel of `width`.
    double cellSizeForWidth(double width) const;
    /// Overbank period [iterations] of the variant inference; INT_MAX (with a message) when `sand` is 1
    /// or more.
    int32_t neqsusOverbankPeriod(double sand) const;

    // Non-expert inference (class-level: a calculator on `parameters` and `tracer` does the work)
    /// Derives and writes a full parameter set from the three targets of `record`; true when written.
    /// Out-of-range targets are refused unless `force`; `message` receives their text and the refusals
    /// (empty when there were none).
    static bool inferNexusParameters(Parameters* parameters, Tracer* tracer, const NexusParameters& record,
                                     bool force, std::string& message);
    /// The same, then the avulsion and overbank periods rescaled from their defaults.
    static bool inferNeqsusParameters(Parameters* parameters, Tracer* tracer, const NexusParameters& record,
                                      bool force, std::string& message);

    /// Inspects the parameters before a run: 0 nothing found, 5 values out of their usual range,
    /// 6 values that contradict each other; `report` receives the findings (empty when 0).
    int32_t checkParameterConsistency(std::string& report) const;

    // Analyses of the conditioning wells (class-level: they use only their arguments)
    /// Estimates the net to gross, maximum depth and sand-body extension index of `record` from the
    /// wells over its interval; the caller's cores are not changed. `success` (when given) tells whether
    /// all three were found; `message` receives the failure or the warning (empty when none).
    /// `histogramPath` (empty: none) receives the cumulative sand-thickness histogram of
    /// `histogramLevels` levels.
    static NexusParameters inferNexusFromWells(std::vector<Core> cores, Tracer* tracer,
                                               NexusParameters& record, bool* success,
                                               const std::string& histogramPath, int32_t histogramLevels,
                                               std::string& message);
    /// Divides the wells' elevation range into `units.count` geological units (INT_MAX: one) of similar
    /// sand share, or channelized share when `channelized`; the caller's cores are not changed.
    /// `success` (when given) is false when a debug table could not be written or there is no sample;
    /// `message` receives why (empty after a success).
    static WellUnits clusterWellUnits(std::vector<Core> cores, Tracer* tracer, WellUnits& units,
                                      bool* success, bool channelized, std::string& message);

private:
    bool isTurbiditic() const;
    double scourFactor() const;
    /// Gravity reduced for a flow of `concentration`: plain gravity for rivers.
    double reducedGravity(double concentration) const;
    double froudeSquaredOfFlow(double flowDepth, double velocity, double concentration) const;
    void logError(const std::string& text) const;
    /// Migration [m] over one iteration per unit mean depth, weighted for sand: ks d r E Ts.
    double sandMigration(double meanDepth, double width, double velocity, double wavelength,
                         double erodibility) const;
    /// False, with its message, when a net to gross cannot be inverted.
    bool checkSand(double sand, double belowValue, double aboveValue, double& failure) const;

    Parameters* _parameters = nullptr;
    Tracer* _tracer = nullptr;
};

}  // namespace ravol
