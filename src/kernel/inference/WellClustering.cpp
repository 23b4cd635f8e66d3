/*
 * Groups the wells' vertical extent into geological units by merging neighbouring slices with
 * similar sand proportions. cluster() cuts the extent into LEVELS equal slices, fills a table of
 * distances between them, then repeatedly picks the closest adjacent pair and merges it until one
 * group is left. The group sizes and the distance table are shared by these steps and must change
 * together. The units are recorded when the number of groups reaches the target.
 */
#include "kernel/inference/WellClustering.h"

#include <algorithm>

#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/OutDataFile.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/facies/FaciesColorMap.h"
#include "kernel/inference/WellAnalysisFile.h"
#include "kernel/wells/Core.h"
#include "kernel/wells/VerticalProportionCurve.h"

namespace ravol {

namespace {

/// The last merges are logged.
constexpr int32_t LOGGED_MERGES = 4;

}  // namespace

// Only pairs with a < b are stored, at a * LEVELS + b, so callers must order the indices first.
double& WellClustering::distance(int32_t a, int32_t b) {
    RAVOL_CHECK(a >= 0 && a < b && b < LEVELS);
    return _distances[static_cast<size_t>(a * LEVELS + b)];
}

bool WellClustering::cluster(std::vector<Core>& cores, WellUnits& units) {
    const int32_t mode = _channelized ? Core::CHANNELIZED_MODE : Core::SAND_MODE;
    double top = MP_MIN_REAL_VALUE;
    _bottom = MP_MAX_REAL_VALUE;
    for (Core& core : cores) {
        core.binarizeFacies(mode);
        top = std::max(top, core.getZ());
        _bottom = std::min(_bottom, core.getBottom());
    }
    // Without cores the start values remain crossed and this test fails. It also rejects a zero
    // height, which would give slices of no thickness.
    if (!(top > _bottom)) {
        _message = "Cannot build geological units: the wells hold no sample";
        return false;
    }
    VerticalProportionCurve curve(0);
    curve.computeByNbLevels(FaciesColorMap().getFaciesAbbreviations(), cores, LEVELS, _bottom, top);
    _dz = (top - _bottom) / LEVELS;

    // units carries the request in and the result out, so the wanted count is read before the
    // reset below. Without one, the target is a single unit.
    const int32_t target = units.count == UNDEFINED_INT ? 1 : units.count;
    _tracer.info(units.count == UNDEFINED_INT
                     ? "Geological Units from Wells. Last merges:"
                     : "Geological Units from Wells for " + NumberText::integer(units.count) +
                           " Intervals. Last merges:");
    units.reset();

    _distances.assign(static_cast<size_t>(LEVELS * LEVELS), 0.0);
    for (int32_t a = 0; a < LEVELS; ++a) {
        _sizes[static_cast<size_t>(a)] = 1;
        for (int32_t b = a + 1; b < LEVELS; ++b) {
            // Squared difference in sand proportion: 0.7 against 0.4 gives 0.09.
            const double gap = curve._psand[static_cast<size_t>(a)] - curve._psand[static_cast<size_t>(b)];
            distance(a, b) = gap * gap;
        }
    }
    // Merging goes on past the target down to one group, so mergeDistances holds the whole
    // sequence of LEVELS - 1 values.
    for (int32_t m = 1; m < LEVELS; ++m) {
        int32_t lower = 0, upper = 0;
        closestPair(lower, upper);
        const double d = distance(lower, upper);
        if (m > LEVELS - 1 - LOGGED_MERGES) {
            _tracer.info("  Merging #" + NumberText::integer(lower) + " and #" + NumberText::integer(upper) +
                         " with distance = " + NumberText::general(d));
        }
        units.mergeDistances.push_back(d);
        merge(lower, upper, d);
        // After m merges LEVELS - m groups remain, so this matches at most once.
        if (LEVELS - m == target) record(units);
    }
    return !_tracer.isLevelEnabled(5) || writeDebugFiles(curve, units.mergeDistances);
}

// A group is stored at its lowest level and spans its size, so the next group starts at i + size;
// a size of 3 at level 0 points to level 3. Looking only there keeps units contiguous. On a tie
// the lowest pair wins.
void WellClustering::closestPair(int32_t& lower, int32_t& upper) const {
    double best = 0.0;
    bool found = false;
    for (int32_t i = 0; i < LEVELS; ++i) {
        const int32_t size = _sizes[static_cast<size_t>(i)];
        const int32_t j = i + size;
        if (size == 0 || j >= LEVELS) continue;
        const double d = _distances[static_cast<size_t>(i * LEVELS + j)];
        if (!found || d < best) {
            best = d;
            lower = i;
            upper = j;
            found = true;
        }
    }
    RAVOL_CHECK(found);
}

void WellClustering::merge(int32_t lower, int32_t upper, double d) {
    const int32_t ni = _sizes[static_cast<size_t>(lower)];
    const int32_t nj = _sizes[static_cast<size_t>(upper)];
    _sizes[static_cast<size_t>(lower)] = ni + nj;
    // Size zero marks the upper group as absorbed; the loops skip it from now on, including the
    // one below.
    _sizes[static_cast<size_t>(upper)] = 0;
    for (int32_t k = 0; k < LEVELS; ++k) {
        const int32_t nk = _sizes[static_cast<size_t>(k)];
        if (nk == 0 || k == lower) continue;
        double& dki = distance(std::min(k, lower), std::max(k, lower));
        const double dkj = distance(std::min(k, upper), std::max(k, upper));
        dki = ((ni + nk) * dki + (nj + nk) * dkj + nk * d) / (ni + nj + nk);
    }
}

// Stacks the groups upwards from the lowest elevation. With a bottom of 100, slices of 0.5 and
// sizes 4 and 6, the units span 100 to 102 and 102 to 105.
void WellClustering::record(WellUnits& units) const {
    units.count = 0;
    double z = _bottom;
    for (int32_t k = 0; k < LEVELS; ++k) {
        const int32_t n = _sizes[static_cast<size_t>(k)];
        if (n == 0) continue;
        units.levelCounts.push_back(n);
        units.bottomElevations.push_back(z);
        units.topElevations.push_back(z + n * _dz);
        ++units.count;
        z += n * _dz;
    }
}

bool WellClustering::writeDebugFiles(const VerticalProportionCurve& curve,
                                     const std::vector<double>& merges) {
    const std::string mode = _channelized ? "channelized" : "sand";
    const std::string curveName = "wells_" + mode + ".vpc";
    const bool curveWritten = WellAnalysisFile::writeDebug(curveName, [&curve](OutDataFile& file) {
        curve.rowTitle(file, false, false, true, false);
        curve.writeHeader(file, false, false, true, false);
        curve.writeValues(file, false, false, true, UNDEFINED_REAL, UNDEFINED_REAL);
    });
    // A failed curve file is only logged, whereas a failed merge table sets the message and makes
    // cluster() return false.
    if (!curveWritten) _tracer.error("Cannot write vertical proportion curve file " + curveName);
    const bool mergesWritten =
        WellAnalysisFile::writeDebug("clustering_" + mode + ".csv", [&merges](OutDataFile& file) {
            file << "Iteration Distance\n";
            for (size_t m = 0; m < merges.size(); ++m) {
                file << NumberText::integer(static_cast<int64_t>(m + 1)) << ' '
                     << WellAnalysisFile::value(merges[m]) << " \n";
            }
        });
    if (!mergesWritten) _message = "Cannot open clustering results file";
    return mergesWritten;
}

}  // namespace ravol
