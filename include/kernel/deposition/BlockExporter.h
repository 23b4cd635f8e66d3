#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kernel/foundation/grids/GridFormat.h"

namespace ravol {

class Domain;

/// Writes a box of a domain's block, sampled on a regular vertical grid, as a 3-D grid file.
/// Nodes are dx, dy, dz [m] apart; the grid sits at the world position of the box's first column
/// with the domain's rotation. The cells of a column stack up from zmin, each sampled at its node, its
/// centre: the location z is the lowest node, zmin + dz / 2 [m], and every value is the deposit at the
/// elevation the grid gives its node.
/// Variables, in this order when asked: "Facies" (code, undefined 255), "Grain Size" (normalised,
/// undefined -1) and "Age" (iterations, undefined 0).
class BlockExporter {
public:
    struct Box {
        int32_t i0 = 0;
        int32_t i1 = 0;
        int32_t j0 = 0;
        int32_t j1 = 0;
    };
    struct Variables {
        bool facies = false;
        bool grain = false;
        bool age = false;
    };

    explicit BlockExporter(const Domain& domain) : _domain(domain) {}

    /// Why a block of ni x nj columns from zmin to zmax [m], cells dz [m] high, cannot be written: more
    /// nodes than a grid file holds (GRID_MAX_NODES), with the smallest step, named `step`, that fits;
    /// empty when it fits.
    static std::string sizeRefusal(int32_t ni, int32_t nj, double zmin, double zmax, double dz,
                                   const std::string& step);

    /// zmin and zmax are geographic (1e30: the block's own); given bounds are widened by the range
    /// of the flattening surface when it holds values.
    bool save(const std::string& fileName, GridFormat format, double dz, const Box& box,
              const Variables& variables, double zmin, double zmax, const std::string& cellOrder,
              const std::string& undefinedText) const;

private:
    /// The sampled box, columns with i outer and j inner, samples from the lowest up; each variable
    /// only when asked.
    struct Samples {
        std::unique_ptr<uint8_t[]> facies;
        std::unique_ptr<int32_t[]> ages;
        std::unique_ptr<double[]> grains;
    };

    /// Layers of dz [m] from zmin to zmax [m], one at least, for a block that fits.
    static int32_t layerCount(double zmin, double zmax, double dz);
    /// Height of the flattening surface above its lowest defined node [m]; 0 without values.
    double flatteningRange() const;
    /// Samples the box's columns at nz nodes dz [m] apart from lowestNode up, one progress step per
    /// row; false when stopped before the last row or failing.
    bool sampleBlock(const Box& box, const Variables& variables, double dz, double lowestNode, int32_t nz,
                     Samples& samples) const;
    bool sampleAndWrite(const std::string& fileName, GridFormat format, double dz, const Box& box,
                        const Variables& variables, double zmin, double zmax, const std::string& cellOrder,
                        const std::string& undefinedText) const;

    const Domain& _domain;
};

}  // namespace ravol
