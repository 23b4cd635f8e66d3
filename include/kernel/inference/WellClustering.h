#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kernel/inference/WellUnits.h"

namespace ravol {

class Core;
class Tracer;
class VerticalProportionCurve;

/// Divides the elevation range of the conditioning wells into geological units: the vertical proportion
/// curve of the wells gives the sand (or channelized) share of 100 levels, and neighbouring intervals are
/// merged, always the two closest in share (Ward-like update of the distances), until the asked number of
/// units is left. Works on the cores it is given (the caller passes copies). At debug verbosity it writes
/// the curve ("wells_sand.vpc" / "wells_channelized.vpc") and the merges ("clustering_sand.csv" /
/// "clustering_channelized.csv"); keeps the text of a failure as its message.
class WellClustering {
public:
    static constexpr int32_t LEVELS = 100;

    WellClustering(Tracer& tracer, bool channelized) : _tracer(tracer), _channelized(channelized) {}

    /// Fills `units` (its count is read first); false on failure.
    bool cluster(std::vector<Core>& cores, WellUnits& units);
    /// Why the clustering failed; empty after a success.
    const std::string& message() const { return _message; }

private:
    /// Distance between the clusters named by levels a < b.
    double& distance(int32_t a, int32_t b);
    /// The closest pair of neighbouring clusters, lowest first on equal distances.
    void closestPair(int32_t& lower, int32_t& upper) const;
    void merge(int32_t lower, int32_t upper, double d);
    void record(WellUnits& units) const;
    bool writeDebugFiles(const VerticalProportionCurve& curve, const std::vector<double>& merges);

    Tracer& _tracer;
    bool _channelized = false;
    double _bottom = 0.0;
    double _dz = 0.0;
    /// Size of the cluster starting at each level; 0 inside a cluster.
    std::array<int32_t, LEVELS> _sizes{};
    /// Distances between clusters, row-major; only (a, b) with a < b are used.
    std::vector<double> _distances;
    std::string _message;
};

}  // namespace ravol
