/*
 * Drives a registry of graphic windows through opening, numbering, closing, attaching data and
 * rebuilding. Setting a source opens the first window when there is none and gives open windows
 * their canvas; that first window is the main one, and closing it asks whether to close them all.
 * The question is answered by a recorder or, in one test, by a filler acting on the real dialog.
 * Destroyed windows go away through the event loop, so tests pump events after closing them.
 */
#include "gui/views/GraphicWindowRegistry.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ViewFixture.h"
#include "gui/console/MessageBoxes.h"
#include "gui/shell/ToolkitBoxes.h"
#include "gui/views/GraphicWindow.h"
#include "gui/views/InterfaceCanvas.h"
#include "kernel/foundation/base/KernelException.h"
#include "support/RecordingBoxes.h"
#include "support/gui/DialogFiller.h"

namespace ravol {
namespace {

/// A registry under a stand-in main window, on the fixture's network once a test sets it.
class GraphicWindowRegistryTest : public testing::Test {
protected:
    void SetUp() override {
        _main = new wxFrame(nullptr, wxID_ANY, "main");
        _owned = std::make_unique<GraphicWindowRegistry>(_main, &_colors);
    }
    void TearDown() override {
        registry().destroy_all();
        _main->Destroy();
        test::pumpEvents();
    }

    GraphicWindowRegistry& registry() const { return *_owned; }

    std::vector<std::string> titles() const {
        std::vector<std::string> all;
        for (const GraphicWindow* gw : registry().windows()) all.push_back(gw->GetTitle().utf8_string());
        return all;
    }

    test::FixtureDomain _fixture;
    FaciesColorMap _colors;
    wxFrame* _main = nullptr;
    // The last member, so it is destroyed before the colours and the domain whose addresses it was
    // given.
    std::unique_ptr<GraphicWindowRegistry> _owned;
};

// A new window's number is its position when added, not a running count: with #01 and #03 left,
// the next is the third and is called #03 as well. Titles are therefore not unique and cannot
// identify a window.
TEST_F(GraphicWindowRegistryTest, WindowsAreNumberedByPositionAndKeepTheirTitles) {
    EXPECT_EQ(registry().main_child(), nullptr);
    registry().set_data_source(&_fixture.network);
    ASSERT_EQ(registry().windows().size(), 1u);
    registry().add_window();
    registry().add_window();
    EXPECT_EQ(titles(),
              (std::vector<std::string>{"Graphic Window #01", "Graphic Window #02", "Graphic Window #03"}));
    EXPECT_EQ(registry().main_child(), registry().windows()[0]);
    registry().remove_window(registry().windows()[1]);
    test::pumpEvents();
    EXPECT_EQ(titles(), (std::vector<std::string>{"Graphic Window #01", "Graphic Window #03"}));
    registry().add_window();
    EXPECT_EQ(titles(),
              (std::vector<std::string>{"Graphic Window #01", "Graphic Window #03", "Graphic Window #03"}));
    // A later attach with other numbers changes no title.
    registry().set_data_source(&_fixture.network);
    EXPECT_EQ(titles().back(), "Graphic Window #03");
    EXPECT_EQ(registry().windows()[2]->_canvas->_number_text, "03");
}

TEST_F(GraphicWindowRegistryTest, TheCanvasAsksForTheGridsShapeAndFillsAFrameOfFixedSize) {
    struct Case {
        int nx, ny;
        wxSize size;
    };
    // The shorter side of the grid gets the base length, 580 across or 415 down, and the longer
    // side grows by their ratio: 3 x 2 gives 580 * 3 / 2 = 870 wide, 100 x 200 gives 415 * 2 = 830
    // high, and 251 x 201 gives 724.3, kept as 724.
    const Case cases[] = {{200, 100, {1160, 415}},
                          {100, 200, {580, 830}},
                          {50, 50, {580, 415}},
                          {3, 2, {870, 415}},
                          {251, 201, {724, 415}}};
    for (const Case& c : cases) {
        EXPECT_EQ(GraphicWindow::requested_canvas_size(c.nx, c.ny), c.size) << c.nx << " x " << c.ny;
    }
    registry().add_window();
    GraphicWindow& gw = *registry().main_child();
    // 580 pixels wide, or as wide as its toolbar when that is wider.
    const wxSize opening(std::max(580, gw.GetSize().x - gw.GetClientSize().x + gw._toolbar->GetBestSize().x),
                         435);
    EXPECT_EQ(gw.GetSize(), opening);
    EXPECT_EQ(gw.GetTitle(), "Graphic Window");
    EXPECT_EQ(gw._canvas, nullptr);  // no source yet
    registry().set_data_source(&_fixture.network);
    test::pumpEvents();
    ASSERT_NE(gw._canvas, nullptr);
    // The 10 x 6 grid would ask for a canvas about 966 pixels wide, but attaching it must leave
    // the frame alone; the canvas takes the client area instead.
    EXPECT_EQ(gw.GetSize(), opening);
    EXPECT_EQ(gw._canvas->GetSize(), gw.GetClientSize());
    EXPECT_EQ(gw._canvas->state()._width, gw.GetClientSize().x);
    EXPECT_EQ(gw._canvas->state()._height, gw.GetClientSize().y);
}

TEST_F(GraphicWindowRegistryTest, ClosingTheMainWindowAsksFirstAndClosesAllOnOk) {
    registry().set_data_source(&_fixture.network);
    registry().add_window();
    registry().add_window();
    {
        // The scripted answer false is Cancel and true, below, is OK. The inner scopes end one
        // recorder before the next is made.
        test::RecordingBoxes boxes({false});
        registry().main_child()->Close();
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].title, "Watch out!");
        EXPECT_EQ(boxes.boxes()[0].text,
                  "Closing main graphic window\nwill destroy all graphic windows !\nCarry on ?");
        EXPECT_TRUE(boxes.boxes()[0].question);
        EXPECT_TRUE(boxes.boxes()[0].ok_cancel);
    }
    EXPECT_EQ(registry().windows().size(), 3u);
    {
        test::RecordingBoxes boxes({true});
        registry().main_child()->Close();
        EXPECT_EQ(boxes.boxes().size(), 1u);
    }
    test::pumpEvents();
    EXPECT_TRUE(registry().windows().empty());
    // The source stays: the next window is attached at once.
    EXPECT_EQ(registry().source(), &_fixture.network);
    registry().add_window();
    EXPECT_NE(registry().main_child()->_canvas, nullptr);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Graphic Window #01"}));
}

TEST_F(GraphicWindowRegistryTest, TheToolkitShowsTheQuestionWithOkAndCancelUnderTheWarningIcon) {
    registry().set_data_source(&_fixture.network);
    registry().add_window();
    // Sends the question to the real dialog; the nullptr below takes this presenter out again, so
    // later tests do not inherit it.
    MessageBoxes::install(ToolkitBoxes::present);
    std::vector<long> styles;
    {
        // Must exist before Close, which does not return until the box is answered. The callback
        // reads the style, and the box is then ended with wxID_CANCEL.
        const test::DialogFiller cancel(
            [&](wxDialog* box) {
                auto* message = dynamic_cast<wxMessageDialog*>(box);
                ASSERT_NE(message, nullptr);
                // The mask keeps the button and icon bits, so other style bits cannot upset the
                // comparison.
                styles.push_back(message->GetMessageDialogStyle() &
                                 (wxOK | wxCANCEL | wxYES_NO | wxICON_MASK));
            },
            wxID_CANCEL);
        registry().main_child()->Close();
    }
    MessageBoxes::install(nullptr);
    EXPECT_EQ(styles, std::vector<long>{wxOK | wxCANCEL | wxICON_WARNING});
    EXPECT_EQ(registry().windows().size(), 2u);
}

TEST_F(GraphicWindowRegistryTest, ClosingAnotherWindowAsksNothingAndResetForgetsTheSource) {
    registry().set_data_source(&_fixture.network);
    registry().add_window();
    test::RecordingBoxes boxes;
    registry().windows()[1]->Close();
    test::pumpEvents();
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(registry().windows().size(), 1u);
    // Unlike closing the windows, a reset drops the source as well.
    registry().reset();
    EXPECT_TRUE(registry().windows().empty());
    EXPECT_EQ(registry().source(), nullptr);
}

TEST_F(GraphicWindowRegistryTest, ANullSourceOpensNothingAndDetachesTheCanvases) {
    registry().set_data_source(nullptr);
    EXPECT_TRUE(registry().windows().empty());
    registry().set_data_source(&_fixture.network);
    // With a window already open, a null source leaves the window in place and takes the data from
    // its canvas.
    registry().set_data_source(nullptr);
    ASSERT_EQ(registry().windows().size(), 1u);
    EXPECT_EQ(registry().main_child()->_canvas->source(), nullptr);
    // Rebuilding and resetting canvases without data draw the background only.
    registry().rebuild_all(true);
    registry().reset_views(true);
    EXPECT_EQ(_colors._current_age, 0);
}

TEST_F(GraphicWindowRegistryTest, RebuildAllRecomputesTheElevationRangeWhenAsked) {
    registry().set_data_source(&_fixture.network);
    test::pumpEvents();  // the first paint readies the canvas
    InterfaceCanvas& canvas = *registry().main_child()->_canvas;
    // Raises one cell in the domain without telling the canvas. The rebuild with false takes over
    // the age 12 but keeps the old upper elevation 14; the one with true goes by the changed
    // elevations and finds 30.
    _fixture.domain.at(0, 0)->_zt = 30;
    _fixture.network._iteration = 12;
    registry().rebuild_all(false);
    EXPECT_EQ(canvas.state()._zmax._value, 14.0);
    EXPECT_EQ(_colors._current_age, 12);
    registry().rebuild_all(true);
    EXPECT_EQ(canvas.state()._zmax._value, 30.0);
    canvas.place_camera(4, 30, 0);
    registry().reset_views(true);
    EXPECT_EQ(canvas.state()._tilt._value, 0.0);
}

TEST_F(GraphicWindowRegistryTest, InvariantsAreRaisedAsKernelTexts) {
    try {
        new GraphicWindow(_main, nullptr);
        ADD_FAILURE() << "a window without registry was built";
    } catch (const KernelException& e) {
        // rfind from position 0 tests for a prefix, so whatever follows the file name in the text
        // is left open.
        EXPECT_EQ(
            std::string(e.what()).rfind("_regist != NULL failed at [src/gui/views/GraphicWindow.cpp", 0), 0u);
    }
    // The window of this second registry is a valid one, yet absent from the first registry's
    // list, so remove_window must refuse it there instead of closing it.
    GraphicWindowRegistry other(_main, &_colors);
    other.add_window();
    try {
        registry().remove_window(other.main_child());
        ADD_FAILURE() << "a window of another registry was closed";
    } catch (const KernelException& e) {
        EXPECT_EQ(std::string(e.what()).rfind(
                      "p < _disp.end() failed at [src/gui/views/GraphicWindowRegistry.cpp", 0),
                  0u);
    }
    // TearDown clears the fixture's own registry only, so this one has to close its window here.
    other.destroy_all();
}

}  // namespace
}  // namespace ravol
