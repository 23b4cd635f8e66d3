#pragma once

#include <cstddef>
#include <cstdint>

#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/grids/Grid2DGeom.h"

namespace ravol {

/// A 2-D grid of cells of type T, one per node of its geometry, stored row by row in one array:
/// cell (i, j) is element i + j * nx. An owning grid allocates the cells value-initialised (plain cells
/// start as zero, false or null) and frees them; a view (the iterator) shares another grid's cells.
/// Invariant: the array holds the nx * ny cells of the geometry in force when it was allocated,
/// and no access reaches past it.
template <typename T>
class Grid2D : public Grid2DGeom {
public:
    Grid2D(double dx, double dy, int32_t nx, int32_t ny, double ox, double oy, int32_t refinement)
        : Grid2DGeom(dx, dy, nx, ny, ox, oy, refinement),
          _first_element(new T[cellCount()]()),
          _owns(true),
          _cell_count(cellCount()) {
        RAVOL_CHECK(_first_element != NULL);
    }
    Grid2D(const Grid2D&) = delete;
    Grid2D& operator=(const Grid2D&) = delete;
    ~Grid2D() override { release(); }

    /// Frees the cells of an owning grid; the geometry stays. A view is left as it is.
    void reset() override {
        if (_owns) release();
    }

    /// An owning grid takes the 2-D geometry given (lags and origin [m], node counts) over the cells it
    /// holds, which keep their values; false, with nothing changed, when they are too few.
    bool reshape(double dx, double dy, int32_t nx, int32_t ny, double ox, double oy) {
        if (!_owns || nx <= 0 || ny <= 0 || static_cast<size_t>(nx) * static_cast<size_t>(ny) > _cell_count) {
            return false;
        }
        set_2d(dx, dy, nx, ny, ox, oy);
        return true;
    }

    /// The cell of node (i, j); raises for a grid without cells or an index outside the grid.
    T* at(int32_t i, int32_t j) { return _first_element + checkedOffset(i, j); }
    const T* at(int32_t i, int32_t j) const { return _first_element + checkedOffset(i, j); }
    T* get_element(int32_t i, int32_t j) { return at(i, j); }
    const T* get_element(int32_t i, int32_t j) const { return at(i, j); }

protected:
    struct ViewOf {
        Grid2D& grid;
    };
    /// A non-owning view on the cells of a grid, with a copy of its geometry.
    explicit Grid2D(ViewOf view)
        : Grid2DGeom(static_cast<const Grid2DGeom&>(view.grid)),
          _first_element(view.grid._first_element),
          _owns(false),
          _cell_count(view.grid._cell_count) {}

    /// True when the geometry addresses no cell beyond the array.
    bool geometryFitsCells() const { return _nx > 0 && _ny > 0 && cellCount() <= _cell_count; }

    T* _first_element = nullptr;
    bool _owns = false;
    /// Number of cells in the array, whatever the geometry says later.
    size_t _cell_count = 0;

private:
    size_t cellCount() const { return static_cast<size_t>(_nx) * static_cast<size_t>(_ny); }

    [[gnu::always_inline]] size_t checkedOffset(int32_t i, int32_t j) const {
        RAVOL_CHECK(_first_element != NULL);
        RAVOL_CHECK(i >= 0);
        RAVOL_CHECK(j >= 0);
        RAVOL_CHECK(i < _nx);
        RAVOL_CHECK(j < _ny);
        const size_t offset = static_cast<size_t>(i) + static_cast<size_t>(j) * static_cast<size_t>(_nx);
        RAVOL_CHECK(offset < _cell_count);
        return offset;
    }

    void release() {
        if (_owns) delete[] _first_element;
        _first_element = nullptr;
        _cell_count = 0;
    }
};

}  // namespace ravol
