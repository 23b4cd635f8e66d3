#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kernel/foundation/parameters/Constants.h"
#include "kernel/inference/NexusParameters.h"
#include "kernel/wells/Histogram.h"

namespace ravol {

class Core;
class Tracer;

/// The three non-expert targets estimated from the cores of the conditioning wells over one elevation
/// interval: the net to gross [%] from the share of sand (or channelized) length, the maximum channel
/// depth [m] from how the other beds avoid each other along the wells, and the sand-body extension index
/// from the cumulative thickness histogram of the sand crossings.
/// Works on the cores it is given (the caller passes copies); writes the record's three targets, reports
/// through the message log and keeps its failure or warning text as its message.
/// At debug verbosity it writes the lag table "well_sand.csv" or "well_channelized.csv".
class WellNexusInference {
public:
    /// `histogramPath` (empty: none) receives the cumulative histogram of `histogramLevels` levels, or
    /// its header alone when the analysis fails before it.
    WellNexusInference(Tracer& tracer, const std::string& histogramPath, int32_t histogramLevels);

    /// Clips, merges and recodes `cores`, then fills the record; false on failure. A target that the
    /// analysis does not reach keeps its value.
    bool infer(std::vector<Core>& cores, NexusParameters& record);
    /// Why the inference failed, or its warning after a success; empty when there was none.
    const std::string& message() const { return _message; }
    /// False when the histogram file asked for could not be written (the error logged); the file then
    /// keeps what it held before.
    bool histogramWritten() const { return _histogramWritten; }

private:
    /// One row of the lag table; 1e30 is undefined.
    struct Lag {
        double distance = 0.0, avoid = 0.0, logAvoid = 0.0, cova = 0.0, covario = 0.0;
    };

    bool inClass(uint8_t code) const;
    void prepare(std::vector<Core>& cores, const NexusParameters& record) const;
    bool analyse(const std::vector<Core>& cores, NexusParameters& record);
    void gatherStatistics(const std::vector<Core>& cores);
    bool computeNetToGross(NexusParameters& record);
    Lag lagAt(const std::vector<Core>& cores, double distance) const;
    bool writeLagTable();
    /// Fits the logarithm of the avoidance against the distance; sets the maximum depth.
    bool fitAvoidance(NexusParameters& record);
    bool computeExtensionIndex(const std::vector<Core>& cores, NexusParameters& record);
    void writeHistogram();
    void report(const NexusParameters& record, bool success) const;
    void line(const std::string& label, const std::string& value) const;
    bool fail(const std::string& message);

    Tracer& _tracer;
    std::string _histogramPath;
    int32_t _levels = 0;
    std::string _message;
    bool _channelized = false;
    bool _histogramWritten = true;

    double _totalSand = 0.0, _totalLength = 0.0, _sumSandHeights = 0.0;
    int64_t _sandSamples = 0;
    double _minWellHeight = MP_MAX_REAL_VALUE, _maxWellHeight = MP_MIN_REAL_VALUE;
    double _minSandHeight = MP_MAX_REAL_VALUE, _maxSandHeight = MP_MIN_REAL_VALUE;
    double _minSampleHeight = MP_MAX_REAL_VALUE, _maxSampleHeight = MP_MIN_REAL_VALUE;
    double _netToGross = 0.0, _meanSandHeight = 0.0;
    std::vector<Lag> _lags;
    int32_t _points = 0;
    double _slope = 0.0, _intercept = 0.0;
    /// The cumulative thickness histogram of the sand crossings, once computed.
    std::optional<Histogram> _histogram;
    double _propA = 0.0, _propB = 0.0, _ratio = 0.0, _zStep = 0.0;
};

}  // namespace ravol
