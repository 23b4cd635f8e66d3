#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/batch/BatchSettings.h"
#include "kernel/wells/Core.h"

namespace ravol {

class iDomain;
class iSimulator;
class Tracer;

/// The outputs of a batch run: the 3-D block of the deposits (at the end, or at every multiple of the
/// export period with the iteration in its name), and at the end of the simulation the topography,
/// horizontal facies slices, the histogram of the block, the wells extracted from the block with the
/// non-expert inference drawn from them, and the conditioning statistics. Reads the output settings of
/// the global section and the simulator; writes the files they name. Elevations and cell heights [m].
/// An automatic bound (-1) is measured at each block: the lowest bottom and the highest top of the
/// deposits, so that no deposit is left out. Slices are taken at the elevation they are named after;
/// a cell without deposit there is written as the grid's undefined text ("NA").
class BatchExports {
public:
    BatchExports(BatchSettings& settings, iSimulator& simulator);

    /// Writes the 3-D block, when the settings ask for one; with `withIteration` its name carries the
    /// current iteration.
    bool block(bool withIteration);
    /// The end-of-simulation exports in their order, each written whatever befell the others; false
    /// when one failed (its error logged).
    bool writeAll();
    /// The name of the block written at `iteration` every export period: `base`, "_", the iteration in
    /// six digits at least, ".kvx".
    static std::string periodicName(const std::string& base, uint32_t iteration);

    /// Infers the non-expert parameters from `cores` and reports them; a failed inference is a warning
    /// and is no failure. `source` names the wells in the messages ("input wells", "extracted wells");
    /// without cores (`found` false) only the failure and the undefined record are reported. False when
    /// the histogram file asked for could not be written: that is a failure.
    static bool inferFromWells(Tracer& tracer, bool found, const std::vector<Core>& cores,
                               const std::string& histogramPath, const std::string& source);

private:
    Tracer& tracer() const;
    iDomain& domain() const;
    bool finalBlock();
    bool topography(const std::string& file);
    bool slices(const BatchSettings::Slices& slices);
    bool slice(double z, const std::string& file, double bottom, double top);
    bool histogram(const BatchSettings::Histogram& histogram);
    bool extractedWells(const BatchSettings::ExtractedWells& wells);
    bool conditioningStats(const std::string& file);

    BatchSettings& _settings;
    iSimulator& _simulator;
};

}  // namespace ravol
