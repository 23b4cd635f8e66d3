#pragma once

#include <cstdint>
#include <string>

#include "kernel/batch/BatchInput.h"

namespace ravol {

/// One keyword line of a batch file while it is applied: the trimmed line, its key and value, the
/// number that begins the value (0 when it holds none) and the converter that reports what it changes.
struct BatchEntry {
    const std::string& line;
    const std::string& key;
    const std::string& value;
    double number = 0.0;
    const BatchInput& input;

    /// The number as an integer keyword takes it, a warning naming the key when it does not fit.
    int32_t integer() const { return input.integer(key, number); }
};

}  // namespace ravol
