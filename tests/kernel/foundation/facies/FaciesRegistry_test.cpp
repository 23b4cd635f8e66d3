/*
 * Pins down the table that links a facies code to its abbreviation, name, default grain class and
 * colour. The process-wide instance carries the 14 built-in records, while a registry constructed
 * locally starts with the undefined facies alone and can be filled freely. Lookup by code masks
 * the code and falls back to the undefined record, whereas lookup by abbreviation reports failure.
 * Adding is refused when a key is taken or the table is full.
 */
#include "kernel/foundation/facies/FaciesRegistry.h"

#include <gtest/gtest.h>

#include <string>

namespace ravol {
namespace {

// A record built field by field, so that building it registers nothing in the process-wide registry.
FaciesInfo record(const std::string& abbrev, uint8_t code) {
    FaciesInfo info;
    info._abbrev = abbrev;
    info._name = abbrev + " facies";
    info._code = code;
    return info;
}

TEST(FaciesRegistryTest, BuiltInsCoverCodesZeroToThirteen) {
    const FaciesRegistry& registry = FaciesRegistry::instance();
    EXPECT_EQ(registry.number_of_facies(), 14);
    EXPECT_EQ(number_of_facies(), 14);
    // The row position is the code, so rows must stay in code order for the loop below.
    const struct {
        const char* abbrev;
        const char* name;
        int grain;
        double r, g, b;
    } table[] = {{"UDF", "Undefined", 0, 0.6, 0.6, 0.9},
                 {"CL", "Channel Lag", 13, 1.0, 0.5, 0.0},
                 {"PB", "Point Bar / LAPs", 10, 1.0, 1.0, 0.0},
                 {"SP", "Sand Plug", 9, 0.75, 0.75, 0.55},
                 {"CSI", "Crevasse Splay I", 9, 0.8, 0.5, 0.2},
                 {"CCh", "Splay II Channels", 8, 0.8, 1.0, 0.2},
                 {"CSII", "Crevasse Splay II", 7, 0.8, 0.8, 0.2},
                 {"LV", "Levee", 6, 0.4, 0.8, 0.2},
                 {"OB", "Overbank", 3, 0.0, 1.0, 0.0},
                 {"MP", "Mud Plug", 2, 0.0, 0.8, 0.5},
                 {"HP", "Hemipelagic Plug", 2, 0.5, 0.5, 0.5},
                 {"WL", "Wetland", 1, 0.85, 0.45, 0.85},
                 {"DR", "Draping", 1, 0.6, 0.8, 0.9},
                 {"PL", "Pelagic", 1, 1.0, 0.8, 1.0}};
    for (int code = 0; code < 14; ++code) {
        const FaciesInfo& info = registry.get(static_cast<uint8_t>(code));
        EXPECT_EQ(info._code, code);
        EXPECT_EQ(info._abbrev, table[code].abbrev);
        EXPECT_EQ(info._name, table[code].name);
        EXPECT_EQ(info._grain, table[code].grain) << code;
        EXPECT_EQ(info._color._red, table[code].r) << code;
        EXPECT_EQ(info._color._green, table[code].g) << code;
        EXPECT_EQ(info._color._blue, table[code].b) << code;
    }
    EXPECT_EQ(FACIES_CSII._code, 6);
    EXPECT_EQ(FACIES_PL._abbrev, "PL");
}

TEST(FaciesRegistryTest, GetUsesTheLowFourBits) {
    const FaciesRegistry& registry = FaciesRegistry::instance();
    // 45 is 2 x 16 + 13, so a whole packed facies byte can be passed and its grain class is
    // ignored. 14 and 255 mask to 14 and 15, which have no record.
    EXPECT_EQ(registry.get(45)._abbrev, "PL");
    EXPECT_EQ(registry.get(14)._abbrev, "UDF");
    EXPECT_EQ(registry.get(255)._abbrev, "UDF");
}

TEST(FaciesRegistryTest, FindCodeIsExactAndCaseSensitive) {
    const FaciesRegistry& registry = FaciesRegistry::instance();
    uint8_t code = 99;
    EXPECT_TRUE(registry.findCode("CSII", code));
    EXPECT_EQ(code, 6);
    code = 99;
    for (const char* unknown : {"cl", "CSI ", "", "XX"}) {
        EXPECT_FALSE(registry.findCode(unknown, code)) << unknown;
        // A failed search must leave the output untouched, so the marker 99 survives.
        EXPECT_EQ(code, 99);
    }
}

TEST(FaciesRegistryTest, ListTextIsInAbbreviationOrder) {
    const std::string text = FaciesRegistry::instance().listText();
    // The nested find locates the second line break, which cuts the text after two lines. CCh
    // precedes CL because the order is by abbreviation and not by code.
    EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1)),
              " 5 - CCh - Splay II Channels\n 1 -  CL - Channel Lag");
    // Shorter abbreviations are padded to three characters, but a longer one such as CSII is
    // written whole.
    EXPECT_NE(text.find("\n 6 - CSII - Crevasse Splay II\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), "11 -  WL - Wetland");
    EXPECT_NE(text.back(), '\n');
}

TEST(FaciesRegistryTest, AddRefusesTakenKeysAndAFullTable) {
    FaciesRegistry registry;
    EXPECT_EQ(registry.number_of_facies(), 1);
    // Each of these two records has one free key and one taken key, which shows that abbreviation
    // and code are checked separately.
    EXPECT_FALSE(registry.add(record("UDF", 5)));
    EXPECT_FALSE(registry.add(record("NEW", 0)));
    // Codes 1 to 15 join the undefined record at code 0 and fill all 16 places that four bits can
    // address.
    for (uint8_t code = 1; code < 16; ++code)
        EXPECT_TRUE(registry.add(record("F" + std::to_string(code), code)));
    EXPECT_EQ(registry.number_of_facies(), 16);
    EXPECT_FALSE(registry.add(record("MORE", 16)));
    EXPECT_EQ(registry.number_of_facies(), 16);
    EXPECT_EQ(registry.get(7)._abbrev, "F7");
}

TEST(FaciesRegistryTest, BuiltInKeysCannotBeRegisteredAgain) {
    FaciesRegistry& registry = FaciesRegistry::instance();
    // Code 14 is free but CL is taken; in the next call ZZ is free but code 1 is taken. The
    // instance is shared, so an accepted record would stay and upset the tests that expect 14
    // facies.
    EXPECT_FALSE(registry.add(record("CL", 14)));
    EXPECT_FALSE(registry.add(record("ZZ", 1)));
    EXPECT_EQ(registry.number_of_facies(), 14);
}

}  // namespace
}  // namespace ravol
