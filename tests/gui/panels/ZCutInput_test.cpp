/*
 * Drives the surface chooser through the answers its file dialog gets and checks the parameters it
 * fills in, its summary text and the warning boxes. A chosen surface is tested against the
 * geometry that an installed query reports, so domainPage() has to run before chooseFile(). That
 * query is static state that would outlast a test, so it is removed in TearDown(). A refused file
 * clears the earlier choice, while a cancelled dialog keeps it.
 */
#include "gui/panels/ZCutInput.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include <filesystem>
#include <string>

#include "gui/project/GridGeometryQuery.h"
#include "gui/widgets/NumericControl.h"
#include "kernel/foundation/grids/GridReal.h"
#include "support/RecordingBoxes.h"
#include "support/gui/FileDialogAnswers.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"

namespace ravol {
namespace {

const char* const NO_FILE_SUMMARY = "Graphical ZCut option: \n      File : None";

class ZCutInputTest : public testing::Test {
protected:
    void SetUp() override {
        _frame = new wxFrame(nullptr, wxID_ANY, "zcut");
        _input = new ZCutInput(_frame);
        _offset = test::findWindows<NumericControl>(_input).at(0);
        _summary = new wxStaticText(_frame, wxID_ANY, "");
        // A 5 x 4 surface without geometry of its own: it fits only a 5 x 4 domain.
        GridReal surface(10, 10, 5, 4, 0, 0, 2.5);
        ASSERT_TRUE(surface.write_gslib(_surfacePath, nullptr));
    }
    void TearDown() override {
        GridGeometryQuery::install(nullptr, nullptr);
        // The frame is the parent of the chooser and the label, so they are deleted with it once
        // events are pumped.
        _frame->Destroy();
        test::pumpEvents();
        std::filesystem::remove(_surfacePath);
    }
    /// The Domain page as it stands, not applied: nx x ny nodes 10 m apart.
    static void domainPage(int nx, int ny) {
        // The sizes are captured by value because the query runs later, after this function has
        // returned.
        GridGeometryQuery::install(
            [nx, ny](GridParams& geometry) {
                geometry = GridParams(10, 10, nx, ny, 0, 0);
                return true;
            },
            nullptr);
    }
    void chooseFile(const std::string& path) {
        // The answer must be in place before the click, since the dialog is opened and answered
        // inside ProcessWindowEvent().
        test::FileDialogAnswers answers({{wxString::FromUTF8(path)}});
        wxCommandEvent click(wxEVT_BUTTON, 0);
        click.SetEventObject(_input);
        test::findWindows<wxButton>(_input).at(0)->ProcessWindowEvent(click);
        ASSERT_EQ(answers.requests().size(), 1U);
        EXPECT_EQ(answers.requests()[0].title, "Loading Surface");
    }
    std::string summary() {
        _input->summary(_summary);
        return _summary->GetLabel().utf8_string();
    }

    const std::string _surfacePath = (std::filesystem::temp_directory_path() / "zcut_surface.gslib").string();
    wxFrame* _frame = nullptr;
    ZCutInput* _input = nullptr;
    NumericControl* _offset = nullptr;
    wxStaticText* _summary = nullptr;
};

TEST_F(ZCutInputTest, StartsWithoutFileAndAnEmptyOffsetReadsAsUnset) {
    ZCutParams params;
    _input->getParams(params);
    EXPECT_EQ(params.offset, 0.0);
    EXPECT_EQ(params.file, "");
    EXPECT_EQ(summary(), NO_FILE_SUMMARY);
    // A cleared field gives 1e30, the unset value, and not the 0 it started with.
    _offset->ChangeValue("");
    _input->getParams(params);
    EXPECT_EQ(params.offset, 1e30);
}

TEST_F(ZCutInputTest, AFileThatFitsTheDomainPageIsKeptWithItsOffset) {
    domainPage(5, 4);
    test::RecordingBoxes boxes;
    chooseFile(_surfacePath);
    _offset->ChangeValue("-2.5");
    ZCutParams params;
    _input->getParams(params);
    EXPECT_EQ(params.file, _surfacePath);
    EXPECT_EQ(params.offset, -2.5);
    EXPECT_EQ(summary(), "Graphical ZCut option: \n      File : zcut_surface.gslib, Elevation offset -2.5m");
    EXPECT_TRUE(boxes.boxes().empty());
}

// A null path stands for the valid 5 x 4 surface, so that case fails on the page size alone: 6 x 4
// nodes against 5 x 4.
struct RefusalCase {
    const char* what;
    int nx;
    int ny;
    const char* path;
};

TEST_F(ZCutInputTest, ARefusedFileIsReportedAndForgetsTheFileChosenBefore) {
    const RefusalCase cases[] = {
        {"a Domain page of another size", 6, 4, nullptr},
        {"a missing file", 5, 4, "/nonexistent/zcut_surface.gslib"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A file that fits is chosen first, so the empty path at the end shows that the refusal
        // cleared it, not that none was ever set.
        domainPage(5, 4);
        chooseFile(_surfacePath);
        domainPage(c.nx, c.ny);
        test::RecordingBoxes boxes;
        const std::string path = c.path != nullptr ? c.path : _surfacePath;
        chooseFile(path);
        EXPECT_TRUE(boxes.shown("Warning!", "zcut_surface.gslib is not a valid or compatible Surface file"));
        ZCutParams params;
        _input->getParams(params);
        EXPECT_EQ(params.file, "");
        EXPECT_EQ(summary(), NO_FILE_SUMMARY);
    }
}

TEST_F(ZCutInputTest, CancellingTheDialogKeepsTheFile) {
    domainPage(5, 4);
    chooseFile(_surfacePath);
    // An empty answer list makes the dialog return as cancelled.
    test::FileDialogAnswers cancel({});
    wxCommandEvent click(wxEVT_BUTTON, 0);
    test::findWindows<wxButton>(_input).at(0)->ProcessWindowEvent(click);
    ZCutParams params;
    _input->getParams(params);
    EXPECT_EQ(params.file, _surfacePath);
}

}  // namespace
}  // namespace ravol
