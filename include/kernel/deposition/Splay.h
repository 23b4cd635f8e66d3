#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "kernel/channel/IPos.h"
#include "kernel/foundation/geometry/Point2D.h"
#include "kernel/foundation/geometry/Vector2D.h"
#include "kernel/foundation/random/GaussianDistributionGenerator.h"
#include "kernel/foundation/random/UniformDistributionGenerator.h"

namespace ravol {

class Domain;
class MassBalance;
class MeanderCalculator;
class SeedGenerator;

/// A crevasse splay laid from a levee breach: a teardrop lobe along an axis, thickest and coarsest
/// near the axis and the breach, and, for the larger splays, small distributary channels that
/// wander down the surface inside the lobe, each ending in a small lobe of its own.
/// Reads the domain's surface; writes deposits (and erosions near the breach) into its columns
/// through the mass balance. Lengths and elevations in the domain's local frame [m]; grain values
/// normalised ((class + 1) x 0.0625).
/// The formula service and the seed generator are shared with the caller, not owned.
class Splay {
public:
    /// Breach point and axis direction (normalised here), lobe length L [m], shape factor A, top
    /// elevation [m], maximum thickness h0 [m], widest fraction f, band factor B, band centre C
    /// (fraction of L) and band steepness D.
    Splay(MeanderCalculator& calc, SeedGenerator& seed, const Point2D& breach, const Vector2D& axis, double L,
          double A, double top, double h0, double f, double B, double C, double D);
    Splay(const Splay&) = delete;
    Splay& operator=(const Splay&) = delete;

    /// Grain classes at the top and the bottom of the range, and the relative height in (0, 1) of
    /// the mid value.
    void setGrainRange(int32_t grmax, int32_t grmin, double z_halfgr);
    /// Grain class at the relative height `z_ratio` in [0, 1] of the range.
    int32_t grainClassAt(double z_ratio) const;
    /// Half-width [m] of the lobe scaled by k at the axial distance s [m].
    double widthAt(double s, double k) const;
    /// Surface elevation (top plus water) [m] at a local point, and the downslope vector (the
    /// negated gradient); (0, 0) on the last row or column and outside the grid.
    std::pair<double, Vector2D> getSurfaceAndSlope(const Domain& domain, const Point2D& local) const;
    /// Lays the lobe of facies code 4 (CSI), 6 (CSII) or any other (CCh) at `iteration`, eroding
    /// near the breach; `touched`, when given, gets the nodes eroded or lying below the top.
    void depositLobe(Domain& domain, MassBalance& mb, int32_t iteration, int32_t code,
                     std::vector<IPos>* touched = nullptr);
    /// Grows up to 13 splay channels from the breach, each taking a share of the discharge Q
    /// [m3/s] on the slope S with friction Cf, another one following with probability p; returns
    /// the number of channels.
    int32_t buildChannels(Domain& domain, MassBalance& mb, int32_t iteration, double Q, double S, double Cf,
                          double p, std::vector<IPos>* touched = nullptr);

    const Point2D point;
    const Vector2D direction;
    const double ztop;
    const double length;
    const double shape;
    const double thickness;
    const double widest;
    const double band;
    const double bandCentre;
    const double bandSteepness;

private:
    /// Most channels one splay grows.
    static constexpr int32_t MAX_CHANNELS = 13;
    /// Most steps of one channel: a channel that circles inside its lobe stops there.
    static constexpr int32_t MAX_STEPS = 100000;

    /// Grows one channel of discharge q [m3/s] and lays its end lobe; nothing when its section
    /// cannot be formed (no discharge, slope or friction).
    void growChannel(Domain& domain, MassBalance& mb, int32_t iteration, double q, double S, double Cf,
                     std::vector<IPos>* touched);
    /// Carves and fills one channel step of half-width w and depth h between two points.
    void carveStep(Domain& domain, MassBalance& mb, int32_t iteration, const Point2D& from, double zFrom,
                   const Vector2D& normalFrom, const Point2D& to, double zTo, const Vector2D& normalTo,
                   double w, double h, std::vector<IPos>* touched);
    /// Relative thickness (0 to 1) of the lobe at axial distance K and cross distance X [m].
    double relativeThickness(double K, double X) const;
    /// True while a point lies inside the lobe's outline.
    bool isInsideLobe(const Point2D& p) const;

    double _maxgr = 11.0;
    double _mingr = 8.0;
    double z_halfgr = 0.5;
    MeanderCalculator& _calc;
    SeedGenerator& _seed;
    GaussianDistributionGenerator _noise;
    UniformDistributionGenerator _toss;
    UniformDistributionGenerator _discharge;
    std::vector<Point2D> _nodes;
};

}  // namespace ravol
