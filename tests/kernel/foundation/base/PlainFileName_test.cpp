/*
 * Tables of names and paths for two rules: a plain file name must not lead out of its folder, and
 * a path must hold no control character.
 */
#include "kernel/foundation/base/PlainFileName.h"

#include <gtest/gtest.h>

namespace ravol {
namespace {

// Two dots are refused only as the whole name, so "a..b" passes. The name with a NUL is built with
// its length, since a plain literal would end at "W" and pass.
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

TEST(PlainFileName, PathsWithAControlCharacterAreRefusedWithTheirNameShown) {
    const struct {
        std::string path;
        std::string refusal;
    } cases[] = {
        {"out/run 1.kvx", ""},
        {"\xc3\xa9t\xc3\xa9.csv", ""},
        {"", ""},
        {std::string("out\0put.csv", 11), "out?put.csv holds a control character in its name"},
        {"out/\x01.csv", "out/?.csv holds a control character in its name"},
        {"run\x7f\n", "run?? holds a control character in its name"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hasControlCharacter(c.path), !c.refusal.empty()) << c.path;
        EXPECT_EQ(controlCharacterRefusal(c.path), c.refusal) << c.path;
    }
}

}  // namespace
}  // namespace ravol
