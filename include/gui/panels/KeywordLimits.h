#pragma once

#include <cmath>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "kernel/foundation/parameters/ParameterTable.h"

namespace ravol {

class NumericControl;

/// The hard limits of the store's keywords, from the kernel's keyword table, given to the number
/// fields of the pages that hold them in the keyword's unit: a field refuses a value that no run
/// takes, naming itself, before the launch. A value within them but out of the keyword's usual range
/// is left to the parameter check of the launch.
namespace KeywordLimits {

/// The hard limits of `keyword` narrowed to [low, high]; [low, high] for a keyword that has none (an
/// empty one included).
HardLimits within(std::string_view keyword, double low = -HUGE_VAL, double high = HUGE_VAL);

/// Gives `field` (a number field, or one with its Auto button) the hard limits of `keyword`,
/// narrowed to [low, high] where the page takes less.
template <class Field>
void limit(Field* field, std::string_view keyword, double low = -HUGE_VAL, double high = HUGE_VAL) {
    const HardLimits range = within(keyword, low, high);
    field->setRange(range.minimum, range.maximum);
}

/// Gives each field the hard limits of the keyword beside it.
void limit(std::initializer_list<std::pair<NumericControl*, std::string_view>> fields);

}  // namespace KeywordLimits
}  // namespace ravol
