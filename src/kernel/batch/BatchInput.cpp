#include "kernel/batch/BatchInput.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <string_view>

#include "kernel/batch/FileHelpers.h"
#include "kernel/engine/SurfaceSteps.h"
#include "kernel/foundation/base/BaseDataFile.h"
#include "kernel/foundation/base/NonRegularFile.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/NumericCast.h"
#include "kernel/foundation/base/PlainFileName.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/grids/GridReal.h"
#include "kernel/foundation/parameters/Keywords.h"
#include "kernel/foundation/parameters/ParameterTable.h"

namespace ravol {

namespace {

/// The keywords of whole numbers that the batch reads itself, outside the parameter store.
const std::string_view BATCH_WHOLE_NUMBERS[] = {
    "TRACE_LEVEL",
    "USE_TURBIDITE",
    "USER_CLASS_TYPE",
    "USER_CLASS_FAC_ID",
    "BASEMENT_FACIES",
    "KVX_IT",
    "STATS_IT",
    "LAUNCH_IT",
    "NEW_TOPO_MODE",
    "NEW_TOPO_FACIES",
    "NEXUS_ISBX",
    "NEQSUS_ISBX",
    kw::SINUOSITY_INTERVAL,
    kw::CURVATURE_PTS_NB,
    kw::COND_MIG_WELLS_FACTOR,
};

}  // namespace

bool BatchInput::takesWholeNumber(const std::string& key) {
    const KeywordRow* row = ParameterTable::find(key);
    if (row != nullptr) return row->type == ParameterType::Integer;
    if (ParameterTable::isSedimentLoadKeyword(key)) return true;
    return std::find(std::begin(BATCH_WHOLE_NUMBERS), std::end(BATCH_WHOLE_NUMBERS), key) !=
           std::end(BATCH_WHOLE_NUMBERS);
}

bool BatchInput::isWholeNumber(const std::string& value) {
    int64_t number = 0;
    return parseWholeValue(value, number);
}

int32_t BatchInput::integer(const std::string& key, double number) const {
    int32_t value = 0;
    if (NumericCast::toInt32(number, value)) return value;
    value = std::numeric_limits<int32_t>::min();
    _tracer.warning("Integer value out of range for " + key + ": " + NumberText::exact(number) + " (" +
                    NumberText::integer(value) + " kept)");
    return value;
}

uint8_t BatchInput::byte(const std::string& key, double number) const {
    const int32_t whole = integer(key, number);
    const auto value = static_cast<uint8_t>(static_cast<uint32_t>(whole) & 0xFFu);
    if (whole != value) {
        _tracer.warning("Value of " + key + " does not fit in a byte: " + NumberText::integer(whole) + " (" +
                        NumberText::integer(value) + " kept)");
    }
    return value;
}

uint32_t BatchInput::unsignedInteger(const std::string& key, double number) const {
    const int32_t whole = integer(key, number);
    const auto value = static_cast<uint32_t>(whole);
    if (whole < 0) {
        _tracer.warning("Negative value of " + key + ": " + NumberText::integer(whole) + " (" +
                        NumberText::integer(value) + " kept)");
    }
    return value;
}

std::string BatchInput::localPath(const std::string& name) const {
#ifdef _WIN32
    return name;
#else
    if (name.find('\\') == std::string::npos) return name;
    std::string local = name;
    std::replace(local.begin(), local.end(), '\\', '/');
    _tracer.debug("File name " + name + " read as " + local);
    return local;
#endif
}

bool BatchInput::isReadable(const std::string& name) const {
    const std::string path = localPath(name);
    if (hasControlCharacter(name) || !nonRegularFileRefusal(path).empty()) return false;
    std::ifstream file(path);
    return file.is_open();
}

bool BatchInput::isAppendable(const std::string& name) const {
    return isAppendableFile(localPath(name));
}

bool BatchInput::readGrid(const std::string& name, GridReal& grid, const std::string& failure) const {
    if (grid.read_file(localPath(name))) return true;
    _tracer.error(failure + name + ":\n" + grid.get_last_error());
    return false;
}

bool BatchInput::readSurface(const std::string& name, GridReal& grid, const std::string& failure) const {
    return readGrid(name, grid, failure) && SurfaceSteps::isWithinElevations(grid, failure + name, _tracer);
}

}  // namespace ravol
