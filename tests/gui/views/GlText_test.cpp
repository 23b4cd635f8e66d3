/*
 * Checks text placement twice: first as plain arithmetic on the column of each character, then as
 * pixels read back from a real canvas. The drawing test needs a current GL context before its
 * first GL call, and it looks only at which columns hold red.
 */
#include "gui/views/GlText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewFixture.h"
#include "support/gui/GuiTestSupport.h"

namespace ravol {
namespace {

TEST(GlTextTest, CharactersAdvanceEightPixelsFromTheStartOrAroundTheCentre) {
    // The values fit a start of x - 1 - 8 * (n / 2) with integer division: 5 and 4 characters both
    // give 100 - 1 - 16 = 83. Uncentred text starts at x - 1 = 99.
    EXPECT_EQ(textColumns(100, true, 5), (std::vector<int>{83, 91, 99, 107, 115}));
    EXPECT_EQ(textColumns(100, true, 4), (std::vector<int>{83, 91, 99, 107}));
    EXPECT_EQ(textColumns(100, false, 3), (std::vector<int>{99, 107, 115}));
    EXPECT_TRUE(textColumns(100, true, 0).empty());
    EXPECT_EQ(textColumns(0, false, 1000).size(), TEXT_MAX_LENGTH);
}

TEST(GlTextTest, TextLandsOnItsWindowPixelsAndNeverActsAsAFormat) {
    FaciesColorMap colors;
    test::CanvasFrame frame(nullptr, &colors);
    InterfaceCanvas& canvas = frame.canvas();
    canvas.make_current();
    struct Case {
        std::string text;
        int first, last;  // pixel columns the glyphs may cover
    };
    // "%s%n" would read arguments that do not exist if it were taken as a format.
    const Case cases[] = {{"|||||", 83, 123}, {"%s%n%d", 83, 131}};
    for (const Case& c : cases) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3f(1, 0, 0);
        drawText(100, 150, true, c.text);
        glFinish();
        std::vector<unsigned char> pixels(500 * 300 * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // The frame is not swapped, so the pixels are read from the back buffer.
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, 500, 300, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        // The last argument marks the data as static: the image neither copies nor frees it, so
        // the vector must outlive the image.
        const wxImage image(500, 300, pixels.data(), true);
        const std::vector<int> red = test::columnsOf(image, 255, 0, 0);
        ASSERT_FALSE(red.empty()) << c.text;
        EXPECT_GE(red.front(), c.first - 8) << c.text;
        EXPECT_LE(red.back(), c.last) << c.text;
    }
    // A bar per character: five separate runs of red columns, one per 8-pixel cell from 83.
    glClear(GL_COLOR_BUFFER_BIT);
    // Red, the black clear colour and the read settings are still in force from the loop above.
    drawText(100, 150, true, "|||||");
    glFinish();
    std::vector<unsigned char> pixels(500 * 300 * 3);
    glReadPixels(0, 0, 500, 300, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    const std::vector<int> bars = test::columnsOf(wxImage(500, 300, pixels.data(), true), 255, 0, 0);
    ASSERT_EQ(bars.size() % 5, 0u);
    const size_t width = bars.size() / 5;
    // With bars of equal width, entry k * width is the first column of bar k, so bar 3 must begin
    // 24 pixels after bar 0.
    for (size_t k = 0; k < 5; ++k) EXPECT_EQ(bars[k * width] - bars[0], static_cast<int>(8 * k));
    EXPECT_GE(bars[0], 83);
    EXPECT_LT(bars[0], 91);
}

}  // namespace
}  // namespace ravol
