#include "gui/project/EmptyFieldsSaid.h"

#include <regex>
#include <sstream>

#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {

namespace {

/// What an empty field of a page reads as: the unset real and the unset integer.
constexpr double UNSET_REAL = 1e30;
constexpr double UNSET_INT = 2147483647;

}  // namespace

EmptyFieldsSaid::EmptyFieldsSaid(Tracer& tracer) : _tracer(tracer), _former(tracer.getMessageCallback()) {
    // Without a sink the log writes in its own words.
    if (!_former) return;
    _tracer.setMessageCallback(
        [this](const std::string& text, int32_t level) { _former(said(text), level); });
}

EmptyFieldsSaid::~EmptyFieldsSaid() {
    _tracer.setMessageCallback(_former);
}

std::string EmptyFieldsSaid::said(const std::string& report) {
    static const std::regex outOfRange(R"((.*  - )(\S+) = (\S+) out of (\[[^\]]*\]))");
    std::istringstream lines(report);
    std::string result;
    bool first = true;
    for (std::string line; std::getline(lines, line); first = false) {
        std::smatch found;
        double value = 0.0;
        if (std::regex_match(line, found, outOfRange) &&
            NumberText::parseDoubleExact(found[3].str(), value) &&
            (value >= UNSET_REAL || value == UNSET_INT))
            line = found[1].str() + found[2].str() + ": its field is empty (a value in " + found[4].str() +
                   " is needed)";
        result += (first ? "" : "\n") + line;
    }
    // A text ending with a line end keeps it.
    if (!report.empty() && report.back() == '\n') result += "\n";
    return result;
}

}  // namespace ravol
