/*
 * Models the flow at a channel point: its width, depths, velocities and bend coefficients, and the
 * sediment it carries by grain class. init or initWithClasses must come first, as update and
 * updateAfter reuse the friction, mean concentration and grains set there. Transport capacities
 * per class are computed for one side of the channel and then combined with Rouse profiles to find
 * the grain size at a height. depthIntegratedD50 first tries a faster logarithmic estimate and
 * runs the exact computation only when that cannot decide. Parameters and hydraulic formulas come
 * from the calculator, which must be set for nearly all of this.
 */
#include "kernel/channel/Flow.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>

#include "kernel/channel/LoadProfile.h"
#include "kernel/channel/MeanderCalculator.h"
#include "kernel/channel/RouseLevels.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/facies/Facies.h"
#include "kernel/foundation/parameters/Keywords.h"
#include "kernel/foundation/parameters/Parameters.h"

namespace ravol {

namespace {

/// Twice the submerged relative density of quartz times gravity [m/s2].
constexpr double SUPER_ELEVATION_FACTOR = 32.373;
constexpr double QUARTZ_RELATIVE_DENSITY = 2.65;
constexpr double VON_KARMAN = 0.4;
/// Friction coefficient of the shear velocity, whatever the flow's own.
constexpr double SHEAR_FRICTION = 0.005;
constexpr double BED_HEIGHT = RouseLevels::BED_HEIGHT;
// Also marks, in computeTransportCapacity, a Froude number not computed yet.
constexpr double UNDEFINED_CONCENTRATION = 1e30;

/// Estimated loads decide a grain class only where no comparison is closer than this share of the
/// load: far above the estimates' error of about 1e-13.
constexpr double ESTIMATE_MARGIN = 1e-9;
/// Estimated concentrations outside this range are left to the exact computation.
constexpr double SMALLEST_ESTIMATE = 1e-250;
constexpr double LARGEST_ESTIMATE = 1e250;
static_assert(LoadProfile::CLASS_COUNT == Flow::GRAIN_CLASS_COUNT);

/// Equal to the bit: a zero of the other sign differs, a NaN equals itself.
bool sameBits(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

/// The load of the first classes of `grains`, each present class's concentration from `concentration`.
template <typename Concentration>
LoadProfile listLoad(const std::vector<Grainsize>& grains, Concentration concentration) {
    // Absent classes are listed as 0 to keep positions aligned with class numbers. `firstPresent`
    // counts from 1, so 0 means none: fractions 0, 0.4, 0.6 with concentrations 2 and 3 give the
    // list 0, 2, 3, a first present class of 2 and a total of 5.
    LoadProfile load;
    const int32_t classes = std::min<int32_t>(static_cast<int32_t>(grains.size()), LoadProfile::CLASS_COUNT);
    for (int32_t k = 0; k < classes; ++k) {
        if (grains[k].fraction() <= 0.0) {
            load.listed[load.count++] = 0.0;
            continue;
        }
        if (load.firstPresent == 0) load.firstPresent = k + 1;
        const double c = concentration(k);
        load.total += c;
        // A present class whose concentration is exactly zero ends the list; later classes are
        // neither listed nor summed.
        if (c == 0.0) break;
        load.listed[load.count++] = c;
    }
    return load;
}

void debugLine(Tracer* tracer, const std::string& text) {
    if (tracer != nullptr) tracer->debug(text);
}

}  // namespace

Flow::Flow(const Flow& other, MeanderCalculator* calc) : Flow(other) {
    _calc = calc;
}

bool Flow::isTurbiditic() const {
    const Parameters* parameters = _calc->getParameters();
    return parameters->isTurbidite() || parameters->isLobe();
}

// Reads `_friction` and `_cmean`, so both must be set before the call. Turbidites and lobes get
// three times the thickness that the calculator derives from the mean depth.
void Flow::computeDepthsAndCoefficients(double width, double meanDepth, double u0) {
    _width = width;
    _meanDepth = meanDepth;
    _maxThickness = _calc->maxFromMeanDepth(meanDepth) * (isTurbiditic() ? 3.0 : 1.0);
    _u0 = u0;
    _calc->bendFlowCoefficients(_width, _meanDepth, _u0, _friction, _cmean, _bend[0], _bend[1], _bend[2],
                                _bend[3]);
}

void Flow::initFlow(double width, double meanDepth, double u0, double u1, double friction) {
    _friction = friction;
    _cmean = _calc->defaultSedLoadMean();
    // `_cmean` divides the width just below, so it must be positive.
    RAVOL_CHECK(_cmean > 0);
    _superElevationCoefficient = width / (SUPER_ELEVATION_FACTOR * _cmean);
    _superElevation = 0.0;
    computeDepthsAndCoefficients(width, meanDepth, u0);
    _u1 = u1;
}

bool Flow::initWithClasses(double width, double meanDepth, double u0, double u1, double friction,
                           const std::vector<Grainsize>& grains) {
    initFlow(width, meanDepth, u0, u1, friction);
    _grains = grains;
    return true;
}

// Builds exactly GRAIN_CLASS_COUNT classes: missing fractions count as 0 and surplus ones are
// ignored.
bool Flow::init(double width, double meanDepth, double u0, double u1, double friction,
                const std::vector<double>& fractions) {
    initFlow(width, meanDepth, u0, u1, friction);
    _grains.clear();
    _grains.reserve(GRAIN_CLASS_COUNT);
    for (int32_t k = 0; k < GRAIN_CLASS_COUNT; ++k) {
        const double fraction = k < static_cast<int32_t>(fractions.size()) ? fractions[k] : 0.0;
        _grains.emplace_back(k, fraction, QUARTZ_RELATIVE_DENSITY);
    }
    return true;
}

// The order is a contract with setScalars, which reads the values back by position, the bend
// coefficients from index 9 on. Grains, capacities and the calculator are not part of it.
std::array<double, Flow::SCALAR_COUNT> Flow::scalars() const {
    return {_width,          _meanDepth, _maxThickness, _superElevationCoefficient,
            _superElevation, _u0,        _u1,           _cmean,
            _friction,       _bend[0],   _bend[1],      _bend[2],
            _bend[3]};
}

void Flow::setScalars(const std::array<double, SCALAR_COUNT>& values) {
    _width = values[0];
    _meanDepth = values[1];
    _maxThickness = values[2];
    _superElevationCoefficient = values[3];
    _superElevation = values[4];
    _u0 = values[5];
    _u1 = values[6];
    _cmean = values[7];
    _friction = values[8];
    for (size_t k = 0; k < _bend.size(); ++k) _bend[k] = values[9 + k];
}

// The super-elevation comes last because it uses the `_u0` just stored. `_u1`, friction, grains
// and capacities stay as they were, so capacities computed earlier still describe the former flow.
bool Flow::update(double width, double meanDepth, double u0, double curvature) {
    computeDepthsAndCoefficients(width, meanDepth, u0);
    _superElevation = superElevationAt(curvature);
    return true;
}

// Gives the result of update but copies thickness and bend coefficients from `before` when their
// inputs are identical. The super-elevation is computed anew, since the curvature may differ.
bool Flow::updateAfter(const Flow* before, double width, double meanDepth, double u0, double curvature) {
    if (before == nullptr || !sharesCoefficients(*before, width, meanDepth, u0)) {
        return update(width, meanDepth, u0, curvature);
    }
    _width = width;
    _meanDepth = meanDepth;
    _u0 = u0;
    _maxThickness = before->_maxThickness;
    _bend = before->_bend;
    _superElevation = superElevationAt(curvature);
    return true;
}

// Covers each input of computeDepthsAndCoefficients, including the calculator that supplies the
// parameters. A new input there must be compared here too, or stale coefficients would be copied.
bool Flow::sharesCoefficients(const Flow& before, double width, double meanDepth, double u0) const {
    // A depth the formulas log as missing is computed each time, so that each computation logs it.
    return _calc == before._calc && !(meanDepth < MeanderCalculator::MISSING) &&
           sameBits(width, before._width) && sameBits(meanDepth, before._meanDepth) &&
           sameBits(u0, before._u0) && sameBits(_friction, before._friction) &&
           sameBits(_cmean, before._cmean);
}

// Grows with the square of the velocity: curvature 0.001, velocity 2 and coefficient 10 give 0.04.
// Flows that are neither turbidite nor lobe have none.
double Flow::superElevationAt(double curvature) const {
    return isTurbiditic() ? std::fabs(curvature) * _u0 * _u0 * _superElevationCoefficient : 0.0;
}

// Computes k * this + other for the six fields listed; `other` is not scaled. Width, friction,
// bend coefficients, grains and capacities are those of this flow.
Flow Flow::combined(const Flow* other, double k) const {
    Flow result(*this);
    const auto mix = [&](double Flow::*field) {
        result.*field = k * (this->*field) + (other != nullptr ? other->*field : 0.0);
    };
    for (double Flow::*field : {&Flow::_meanDepth, &Flow::_maxThickness, &Flow::_superElevation, &Flow::_u0,
                                &Flow::_u1, &Flow::_cmean}) {
        mix(field);
    }
    return result;
}

Flow Flow::operator*(double k) const {
    return combined(nullptr, k);
}

Flow Flow::operator+(const Flow& other) const {
    return combined(&other, 1.0);
}

// `b` must not be this object, because the first assignment would overwrite it before the blend.
// Fields outside the list come from `a`, whatever `t` is.
void Flow::assignInterpolated(const Flow& a, const Flow& b, double t) {
    *this = a;
    for (double Flow::*field : {&Flow::_meanDepth, &Flow::_maxThickness, &Flow::_superElevation, &Flow::_u0,
                                &Flow::_u1, &Flow::_cmean}) {
        this->*field = (1.0 - t) * (a.*field) + t * (b.*field);
    }
}

// Side 1 takes the faster bank, -1 the slower one and other values the centre: with u0 = 1 and u1
// = 0.2 the speeds are 1.2, 0.8 and 1 before the friction factor.
double Flow::shearVelocity(int32_t side) const {
    double u = _u0;
    if (side == 1) u = _u0 + std::fabs(_u1);
    if (side == -1) u = _u0 - std::fabs(_u1);
    return std::sqrt(SHEAR_FRICTION) * std::fabs(u);
}

double Flow::rouseFactor(int32_t grainClass, double z, double factor, double shear) const {
    RAVOL_CHECK(grainClass >= 0 && grainClass < static_cast<int32_t>(_grains.size()));
    const double H = _maxThickness;
    double R = 0.0;
    if (shear > 0.0 && H - 0.01 * H > 1e-6) {
        const double ws = _grains[grainClass].settlingVelocity();
        // The exponent grows with the settling velocity and shrinks with the shear: 0.02 against a
        // shear of 0.1 gives 0.5, so a base of 0.25 yields 0.5. Without shear, or in a flow too
        // thin, the factor stays 0.
        R = std::pow(RouseLevels::base(H, z), ws / (VON_KARMAN * shear));
    }
    return R * factor;
}

double Flow::depthIntegratedCapacity(int32_t grainClass, double shear,
                                     const std::vector<double>& bases) const {
    double c = _cmean * _grains[grainClass].fraction();
    const double H = _maxThickness;
    double sum = 0.0;
    if (shear > 0.0 && H - 0.01 * H > 1e-6) {
        const double exponent = _grains[grainClass].settlingVelocity() / (VON_KARMAN * shear);
        for (const double base : bases) sum += std::pow(base, exponent);
    }
    // Dividing by the mean Rouse factor makes the profile average back to the class's mean
    // concentration over the sampled levels: 0.005 with a mean factor of 0.25 gives 0.02. A zero
    // sum leaves the value undivided.
    if (!bases.empty() && sum > 0.0) c /= sum / static_cast<double>(bases.size());
    return std::max(0.0, c);
}

// Fills one entry per class, 0 for an absent one, so that d50At can index by class. The quick form
// uses a formula on shear and Froude number instead of sampling levels.
void Flow::computeTransportCapacity(int32_t side, bool quick) {
    _capacities.clear();
    const double shear = shearVelocity(side);
    double froude = UNDEFINED_CONCENTRATION;
    // The Rouse bases of the sampled levels are the same for every grain class.
    thread_local std::vector<double> bases;
    if (!quick) RouseLevels::bases(_maxThickness, bases);
    for (int32_t k = 0; k < static_cast<int32_t>(_grains.size()); ++k) {
        const Grainsize& grain = _grains[k];
        const double f = grain.fraction();
        if (f <= 0.0) {
            _capacities.push_back(0.0);
        } else if (quick) {
            // Deferred to the first present class, then reused for the following ones.
            if (froude == UNDEFINED_CONCENTRATION)
                froude = _calc->froudeSquared(_meanDepth, _u0, UNDEFINED_CONCENTRATION);
            const double wN = grain.turbulentSettlingVelocity();
            _capacities.push_back(_cmean * f * 0.00704 * std::pow(shear / wN, 1.71) * std::pow(froude, 1.81));
        } else {
            _capacities.push_back(depthIntegratedCapacity(k, shear, bases));
        }
    }
}

// Relies on capacities from an earlier computeTransportCapacity, which should have been given the
// same side. A class without a capacity counts as 0. Heights below the bed height are raised to
// it.
double Flow::d50At(double height, double fraction, int32_t side) const {
    const double shear = shearVelocity(side);
    const double z = std::max(BED_HEIGHT, height);
    const LoadProfile load = listLoad(_grains, [&](int32_t k) {
        const double capacity = k < static_cast<int32_t>(_capacities.size()) ? _capacities[k] : 0.0;
        return rouseFactor(k, z, 1.0, shear) * capacity;
    });
    return Facies::grain_class_to_size(load.finerClass(fraction, 0.0));
}

// `_capacities` is refreshed only on the exact path, so callers must not count on it after this
// call.
double Flow::depthIntegratedD50(double height, double fraction, int32_t side) {
    const int32_t n = estimatedFinerClass(height, fraction, side);
    if (n >= 0) return Facies::grain_class_to_size(n);
    computeTransportCapacity(side, false);
    return d50At(height, fraction, side);
}

// Follows the same steps as computeTransportCapacity and d50At, but with powers taken as
// exponentials of logarithms. A negative result sends the caller to the exact path.
int32_t Flow::estimatedFinerClass(double height, double fraction, int32_t side) const {
    const double shear = shearVelocity(side);
    const double H = _maxThickness;
    // Written as a negation so that a NaN input also gives -1.
    if (!(shear > 0.0 && H - 0.01 * H > 1e-6 && fraction > 0.0 && fraction <= 1.0)) return -1;
    // Each thread keeps the logarithms of the levels of the last thickness it saw.
    thread_local RouseLevels levels;
    levels.setThickness(H);
    const double levelCount = static_cast<double>(levels.count());
    const double logBase = std::log(RouseLevels::base(H, std::max(BED_HEIGHT, height)));
    const LoadProfile load = listLoad(_grains, [&](int32_t k) {
        const double exponent = _grains[k].settlingVelocity() / (VON_KARMAN * shear);
        const double x = exponent * logBase;
        const double capacity = _cmean * _grains[k].fraction() / (levels.powerSum(exponent) / levelCount);
        const double c = capacity * RouseLevels::exponential(x);
        const bool estimated = RouseLevels::covers(x) && c >= SMALLEST_ESTIMATE && c <= LARGEST_ESTIMATE;
        // A NaN here spreads to the total, so one class out of range rejects the whole estimate.
        return estimated ? c : std::numeric_limits<double>::quiet_NaN();
    });
    if (!std::isfinite(load.total)) return -1;
    return load.finerClass(fraction, ESTIMATE_MARGIN);
}

// Appends to both vectors in step without clearing them. Sizes are recorded where they change on
// the way up from hmin, and an empty range adds nothing.
void Flow::computeD50(double hmin, double hmax, std::vector<double>& sizes, std::vector<double>& heights,
                      double fraction, int32_t side, Tracer* tracer) const {
    if (hmin >= hmax) return;
    const auto append = [&](double size, double height, const char* nullText) {
        sizes.push_back(size);
        heights.push_back(height);
        if (size <= 1e-6) debugLine(tracer, nullText);
    };
    if (hmax - hmin < 1e-6) {
        sizes.push_back(d50At(hmax, fraction, side));
        heights.push_back(hmax);
        return;
    }
    const double g0 = d50At(hmin, fraction, side);
    const double g1 = d50At(hmax, fraction, side);
    // Equal sizes at both ends are taken as constant in between, without sampling there.
    if (g0 == g1) {
        append(g0, hmax, "d50_max is null");
        return;
    }
    // A range of 4 is walked in steps of 0.4, a range of 0.5 in steps of 0.1, so about ten samples
    // at most.
    const double step = std::max(0.1, (hmax - hmin) / 10.0);
    double current = g0;
    double h = hmin;
    double lastHeight = hmin;
    double v = 0.0;
    double previous = h;
    // The walk also stops where the step is lost in the rounding of huge heights.
    do {
        v = d50At(h, fraction, side);
        if (v != current) {
            append(v, h, "d50 is null");
            current = v;
            lastHeight = h;
        }
        previous = h;
        h = std::min(h + step, hmax);
    } while (v != g1 && h < hmax && h > previous);
    // The walk stops before sampling hmax, whose size is already known, so the top is added here.
    if (hmax > lastHeight) append(g1, hmax, "d50_min is null");
}

// Gives a size per height from a power curve between two configured grain classes instead of from
// the computed load. Samples start one step above hmin, capped at hmax: from 0 to 1.2 with a step
// of 0.5 they fall at 0.5 and 1.0.
void Flow::optimiseGrainProfile(double hmin, double hmax, std::vector<double>& sizes,
                                std::vector<double>& heights, double flowHeight, Tracer* tracer) const {
    const Parameters* parameters = _calc->getParameters();
    const double minClass = parameters->getInt(kw::GR_PB_OPTIM_MIN);
    const double maxClass = parameters->getInt(kw::GR_PB_OPTIM_MAX);
    const double alpha = parameters->getDouble(kw::GR_PB_OPTIM_ALPHA);
    const double Hmax = 1.1 * parameters->getDouble(kw::CHNL_MAX_DEPTH);
    const bool tracing = tracer != nullptr && tracer->isTraceMigration();
    if (flowHeight > Hmax && tracing) debugLine(tracer, "hmax is smaller than hflow");
    const double w = parameters->isFluvial() ? 0.05 : 0.5;
    // The walk also stops where the step is lost in the rounding of huge heights.
    for (double h = std::min(hmin + w, hmax); h <= hmax && h + w > h; h += w) {
        const double D = (h + Hmax - flowHeight) / Hmax;
        if ((D < 0.0 || D > 1.000001) && tracing) debugLine(tracer, "h is out of bounds");
        double E = std::max(0.01, D);
        if (E >= 1.0) E = 0.99;
        // Clamping E to 0.01..0.99 avoids a division by zero and keeps F within 0..1 for a
        // positive alpha. E = 0.01 gives F = 1, the maximum class; E = 0.5 with alpha 0.5 gives
        // about 0.1, near the minimum.
        const double F = std::pow((1.0 - E) / (99.0 * E), alpha);
        heights.push_back(h);
        sizes.push_back((F * (maxClass - minClass) + minClass) / 15.0);
    }
}

// ChannelPoint::print appends this text to its own line, so it has no line break.
std::string Flow::print() const {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(3);
    out << "u0= " << std::setw(6) << _u0 << " "
        << "hmean= " << std::setw(6) << _meanDepth << " "
        << "u1= " << std::setw(6) << _u1 << " ";
    return out.str();
}

}  // namespace ravol
