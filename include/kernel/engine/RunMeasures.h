#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "interface/SimulationIndicators.h"

namespace ravol {

class BlockComposition;
class Channel;
class Domain;
class MeanderCalculator;
class Parameters;

/// The state of a run that the measures read. Without a domain the simulator is not ready; without
/// a channel the channel measures are undefined.
struct RunState {
    const Domain* domain = nullptr;
    Channel* channel = nullptr;
    /// Current iteration T.
    uint32_t iteration = 0;
    /// Mean overbank event thickness I [m] and mean overbank period P [iterations].
    double overbankIntensity = 0.0;
    double overbankPeriod = 0.0;
    /// Neck cutoffs since the last avulsion, chute cutoffs and avulsions of the network.
    int64_t cutoffsSinceAvulsion = 0;
    int64_t chuteCutoffs = 0;
    int64_t avulsions = 0;
    /// Sand-body extension index of the channel; -1 without.
    int32_t sandBodyIndex = -1;
};

/// Observed measures of a run (channel shape, facies proportions and rates of the block), their
/// forecasts from the parameters alone, the derived constants kob, kmig and kvp, the sand-body
/// extension index, and the ";"-separated statistics line and centerline block built from them.
/// Reads the parameters at each call: W = CHNL_WIDTH, L = CHNL_WAVELENGTH, Dmax = CHNL_MAX_DEPTH [m],
/// the mean depth D = 2/3 Dmax, the predicted velocity V [m/s] and the apparent domain extent E [m].
/// Channel measures are -1 without a channel; observed rates and proportions are 0 without a domain.
class RunMeasures {
public:
    RunMeasures(const Parameters& parameters, const MeanderCalculator& calc, const RunState& state);

    void setSandBodyIndex(int32_t index) { _state.sandBodyIndex = index; }

    // --- Channel
    double sinuosity() const;
    /// 1 for a channel with fewer than two inflexions (right after a regional avulsion, say).
    double tortuosity() const;
    double wavelength() const;
    double amplitude() const;
    /// Mean velocity perturbation [m/s]; 0 without a channel.
    double velocityPerturbation() const;
    /// Mean of the recorded indices (their sum and count) rounded half away from zero; -1 without a
    /// channel or a record.
    int32_t meanSandBodyExtensionIndex(double sum, uint32_t count) const;
    /// Mean rounded half away from zero; -1 for no value.
    static int32_t roundedMean(double sum, uint32_t count);

    // --- Block
    double pointBarProportion() const;
    double netToGross() const;
    /// Mean deposit thickness per iteration [m/iteration]; the thickness itself at iteration 0.
    double aggradationRate() const;
    /// Migration rate [m/year] of the mean velocity perturbation.
    double migrationRate() const;

    // --- Forecasts
    double forecastNetToGross() const;
    double forecastPointBarProportion() const;
    double forecastAggradationRate() const;
    double forecastMigrationRate() const;
    double forecastVelocityPerturbation() const;

    // --- Constants explaining observed values
    double kob(double aggradationRate) const;
    double kmig(double pointBarProportion) const;
    double kvp(double velocityPerturbation) const;

    /// Every indicator of the run; all zero without a domain.
    SimulationIndicators indicators() const;

    // --- Statistics files
    /// One statistics line (38 fields, 50 with all proportions); empty at iteration 0 or without
    /// a domain.
    std::string statisticsLine(bool allProportions) const;
    /// One line per channel point, upstream first, joined by line ends; empty at iteration 0,
    /// without a domain or without a channel.
    std::string centerlineBlock() const;

private:
    struct Symbols {
        double width = 0.0;
        double wavelength = 0.0;
        double maxDepth = 0.0;
        double meanDepth = 0.0;
        double velocity = 0.0;
        double flowAngle = 0.0;
        double lengthX = 0.0;
        double lengthY = 0.0;
        double margin = 0.0;
        double extent = 0.0;
        double decay = 0.0;
        double erodibility = 0.0;
        double slope = 0.0;
    };
    Symbols symbols() const;
    bool hasChannel() const { return _state.domain != nullptr && _state.channel != nullptr; }
    bool overbankDefined() const;
    double sandForecast(bool migrationOnly) const;
    void appendObservedChannel(std::vector<std::string>& fields, const Symbols& s,
                               const BlockComposition& block, bool allProportions) const;
    void appendComparisons(std::vector<std::string>& fields, const Symbols& s,
                           const BlockComposition& block) const;

    const Parameters& _parameters;
    const MeanderCalculator& _calc;
    RunState _state;
};

}  // namespace ravol
