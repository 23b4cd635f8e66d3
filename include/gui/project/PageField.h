#pragma once

#include "gui/project/FieldFormat.h"

namespace ravol {

/// How a parameter page shows one real field of a group record, with no toolkit type: the label of
/// its row, how it is typed, the window name it is found by, its tool tip, and its line in the
/// page's summary (`summary`, " = ", the value, `unit`: "Max Depth = 4m"). A field without a label
/// is not shown through its description; one without `summary` has no line of its own.
struct PageField {
    const char* label = nullptr;
    FieldFormat format;
    const char* name = "NC";
    const char* tooltip = nullptr;
    const char* summary = nullptr;
    const char* unit = "";
};

}  // namespace ravol
