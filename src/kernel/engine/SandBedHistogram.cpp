#include "kernel/engine/SandBedHistogram.h"

#include <algorithm>
#include <cmath>

#include "kernel/foundation/base/NumericCast.h"
#include "kernel/foundation/base/OutDataFile.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/parameters/Constants.h"
#include "kernel/inference/WellAnalysisFile.h"
#include "kernel/wells/Core.h"
#include "kernel/wells/Histogram.h"

namespace ravol {

namespace {

const std::string WRONG_LEVELS = "Wrong number of levels for histogram calculation";
const std::string TOO_HIGH = "Class size for histogram calculation is too high!";
const std::string NO_SAND_BED =
    "No histogram of the sand beds: the block holds no sand bed (channel lag, point bar, sand plug or "
    "crevasse splay I) to count";

/// Thickest sand bed of the cores, after merging and recoding them [m]; -1e30 without core.
double thickestSandBed(std::vector<Core>& cores) {
    double height = MP_MIN_REAL_VALUE;
    for (Core& core : cores) {
        core.mergeConsecutiveSamples(Core::SAND_MODE);
        core.binarizeFacies(Core::SAND_MODE);
        height = std::max(height, core.maxBedThickness(Core::SAND_MODE));
    }
    return height;
}

}  // namespace

bool SandBedHistogram::checkSizes(double classSize, int32_t classCount, Tracer& tracer) {
    // NaN fails the comparison and is refused with the small sizes.
    if (isDefined(classSize) && !(classSize >= MP_EPSILON)) {
        tracer.error("Wrong class size for histogram calculation");
        return false;
    }
    if (!isDefined(classSize) && !isDefined(classCount)) {
        tracer.error("Either class size or number of levels is required for histogram calculation");
        return false;
    }
    // No class at all cannot divide the range; too many cannot be held.
    if (isDefined(classCount) && (classCount <= 0 || classCount > MAX_CLASSES)) {
        tracer.error(WRONG_LEVELS);
        return false;
    }
    return true;
}

bool SandBedHistogram::compute(std::vector<Core>& cores, double classSize, int32_t classCount,
                               const std::string& path, Tracer& tracer) {
    const double height = thickestSandBed(cores);
    // Without a sand bed (or without a core) there is nothing to count, whatever the class size.
    if (!(height > 0.0) || !std::isfinite(height)) {
        tracer.error(NO_SAND_BED);
        return false;
    }
    if (!isDefined(classSize)) classSize = height / classCount;
    if (!isDefined(classCount) &&
        (!NumericCast::toInt32(std::ceil(height / classSize), classCount) || classCount > MAX_CLASSES)) {
        tracer.error(WRONG_LEVELS);
        return false;
    }
    if (classSize > height) {
        tracer.error(TOO_HIGH);
        return false;
    }
    Histogram histogram(0, true, 1);
    histogram.computeByLevelsAndThickness({"PB"}, cores, classCount, classSize, 0.0, height);
    const bool written = WellAnalysisFile::write(path, [&histogram](OutDataFile& file) {
        histogram.writeHeader(file, false, false, false, false);
        histogram.writeValues(file, false, false, false, UNDEFINED_REAL, UNDEFINED_REAL);
    });
    if (!written) tracer.error("Cannot write histogram file " + path);
    return written;
}

}  // namespace ravol
