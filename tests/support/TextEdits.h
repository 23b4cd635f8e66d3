#pragma once

#include <gtest/gtest.h>

#include <string>

namespace ravol::test {

/// `text` with the first occurrence of `from` (which must be there) replaced by `to`.
inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

/// `text` with every occurrence of `from` replaced by `to`.
inline std::string replacedAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace ravol::test
