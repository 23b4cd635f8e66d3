#pragma once

#include <cstdint>
#include <vector>

namespace ravol {

struct ChannelCell;
class GridParams;
class iChannelPoint;
class iDomain;

/// A channel as the views read it: its width [m], slope, elevations [m], mean flow [m/s, m],
/// the measures of its centreline and access to its points, 0 being the most upstream one and
/// -1 the most downstream one.
class iChannel {
public:
    virtual ~iChannel() = default;

    virtual double width() const = 0;
    virtual double slope() const = 0;
    virtual double meanElevation() const = 0;
    virtual double maxElevation() const = 0;
    virtual double minElevation() const = 0;
    virtual double meanVelocity() const = 0;
    /// Mean of the absolute velocity perturbations of the points, as their last hydraulic update left them.
    virtual double meanVelocityPerturbation() const = 0;
    virtual double meanDepth() const = 0;
    virtual double sinuosity(bool useDomain, const iDomain* domain) const = 0;
    virtual double inflexionSinuosity() const = 0;
    virtual double tortuosity(bool useDomain, const iDomain* domain) const = 0;
    virtual double wavelength() const = 0;
    virtual double amplitude() const = 0;
    virtual int32_t pointCount() const = 0;
    virtual iChannelPoint* point(int32_t idx) const = 0;

private:
    // The domain discretises a channel it is handed through this interface from the cells the
    // channel covers on its grid, without knowing the class behind it.
    friend class Domain;
    virtual void computeCells(const GridParams& grid, std::vector<ChannelCell>& cells) const = 0;
};

}  // namespace ravol
