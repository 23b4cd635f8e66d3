#pragma once

#include <cmath>
#include <cstdint>
#include <locale>
#include <sstream>
#include <string>
#include <type_traits>

#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/base/NumberText.h"

namespace ravol {

/// An adjustable number of a view (visible range, exaggeration, section cursor, camera angle): a
/// value that remembers its initial value, moves by whole increments, stays within its bounds and,
/// with a period, wraps around it (the angles, period 360 [degrees]).
/// Invariants after construction: _increment > 0; _period >= 0; with a period, _upper >= _lower +
/// _period; _lower <= _value <= _upper whenever _lower <= _upper. The owner may set any field and
/// then calls normalize. T is double or int.
template <typename T>
class Attribute {
public:
    Attribute(T in_initial, T in_increment, T in_lower_boundary, T in_upper_boundary, T in_period)
        : _initial(in_initial),
          _value(in_initial),
          _increment(in_increment),
          _lower(in_lower_boundary),
          _upper(in_upper_boundary),
          _period(in_period) {
        RAVOL_CHECK(in_increment > 0);
        if (in_period > 0) RAVOL_CHECK(in_upper_boundary >= (in_lower_boundary + in_period));
        if (in_period < 0) _period = 0;
        normalize();
        _initial = _value;
    }
    Attribute(const Attribute&) = default;
    Attribute& operator=(const Attribute&) = default;
    virtual ~Attribute() = default;

    /// Wraps the value into [_lower, _lower + _period] (both ends kept: with period 360 from 0,
    /// 360 stays 360 and 720 gives 360), then clamps it to the bounds. A real that is not finite
    /// goes to the lower bound.
    void normalize() {
        if (_period != 0) wrap();
        if constexpr (std::is_floating_point_v<T>) {
            if (!std::isfinite(_value)) _value = _lower;
        }
        if (_value < _lower) _value = _lower;
        if (_value > _upper) _value = _upper;
    }

    /// Adds n increments one at a time (subtracts them for n < 0), then normalizes.
    void step(int n) {
        for (int k = 0; k < n; ++k) _value += _increment;
        for (int k = 0; k > n; --k) _value -= _increment;
        normalize();
    }

    /// The six fields in order, separated by one blank; reals in the shortest text that reads back.
    std::string to_string() const {
        return text(_initial) + " " + text(_value) + " " + text(_increment) + " " + text(_lower) + " " +
               text(_upper) + " " + text(_period);
    }

    /// Reads the six fields in order; fields missing at the end keep their values. Checks nothing.
    bool from_string(const std::string& in) {
        std::istringstream stream(in);
        stream.imbue(std::locale::classic());
        for (T* field : {&_initial, &_value, &_increment, &_lower, &_upper, &_period}) {
            T read{};
            if (!(stream >> read)) break;
            *field = read;
        }
        return true;
    }

    T _initial;
    T _value;
    T _increment;
    T _lower;
    T _upper;
    T _period;

private:
    /// The result of subtracting the period while (value - lower) / period > 1, then adding it while
    /// (value - lower) / period < 0, reached in a bounded number of operations.
    void wrap() {
        if constexpr (std::is_floating_point_v<T>) {
            const T offset = _value - _lower;
            if (offset / _period > 1) {
                const T rest = std::fmod(offset, _period);
                _value = _lower + (rest == 0 ? _period : rest);
            } else if (offset / _period < 0) {
                const T rest = std::fmod(offset, _period);
                _value = rest == 0 ? _lower : _lower + rest + _period;
            }
        } else {
            // Integer quotients truncate toward zero: the subtraction stops once the offset is
            // below two periods, the addition once it is above minus one period.
            const int64_t period = _period;
            int64_t offset = static_cast<int64_t>(_value) - _lower;
            if (offset / period > 1) offset -= (offset / period - 1) * period;
            if (offset / period < 0) offset += (-offset / period) * period;
            _value = static_cast<T>(_lower + offset);
        }
    }

    static std::string text(T v) {
        if constexpr (std::is_floating_point_v<T>) {
            return NumberText::roundTrip(v);
        } else {
            return NumberText::integer(v);
        }
    }
};

}  // namespace ravol
