#pragma once

#include <cstdint>
#include <vector>

namespace ravol {

class Domain;

/// Samples the block of a domain on a regular vertical grid: dz [m] apart from zmin (geographic
/// elevations), nz samples per column. Reads the columns; writes the facies codes (255 outside a
/// column), ages [iterations] (0 outside) and normalised grain values (-1 outside) into the given
/// vectors, columns with i outer and j inner, samples from the lowest up.
/// An optional zmin or nz that is absent or undefined (1e30, INT_MAX) is taken from the block;
/// when present, it receives the value used.
class RegularSampler {
public:
    explicit RegularSampler(const Domain& domain) : _domain(domain) {}

    /// Column (i, j) alone; the outputs are replaced.
    bool samplePile(int32_t i, int32_t j, double dz, std::vector<uint8_t>& facies, std::vector<int32_t>* ages,
                    std::vector<double>* grains, double* zmin, int32_t* nz) const;
    /// Every column of the inclusive box, appended to the outputs, one progress step per i.
    bool sampleBox(int32_t i0, int32_t i1, int32_t j0, int32_t j1, double dz, std::vector<uint8_t>& facies,
                   std::vector<int32_t>* ages, std::vector<double>* grains, double* zmin, int32_t* nz) const;

    /// The whole grid; empty when the sampling fails.
    std::vector<uint8_t> facies(double dz, double zmin, int32_t nz) const;
    std::vector<double> grains(double dz, double zmin, int32_t nz) const;
    std::vector<int32_t> ages(double dz, double zmin, int32_t nz) const;

private:
    /// Chooses the discretisation policy from what is given and applies it; returns (zmin, nz).
    void discretize(double dz, const double* zmin, const int32_t* nz, double& z0, int32_t& n) const;
    bool sampleWholeGrid(double dz, double zmin, int32_t nz, std::vector<uint8_t>& facies,
                         std::vector<int32_t>* ages, std::vector<double>* grains) const;

    const Domain& _domain;
};

}  // namespace ravol
