#pragma once

#include <string>
#include <vector>

#include "kernel/foundation/parameters/Constants.h"

namespace ravol {

/// The header items of a LAS file (or of a LAS-like trajectory file), and the intervals that the LAS rows
/// become: the top of the first recorded row, then one entry per recorded row, its bottom measured depth
/// [m] and its attribute and label texts. STRT, STOP and STEP are in the file's depth unit, the intervals
/// and ELEV in [m]; 1e30 marks an item that is absent.
class LasHeader {
public:
    /// Value that stands for an undefined row when the file does not say.
    static constexpr double DEFAULT_NULL = -9999.0;

    /// Sets the header items back to their defaults; the entries are kept.
    void resetItems() {
        _wellName.clear();
        _elev = 0.0;
        _step = UNDEFINED_REAL;
        _delimiter = '\0';
        _depthUnit.clear();
        _depthScale = 1.0;
        _null = DEFAULT_NULL;
        _strt = UNDEFINED_REAL;
        _stop = UNDEFINED_REAL;
        _xWell = UNDEFINED_REAL;
        _yWell = UNDEFINED_REAL;
    }

    std::string _wellName;
    /// Elevation of the rotary table [m], converted from its own unit.
    double _elev = 0.0;
    /// Depth step of the rows; 1e30 allows irregular rows (STEP 0 or no STEP).
    double _step = UNDEFINED_REAL;
    /// Field delimiter of the rows: '\0' for runs of white space (no DLM, or SPACE), or tab or comma.
    char _delimiter = '\0';
    /// The depth unit as STRT writes it after its dot ("M", "F", ".1IN"; empty: metres).
    std::string _depthUnit;
    /// Metres per depth unit: 1 for metres, 0.3048 for feet, 0.00254 for tenths of an inch.
    double _depthScale = 1.0;
    double _null = DEFAULT_NULL;
    double _strt = UNDEFINED_REAL;
    double _stop = UNDEFINED_REAL;
    double _xWell = UNDEFINED_REAL;
    double _yWell = UNDEFINED_REAL;
    /// Measured depth of the top of the first recorded row: STRT for the first row, else the bottom of
    /// the row above it.
    double _top = UNDEFINED_REAL;
    /// Measured depth of the bottom of each recorded row's interval.
    std::vector<double> _bottoms;
    /// The attribute field as written, or "UDF" for an undefined row.
    std::vector<std::string> _attributes;
    /// The attribute field as written, or "Undefined" for an undefined row.
    std::vector<std::string> _labels;
};

}  // namespace ravol
