// Snapshots and video frames of a canvas: the TIFF holds the frame just drawn, top row first; the
// proposals count every request; each window in video mode writes its own numbered series.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GraphicWindowFixture.h"
#include "ViewFixture.h"
#include "gui/views/GraphicWindow.h"
#include "gui/views/GraphicWindowRegistry.h"
#include "gui/views/InterfaceCanvas.h"
#include "support/TempDir.h"
#include "support/gui/FileDialogAnswers.h"

namespace ravol {
namespace {

/// The colour of pixel (x, y), y counted from the bottom row.
wxColour patternAt(int x, int y) {
    // Red tells the column and green the row, so a flipped or shifted image cannot match. Pixel
    // (2, 1) gets red 90, green 110 and blue 90. Red fits a byte up to x = 6 and green up to y =
    // 2, enough for the sizes tested here.
    return wxColour(static_cast<unsigned char>(40 * x + 10), static_cast<unsigned char>(90 * y + 20),
                    static_cast<unsigned char>(200 - 30 * x - 50 * y));
}

/// Clears every pixel of the back buffer to its own colour.
void drawPattern(InterfaceCanvas& canvas) {
    // The GL calls below act on the current context, so this has to come first.
    canvas.make_current();
    glViewport(0, 0, canvas.state()._width, canvas.state()._height);
    // glClear() ignores the viewport but obeys the scissor box, so a box of 1 x 1 clears exactly
    // one pixel. The box counts y from the bottom, as patternAt() does.
    glEnable(GL_SCISSOR_TEST);
    for (int y = 0; y < canvas.state()._height; ++y) {
        for (int x = 0; x < canvas.state()._width; ++x) {
            const wxColour c = patternAt(x, y);
            glScissor(x, y, 1, 1);
            glClearColor(c.Red() / 255.0F, c.Green() / 255.0F, c.Blue() / 255.0F, 1.0F);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    }
    // Left on, the scissor test would confine later drawing to the last pixel.
    glDisable(GL_SCISSOR_TEST);
}

bool samePixels(const wxImage& a, const wxImage& b) {
    // The sizes are compared before the data, since std::equal() takes its length from the first
    // image and would read past a smaller second one.
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
}

TEST(InterfaceCanvasSnapshot, TinyCanvasesGiveTheirPixelsTopRowFirst) {
    test::FixtureDomain fixture;
    FaciesColorMap colors;
    const test::TempDir folder;
    // Rows of 9 bytes read as 12, and of 15 bytes read as 16 whose last byte is skipped.
    for (const wxSize size : {wxSize(3, 2), wxSize(5, 3)}) {
        SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
        test::CanvasFrame frame(&fixture.network, &colors, size);
        InterfaceCanvas& canvas = frame.canvas();
        // The row lengths under test come from the width, so a canvas enlarged by the window
        // system would miss the case.
        ASSERT_EQ(wxSize(canvas.state()._width, canvas.state()._height), size);
        drawPattern(canvas);
        const std::string path = folder.file("tiny.tif");
        ASSERT_TRUE(canvas.write_snapshot(path));
        const wxImage tiff(path, wxBITMAP_TYPE_TIFF);
        ASSERT_TRUE(tiff.IsOk());
        ASSERT_EQ(tiff.GetSize(), size);
        for (int row = 0; row < size.y; ++row) {
            for (int x = 0; x < size.x; ++x) {
                // Image rows run downwards and patternAt() counts upwards: with two rows, row 0 is
                // y = 1 and row 1 is y = 0.
                const wxColour expected = patternAt(x, size.y - 1 - row);
                EXPECT_EQ(wxColour(tiff.GetRed(x, row), tiff.GetGreen(x, row), tiff.GetBlue(x, row)),
                          expected)
                    << "pixel " << x << " of row " << row;
            }
        }
        EXPECT_TRUE(samePixels(tiff, test::readBack(canvas)));
    }
}

TEST(InterfaceCanvasSnapshot, TheSnapshotOfAMapIsTheFrameJustDrawn) {
    test::FixtureDomain fixture;
    FaciesColorMap colors;
    const test::TempDir folder;
    test::CanvasFrame frame(&fixture.network, &colors);
    const std::string path = folder.file("map.tif");
    // One scripted answer for the one file dialog that snapshot() opens.
    const test::FileDialogAnswers answers({{path}});
    frame.canvas().snapshot();
    const wxImage tiff(path, wxBITMAP_TYPE_TIFF);
    ASSERT_TRUE(tiff.IsOk());
    // Saved before the comparison, so the picture is there to look at if that fails.
    tiff.SaveFile(wxString(RAVOL_SCREENSHOT_DIR) + "/snapshot_map_tiff.png", wxBITMAP_TYPE_PNG);
    const wxImage drawn = frame.frame("snapshot_map_drawn");
    EXPECT_TRUE(samePixels(tiff, drawn));
    std::set<unsigned long> shades;
    for (int k = 0; k < tiff.GetWidth() * tiff.GetHeight(); ++k) {
        const unsigned char* p = tiff.GetData() + 3 * k;
        // The three bytes are packed into one number per colour, so the set counts distinct
        // colours.
        shades.insert(p[0] << 16 | p[1] << 8 | p[2]);
    }
    EXPECT_GE(shades.size(), 6U) << "a blank frame";
}

/// A graphic window on the fixture domain in the working folder `_folder`.
class SnapshotWindowTest : public test::GraphicWindowFixture {
protected:
    void SetUp() override {
        GraphicWindowFixture::SetUp();
        // The working folder belongs to the whole process, so it is remembered here and put back
        // in TearDown(). Video frames land in it under relative names.
        _previous = std::filesystem::current_path();
        std::filesystem::current_path(_folder.path());
    }
    void TearDown() override {
        // The process leaves the temporary folder before _folder is destroyed along with the
        // fixture.
        std::filesystem::current_path(_previous);
        GraphicWindowFixture::TearDown();
    }

    InterfaceCanvas& canvas(size_t k) { return *_registry->windows()[k]->_canvas; }

    void press(size_t window, int code) { pressOn(canvas(window), code); }

    std::vector<std::string> files() const { return test::TempDir::entries(_folder.path()); }

    const test::TempDir _folder;
    std::filesystem::path _previous;
};

TEST_F(SnapshotWindowTest, TheKeyAndTheToolProposeNumberedNamesAndACancelUsesANumber) {
    // The counter is shared by all canvases, so earlier snapshots in the same process would shift
    // the proposed names.
    InterfaceCanvas::_snapshot_count = 0;
    // An empty answer cancels, so the three requests are cancelled, accepted and cancelled again.
    const test::FileDialogAnswers answers({{}, {_folder.file("chosen.tif")}, {}});
    press(0, 'P');
    wxCommandEvent tool(wxEVT_TOOL, TOOL_SNAPSHOT);
    _registry->main_child()->on_tool(tool);
    press(0, 'P');
    ASSERT_EQ(answers.requests().size(), 3U);
    const char* proposals[] = {"image001.tif", "image002.tif", "image003.tif"};
    for (size_t k = 0; k < 3; ++k) {
        const FileDialogRequest& request = answers.requests()[k];
        EXPECT_EQ(request.kind, FileDialogRequest::Kind::SAVE_FILE);
        EXPECT_EQ(request.title, "Grab graphic window");
        EXPECT_EQ(request.wildcard, "*.tif");
        EXPECT_EQ(request.name, proposals[k]);
    }
    // Only the accepted request leaves a file, under the chosen name and not the proposed
    // image002.tif.
    EXPECT_EQ(files(), std::vector<std::string>{"chosen.tif"});
}

TEST_F(SnapshotWindowTest, EachWindowInVideoModeWritesItsOwnSeriesOneFrameARender) {
    _registry->add_window();
    // Events of the new window are handled before video mode starts, because from then on a render
    // writes a file.
    test::pumpEvents();
    press(0, 'O');
    press(1, 'O');
    // Two renders here and one of the first window give unequal series, so a counter shared
    // between the windows would show in the names.
    for (int k = 0; k < 2; ++k) canvas(1).render();
    canvas(0).render();
    EXPECT_EQ(files(), (std::vector<std::string>{"shot_01_001.tif", "shot_02_001.tif", "shot_02_002.tif"}));
    // Off, no frame; on again, the numbering goes on.
    press(1, 'O');
    canvas(1).render();
    EXPECT_EQ(files().size(), 3U);
    press(1, 'O');
    canvas(1).render();
    // The render while video was off used up no number, so the series goes on from 002 to 003.
    EXPECT_TRUE(std::filesystem::exists("shot_02_003.tif"));
    const wxImage frame("shot_02_003.tif", wxBITMAP_TYPE_TIFF);
    EXPECT_EQ(frame.GetSize(), wxSize(canvas(1).state()._width, canvas(1).state()._height));
}

}  // namespace
}  // namespace ravol
