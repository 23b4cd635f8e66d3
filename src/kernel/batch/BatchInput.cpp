/*
 * Checks the numbers and files that a batch names, and turns what it cannot accept into text for
 * the user. Numbers are judged by spelling, then parsed, then held to a range; file names are put
 * in the local form before the disk is touched. The refusal methods return an empty string when
 * there is nothing to object to, while the grid readers report to the tracer themselves and return
 * false.
 */
#include "kernel/batch/BatchInput.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <limits>
#include <string_view>

#include "kernel/batch/FileHelpers.h"
#include "kernel/engine/SurfaceSteps.h"
#include "kernel/foundation/base/BaseDataFile.h"
#include "kernel/foundation/base/InputLimits.h"
#include "kernel/foundation/base/NonRegularFile.h"
#include "kernel/foundation/base/NumberText.h"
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

/// The whole numbers a field of the batch's own holds: 32 bits, where 2147483647 marks a value not
/// given; a facies id is one byte; a user class type one of its three kinds, or the 0 of old exports.
struct FieldRange {
    double low;
    double high;
    // Ends the refusal with what the keyword holds; null selects the general wording in
    // wholeNumberRefusal.
    const char* holds;
};
constexpr FieldRange INT32_FIELD{-2147483648.0, 2147483646.0, nullptr};
constexpr FieldRange BYTE_FIELD{0.0, 255.0, nullptr};
// 0 is what the window's exports wrote for a project without user classes: such files still load.
constexpr FieldRange USER_CLASS_KINDS{0.0, 3.0,
                                      " (1 standard facies, 2 discrete, 3 continuous user classes; 0 as "
                                      "earlier exports wrote it for none)"};

FieldRange rangeOf(const std::string& key) {
    if (key == "USER_CLASS_FAC_ID") return BYTE_FIELD;
    if (key == "USER_CLASS_TYPE") return USER_CLASS_KINDS;
    return INT32_FIELD;
}

/// True when `text`, blanks and a comment after a blank and "#" aside, is decimal digits after at most
/// one sign.
bool isWrittenWhole(const std::string& text) {
    const std::string written = trim(withoutComment(text), DATA_FILE_TRIM_SET);
    // The text must be longer than its sign, so an empty text and a lone "+" fail. "+12 # note"
    // passes as "+12", while "12.0" and "1e3" fail although their values are whole.
    const size_t sign = written.starts_with('+') || written.starts_with('-') ? 1 : 0;
    return written.size() > sign && written.find_first_not_of("0123456789", sign) == std::string::npos;
}

}  // namespace

bool BatchInput::takesWholeNumber(const std::string& key) {
    // A key in the parameter table is settled by its type there; only keys unknown to it reach the
    // tests below.
    const KeywordRow* row = ParameterTable::find(key);
    if (row != nullptr) return row->type == ParameterType::Integer;
    if (ParameterTable::isSedimentLoadKeyword(key)) return true;
    return std::find(std::begin(BATCH_WHOLE_NUMBERS), std::end(BATCH_WHOLE_NUMBERS), key) !=
           std::end(BATCH_WHOLE_NUMBERS);
}

std::string BatchInput::wholeNumberRefusal(const std::string& key, const std::string& value, double& number) {
    // Spelling comes first because the parser also takes real numbers. The number may stay unset,
    // or be set and still refused by its range, so callers can rely on it only after an empty
    // answer.
    if (!isWrittenWhole(value) || !parseRealValue(value, number)) return wholeValueRefusal(key, value);
    // A key with hard limits in the table gets no range check here; the field ranges serve the
    // others, such as USER_CLASS_FAC_ID, where 256 is past the top of 255.
    if (ParameterTable::hardLimits(key)) return {};
    const FieldRange range = rangeOf(key);
    const std::string refusal = InputLimits::check(key, number, range.low, range.high);
    if (refusal.empty()) return refusal;
    return refusal + (range.holds != nullptr ? range.holds : ", the whole numbers " + key + " holds");
}

uint32_t BatchInput::unsignedInteger(const std::string& key, double number) const {
    // Casting a negative double to an unsigned type is undefined in C++, so such a value takes the
    // other path: 12.0 gives 12, while -1 gives 4294967295 with a warning. For the same reason the
    // number must stay below 2^32.
    if (number >= 0.0) return static_cast<uint32_t>(number);
    const uint32_t value = std::numeric_limits<uint32_t>::max();
    _tracer.warning("Negative value of " + key + ": " + NumberText::exact(number) + " (" +
                    NumberText::integer(value) + " kept)");
    return value;
}

std::string BatchInput::localPath(const std::string& name) const {
#ifdef _WIN32
    return name;
#else
    // A backslash always counts as a separator here: wells\a.txt becomes wells/a.txt. Names
    // without one return early, with no debug line.
    if (name.find('\\') == std::string::npos) return name;
    std::string local = name;
    std::replace(local.begin(), local.end(), '\\', '/');
    _tracer.debug("File name " + name + " read as " + local);
    return local;
#endif
}

bool BatchInput::isReadable(const std::string& name) const {
    return readRefusal(name).empty();
}

std::string BatchInput::readRefusal(const std::string& name) const {
    if (hasControlCharacter(name)) return "its name holds a control character";
    const std::string path = localPath(name);
    // Asked before open(), which would block on a pipe that has no writer.
    if (std::string kind = nonRegularFileRefusal(path); !kind.empty()) return kind;
    // Opening is itself the test, so the system judges permissions and missing files; the
    // descriptor is closed at once.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return std::strerror(errno);
    ::close(descriptor);
    return {};
}

std::string BatchInput::appendRefusal(const std::string& name) const {
    // The qualifier reaches the free function, which this member's own name would otherwise hide.
    return ravol::appendRefusal(localPath(name));
}

bool BatchInput::readGrid(const std::string& name, GridReal& grid, const std::string& failure) const {
    if (grid.read_file(localPath(name))) return true;
    // The message shows the name as the caller gave it, not the translated path.
    _tracer.error(failure + name + ":\n" + grid.get_last_error());
    return false;
}

bool BatchInput::readSurface(const std::string& name, GridReal& grid, const std::string& failure) const {
    // The order matters: elevations are checked only on a grid that was read.
    return readGrid(name, grid, failure) && SurfaceSteps::isWithinElevations(grid, failure + name, _tracer);
}

}  // namespace ravol
