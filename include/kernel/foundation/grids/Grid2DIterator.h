#pragma once

#include <cstddef>
#include <cstdint>

#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/grids/Grid2D.h"

namespace ravol {

/// A view that walks the cells of a `Grid2D` one cell along a row or one row up or down, without
/// owning them. Moves stop at the border: they answer false and leave the iterator where it was.
/// Invariant: current = row start + i and row start = first cell + j * nx.
template <typename T>
class Grid2DIterator : public Grid2D<T> {
public:
    /// Stands on cell (0, 0) of `grid`, which must have its cells.
    explicit Grid2DIterator(Grid2D<T>& grid) : Grid2D<T>(typename Grid2D<T>::ViewOf{grid}) {
        RAVOL_CHECK(this->_first_element != NULL);
        RAVOL_CHECK(this->geometryFitsCells());
        _current = this->_first_element;
        _row_start = this->_first_element;
    }
    ~Grid2DIterator() override { this->_owns = false; }

    virtual bool prev_i() {
        if (_i == 0) return false;
        --_current;
        --_i;
        return true;
    }
    virtual bool next_i() {
        if (_i + 1 >= this->_nx) return false;
        ++_current;
        ++_i;
        return true;
    }
    virtual bool prev_j() {
        if (_j == 0) return false;
        _current -= this->_nx;
        _row_start -= this->_nx;
        --_j;
        return true;
    }
    virtual bool next_j() {
        if (_j + 1 >= this->_ny) return false;
        _current += this->_nx;
        _row_start += this->_nx;
        ++_j;
        return true;
    }
    /// Back to the first cell of the current row.
    virtual T* row_start() {
        _current = _row_start;
        _i = 0;
        return _current;
    }
    virtual T* current() { return _current; }

    /// Moves to the next cell in array order (the next cell of the row, or the first of the next row);
    /// false on the last cell.
    bool next() {
        if (next_i()) return true;
        if (_j + 1 >= this->_ny) return false;
        row_start();
        return next_j();
    }
    /// Stands on cell (in_x, in_y); raises for a cell outside the grid.
    void set_position(int32_t in_x, int32_t in_y) {
        RAVOL_CHECK(in_x >= 0);
        RAVOL_CHECK(in_x < this->_nx);
        RAVOL_CHECK(in_y >= 0);
        RAVOL_CHECK(in_y < this->_ny);
        _row_start = this->at(0, in_y);
        _current = _row_start + in_x;
        _i = in_x;
        _j = in_y;
    }
    int32_t get_i() const { return _i; }
    int32_t get_j() const { return _j; }

private:
    T* _current = nullptr;
    T* _row_start = nullptr;
    int32_t _i = 0;
    int32_t _j = 0;
};

}  // namespace ravol
