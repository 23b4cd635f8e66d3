/*
 * Cross-checks the simulation parameters against one another and gathers the findings into a
 * report with an overall status. check() clears both, tests the domain slope, then runs the
 * channel, domain, overbank and levee groups in turn; a finding in one group does not stop the
 * next. Findings go through warning() or error(), which add to the report and raise the status.
 * Limits on channel shape and domain size come from one of two tables, chosen by whether the run
 * is turbidite or lobe.
 */
#include "kernel/inference/ParameterConsistency.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "kernel/channel/ChannelDepth.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/parameters/AggradationMode.h"
#include "kernel/foundation/parameters/Keywords.h"
#include "kernel/foundation/parameters/Parameters.h"
#include "kernel/foundation/random/DistributionGenerator.h"
#include "kernel/foundation/random/TimeProcess.h"

namespace ravol {

namespace {

/// Bounds of a ratio of the channel's shape.
struct Range {
    double low, high;
};

/// Ratios of the channel's shape and domain size, for rivers and for turbidity currents.
struct Thresholds {
    // Leaving a "must" range is an error and leaving a "should" range only a warning, so each
    // "should" range has to lie inside its "must" range.
    Range widthDepthMust, widthDepthShould, wavelengthWidthMust, wavelengthWidthShould;
    // Smallest domain side, counted in channel widths.
    double domainInWidths;
};

constexpr Thresholds FLUVIAL = {{10, 30}, {12, 27}, {2, 20}, {2.5, 16}, 40};
constexpr Thresholds TURBIDITIC = {{8, 70}, {10, 60}, {2, 12}, {2.2, 9}, 10};

constexpr double MIN_SLOPE = 0.0005;
constexpr double MAX_SLOPE = 0.016;
constexpr int64_t SLOW_NODES = 1000000;
constexpr int32_t NORMAL_DISTRIBUTION = 2;

/// A value passed through floor or ceil, as a whole number.
std::string whole(double value) {
    // Rounding can yield negative zero, which equals 0.0 but could print with a minus sign; it is
    // replaced by plain zero.
    return NumberText::fixed(value == 0.0 ? 0.0 : value, 0);
}

// Both limits belong to the range: a ratio of exactly 10 passes a low limit of 10.
bool outside(double value, const Range& range) {
    return value < range.low || value > range.high;
}

}  // namespace

// Works only from its arguments and leaves the report and status alone. An empty text means no
// objection; width 100 with wavelength 150 gives the message, since 200 > 150.
std::string ParameterConsistency::unoverridable(double width, double wavelength) {
    return 2.0 * width > wavelength ? "Channel wavelength MUST be greater than 2 times channel width." : "";
}

double ParameterConsistency::real(const char* keyword) const {
    return _parameters.getDouble(keyword);
}

int32_t ParameterConsistency::integer(const char* keyword) const {
    return _parameters.getInt(keyword);
}

void ParameterConsistency::warning(const std::string& finding) {
    _report += "\n" + finding;
    // A warning must not lower an error found earlier, so the final status is the worst one met,
    // whatever the order of the checks.
    if (_status != RunStatusCode::PARAMETER_ERROR) _status = RunStatusCode::PARAMETER_WARNING;
}

void ParameterConsistency::error(const std::string& finding) {
    _report += "\n" + finding;
    _status = RunStatusCode::PARAMETER_ERROR;
}

RunStatus ParameterConsistency::check() {
    // Starting afresh lets check() be called again without keeping findings from the previous run.
    _report.clear();
    _status = RunStatusCode::SUCCESS;
    const double slope = real(kw::DOMAIN_SLOPE);
    if (slope < MIN_SLOPE || slope > MAX_SLOPE) {
        warning("- Domain slope (" + NumberText::general(slope) + ") should be greater than " +
                NumberText::general(MIN_SLOPE) + " and lesser than " + NumberText::general(MAX_SLOPE));
    }
    checkChannelShape();
    checkDomain();
    checkOverbank();
    checkLevees();
    return _status;
}

void ParameterConsistency::checkChannelShape() {
    const Thresholds& t = _parameters.isTurbiditeOrLobe() ? TURBIDITIC : FLUVIAL;
    const double width = real(kw::CHNL_WIDTH);
    const double maxDepth = real(kw::CHNL_MAX_DEPTH);
    // The ratio and the printed limits rest on the mean depth, while the message quotes the
    // maximum depth the user entered. For a river with a mean depth of 5 m, widths from 50 to 150
    // m avoid the error and widths from 60 to 135 m avoid the warning too; a width of 140 m gives
    // 28 and so a warning.
    const double meanDepth = ChannelDepth::meanFromMax(maxDepth);
    const double ratio = width / meanDepth;
    const std::string depthText = "For a channel maximum depth of " + NumberText::general(maxDepth) +
                                  "m channel width (" + NumberText::general(width) + ")";
    // Turns ratio limits back into metres, rounding the low one down and the high one up. These
    // figures are for display only; the test itself uses the unrounded ratio.
    const auto widthBounds = [&](const Range& r) {
        return " greater than " + whole(std::floor(r.low * meanDepth)) + "m and less than " +
               whole(std::ceil(r.high * meanDepth)) + "m";
    };
    if (outside(ratio, t.widthDepthMust)) {
        error("- Inconsistency between width and maximum depth of the channel. " + depthText + " must be" +
              widthBounds(t.widthDepthMust));
    } else if (outside(ratio, t.widthDepthShould)) {
        warning("- Inconsistency between width and mean depth of the channel. " + depthText + " should be" +
                widthBounds(t.widthDepthShould));
    }

    const double wavelength = real(kw::CHNL_WAVELENGTH);
    // For a river 100 m wide, a wavelength of 220 m gives 2.2: above the "must" limit of 2 but
    // below the "should" limit of 2.5, hence a warning.
    const double q = wavelength / width;
    const std::string widthText =
        "- Inconsistency between width and wavelength of the channel. For a channel "
        "width of " +
        NumberText::general(width) + "m channel wavelength ";
    const auto wavelengthBounds = [&](const Range& r) {
        return " greater than " + whole(std::floor(r.low * width)) + "m and less than " +
               whole(std::ceil(r.high * width)) + "m";
    };
    if (outside(q, t.wavelengthWidthMust)) {
        error(widthText + "must be" + wavelengthBounds(t.wavelengthWidthMust));
    } else if (outside(q, t.wavelengthWidthShould)) {
        warning(widthText + "should be" + wavelengthBounds(t.wavelengthWidthShould));
    }
}

void ParameterConsistency::checkDomain() {
    const double width = real(kw::CHNL_WIDTH);
    const double dx = real(kw::DOMAIN_DX);
    const double dy = real(kw::DOMAIN_DY);
    const int32_t nx = integer(kw::DOMAIN_NX);
    const int32_t ny = integer(kw::DOMAIN_NY);
    const double lx = dx * nx;
    const double ly = dy * ny;
    const double widths = (_parameters.isTurbiditeOrLobe() ? TURBIDITIC : FLUVIAL).domainInWidths;
    const std::string widthText = NumberText::general(width) + "m)";
    // The coarser of the two lags decides. With lags of 20 m and 50 m, a channel narrower than 95
    // m is reported.
    if (width < 1.9 * std::max(dx, dy)) {
        warning("- Inconsistency between channel width and domain resolution. The lags (along X (" +
                NumberText::general(dx) + "m) and along Y (" + NumberText::general(dy) +
                "m)) of the domain are too large for the given channel width (" + widthText);
    }
    // A channel 100 m wide needs 4000 m with the river table and 1000 m with the turbidity one;
    // the length below follows the same rule.
    if (ly < widths * width) {
        warning("- The domain width (" + NumberText::general(ly) +
                "m) is too narrow for the given channel width (" + widthText +
                ". Meander loops will not be fully displayed on the domain");
    }
    if (lx < widths * width) {
        warning("- The domain length (" + NumberText::general(lx) +
                "m) is too short for the given channel width (" + widthText +
                ". Meander loops will not be fully displayed on the domain");
    }
    const double margin = real(kw::CHNL_MARGIN);
    // The margin is a multiple of the channel width, so it is converted to metres before being
    // compared with both sides of the domain.
    if (lx < margin * width || ly < margin * width) {
        warning("- Inconsistency between margin size and domain size. The margin which is " +
                NumberText::general(margin) + " times channel width (" + NumberText::general(margin * width) +
                "m) is bigger than domain width or length (" + NumberText::general(lx) + "m x " +
                NumberText::general(ly) + "m)");
    }
    // Widening nx before multiplying keeps the product in 64 bits; 50000 by 50000 nodes is 2.5
    // billion, more than a 32-bit integer holds.
    const int64_t nodes = static_cast<int64_t>(nx) * ny;
    const std::string nodesText = "- Number of grid nodes (NX*NY)=" + NumberText::integer(nodes);
    if (nodes > MAX_NODES) {
        error(nodesText + " must be less than " + NumberText::integer(MAX_NODES) + " nodes.");
    } else if (nodes > SLOW_NODES) {
        warning(nodesText + " should be less than " + NumberText::integer(SLOW_NODES) +
                " nodes. Simulation will be very slow.");
    }
}

// Builds a temporary process from the three keywords just to ask for its period, which leaves the
// meaning of each frequency kind to TimeProcess.
double ParameterConsistency::period(const char* kind, const char* fixed, const char* poisson) {
    const TimeProcessParams params{integer(kind), integer(fixed), integer(poisson)};
    return TimeProcess::create(_seeds, params, 0)->getPeriod();
}

void ParameterConsistency::checkOverbank() {
    const double mean = real(kw::AG_OB_NORM_MEAN);
    const double stdev = real(kw::AG_OB_NORM_STDEV);
    // About 2.3% of a normal law lies more than two standard deviations below the mean, and that
    // point reaches zero when the deviation is half the mean. This test comes before the mode
    // test, so it applies in every aggradation mode.
    if (integer(kw::AG_OB_DIST) == NORMAL_DISTRIBUTION && stdev > mean * 0.5) {
        warning("- Aggradation intensity normal standard deviation " + NumberText::general(stdev) +
                " should be less than " + NumberText::general(mean * 0.5) +
                "m. More than 2,3% of intensity values will be negative.");
    }
    if (aggradationMode(_parameters) != AggradationMode::OVERBANK) return;
    const double overbank = period(kw::AG_OB_FREQ, kw::AG_OB_PERIOD, kw::AG_OB_POISSON);
    const auto compare = [&](double avulsion, const std::string& kind) {
        // An avulsion period of zero or less is skipped. An overbank period of zero or less can't
        // exceed a positive one, so it raises nothing here either.
        if (avulsion > 0.0 && overbank > avulsion) {
            warning("- Inconsistency between overbank period and " + kind +
                    " avulsion period. Interval between " + kind + " avulsions (" +
                    NumberText::general(avulsion) +
                    " iterations) should be greater or equal than interval between overbank flow (" +
                    NumberText::general(overbank) + " iterations)");
        }
    };
    compare(period(kw::AV_LOC_FREQ, kw::AV_LOC_PERIOD, kw::AV_LOC_POISSON), "local");
    compare(period(kw::AV_REG_FREQ, kw::AV_REG_PERIOD, kw::AV_REG_POISSON), "regional");
    // An overbank process that never fires sets no bound on the pelagic or draping intensity.
    if (overbank <= 0.0) return;
    // The values are matched by position, so their order must follow the fields of
    // DistributionParams.
    const DistributionParams intensity{integer(kw::AG_OB_DIST),
                                       real(kw::AG_OB_CONST),
                                       real(kw::AG_OB_MIN),
                                       real(kw::AG_OB_MAX),
                                       mean,
                                       stdev,
                                       real(kw::AG_OB_LOGNORM_MEAN),
                                       real(kw::AG_OB_LOGNORM_STDEV)};
    // Mean thickness per overbank event is scaled to 10000 iterations, then halved. A mean of 0.2
    // m every 100 iterations gives 20 m, so the limit is 10. The early return above keeps the
    // divisor positive.
    const double limit = DistributionGenerator::create(_seeds, intensity)->mean() * 10000.0 / overbank * 0.5;
    if (real(kw::AG_OB_PEL_DRAP_INT) > limit) {
        warning(
            "- Inconsistency between overbank intensity and Pelagic/Draping intensity. Pelagic/Draping "
            "intensity should be less than half mean overbank intensity (" +
            NumberText::general(limit) + " m/10000it)");
    }
}

void ParameterConsistency::checkLevees() {
    const double width = real(kw::CHNL_WIDTH);
    const double levee = real(kw::AG_LV_WIDTH);
    // The limit grows with both widths: at the default levee width it is three channel widths, and
    // at twice the default with a 100 m channel it is 600 m.
    const double decrease = levee * width / _parameters.getDoubleDefault(kw::AG_LV_WIDTH) * 3.0;
    if (real(kw::AG_EXP_DEC_THICK) < decrease) {
        warning(
            "- Inconsistency between thickness exponential decrease and levee width.\n No overbank will be "
            "deposited. For a levee width of " +
            NumberText::general(levee) + "m  and a channel width of " + NumberText::general(width) +
            "m, \n the thickness exponential decrease must be greater than " + whole(std::floor(decrease)) +
            "m.");
    }
    const int32_t factor = _parameters.getCondMigWellsFactor();
    // Both numbers are multiples of the channel width, so they compare directly without converting
    // to metres.
    if (levee > factor) {
        warning("- Inconsistency between levee width (width x " + NumberText::general(levee) +
                ") and well influence limitation factor (width x" + NumberText::integer(factor) +
                ")\n Levee facies in wells won't attract the channel anymore.");
    }
}

}  // namespace ravol
