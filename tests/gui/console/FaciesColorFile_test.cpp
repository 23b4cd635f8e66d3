// The facies colour-map file read back: the count and every colour line are read whole, or the load is
// refused naming the file, the item and the value, and no colour changes.
#include "gui/console/FaciesColorFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/foundation/facies/FaciesColorMap.h"
#include "support/TempDir.h"

namespace ravol {
namespace {

std::vector<std::string> colourTexts(const FaciesColorMap& map) {
    std::vector<std::string> texts;
    for (const ColorEntry& entry : map._map) texts.push_back(entry._color.to_string());
    return texts;
}

// Each test starts from a file that the code under test wrote itself, kept as text in _saved. The
// helpers swap one line of that text, so a test differs from a good file only in the line it
// names.
class FaciesColorFileTest : public testing::Test {
protected:
    /// The map's file with the colour line of the channel lag replaced by `line`.
    std::string withColourLine(const std::string& line) const { return withColourLine(_saved, line); }
    // Takes the text by value and returns the changed copy, so the edits can be chained: the
    // blanks test feeds it a text whose count line is already replaced.
    static std::string withColourLine(std::string text, const std::string& line) {
        // The colour stands on the line below the one holding "(CL)", so start is one past that
        // line's end. The replaced length stops before the next line end, which stays in place and
        // keeps the rest of the file aligned.
        const size_t start = text.find('\n', text.find("(CL)")) + 1;
        text.replace(start, text.find('\n', start) - start, line);
        return text;
    }
    /// The index of the channel lag in the map.
    size_t channelLag() const {
        // Without an entry named CL the result is the map's size, which the at() in the caller
        // turns into an exception instead of a stray read.
        size_t index = 0;
        while (index < _map._map.size() && _map._map[index]._name != "CL") ++index;
        return index;
    }
    std::string withCountLine(const std::string& line) const {
        std::string text = _saved;
        // The saved count line is the number followed by one blank. The line ends on both sides
        // make the search match that whole line and not the same digits elsewhere; the + 1 then
        // steps over the first line end, so only the number and its blank are replaced.
        const std::string count = std::to_string(_map._map.size()) + " ";
        text.replace(text.find("\n" + count + "\n") + 1, count.size(), line);
        return text;
    }
    void SetUp() override {
        // An empty answer means the save succeeded. On a failure the assertion ends the set-up,
        // and GoogleTest skips the test body, which would have no text to edit.
        ASSERT_EQ(FaciesColorFile::save(_map, _dir.file("saved.txt")), "");
        _saved = test::TempDir::read(_dir.file("saved.txt"));
    }

    test::TempDir _dir;
    FaciesColorMap _map;
    std::string _saved;
};

TEST_F(FaciesColorFileTest, ANumberThatIsNotWholeIsRefusedNamingTheFileTheItemAndTheValue) {
    struct Case {
        std::string text;
        std::string what;
        std::string value;
        std::string expected;
    };
    const std::string count = "the number of facies";
    const std::string colour = "the colour of facies CL";
    const std::string three = "three numbers (red, green and blue)";
    // The values cover trailing letters, a decimal comma, hexadecimal, overflow, nan, and too few
    // or too many numbers. The last one is 200 characters long, and the alert is expected to quote
    // its first 80 followed by "...".
    const std::vector<Case> cases = {
        {withCountLine("14x"), count, "14x", "a whole number"},
        {withCountLine("45,5"), count, "45,5", "a whole number"},
        {withCountLine("14.0"), count, "14.0", "a whole number"},
        {withCountLine("0x10"), count, "0x10", "a whole number"},
        {withCountLine("1e400"), count, "1e400", "a whole number"},
        {withCountLine("nan"), count, "nan", "a whole number"},
        {withCountLine("14 15"), count, "14 15", "a whole number"},
        {withColourLine("45,5 0.5 0.5"), colour, "45,5 0.5 0.5", three},
        {withColourLine("0.5abc 0.5 0.5"), colour, "0.5abc 0.5 0.5", three},
        {withColourLine("0.5 0.5 1e400"), colour, "0.5 0.5 1e400", three},
        {withColourLine("nan 0.5 0.5"), colour, "nan 0.5 0.5", three},
        {withColourLine("0x10 0.5 0.5"), colour, "0x10 0.5 0.5", three},
        {withColourLine("0.5 0.5"), colour, "0.5 0.5", three},
        {withColourLine("0.5 0.5 0.5 0.5"), colour, "0.5 0.5 0.5 0.5", three},
        {withColourLine(std::string(200, '7')), colour, std::string(80, '7') + "...", three},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        FaciesColorMap colors;
        // A fresh map may already hold the colours of the saved file, which would hide a load that
        // stopped halfway. One preset colour for all entries makes such a change visible.
        for (ColorEntry& entry : colors._map) entry._color = RGBColor{0.25, 0.5, 0.75};
        const std::vector<std::string> before = colourTexts(colors);
        const std::string path = _dir.write("case.txt", c.text);
        std::string alert;
        EXPECT_EQ(FaciesColorFile::load(colors, path, alert), FaciesColorFile::Load::NUMBER_REFUSED);
        EXPECT_EQ(alert, "Refused " + c.what + " in " + path + ": '" + c.value + "' is not " + c.expected);
        EXPECT_EQ(colourTexts(colors), before) << "every colour as it was";
    }
}

// The count gets leading blanks and a trailing comment, the colour a tab, a plus sign and a number
// without a leading zero. All of these must load, unlike the near misses of the test above.
TEST_F(FaciesColorFileTest, NumbersWrittenWithBlanksOrACommentReadBackExactly) {
    const std::string text =
        withColourLine(withCountLine("  " + std::to_string(_map._map.size()) + "   # facies"),
                       "\t0.123456789 +1 .5  # channel lag");
    FaciesColorMap colors;
    for (ColorEntry& entry : colors._map) entry._color = RGBColor{0.25, 0.5, 0.75};
    std::string alert;
    ASSERT_EQ(FaciesColorFile::load(colors, _dir.write("blanks.txt", text), alert),
              FaciesColorFile::Load::LOADED)
        << alert;
    const RGBColor& lag = colors._map.at(channelLag())._color;
    // The comparison is exact, without a tolerance: the number read must be the same double that
    // the compiler makes of the literal.
    EXPECT_EQ(lag._red, 0.123456789);
    EXPECT_EQ(lag._green, 1.0);
    EXPECT_EQ(lag._blue, 0.5);
    EXPECT_EQ(colourTexts(colors).front(), _map._map.front()._color.to_string()) << "the others as saved";
}

}  // namespace
}  // namespace ravol
