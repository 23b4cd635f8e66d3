#pragma once

#include <string>

#include "kernel/foundation/grids/GridReal.h"

namespace ravol {

/// An erodibility map: a grid of erodibility values, possibly normalised so that its values,
/// shifted by an offset, have the mean `coef`.
class EMap : public GridReal {
public:
    EMap() = default;
    /// The geometry copied, every node undefined.
    explicit EMap(const GridParams& geometry) : GridReal(geometry) {}
    ~EMap() override = default;

    /// Reads the map, then normalises it.
    virtual bool read_and_normalize(const std::string& path, double coef, double offset);
    /// Every defined value v becomes (v - offset) * coef / shifted_mean(offset).
    virtual bool normalize(double coef, double offset);

    /// Mean of (v - offset) over the defined values; 1 (with a message as last error) when it is below 1e-6.
    double shifted_mean(double offset) const;
    /// (v - offset) * coef / mean.
    static double normalized_value(double coef, double offset, double mean, double v) {
        return (v - offset) * coef / mean;
    }
};

}  // namespace ravol
