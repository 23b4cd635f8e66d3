#pragma once

#include <cstddef>
#include <string>

namespace ravol::test {

/// How many times `text` holds `part`, side by side and not overlapping.
inline size_t occurrences(const std::string& text, const std::string& part) {
    size_t found = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++found;
    return found;
}

}  // namespace ravol::test
