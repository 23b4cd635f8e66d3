#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/foundation/base/BinaryReader.h"
#include "kernel/foundation/base/BinaryWriter.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/geometry/Point2D.h"
#include "kernel/foundation/parameters/Constants.h"

namespace ravol {

/// A vertical collection of units at one place: the common base of a deposition column and of a
/// conditioning well. Elevations are relative [m]: a relative elevation e lies at the geographic
/// elevation e + _zref + _zflat. _zlimit of 1e30 means no upper limit.
/// Writes and reads the binary base record: _zref, _zb, _zt (f64), the unit count (i32), the units.
class VCollection {
public:
    /// Largest unit count a record may hold; a larger count read from a file is refused.
    static constexpr int32_t MAX_UNITS = 1 << 24;

    explicit VCollection(double z) : _zb(z), _zt(z) {}
    VCollection(const VCollection&) = default;
    VCollection& operator=(const VCollection&) = default;
    virtual ~VCollection() = default;

    virtual void setUpperLimit(double z) { _zlimit = z; }
    /// `z` is geographic.
    virtual void setUpperLimitGeo(double z) { _zlimit = z - _zref - _zflat; }
    /// Relative to the reference elevation and the flattening shift; 1e30 when there is none.
    double getUpperLimit() const { return _zlimit; }
    virtual void setReferenceElevation(double z) { _zref = z; }
    /// Changes the shift while the geographic bottom and top stay where they are.
    virtual void setFlatteningShift(double shift);

    /// Empty when the reference, bottom and top elevations of the base record are within the
    /// elevation limits with the bottom not above the top; otherwise what is wrong.
    std::string checkElevations() const;

    /// Place in the domain grid's unrotated local frame [m].
    Point2D _location;
    /// Same place in world coordinates [m].
    Point2D _location_geo;
    /// Reference elevation [m].
    double _zref = 0.0;
    /// Flattening shift [m].
    double _zflat = 0.0;
    /// Bottom elevation, relative [m].
    double _zb = 0.0;
    /// Top elevation, relative [m].
    double _zt = 0.0;
    /// Upper limit, relative [m].
    double _zlimit = UNDEFINED_REAL;

protected:
    template <class Unit>
    BinaryWriter& writeRecord(BinaryWriter& out, const std::vector<Unit>& units) const;
    /// Reads the record into `units`; false, with no unit allocated, when the count is negative,
    /// above MAX_UNITS or more than the bytes left can hold; false when the input runs short.
    template <class Unit>
    bool readRecord(BinaryReader& in, std::vector<Unit>& units);

private:
    void writeHead(BinaryWriter& out, size_t count) const;
    /// Reads the three elevations and the count, and checks the count against the bytes left.
    bool readHead(BinaryReader& in, uint64_t unitBytes, int32_t& count);
};

template <class Unit>
BinaryWriter& VCollection::writeRecord(BinaryWriter& out, const std::vector<Unit>& units) const {
    writeHead(out, units.size());
    if constexpr (Unit::RECORD_IS_OBJECT) {
        out.writeBytes(reinterpret_cast<const uint8_t*>(units.data()), units.size() * sizeof(Unit));
    } else {
        for (const Unit& unit : units) unit.write(out);
    }
    return out;
}

template <class Unit>
bool VCollection::readRecord(BinaryReader& in, std::vector<Unit>& units) {
    units.clear();
    int32_t count = 0;
    if (!readHead(in, Unit::RECORD_BYTES, count)) return false;
    if constexpr (Unit::RECORD_IS_OBJECT) {
        units.resize(static_cast<size_t>(count));
        return in.readBytes(reinterpret_cast<uint8_t*>(units.data()), units.size() * sizeof(Unit));
    } else {
        units.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            Unit unit;
            const bool ok = unit.read(in);
            units.push_back(unit);
            if (!ok) return false;
        }
        return true;
    }
}

}  // namespace ravol
