/*
 * Turns a few inputs (maximum depth, sand-body index, net to gross) into a full set of simulation
 * keywords. infer first checks the inputs, then derives all values into a Derivation, and only
 * then writes them to the shared parameter store, so a refusal leaves the store untouched. The
 * optional variant is derived before that write but written after it, replacing the event periods.
 * Reports come last because their forecasts read the grid back from the store.
 */
#include "kernel/inference/NexusInference.h"

#include <algorithm>
#include <cmath>

#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/NumericCast.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/geometry/ShortPi.h"
#include "kernel/foundation/parameters/Constants.h"
#include "kernel/foundation/parameters/Keywords.h"
#include "kernel/foundation/parameters/Parameters.h"

namespace ravol {

namespace {

constexpr int32_t MIN_SAND_BODY_INDEX = 20;
constexpr int32_t MAX_SAND_BODY_INDEX = 160;
constexpr double MIN_NET_TO_GROSS = 1.0;
constexpr double MAX_NET_TO_GROSS = 99.0;

// Gives the rounded value back as a double, so callers can scale before and after to keep two
// decimals: 0.237 * 100 rounds to 24, and 24 / 100 is 0.24. Huge values are held at the int32_t
// limits.
double roundSaturated(double x) {
    return NumericCast::saturateRoundToInt32(x);
}

/// A refusal line unless `period` can be written into an integer keyword.
std::string integerForm(const std::string& name, double period) {
    int32_t value = 0;
    // An empty string means the period fits; callers join these strings and treat any text as a
    // refusal.
    if (NumericCast::toInt32(period, value)) return "";
    return "\n- " + name + " (" + NumberText::general(period) + "it) has no integer form";
}

}  // namespace

NexusInference::NexusInference(Parameters& parameters, Tracer& tracer)
    : _parameters(parameters), _tracer(tracer), _calc(&parameters, &tracer) {}

bool NexusInference::inferNexus(const NexusParameters& record, bool force) {
    return infer(record, force, nullptr);
}

// Runs the whole standard inference as well; passing a Variant only adds its periods on top.
bool NexusInference::inferNeqsus(const NexusParameters& record, bool force) {
    Variant variant;
    return infer(record, force, &variant);
}

bool NexusInference::infer(const NexusParameters& record, bool force, Variant* variant) {
    const std::string outOfRange = checkRanges(record);
    const std::string rangeText =
        outOfRange.empty() ? "" : "Following parameters are out of range:" + outOfRange;
    // force overrides only the recommended ranges. The checks in checkUsable and the derivation
    // still refuse.
    const bool ok = outOfRange.empty() || force;
    Derivation d;
    if (ok) {
        // Everything is derived and checked before the first keyword is written.
        std::string refusals = checkUsable(record);
        if (refusals.empty()) refusals = derive(record, d);
        // Each stage runs only when the previous one had no refusals, since it would otherwise
        // compute from unusable values.
        if (refusals.empty() && variant != nullptr) refusals = deriveVariant(record, *variant);
        if (!refusals.empty()) {
            const std::string text = "Cannot infer parameters:" + refusals;
            // The caller's message holds range remarks and refusals together, while the error
            // trace gets the refusals alone.
            _message = rangeText.empty() ? text : rangeText + "\n" + text;
            _tracer.error(text);
            return false;
        }
        write(record, d);
        if (_tracer.isLevelEnabled(4)) report(record, d);
    }
    // Reached both when a run was forced and when it was declined for its ranges; in the second
    // case nothing has been written and false is returned.
    if (!rangeText.empty()) {
        _message = rangeText;
        _tracer.debug(rangeText);
    }
    if (ok && variant != nullptr) {
        // Must follow write, which sets the same six period keywords to the standard values.
        writeVariant(*variant);
        if (_tracer.isLevelEnabled(4)) reportVariant(d, *variant);
    }
    return ok;
}

std::string NexusInference::checkRanges(const NexusParameters& record) {
    std::string lines;
    const int32_t index = record.SandBodyIndex;
    if (index < MIN_SAND_BODY_INDEX || index > MAX_SAND_BODY_INDEX) {
        lines += "\n- Sand bodies extension index (" + NumberText::integer(index) +
                 ") must be >= " + NumberText::integer(MIN_SAND_BODY_INDEX) +
                 " and <= " + NumberText::integer(MAX_SAND_BODY_INDEX);
    }
    const double sand = record.NetToGross;
    // The negated form also rejects NaN, for which both comparisons are false. Both limits are
    // themselves allowed.
    if (!(sand >= MIN_NET_TO_GROSS && sand <= MAX_NET_TO_GROSS)) {
        lines += "\n- Net to gross (" + NumberText::general(sand) +
                 "%) must be >=" + NumberText::general(MIN_NET_TO_GROSS) +
                 "% and <= " + NumberText::general(MAX_NET_TO_GROSS) + "%";
    }
    return lines;
}

// Catches inputs that no derivation can use, even under force. A net to gross of 99.5 is out of
// the recommended range but passes here, whereas 100 does not.
std::string NexusInference::checkUsable(const NexusParameters& record) const {
    std::string lines;
    const double depth = record.MaxDepth;
    // UNDEFINED_REAL and anything above it count as not given. NaN is tested separately because it
    // would fail both comparisons.
    if (std::isnan(depth) || depth >= UNDEFINED_REAL) {
        lines += "\n- Maximum depth is undefined";
    } else if (depth <= 0.0) {
        lines += "\n- Maximum depth (" + NumberText::general(depth) + "m) must be greater than 0m";
    }
    // A sand proportion of 1 would need overbank events infinitely far apart.
    if (!(record.NetToGross < 100.0)) {
        lines += "\n- Net to gross (" + NumberText::general(record.NetToGross) +
                 "%) gives no finite overbank period";
    }
    return lines;
}

// Fills d in dependency order: depth gives width, width gives wavelength, and these feed the
// erosion coefficient, friction and velocity. Moving a line up can make it read a field that is
// not yet set. Returns the refusals, empty when all values can be written.
std::string NexusInference::derive(const NexusParameters& record, Derivation& d) const {
    const bool turbiditic = _parameters.isTurbiditeOrLobe();
    d.hmax = record.MaxDepth;
    d.sand = record.NetToGross / 100.0;
    d.slope = _calc.defaultSlope();
    d.leveeWidth = _parameters.getDoubleDefault(kw::AG_LV_WIDTH);
    d.hmean = _calc.meanFromMaxDepth(d.hmax);
    d.width = _calc.widthFromMeanDepth(d.hmean);
    d.wavelength = _calc.wavelengthFromWidth(d.width);
    d.erod = _calc.erodCoefForWavelength(d.wavelength);
    d.iob = _calc.overbankIntensityForDepth(d.hmean);
    // The spread is 30 % of the intensity, rounded to two decimals: an intensity of 0.5 gives
    // 0.15.
    d.ios = roundSaturated(d.iob * 0.3 * 100.0) / 100.0;
    d.lambdaRaw = (turbiditic ? 10.0 : 30.0) * d.width;
    d.cf = _calc.frictionCoefficient(d.hmean, d.wavelength);
    d.velocity = _calc.flowVelocity(d.hmean, d.cf, d.slope, UNDEFINED_REAL);
    // The overbank period is found with the raw decay length, then the decay length is solved
    // again for that period. The two calls cannot be swapped, as the second needs d.tob.
    d.tob =
        _calc.overbankPeriod(d.sand, d.hmean, d.width, d.velocity, d.wavelength, d.erod, d.iob, d.lambdaRaw);
    d.lambda =
        _calc.decayLengthForSand(d.sand, d.hmean, d.width, d.velocity, d.wavelength, d.erod, d.iob, d.tob);
    // Avulsions come more seldom for wider sand bodies and faster migration.
    const double c = turbiditic ? 4.85e-9 : 2.53e-9;
    d.tav = (c / 100.0 * record.SandBodyIndex) /
            _calc.meanderMigrationRate(d.width, d.wavelength, d.slope, d.erod);

    std::string lines = deriveAvulsions(d);
    d.nx = _parameters.getInt(kw::DOMAIN_NX);
    d.ny = _parameters.getInt(kw::DOMAIN_NY);
    d.dx = _parameters.getDouble(kw::DOMAIN_DX);
    d.dy = _parameters.getDouble(kw::DOMAIN_DY);
    // An adapted grid takes the default cell counts and square cells sized to the channel width;
    // cells under 1 m are refused. Otherwise the grid already in the store is kept.
    if (record.adapt_grid) {
        d.nx = _parameters.getIntDefault(kw::DOMAIN_NX);
        d.ny = _parameters.getIntDefault(kw::DOMAIN_NY);
        d.dx = d.dy = _calc.cellSizeForWidth(d.width);
        if (d.dx < 1.0) {
            lines += "\n- Maximum depth (" + NumberText::general(d.hmax) + "m) gives a channel width of " +
                     NumberText::general(d.width) + "m and a grid cell size of " + NumberText::general(d.dx) +
                     "m";
        }
    }
    return lines;
}

// Splits the total avulsion period into a local and a regional one. With tav = 2400 and tob = 300,
// t starts at 2000; the ratio 6.67 exceeds 1.8 and rounds to 7, so the local period becomes 2100.
std::string NexusInference::deriveAvulsions(Derivation& d) const {
    double t = 0.0;
    bool whole = NumericCast::roundToWhole(d.tav / 1.2, t);
    // Keeps the period at one iteration or more, since rounding a small total could give 0.
    if (whole && t <= 1.0) t = 1.0;
    // Levee breaches far apart fall on overbank events.
    double multiple = 0.0;
    if (whole && t / d.tob > 1.8) {
        whole = NumericCast::roundToWhole(t / d.tob, multiple);
        t = multiple * d.tob;
    }
    if (!whole)
        return "\n- Avulsion periods (total " + NumberText::general(d.tav) + "it) have no integer form";
    // Local avulsions are never more frequent than overbank events. A ratio between 1 and 1.8
    // keeps its own period without being aligned to a multiple.
    d.tlvb = std::max(d.tob, t);
    // The regional period depends on the final local one, so it comes after the alignment and the
    // maximum.
    d.trav = _calc.avulsionPeriods(d.tav, d.tlvb);
    return integerForm("Overbank period", d.tob) + integerForm("Local avulsion period", d.tlvb) +
           integerForm("Regional avulsion period", d.trav);
}

// Scales the default avulsion periods by the sand-body index: outside the turbidite or lobe case,
// index 120 against the reference 80 gives a factor of 1.5. The overbank period comes from the
// sand proportion alone.
std::string NexusInference::deriveVariant(const NexusParameters& record, Variant& v) const {
    v.tob = _calc.neqsusOverbankPeriod(record.NetToGross / 100.0);
    // The sand-body index of the "Std" preset gives the default avulsion periods.
    const double reference = _parameters.isTurbiditeOrLobe() ? 60.0 : 80.0;
    const double scale = record.SandBodyIndex / reference;
    // If the regional period fails, the local one is not computed; infer then discards the variant
    // because of the refusal line.
    const bool whole =
        NumericCast::roundToInt32(_parameters.getIntDefault(kw::AV_REG_PERIOD) * scale, v.trav) &&
        NumericCast::roundToInt32(_parameters.getIntDefault(kw::AV_LOC_PERIOD) * scale, v.tlvb);
    std::string lines;
    if (v.tob == UNDEFINED_INT) lines += "\n- Overbank period has no integer form";
    if (!whole) lines += "\n- Avulsion periods have no integer form";
    return lines;
}

// Integer keywords also pass through here as doubles, which is why integerForm and roundToInt32
// test the periods before anything is written.
void NexusInference::set(const std::string& keyword, double value) {
    _parameters.setValue(keyword, value);
}

void NexusInference::setIntDefault(const std::string& keyword) {
    set(keyword, _parameters.getIntDefault(keyword));
}

void NexusInference::setDoubleDefault(const std::string& keyword) {
    set(keyword, _parameters.getDoubleDefault(keyword));
}

// Stores the derived values and resets related keywords to their defaults, so settings from an
// earlier run do not mix with the new ones. It has no failure path and relies on infer having
// ruled out refusals.
void NexusInference::write(const NexusParameters& record, const Derivation& d) {
    set(kw::CHNL_WIDTH, d.width);
    set(kw::CHNL_MAX_DEPTH, d.hmax);
    set(kw::CHNL_WAVELENGTH, d.wavelength);
    set(kw::EROD_COEF, d.erod);
    set(kw::DOMAIN_SLOPE, d.slope);
    // Without adaptation the grid keywords are not touched, and forecasts will use the grid the
    // user had.
    if (record.adapt_grid) {
        set(kw::DOMAIN_NX, d.nx);
        set(kw::DOMAIN_NY, d.ny);
        set(kw::DOMAIN_DX, d.dx);
        set(kw::DOMAIN_DY, d.dy);
    }
    setIntDefault(kw::CHNL_SCALE_DIST);
    for (const char* keyword :
         {kw::CHNL_SCALE_CONST, kw::CHNL_SCALE_MIN, kw::CHNL_SCALE_MAX, kw::CHNL_SCALE_NORM_MEAN,
          kw::CHNL_SCALE_NORM_STDEV, kw::CHNL_SCALE_LOGNORM_MEAN, kw::CHNL_SCALE_LOGNORM_STDEV}) {
        setDoubleDefault(keyword);
    }
    set(kw::AV_LV_OB, 0.0);
    set(kw::AV_NO_SPLAY, 0.0);
    // The period is stored under both the periodic and the Poisson keyword, so it holds whichever
    // frequency type is selected. Regional avulsions and overbank events follow the same pattern.
    setIntDefault(kw::AV_LOC_FREQ);
    set(kw::AV_LOC_PERIOD, d.tlvb);
    set(kw::AV_LOC_POISSON, d.tlvb);
    setIntDefault(kw::AV_REG_FREQ);
    set(kw::AV_REG_PERIOD, d.trav);
    set(kw::AV_REG_POISSON, d.trav);
    setIntDefault(kw::AG_TYPE);
    set(kw::AG_EXP_DEC_THICK, d.lambda);
    set(kw::AG_RAND_LAMBDA, 1.0);
    setIntDefault(kw::AG_OB_FREQ);
    set(kw::AG_OB_PERIOD, d.tob);
    set(kw::AG_OB_POISSON, d.tob);
    // Intensity parameters are written for every distribution form, so changing the type later
    // keeps the same centre. With 0.5 and a spread of 0.15, the uniform bounds are 0.35 and 0.65.
    setIntDefault(kw::AG_OB_DIST);
    set(kw::AG_OB_CONST, d.iob);
    set(kw::AG_OB_MIN, d.iob - d.ios);
    set(kw::AG_OB_MAX, d.iob + d.ios);
    set(kw::AG_OB_NORM_MEAN, d.iob);
    set(kw::AG_OB_NORM_STDEV, d.ios);
    set(kw::AG_OB_LOGNORM_MEAN, d.iob);
    set(kw::AG_OB_LOGNORM_STDEV, d.ios);
    set(kw::AG_LV_WIDTH, d.leveeWidth);
    setDoubleDefault(kw::AG_TURB_HEIGHT_COEF);
    setDoubleDefault(kw::AG_EP_INIT_ELEV);
    setIntDefault(kw::AG_EP_FREQ);
}

void NexusInference::writeVariant(const Variant& v) {
    set(kw::AV_LOC_PERIOD, v.tlvb);
    set(kw::AV_LOC_POISSON, v.tlvb);
    set(kw::AV_REG_PERIOD, v.trav);
    set(kw::AV_REG_POISSON, v.trav);
    set(kw::AG_OB_PERIOD, v.tob);
    set(kw::AG_OB_POISSON, v.tob);
}

// Predicts sand, aggradation and migration for a given decay length and overbank period, which are
// arguments so that the standard and variant results can share one derivation. Grid size, margin
// and directions come from the store, so write must have run first.
NexusInference::Forecasts NexusInference::forecasts(const Derivation& d, double decay, double period) const {
    Forecasts f;
    const double lx = _parameters.getInt(kw::DOMAIN_NX) * _parameters.getDouble(kw::DOMAIN_DX);
    const double ly = _parameters.getInt(kw::DOMAIN_NY) * _parameters.getDouble(kw::DOMAIN_DY);
    // The margin keyword counts channel widths: 2 with a width of 50 m gives 100 m, used for both
    // margin arguments.
    const double margin = _parameters.getDouble(kw::CHNL_MARGIN) * d.width;
    f.flowAngle = _calc.azimuthToFlowAngle(_parameters.getDouble(kw::DOMAIN_GRID_DIR),
                                           _parameters.getDouble(kw::CHNL_FLW_DIR));
    f.extent = _calc.apparentDomainExtent(lx, ly, f.flowAngle, margin, margin);
    f.sand = _calc.forecastSand(d.width, d.hmean, decay, d.iob, period, d.erod, d.slope, d.wavelength);
    f.aggradation =
        _calc.forecastAggradationRate(d.width, lx, ly, f.flowAngle, margin, margin, decay, d.iob, period);
    f.migration = _calc.forecastMigration(d.width, d.hmax, d.erod, d.slope, d.wavelength, UNDEFINED_REAL);
    return f;
}

void NexusInference::line(const std::string& label, const std::string& value, const std::string& unit) const {
    _tracer.emit(Tracer::CONTINUATION + label + value + unit + "\n", 6);
}

void NexusInference::forecastLines(const Forecasts& f) const {
    line("  forecast_sand=", NumberText::general(roundSaturated(f.sand * 10000.0) / 100.0), "%");
    line("  forecast_aggrate=", NumberText::general(roundSaturated(f.aggradation * 1000000.0) / 100.0),
         "m/10000it");
    line("  forecast_migrate=", NumberText::general(roundSaturated(f.migration * 100.0) / 100.0), "m/it");
}

void NexusInference::report(const NexusParameters& record, const Derivation& d) const {
    // The grid is the written one: forecasts read it back from the store.
    const Forecasts f = forecasts(d, d.lambda, d.tob);
    // This rate and the three constants below are computed for the trace alone and are not stored.
    const double velocityRate = _calc.migrationRate(d.width, d.wavelength, d.velocity);
    const double kvp = _calc.velocityPerturbationConstant(velocityRate, d.width, d.velocity, d.wavelength);
    const double kob = _calc.overbankConstant(f.aggradation, f.extent, d.width, d.lambda, d.iob, d.tob);
    const double kmig = _calc.migrationConstant(d.sand, d.width, d.hmean, d.velocity, d.wavelength, d.erod,
                                                d.lambda, d.iob, d.tob);
    const bool grid = record.adapt_grid;
    _tracer.info("Ravol Non Expert User (standard):");
    line(" NEXUS input:");
    line("  hmax=", NumberText::general(d.hmax), "m");
    line("  isbx=", NumberText::integer(record.SandBodyIndex));
    line("  sand=", NumberText::general(record.NetToGross), "%");
    line("  adapt_grid=", grid ? "1" : "0");
    line(" NEXUS output:");
    line("  width=", NumberText::general(d.width), "m");
    if (grid) {
        line("  nx=", NumberText::integer(d.nx));
        line("  ny=", NumberText::integer(d.ny));
        line("  dx=", NumberText::general(d.dx), "m");
        line("  dy=", NumberText::general(d.dy), "m");
    }
    line("  e=", NumberText::general(d.erod));
    line("  slope=", NumberText::general(d.slope));
    line("  wavelength=", NumberText::general(d.wavelength), "m");
    line("  trav=", NumberText::general(d.trav), "it");
    line("  tlvb=", NumberText::general(d.tlvb), "it");
    line("  tob=", NumberText::general(d.tob), "it");
    line("  iob=", NumberText::general(d.iob), "m");
    line("  lambda=", NumberText::general(d.lambda), "m");
    line(" Intermediate values:");
    line("  hmean=", NumberText::general(d.hmean), "m");
    line("  cf=", NumberText::general(d.cf), "(unit?)");
    line("  velocity=", NumberText::general(d.velocity), "m/s");
    line("  lambda (raw)=", NumberText::general(d.lambdaRaw), "m");
    line("  ios=", NumberText::general(d.ios), "m");
    line("  tav=", NumberText::general(d.tav), "it");
    if (grid) {
        // These lengths count the intervals between grid nodes: 201 nodes at 50 m give 10000 m.
        // forecasts multiplies by the full count instead.
        line("  Lx=", NumberText::general((d.nx - 1) * d.dx), "m");
        line("  Ly=", NumberText::general((d.ny - 1) * d.dy), "m");
    }
    line(" Forecasts:");
    // The flow angle is held in radians and converted to degrees for display.
    line("  rel_flw_dir=", NumberText::general(f.flowAngle * 180.0 / SHORT_PI), "deg");
    line("  adx=", NumberText::general(roundSaturated(f.extent)), "m");
    forecastLines(f);
    line(" Inference constants:");
    line("  kvp=", NumberText::general(kvp));
    line("  kmig=", NumberText::general(kmig));
    line("  kob=", NumberText::general(kob));
}

// Traces only what differs from the standard result; widths, depths and intensity still come from
// d, as the variant changes nothing but the periods.
void NexusInference::reportVariant(const Derivation& d, const Variant& v) const {
    // The variant's forecasts keep the first decay length, not the one solved for the overbank period.
    const Forecasts f = forecasts(d, d.lambdaRaw, v.tob);
    line(" NEW Ravol NEQSUS output:");
    line("  trav=", NumberText::integer(v.trav), "it");
    line("  tlvb=", NumberText::integer(v.tlvb), "it");
    line("  tob=", NumberText::integer(v.tob), "it");
    line(" NEW Forecasts:");
    forecastLines(f);
}

}  // namespace ravol
