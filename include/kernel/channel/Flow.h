#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kernel/deposition/Grainsize.h"

namespace ravol {

class MeanderCalculator;
class Tracer;

/// Hydraulic and sedimentary state of the flow at one place of a channel (a centreline point or
/// a channel cell): width and depths [m], mean velocity u0 and near-bank perturbation u1 [m/s],
/// friction coefficient, the four bend-flow coefficients, the mean sediment concentration and
/// the load split into 15 grain classes. Computes transport capacities, Rouse concentration
/// profiles and graded grain-size profiles [normalised grain value, 0.0625 to 1].
/// The formula service is not owned.
class Flow {
public:
    static constexpr int32_t GRAIN_CLASS_COUNT = 15;

    explicit Flow(MeanderCalculator* calc) : _calc(calc) {}
    Flow(const Flow&) = default;
    /// A copy that works with another formula service.
    Flow(const Flow& other, MeanderCalculator* calc);
    Flow& operator=(const Flow&) = default;
    virtual ~Flow() = default;

    /// Fresh state: concentration from the system type's default load, bend coefficients and the
    /// 15 grain classes of the given load fractions.
    bool init(double width, double meanDepth, double u0, double u1, double friction,
              const std::vector<double>& fractions);
    /// `init` with grain classes built before from the same load fractions.
    bool initWithClasses(double width, double meanDepth, double u0, double u1, double friction,
                         const std::vector<Grainsize>& grains);
    /// New geometry and velocity at a point of the given curvature [1/m]; the load is kept.
    bool update(double width, double meanDepth, double u0, double curvature);
    /// `update` after `before` (may be null) was updated: takes its depths and coefficients, the
    /// same values, when both flows have the same geometry, velocity, friction, concentration and
    /// formulas.
    bool updateAfter(const Flow* before, double width, double meanDepth, double u0, double curvature);

    /// Copy with depths, super-elevation, velocities and concentration scaled by `k`.
    Flow operator*(double k) const;
    /// Copy of this state with `other`'s depths, super-elevation, velocities and concentration added.
    Flow operator+(const Flow& other) const;
    /// This state becomes a x (1 - t) + b x t without allocating: a's width, coefficients, classes
    /// and capacities, and the weighted depths, super-elevation, velocities and concentration.
    void assignInterpolated(const Flow& a, const Flow& b, double t);

    /// Shear velocity u* [m/s] on a side of the bend (+1 outer, -1 inner, other: centre).
    double shearVelocity(int32_t side) const;
    /// Rouse concentration of a grain class at height `z` above the bed, relative to the bed, times `factor`.
    double rouseFactor(int32_t grainClass, double z, double factor, double shear) const;
    void computeTransportCapacity(int32_t side, bool quick);
    /// Normalised grain size at which `fraction` of the load at `height` is finer.
    double d50At(double height, double fraction, int32_t side) const;
    /// `d50At` after `computeTransportCapacity(side, false)`, the same value, mostly without computing
    /// the capacities: estimated loads decide the class wherever they are far enough from every
    /// threshold to decide it as the exact ones would. The capacities are then left as they were.
    double depthIntegratedD50(double height, double fraction, int32_t side);
    /// Appends (grain size, height) pairs at which the grain size changes between hmin and hmax.
    void computeD50(double hmin, double hmax, std::vector<double>& sizes, std::vector<double>& heights,
                    double fraction, int32_t side, Tracer* tracer) const;
    /// Appends a graded profile between hmin and hmax from the optimised point-bar parameters.
    void optimiseGrainProfile(double hmin, double hmax, std::vector<double>& sizes,
                              std::vector<double>& heights, double flowHeight, Tracer* tracer) const;

    /// "u0= ... hmean= ... u1= ... ", fixed, 3 decimals, fields of width 6.
    std::string print() const;

    double width() const { return _width; }
    double meanDepth() const { return _meanDepth; }
    double maxThickness() const { return _maxThickness; }
    double superElevationCoefficient() const { return _superElevationCoefficient; }
    double superElevation() const { return _superElevation; }
    double u0() const { return _u0; }
    double u1() const { return _u1; }
    void setU1(double u1) { _u1 = u1; }
    double meanConcentration() const { return _cmean; }
    double friction() const { return _friction; }
    /// The bend-flow coefficients in the order the velocity-perturbation recurrence consumes them.
    const std::array<double, 4>& bendCoefficients() const { return _bend; }
    const std::vector<Grainsize>& grains() const { return _grains; }
    const std::vector<double>& capacities() const { return _capacities; }
    MeanderCalculator* calculator() const { return _calc; }

    static constexpr size_t SCALAR_COUNT = 13;
    /// The state's reals, as a run leaves them and a saved channel keeps them: width, mean depth, max
    /// thickness, super-elevation coefficient, super-elevation, u0, u1, mean concentration, friction
    /// and the four bend-flow coefficients.
    std::array<double, SCALAR_COUNT> scalars() const;
    void setScalars(const std::array<double, SCALAR_COUNT>& values);

private:
    bool isTurbiditic() const;
    void computeDepthsAndCoefficients(double width, double meanDepth, double u0);
    /// The part of `init` before the grain classes.
    void initFlow(double width, double meanDepth, double u0, double u1, double friction);
    bool sharesCoefficients(const Flow& before, double width, double meanDepth, double u0) const;
    double superElevationAt(double curvature) const;
    /// The class `d50At` would give after the depth-integrated capacities, from estimated powers;
    /// -1 where the estimates cannot decide it.
    int32_t estimatedFinerClass(double height, double fraction, int32_t side) const;
    /// The capacity of one class over the levels of `RouseLevels::bases`.
    double depthIntegratedCapacity(int32_t grainClass, double shear, const std::vector<double>& bases) const;
    /// Each scaled field becomes k x field + the other's field (none: + 0).
    Flow combined(const Flow* other, double k) const;

    double _width = 0.0;
    double _meanDepth = 0.0;
    double _maxThickness = 0.0;
    double _superElevationCoefficient = 0.0;
    double _superElevation = 0.0;
    double _u0 = 0.0;
    double _u1 = 0.0;
    double _cmean = 0.0;
    double _friction = 0.0;
    std::array<double, 4> _bend{};
    std::vector<Grainsize> _grains;
    std::vector<double> _capacities;
    MeanderCalculator* _calc = nullptr;
};

}  // namespace ravol
