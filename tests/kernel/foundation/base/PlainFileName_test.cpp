#include "kernel/foundation/base/PlainFileName.h"

#include <gtest/gtest.h>

namespace ravol {
namespace {

TEST(PlainFileName, AcceptsOnlyNamesThatStayInTheirFolder) {
    const struct {
        std::string name;
        bool plain;
    } cases[] = {
        {"W1", true},
        {"well 2.dat", true},
        {".hidden", true},
        {"a..b", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../W1", false},
        {"dir/W1", false},
        {"dir\\W1", false},
        {"/W1", false},
        {"W1\n", false},
        {std::string("W\0", 2), false},
        {"W\x7f", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isPlainFileName(c.name), c.plain) << c.name;
}

}  // namespace
}  // namespace ravol
