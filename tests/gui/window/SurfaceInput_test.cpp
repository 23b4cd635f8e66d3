// The surface box in the main window: the record the window loads and collects, its paragraph on
// the Summary tab, and the Topography tab as the user sees it.
#include "gui/panels/SurfaceInput.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/notebook.h>
#include <wx/stattext.h>

#include <string>

#include "gui/project/Project.h"
#include "gui/shell/CommandIds.h"
#include "gui/window/MainFrameFixture.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/ShowOnScreen.h"

namespace ravol {
namespace {

// Finds the page inside a real main window, so the tests can set a record on the page and then
// look at what the rest of the window makes of it.
class SurfaceInputWindowTest : public test::MainFrameFixture {
protected:
    void SetUp() override {
        MainFrameFixture::SetUp();
        wxTheApp->SetTopWindow(_frame);
        // at(0) throws when the window holds no such page, so the test fails here rather than on a
        // null pointer.
        _page = test::findWindows<SurfaceInput>(_frame).at(0);
    }
    void TearDown() override {
        wxTheApp->SetTopWindow(nullptr);
        MainFrameFixture::TearDown();
    }
    // Goes by the visible tab title rather than a page number, so reordering the tabs does no
    // harm. A title that matches no page leaves the selection as it was.
    void showTab(const wxString& name) const {
        auto* notebook = dynamic_cast<wxNotebook*>(_frame->FindWindow(ID_NOTEBOOK));
        for (size_t tab = 0; tab < notebook->GetPageCount(); ++tab)
            if (notebook->GetPageText(tab) == name) notebook->SetSelection(tab);
    }

    SurfaceInput* _page = nullptr;
};

TEST_F(SurfaceInputWindowTest, TheSummaryTabShowsTheSurfaceParagraph) {
    SurfaceParams params;
    params.type = 1;
    params.operation = 3;
    params.constantElevation = -12.5;
    _page->setParams(params);
    // The paragraph is looked for only after this call. From the record, type 1 with -12.5 must
    // read "Constant value -12.5m" and operation 3 must read "(Erode from top)".
    _frame->update_summary();
    bool shown = false;
    for (wxStaticText* text : test::findWindows<wxStaticText>(_frame))
        shown = shown ||
                text->GetLabel() == "Imported Topography: \n      Constant value -12.5m (Erode from top)";
    EXPECT_TRUE(shown);
}

TEST_F(SurfaceInputWindowTest, TheTopographyTabShowsTheBox) {
    SurfaceParams params;
    params.type = 2;
    params.operation = 2;
    params.fillingFacies = 12;
    params.surfaceFile = "relief.kvx";
    params.tectonicFile = "tilt.kvx";
    _page->setParams(params);
    showTab("Topography");
    test::showOnScreen(_frame);
    EXPECT_TRUE(_page->IsShownOnScreen());
    // A blank image has a single colour, so more than one shows that something was drawn.
    EXPECT_GT(test::countColours(test::saveScreenshot(_page, "topography_surface_box")), 1u);
    test::saveScreenshot(_frame, "topography_tab");
}

}  // namespace
}  // namespace ravol
