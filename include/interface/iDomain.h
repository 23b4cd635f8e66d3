#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/foundation/geometry/Point2D.h"
#include "kernel/foundation/grids/GridParams.h"
#include "kernel/wells/WellStat.h"

namespace ravol {

class GridReal;
class iChannel;

/// The simulated block as the views, the analysis windows and the exports see it: the grid's place
/// in the world, the regional slope, whole-grid extrema [m], coordinate conversions between world,
/// local (unrotated, [m]) and index frames, the per-unit vectors, the regularly resampled block and
/// the conditioning statistics. Elevations named "Geo" are geographic, the others relative to the
/// reference elevation. Deleting through this interface deletes the whole domain.
class iDomain {
public:
    /// Facies code of a regular sample outside every column: no deposit there.
    static constexpr uint8_t NO_DEPOSIT = 255;

    virtual ~iDomain() = default;

    virtual double getSlope() const = 0;
    virtual double getSlopeX() const = 0;
    virtual double getSlopeY() const = 0;
    virtual double getReferenceElevation() const = 0;
    /// Grid rotation [degrees].
    virtual double getRotation() const = 0;
    /// Flow azimuth [whole degrees].
    virtual double getFlowDirection() const = 0;
    virtual double getErodibilityCoef() const = 0;
    virtual uint32_t getMaxAge() const = 0;
    virtual double getTopMaxGeo() const = 0;
    virtual double getZMaxGeo() const { return getTopMaxGeo(); }
    virtual double getSurfaceMinGeo() const = 0;
    virtual double getBottomMinGeo() const = 0;
    virtual double getTopMax() const = 0;
    virtual double getZMax() const { return getTopMax(); }
    virtual double getSurfaceMin() const = 0;
    virtual double getBottomMin() const = 0;
    virtual double getDx() const = 0;
    virtual double getDy() const = 0;
    virtual int32_t getNx() const = 0;
    virtual int32_t getNy() const = 0;
    virtual GridParams getGridParams() const = 0;
    virtual double getMeanTopGeo(bool withWater) const = 0;
    virtual double getFaciesProportion(int32_t code, double zmin, double zmax) const = 0;
    virtual double getFaciesProportionInBox(int32_t code, int32_t i0, int32_t i1, int32_t j0, int32_t j1,
                                            double zmin, double zmax) const = 0;
    virtual Point2D indexToGeo(int32_t i, int32_t j) const = 0;
    virtual Point2D localToGeo(const Point2D& local) const = 0;
    virtual Point2D geoToLocal(const Point2D& world) const = 0;
    virtual Point2D indexToLocal(int32_t i, int32_t j) const = 0;
    /// Node indices, each rounded half away from zero.
    virtual Point2D localToIndex(const Point2D& local) const = 0;
    virtual Point2D geoToIndex(const Point2D& world) const = 0;
    virtual bool isInside(int32_t i, int32_t j) const = 0;
    virtual std::vector<double> getThicknesses() const = 0;
    virtual std::vector<uint8_t> getFaciesCodes() const = 0;
    virtual std::vector<double> getGrainValues() const = 0;
    virtual std::vector<int32_t> getGrainClasses() const = 0;
    virtual std::vector<int32_t> getCumulatedAges() const = 0;
    /// Optional outputs and bounds may be null.
    virtual bool getRegularPile(int32_t i, int32_t j, double dz, std::vector<uint8_t>& facies,
                                std::vector<int32_t>* ages = nullptr, std::vector<double>* grains = nullptr,
                                double* zmin = nullptr, int32_t* nz = nullptr) = 0;
    virtual bool getRegular(int32_t i0, int32_t i1, int32_t j0, int32_t j1, double dz,
                            std::vector<uint8_t>& facies, std::vector<int32_t>* ages = nullptr,
                            std::vector<double>* grains = nullptr, double* zmin = nullptr,
                            int32_t* nz = nullptr) = 0;
    virtual std::vector<uint8_t> getRegularFacies(double dz, double zmin, int32_t nz) = 0;
    virtual std::vector<double> getRegularGrain(double dz, double zmin, int32_t nz) = 0;
    virtual std::vector<int32_t> getRegularAge(double dz, double zmin, int32_t nz) = 0;
    virtual bool fillTopography(GridReal& grid, bool withWater, int32_t iteration) const = 0;
    virtual bool saveSimu(const std::string& fileName, double dz, bool withFacies, bool withGrain,
                          bool withAge, double zmin, double zmax, const std::string& cellOrder) = 0;
    virtual std::vector<WellStat> getConditioningStats() const = 0;
    virtual bool writeConditioningStats(const std::string& path, const WellStat& total,
                                        const std::vector<WellStat>& perWell) const = 0;
    virtual bool discretizeChannel(GridReal& grid, const iChannel* channel) = 0;

private:
    // A channel measures its sinuosity against the domain it is handed through this interface.
    friend class Channel;
    /// Length of the domain along the flow [m].
    virtual double flowLength() const = 0;
};

}  // namespace ravol
