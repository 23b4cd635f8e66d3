#pragma once

#include <cstdint>
#include <string>

#include "kernel/batch/BatchFile.h"
#include "kernel/batch/BatchInput.h"
#include "kernel/foundation/base/NumericCast.h"

namespace ravol {

/// One keyword line of a batch file while it is applied: the trimmed line, its key and value, the
/// number the value is (0 when it is none), the converter that reports what it changes and the file
/// it comes from.
struct BatchEntry {
    const std::string& line;
    const std::string& key;
    const std::string& value;
    double number = 0.0;
    const BatchInput& input;
    const BatchFile& file;

    /// The number as a keyword of 32 bits takes it; the reader took none beyond the keyword's field.
    int32_t integer() const { return NumericCast::saturateToInt32(number); }
    /// The number as a facies id takes it, one byte.
    uint8_t byte() const { return NumericCast::saturateToByte(number); }
    /// The refusal of this line for `reason`, naming the file and the line.
    std::string refusal(const std::string& reason) const { return file.valueRefusal(reason); }
};

}  // namespace ravol
