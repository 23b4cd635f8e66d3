/*
 * Resamples columns onto regular levels of thickness dz, for one column, a box of columns or the
 * whole grid. discretize first settles the base elevation and the level count, which then hold for
 * all columns of the call; each column's resample writes to the output vectors. Standard
 * exceptions are turned into a tracer error and a false return. facies, grains and ages go through
 * sampleWholeGrid and return an empty vector on failure.
 */
#include "kernel/deposition/RegularSampler.h"

#include <climits>
#include <exception>

#include "kernel/deposition/Domain.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/parameters/Constants.h"

namespace ravol {

namespace {

bool isGiven(const double* value) {
    return value != nullptr && isDefined(*value);
}

bool isGiven(const int32_t* value) {
    return value != nullptr && isDefined(*value);
}

}  // namespace

// A null pointer and an undefined value both mean that the caller leaves the choice open.
void RegularSampler::discretize(double dz, const double* zmin, const int32_t* nz, double& z0,
                                int32_t& n) const {
    const bool withZmin = isGiven(zmin);
    const bool withNz = isGiven(nz);
    z0 = withZmin ? *zmin : 0.0;
    n = withNz ? *nz : 0;
    double zmax = 0.0;
    // The policy tells which values were given: 0 neither, 1 zmin only, 2 both, 3 nz only.
    const int32_t policy = withZmin ? (withNz ? 2 : 1) : (withNz ? 3 : 0);
    _domain.verticalDiscretization(dz, z0, zmax, n, policy);
}

// zmin and nz work both ways: they may prescribe the levels, and on success they return those
// used. On failure they keep the caller's values, because they are written after the resampling.
bool RegularSampler::samplePile(int32_t i, int32_t j, double dz, std::vector<uint8_t>& facies,
                                std::vector<int32_t>* ages, std::vector<double>* grains, double* zmin,
                                int32_t* nz) const {
    Tracer* tracer = _domain.getTracer();
    try {
        if (!_domain.isInside(i, j)) {
            if (tracer != nullptr) tracer->error("Wrong indices!");
            return false;
        }
        double z0 = 0.0;
        int32_t n = 0;
        discretize(dz, zmin, nz, z0, n);
        _domain.at(i, j)->resample(z0, n, dz, facies, ages, grains, false);
        if (zmin != nullptr) *zmin = z0;
        if (nz != nullptr) *nz = n;
        return true;
    } catch (const std::exception&) {
        if (tracer != nullptr) tracer->error("Error in getRegularPile!");
        return false;
    }
}

bool RegularSampler::sampleBox(int32_t i0, int32_t i1, int32_t j0, int32_t j1, double dz,
                               std::vector<uint8_t>& facies, std::vector<int32_t>* ages,
                               std::vector<double>* grains, double* zmin, int32_t* nz) const {
    Tracer* tracer = _domain.getTracer();
    try {
        // One step is reported per i of the box: announce exactly that many.
        const int64_t steps = int64_t{i1} - int64_t{i0} + 1;
        // The negative value announces the total and each later call reports one step: i from 2 to
        // 5 sends -4, then 1 four times. The upper test keeps the cast within int32.
        if (tracer != nullptr && steps > 0 && steps <= INT32_MAX)
            tracer->reportProgress(static_cast<int32_t>(-steps));
        double z0 = 0.0;
        int32_t n = 0;
        discretize(dz, zmin, nz, z0, n);
        if (zmin != nullptr) *zmin = z0;
        if (nz != nullptr) *nz = n;
        // The extents must be positive before the casts, since a negative one would become a huge
        // size_t.
        if (_domain.isInside(i0, j0) && _domain.isInside(i1, j1) && n > 0 && steps > 0 && j1 >= j0) {
            const size_t count =
                static_cast<size_t>(steps) * static_cast<size_t>(j1 - j0 + 1) * static_cast<size_t>(n);
            // Room is added on top of what the vectors already hold.
            facies.reserve(facies.size() + count);
            if (ages != nullptr) ages->reserve(ages->size() + count);
            if (grains != nullptr) grains->reserve(grains->size() + count);
        }
        for (int32_t i = i0; i <= i1; ++i) {
            for (int32_t j = j0; j <= j1; ++j)
                _domain.at(i, j)->resample(z0, n, dz, facies, ages, grains, true);
            // The tracer can stop the sampling by returning false; the vectors are then only
            // partly filled, which is why the functions below clear their result.
            if (tracer != nullptr && !tracer->reportProgress(1)) return false;
        }
        return true;
    } catch (const std::exception&) {
        if (tracer != nullptr) tracer->error("Error in getRegular!");
        return false;
    }
}

bool RegularSampler::sampleWholeGrid(double dz, double zmin, int32_t nz, std::vector<uint8_t>& facies,
                                     std::vector<int32_t>* ages, std::vector<double>* grains) const {
    // Passes the addresses of its own copies, so levels chosen by discretize do not reach the
    // caller.
    return sampleBox(0, _domain.get_nx() - 1, 0, _domain.get_ny() - 1, dz, facies, ages, grains, &zmin, &nz);
}

std::vector<uint8_t> RegularSampler::facies(double dz, double zmin, int32_t nz) const {
    std::vector<uint8_t> result;
    if (!sampleWholeGrid(dz, zmin, nz, result, nullptr, nullptr)) result.clear();
    return result;
}

std::vector<double> RegularSampler::grains(double dz, double zmin, int32_t nz) const {
    // Required by the sampling call but dropped afterwards.
    std::vector<uint8_t> facies;
    std::vector<double> result;
    if (!sampleWholeGrid(dz, zmin, nz, facies, nullptr, &result)) result.clear();
    return result;
}

std::vector<int32_t> RegularSampler::ages(double dz, double zmin, int32_t nz) const {
    std::vector<uint8_t> facies;
    std::vector<int32_t> result;
    if (!sampleWholeGrid(dz, zmin, nz, facies, &result, nullptr)) result.clear();
    return result;
}

}  // namespace ravol
