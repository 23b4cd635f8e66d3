/*
 * Keeps a run on one grid: the grid keywords of a batch section are compared with the values set
 * for the whole run, and the first that differs yields a message with both the given value and the
 * full grid. An empty string means that the section fits.
 */
#include "kernel/batch/RunGrid.h"

#include "kernel/batch/BatchSequence.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {

namespace {

const char* const GRID_KEYWORDS[] = {kw::DOMAIN_NX, kw::DOMAIN_NY, kw::DOMAIN_DX,       kw::DOMAIN_DY,
                                     kw::DOMAIN_OX, kw::DOMAIN_OY, kw::DOMAIN_GRID_DIR, kw::DOMAIN_ZREF};

std::string gridText(const RunGrid::Value& grid) {
    std::string text;
    for (const char* keyword : GRID_KEYWORDS)
        text += (text.empty() ? "" : ", ") + std::string(keyword) + " = " + NumberText::exact(grid(keyword));
    return text;
}

}  // namespace

std::string RunGrid::refusal(const BatchSequence& sequence, const Value& grid, const std::string& origin) {
    for (const char* keyword : GRID_KEYWORDS) {
        // A keyword the section leaves out passes, and so does one that repeats the run's value.
        // The comparison has no tolerance: 25.0 against 25.0001 is refused.
        const auto given = sequence._parameters.find(keyword);
        if (given == sequence._parameters.end() || given->second == grid(keyword)) continue;
        return sequence._lines.refusal(keyword, std::string(keyword) + " = " +
                                                    NumberText::exact(given->second) +
                                                    " would change the grid of the run, which " + origin +
                                                    " set once for the whole run: " + gridText(grid) +
                                                    "; give the same value or remove the line");
    }
    return {};
}

}  // namespace ravol
