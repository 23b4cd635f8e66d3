/*
 * Estimates net to gross, a maximum channel depth and a sand body extension index from well cores.
 * infer clips, merges and recodes the cores in place, then analyse runs a chain in which a failed
 * step stops those after it. Results pass between steps through members and the record: lagAt
 * needs _netToGross, the fit needs _lags and _maxSandHeight, and the index needs record.MaxDepth.
 * Sums and lags are added to without being reset here, so one object serves one call of infer.
 */
#include "kernel/inference/WellNexusInference.h"

#include <algorithm>
#include <cmath>

#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/NumericCast.h"
#include "kernel/foundation/base/OutDataFile.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/facies/Facies.h"
#include "kernel/foundation/parameters/Constants.h"
#include "kernel/inference/WellAnalysisFile.h"
#include "kernel/wells/Core.h"
#include "kernel/wells/Histogram.h"

namespace ravol {

namespace {

/// Lags of the avoidance table between 0 and five mean sand heights.
constexpr double LAG_COUNT = 1000.0;
/// Share of the first lags that the avoidance fit uses.
constexpr double FIT_SHARE = 0.03;
/// Below this a fitted value or an avoidance counts as zero.
constexpr double NEGLIGIBLE = 1e-6;
constexpr int32_t MAX_HISTOGRAM_LEVELS = 1000000;
/// The one class of the histogram: the point bars stand for the sand bodies.
const std::vector<std::string> HISTOGRAM_CLASSES = {"PB"};

}  // namespace

WellNexusInference::WellNexusInference(Tracer& tracer, const std::string& histogramPath,
                                       int32_t histogramLevels)
    : _tracer(tracer), _histogramPath(histogramPath), _levels(histogramLevels) {}

bool WellNexusInference::inClass(uint8_t code) const {
    return _channelized ? Facies::isChannelizedCode(code) : Facies::isSandCode(code);
}

bool WellNexusInference::fail(const std::string& message) {
    _message = message;
    return false;
}

// The caller gets the cores back clipped, merged and recoded. The histogram file is written even
// after a failed analysis, and failing to write it leaves the result unchanged.
bool WellNexusInference::infer(std::vector<Core>& cores, NexusParameters& record) {
    _tracer.info("Nexus Inference from Wells" + record.boundsToString() + ":");
    _channelized = record.channelized;
    prepare(cores, record);
    const bool ok = analyse(cores, record);
    if (!_histogramPath.empty()) writeHistogram();
    return ok;
}

bool WellNexusInference::analyse(const std::vector<Core>& cores, NexusParameters& record) {
    if (std::all_of(cores.begin(), cores.end(), [](const Core& core) { return core.samples().empty(); })) {
        return fail("No well sample" + record.boundsToString());
    }
    gatherStatistics(cores);
    bool ok = computeNetToGross(record);
    if (ok) {
        const double hmax = 5.0 * _meanSandHeight;
        const double step = hmax / LAG_COUNT;
        if (hmax > step) {
            for (double g = step; g < hmax; g += step) _lags.push_back(lagAt(cores, g));
        }
        // At this trace level the table is part of the chain: if it cannot be written, the fit is
        // not run.
        if (_tracer.isLevelEnabled(5)) ok = writeLagTable();
    }
    ok = ok && fitAvoidance(record);
    ok = ok && computeExtensionIndex(cores, record);
    if (_tracer.isLevelEnabled(4)) report(record, ok);
    return ok;
}

// Clipping goes first so that later heights are those inside the interval. Recoding goes last
// because mergeThinBeds still needs the original codes; afterwards a sample carries PB for the
// class, OB for other facies, or 0.
void WellNexusInference::prepare(std::vector<Core>& cores, const NexusParameters& record) const {
    const int32_t mode = _channelized ? Core::CHANNELIZED_MODE : Core::SAND_MODE;
    for (Core& core : cores) {
        core.clipToElevations(record.bottomElevation, record.topElevation);
        core.mergeConsecutiveSamples(mode);
        if (isDefined(record.thinBedThickness)) core.mergeThinBeds(record.thinBedThickness);
        core.binarizeFacies(mode);
    }
}

// Lengths run along the hole and serve net to gross, while heights are vertical and serve the
// thickness figures. Code 0 is left out of a well's length and height, yet it does enter the
// sample height extremes.
void WellNexusInference::gatherStatistics(const std::vector<Core>& cores) {
    for (const Core& core : cores) {
        double sand = 0.0, length = 0.0, height = 0.0;
        for (const CoreSample& sample : core.samples()) {
            if (inClass(sample._facies)) {
                sand += sample._length;
                _sumSandHeights += sample._height;
                ++_sandSamples;
                _minSandHeight = std::min(_minSandHeight, sample._height);
                _maxSandHeight = std::max(_maxSandHeight, sample._height);
            }
            if (sample._facies != 0) {
                length += sample._length;
                height += sample._height;
            }
            _minSampleHeight = std::min(_minSampleHeight, sample._height);
            _maxSampleHeight = std::max(_maxSampleHeight, sample._height);
        }
        _totalSand += sand;
        _totalLength += length;
        _minWellHeight = std::min(_minWellHeight, height);
        _maxWellHeight = std::max(_maxWellHeight, height);
        if (_tracer.isLevelEnabled(5)) {
            _tracer.debug(
                "Core at location " + core.locationText() + " : sand = " + NumberText::general(sand) +
                " : height = " + NumberText::general(height) + " : length = " + NumberText::general(length) +
                " : elevations = [" + NumberText::general(core.getBottom()) + ", " +
                NumberText::general(core.getZ()) + "]");
            _tracer.emit(core.toText() + "\n", 5);
        }
    }
}

bool WellNexusInference::computeNetToGross(NexusParameters& record) {
    // Lengths along the hole: a deviated well weighs its beds as it crosses them.
    if (!(_totalLength > 0.0)) return fail("Cannot calculate net to gross of wells (DIV_0)");
    // Kept unrounded for lagAt, while the record gets a whole percentage rounded down: 0.456 here
    // becomes 45 there.
    _netToGross = _totalSand / _totalLength;
    record.NetToGross = std::floor(_netToGross * 100.0);
    // Without any crossing of the class the lag table stays empty and the fit is refused.
    if (_sandSamples > 0) _meanSandHeight = _sumSandHeights / static_cast<double>(_sandSamples);
    return true;
}

// Compares the cores with themselves shifted down by distance. k sums the thickness found one lag
// below non-sand beds, a the room for a window of that height inside a single non-sand bed, and d
// the room in the whole core. A 10 m core with one 3 m non-sand bed gives, at a lag of 2 m, a = 1,
// d = 8 and avoid = 0.125.
WellNexusInference::Lag WellNexusInference::lagAt(const std::vector<Core>& cores, double distance) const {
    double k = 0.0, a = 0.0, d = 0.0;
    for (const Core& core : cores) {
        // A window of the lag's height slides down the core, one sample at a time.
        double top = core.getZ() - distance;
        double sum = 0.0;
        const double bottom = core.getBottom();
        for (const CoreSample& sample : core.samples()) {
            // The window is the sample moved down by the lag and cut at the core's end. Past that
            // end j stays at bottom and the interval adds nothing.
            const double j = std::max(bottom, top - sample._height);
            sum += sample._height;
            if (!inClass(sample._facies)) {
                k += core.thicknessBetween(j, top);
                a += std::max(0.0, sample._height - distance);
            }
            top = j;
        }
        d += sum - distance;
    }
    Lag lag{distance, UNDEFINED_REAL, UNDEFINED_REAL, UNDEFINED_REAL, UNDEFINED_REAL};
    if (cores.empty() || !(d > 0.0)) return lag;
    lag.cova = k / d;
    lag.avoid = a / d;
    // Rescales the covariance against the non-sand share: with net to gross 0.4, cova 0.6 gives 1
    // and cova 0.36, its square, gives 0. A net to gross of 0 makes this logarithm zero and 1
    // makes it infinite, so covario stays undefined in both cases.
    const double logShale = std::log(1.0 - _netToGross);
    if (lag.cova > 0.0 && logShale != 0.0 && std::isfinite(logShale)) {
        lag.covario = 2.0 - std::log(lag.cova) / logShale;
    }
    if (lag.avoid > NEGLIGIBLE) lag.logAvoid = -std::log(lag.avoid);
    return lag;
}

bool WellNexusInference::writeLagTable() {
    const std::string name = _channelized ? "well_channelized.csv" : "well_sand.csv";
    const bool written = WellAnalysisFile::writeDebug(name, [this](OutDataFile& file) {
        file << "Distance Avoid LogAvoid Cova_K.h Covario_g.h_on_g.0\n";
        for (const Lag& lag : _lags) {
            for (double v : {lag.distance, lag.avoid, lag.logAvoid, lag.cova, lag.covario}) {
                file << WellAnalysisFile::value(v) << ' ';
            }
            file << '\n';
        }
    });
    return written || fail("Cannot open well sand analysis file");
}

bool WellNexusInference::fitAvoidance(NexusParameters& record) {
    const auto first = static_cast<size_t>(std::floor(static_cast<double>(_lags.size()) * FIT_SHARE));
    double sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0;
    _points = 0;
    for (size_t i = 0; i < first; ++i) {
        const Lag& lag = _lags[i];
        // Without any non-sand bed at that lag the avoidance is unknown: it has no weight in the fit.
        if (!isDefined(lag.logAvoid)) continue;
        ++_points;
        sx += lag.distance;
        sy += lag.logAvoid;
        sxx += lag.distance * lag.distance;
        sxy += lag.distance * lag.logAvoid;
    }
    const double den = _points * sxx - sx * sx;
    // These are numerators until the check below has passed and den divides them; their quotient
    // does not depend on den.
    _slope = _points * sxy - sx * sy;
    _intercept = sxx * sy - sxy * sx;
    // Written as a negated condition so that a NaN is refused as well. With fewer than two usable
    // points den is zero and the fit stops here.
    if (!(den >= NEGLIGIBLE && _slope >= NEGLIGIBLE && _intercept >= NEGLIGIBLE)) {
        return fail("Cannot calculate slope and intercept of avoidance function (DIV_0)");
    }
    _slope /= den;
    _intercept /= den;
    // The avoidance decays over the mean thickness of a channel fill.
    const double depth = 1.2 * _intercept / _slope;
    // Rounded to the centimetre and stored before the checks below, so a refused depth can still
    // be read from the record.
    record.MaxDepth = std::round(depth * 100.0) / 100.0;
    if (depth > _maxSandHeight) {
        return fail(
            "Channel maximum depth found: " + NumberText::general(depth, 3) +
            "m greater than biggest sand crossing thickness: " + NumberText::general(_maxSandHeight, 3) +
            "m. You should analyze intervals bigger than " + NumberText::general(_maxSandHeight, 3) + "m.");
    }
    const double interval = record.topElevation - record.bottomElevation;
    // This warns without refusing: the message is set and the method returns true. A depth of 2.4
    // m in a 4 m interval exceeds 2 m and brings the advice to use more than 4.8 m.
    if (isDefined(record.bottomElevation) && isDefined(record.topElevation) && depth > interval * 0.5) {
        _message = "Channel maximum depth found: " + NumberText::general(depth, 3) +
                   "m is big regarding the interval thickness: " + NumberText::general(interval, 3) +
                   "m. You should analyze intervals bigger than " + NumberText::general(2.0 * depth, 3) +
                   "m.";
    }
    return true;
}

bool WellNexusInference::computeExtensionIndex(const std::vector<Core>& cores, NexusParameters& record) {
    if (_levels < 1 || _levels > MAX_HISTOGRAM_LEVELS) {
        return fail("Invalid number of histogram levels: " + NumberText::integer(_levels));
    }
    // Sand mode serves the channelized case too, since binarizeFacies has already recoded the
    // class to PB. The member keeps the histogram for writeHistogram.
    Histogram& histogram = _histogram.emplace(Core::SAND_MODE, true, 1);
    histogram.computeByNbLevels(HISTOGRAM_CLASSES, cores, _levels, 0.0, _maxSandHeight);
    _zStep = histogram.levelThickness();
    // Both proportions are the first non-zero share above their limit, and the loop ends once
    // _propA is found. With MaxDepth 4 and a step of 0.5, _propB is sought from h = 1.5 and _propA
    // from h = 3.5, because the comparisons are strict.
    for (int32_t k = 0; k < _levels && _propA == 0.0; ++k) {
        const double h = (k + 1) * _zStep;
        const double share = histogram._psand[static_cast<size_t>(k)];
        if (h > 0.25 * record.MaxDepth && _propB == 0.0) _propB += share;
        if (h > 0.75 * record.MaxDepth) _propA += share;
    }
    int32_t index = 0;
    if (_propB > 0.0) _ratio = _propA / _propB;
    // Before conversion a ratio of 0 gives 0.5764 and a ratio of 1 about 323. A zero _propB is
    // tested first, and a value that toInt32 rejects takes the same exit.
    if (!(_propB > 0.0) || !NumericCast::toInt32(std::exp(_ratio * 6.328) * 0.5764, index)) {
        return fail("Cannot calculate sand body extension index (DIV_0)");
    }
    record.SandBodyIndex = index;
    return true;
}

void WellNexusInference::writeHistogram() {
    // An analysis that stops before the histogram still leaves the table's header.
    Histogram header(Core::SAND_MODE, true, 1);
    header._att_names = HISTOGRAM_CLASSES;
    const Histogram& table = _histogram ? *_histogram : header;
    _histogramWritten = WellAnalysisFile::write(_histogramPath, [this, &table](OutDataFile& file) {
        table.writeHeader(file, false, false, true, false);
        if (_histogram) table.writeValues(file, false, false, true, UNDEFINED_REAL, UNDEFINED_REAL);
    });
    if (!_histogramWritten) _tracer.error("Cannot write histogram file " + _histogramPath);
}

void WellNexusInference::line(const std::string& label, const std::string& value) const {
    _tracer.emit(Tracer::CONTINUATION + label + value + "\n", 6);
}

// Runs after a failed step too, leaving out the final parameters but still printing the
// intermediate values reached so far.
void WellNexusInference::report(const NexusParameters& record, bool success) const {
    if (success) {
        _tracer.info(_channelized ? "Global Nexus parameters [Channelized]:"
                                  : "Global Nexus parameters [Sand]:");
        line("  Max Channel Depth         : ", NumberText::general(record.MaxDepth));
        line("  Sand Body Extension Index : ", NumberText::integer(record.SandBodyIndex));
        line("  Net to Gross              : ", NumberText::general(record.NetToGross));
    }
    // Divided by the slope, this gives a second depth estimate: net to gross 0.4 gives 0.511, and
    // a slope of 0.5 then about 1.02 m.
    const double shale = -std::log(1.0 - _netToGross);
    _tracer.info("Intermediate values from well analysis:");
    line("  Number of points       = ", NumberText::integer(_points));
    line("  Min well height        = ", NumberText::general(_minWellHeight));
    line("  Max well height        = ", NumberText::general(_maxWellHeight));
    line("  Min sand height        = ", NumberText::general(_minSandHeight));
    line("  Mean sand height       = ", NumberText::general(_meanSandHeight));
    line("  Max sand height        = ", NumberText::general(_maxSandHeight));
    line("  Min sample height      = ", NumberText::general(_minSampleHeight));
    line("  Max sample height      = ", NumberText::general(_maxSampleHeight));
    line("  Avoid log slope        = ", NumberText::general(_slope));
    line("  Avoid log intercept    = ", NumberText::general(_intercept));
    line("  Hmax mean from Avoid   = ", NumberText::general(_slope != 0.0 ? _intercept / _slope : 0.0));
    line("  Hmax mean from NG      = ", NumberText::general(_slope > NEGLIGIBLE ? shale / _slope : shale));
    line("  Prop_B (h > 0.25 Hmax) = ", NumberText::general(_propB));
    line("  Prop_A (h > 0.75 Hmax) = ", NumberText::general(_propA));
    line("  Ratio A/B              = ", NumberText::general(_ratio));
    line("  Histogram z-step       = ", NumberText::general(_zStep));
}

}  // namespace ravol
