#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ravol {

class Core;
class Tracer;

/// The cumulative histogram of the thickness of the sand beds crossed by a set of cores (the
/// pseudo-wells of the simulated block): for each thickness class, the share of all sand beds at least
/// as thick as the class's upper bound. The classes divide [0, H] [m], H being the thickest sand bed;
/// they are given by their size [m], their number, or both (1e30 and INT_MAX mean not given).
/// Writes the table as a proportion table with the one class "PB".
class SandBedHistogram {
public:
    /// The most thickness classes of a histogram.
    static constexpr int32_t MAX_CLASSES = 100000;

    /// Refuses sizes that cannot make classes, with the error that says why.
    static bool checkSizes(double classSize, int32_t classCount, Tracer& tracer);
    /// Merges and recodes the cores in place, derives the missing size from H and writes the table to
    /// `path`. False, with the error that says why, when there is no sand bed, when the class size
    /// exceeds H or when the file cannot be written.
    static bool compute(std::vector<Core>& cores, double classSize, int32_t classCount,
                        const std::string& path, Tracer& tracer);
};

}  // namespace ravol
