#pragma once

#include <cstddef>

namespace ravol {

/// Writes all `size` bytes of `data` to the open file `descriptor`, going on after a short write or an
/// interrupted call; false at the first write that fails, with its reason in `errno`.
bool writeWhole(int descriptor, const char* data, size_t size);

}  // namespace ravol
