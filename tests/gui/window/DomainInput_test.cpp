// The Domain box of the Initialization tab in the main window: sizes and node counts kept
// consistent as the user types, the summary, and the flattening surface imported into the project.
#include "gui/panels/DomainInput.h"

#include <gtest/gtest.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "gui/panels/EquilibriumProfileInput.h"
#include "gui/panels/WellsInput.h"
#include "gui/project/Project.h"
#include "gui/window/RunningFrame.h"
#include "support/TempDir.h"
#include "support/gui/FileDialogAnswers.h"
#include "support/gui/ShowOnScreen.h"
#include "support/gui/WidgetEvents.h"

namespace ravol {
namespace {

// A grid of 2 by 2 nodes with its four values. The import test compares the project's copy with
// this text as a whole.
const std::string KVX =
    "KVX_DIM 2\nKVX_VERSION 1\nKVX_LOCATION 0 0 0\nKVX_ROTATION 0\nKVX_ORIGIN 0 0\n"
    "KVX_NB_NODES 2 2\nKVX_LAGS 10 10\nKVX_ORDER +X +Y +Z\nKVX_NB_VARIABLES 1\nKVX_VARIABLE_1 Z Elevation\n"
    "KVX_UNDEFINED_1 NA\nKVX_VALUES \n1\n2\n3\n4\n";

/// Lags 10 by 10, 500 m by 400 m, in size mode.
DomainParams smallDomain() {
    // These sizes give 500 / 10 + 1 = 51 nodes by 400 / 10 + 1 = 41. The mode and the flattening
    // file are left at their defaults, so the page shows "None" for the surface.
    DomainParams params;
    params.lagX = 10;
    params.lagY = 10;
    params.length = 500;
    params.width = 400;
    params.originX = 1000;
    params.originY = -2000;
    params.gridDirection = 30;
    params.zReference = -50;
    return params;
}

class DomainInputTest : public test::RunningFrame {
protected:
    void SetUp() override {
        RunningFrame::SetUp();
        _page = test::findWindows<DomainInput>(_frame).at(0);
    }

    // Null for a control that is not numeric, which `shown` relies on to tell the flattening label
    // from the fields.
    NumericControl* field(int id) const { return dynamic_cast<NumericControl*>(_page->FindWindow(id)); }
    /// A field's text or the flattening label's.
    std::string shown(int id) const {
        if (const NumericControl* value = field(id)) return value->GetValue().utf8_string();
        return _page->FindWindow(id)->GetLabel().utf8_string();
    }
    /// Picks a radio button as the user does.
    void choose(int id) {
        auto* radio = dynamic_cast<wxRadioButton*>(_page->FindWindow(id));
        // SetValue alone would leave the page in its old mode, as it sends no event; the one below
        // tells the page of the pick.
        radio->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, id);
        event.SetEventObject(radio);
        event.SetInt(1);
        radio->ProcessWindowEvent(event);
    }
    void press(int id) { test::press(dynamic_cast<wxButton*>(_page->FindWindow(id))); }
    bool flatteningUsed() const {
        // The surface matters to two other inputs, the equilibrium profile and the wells. The
        // answer is yes when both have been told of it and no as soon as one has not.
        return test::findWindows<EquilibriumProfileInput>(_frame).at(0)->flatteningUsed() &&
               test::findWindows<WellsInput>(_frame).at(0)->flatteningUsed();
    }

    DomainInput* _page = nullptr;
    test::TempDir _folder;
};

TEST_F(DomainInputTest, TypingASizeLagOrCountShowsTheValueThatFollowsFromIt) {
    using Typed = std::vector<std::pair<int, const char*>>;
    // Counts are size / lag + 1: 10010 / 20 = 500.5 rounds to 501 and gives 502, and 400 / 25 + 1
    // = 17. Sizes go the other way: (101 - 1) * 10 = 1000 and (41 - 1) * 2.5 = 100. In the
    // messages, a text that is empty or not a number is named alone; a zero can be read, so it is
    // named together with the value it was to be combined with.
    const struct {
        const char* name;
        int mode;
        Typed typed;
        int shownId;
        const char* shown;
    } cases[] = {
        {"halves round away from zero",
         DomainInput::ID_SIZE_MODE,
         {{DomainInput::ID_LAG_X, "20"}, {DomainInput::ID_LENGTH, "10010"}},
         DomainInput::ID_NX,
         "502"},
        {"a new lag updates the count",
         DomainInput::ID_SIZE_MODE,
         {{DomainInput::ID_LAG_Y, "25"}},
         DomainInput::ID_NY,
         "17"},
        {"a length in node mode changes nothing",
         DomainInput::ID_NODE_MODE,
         {{DomainInput::ID_LENGTH, "90"}},
         DomainInput::ID_NX,
         "51"},
        {"node counts give the length",
         DomainInput::ID_NODE_MODE,
         {{DomainInput::ID_NX, "101"}},
         DomainInput::ID_LENGTH,
         "1000"},
        {"a new lag gives the width",
         DomainInput::ID_NODE_MODE,
         {{DomainInput::ID_LAG_Y, "2.5"}},
         DomainInput::ID_WIDTH,
         "100"},
        {"zero lag, size mode",
         DomainInput::ID_SIZE_MODE,
         {{DomainInput::ID_LAG_X, "0"}},
         DomainInput::ID_NX,
         "cannot be worked out from Initialization / Domain / Give Grid Size (m) Length: '500' and "
         "Initialization / Domain / Grid Lags (m) DX: '0'"},
        {"empty lag, size mode",
         DomainInput::ID_SIZE_MODE,
         {{DomainInput::ID_LAG_Y, ""}},
         DomainInput::ID_NY,
         "cannot be worked out from Initialization / Domain / Grid Lags (m) DY empty"},
        {"zero lag, node mode",
         DomainInput::ID_NODE_MODE,
         {{DomainInput::ID_LAG_X, "0"}},
         DomainInput::ID_LENGTH,
         "cannot be worked out from Initialization / Domain / Give Number of Nodes NX: '51' and "
         "Initialization / Domain / Grid Lags (m) DX: '0'"},
        {"empty count",
         DomainInput::ID_NODE_MODE,
         {{DomainInput::ID_NY, ""}},
         DomainInput::ID_WIDTH,
         "cannot be worked out from Initialization / Domain / Give Number of Nodes NY empty"},
        {"zero count",
         DomainInput::ID_NODE_MODE,
         {{DomainInput::ID_NX, "0"}},
         DomainInput::ID_LENGTH,
         "cannot be worked out from Initialization / Domain / Give Number of Nodes NX: '0' and "
         "Initialization / Domain / Grid Lags (m) DX: '10'"},
        {"letters in a lag",
         DomainInput::ID_NODE_MODE,
         {{DomainInput::ID_LAG_Y, "abc"}},
         DomainInput::ID_WIDTH,
         "cannot be worked out from Initialization / Domain / Grid Lags (m) DY: 'abc'"},
    };
    for (const auto& c : cases) {
        // The record has to be set before the mode is chosen, because setParams puts the page back
        // in size mode. It also clears what the previous case typed.
        _page->setParams(smallDomain());
        choose(c.mode);
        // Entered in the order given, each with its text event, so the page recalculates after
        // every entry. SetValue works on a disabled field too, which is how a length can be put in
        // while node mode is on.
        for (const auto& [id, text] : c.typed) field(id)->SetValue(text);
        EXPECT_EQ(shown(c.shownId), c.shown) << c.name;
        const bool sizeMode = c.mode == DomainInput::ID_SIZE_MODE;
        // The fields of the mode not chosen are locked, since their values are derived. One size
        // and one count stand for the two groups.
        EXPECT_EQ(field(DomainInput::ID_LENGTH)->IsEnabled(), sizeMode) << c.name;
        EXPECT_EQ(field(DomainInput::ID_NY)->IsEnabled(), !sizeMode) << c.name;
    }
}

TEST_F(DomainInputTest, SetParamsShowsTheRecordWithConsistentCountsAndReadsItBack) {
    // Starts from node mode and a count of 7, so that a setParams which left the old mode or count
    // in place would show below.
    choose(DomainInput::ID_NODE_MODE);
    field(DomainInput::ID_NX)->SetValue("7");
    DomainParams given = smallDomain();
    given.lagX = 20;
    given.lagY = 25;
    given.length = 10000;
    given.width = 5000;
    given.flatteningFile = "flat.kvx";
    _page->setParams(given);
    // 10000 / 20 + 1 = 501 along X and 5000 / 25 + 1 = 201 along Y: the counts are not in the
    // record but follow from it.
    EXPECT_EQ(shown(DomainInput::ID_NX), "501");
    EXPECT_EQ(shown(DomainInput::ID_NY), "201");
    EXPECT_TRUE(field(DomainInput::ID_LENGTH)->IsEnabled());
    EXPECT_FALSE(field(DomainInput::ID_NX)->IsEnabled());
    EXPECT_TRUE(flatteningUsed());
    DomainParams read;
    // Set to the opposite of what is expected, so that the true checked below must have been
    // written by getParams.
    read.sizeMode = false;
    _page->getParams(read);
    EXPECT_TRUE(read.sizeMode);
    EXPECT_EQ(std::vector<double>({read.originX, read.originY, read.length, read.width, read.lagX, read.lagY,
                                   read.gridDirection, read.zReference}),
              std::vector<double>({1000, -2000, 10000, 5000, 20, 25, 30, -50}));
    EXPECT_EQ(read.flatteningFile, "flat.kvx");
    // An empty file name shows "None" and hands "None" back.
    _page->setParams(smallDomain());
    EXPECT_FALSE(flatteningUsed());
    // `read` still holds "flat.kvx" from the first reading, so "None" proves that the name was
    // overwritten.
    _page->getParams(read);
    EXPECT_EQ(read.flatteningFile, "None");
}

TEST_F(DomainInputTest, AGridAtWorldCoordinatesShownAndReadBackStaysWhereItWas) {
    DomainParams given = smallDomain();
    // Numbers with more digits than a six-digit format keeps: 4000123.51 would become 4.00012e+06
    // and move the grid by 3.51 m. The exact comparison at the end fails on such a loss.
    given.originX = 500123.37;
    given.originY = 4000123.51;
    given.gridDirection = 17.3;
    given.zReference = -1234.567891;
    _page->setParams(given);
    EXPECT_EQ(shown(DomainInput::ID_ORIGIN_Y), "4000123.51");
    dynamic_cast<wxNotebook*>(_frame->FindWindow(ID_NOTEBOOK))->SetSelection(0);
    test::showOnScreen(_frame);
    test::saveScreenshot(_frame, "domain_box_world_coordinates");
    DomainParams read;
    _page->getParams(read);
    EXPECT_EQ(std::vector<double>({read.originX, read.originY, read.gridDirection, read.zReference}),
              std::vector<double>({500123.37, 4000123.51, 17.3, -1234.567891}));
}

TEST_F(DomainInputTest, TheSummaryGivesSizeLagsElevationAndFlatteningSurface) {
    _page->setParams(smallDomain());
    // A label of the test's own, filled by summary(). Being on the stack, it is destroyed before
    // the frame and takes itself off the frame's children, so the frame does not delete it again.
    wxStaticText label(_frame, wxID_ANY, "");
    _page->summary(&label);
    EXPECT_EQ(label.GetLabel().utf8_string(),
              "Domain: \n      Size = 500m * 400m\n      Discretization = 10m * 10m\n"
              "      Initial Elevation = -50m\n      Flattening Surface = None");
}

TEST_F(DomainInputTest, AFlatteningFileIsImportedIntoTheProjectOrRefusedWithAWarning) {
    // Written ahead of the table because its path is needed twice, as the file picked and inside
    // the warning expected.
    const std::string unknown = _folder.write("unknown.txt", "not a grid\n");
    const struct {
        const char* name;
        std::vector<wxString> picked;  // empty: Cancel
        const char* shown;
        std::string box;  // the warning's text, empty for none
    } cases[] = {
        {"a KVX surface", {_folder.write("flat.kvx", KVX)}, "flat.kvx", ""},
        {"cancelled", {}, "None", ""},
        {"an unknown format",
         {unknown},
         "None",
         "Unable to copy the file named: " + unknown + "\ninto the project " +
             _frame->get_project()->getName()},
    };
    for (const auto& c : cases) {
        // Takes the surface of the previous case away, so that "None" after Cancel or a refusal is
        // not confused with a label that never changed.
        _page->setParams(smallDomain());
        const size_t before = _boxes.boxes().size();
        // Lives for one turn and holds one answer; an empty list of files makes the dialog end as
        // cancelled.
        const test::FileDialogAnswers answers({c.picked});
        press(DomainInput::ID_FLATTENING_FILE);
        // Stops the test when no dialog was opened, as the next line reads the first request.
        ASSERT_EQ(answers.requests().size(), 1u) << c.name;
        EXPECT_EQ(answers.requests()[0].title, "Loading Flattening File");
        // The label holds the bare file name without the folder it was picked from, since the page
        // refers to the project's copy.
        EXPECT_EQ(shown(DomainInput::ID_FLATTENING_LABEL), c.shown) << c.name;
        EXPECT_EQ(flatteningUsed(), std::string(c.shown) != "None") << c.name;
        // With no warning expected the text is empty and no such box may be found; the count below
        // then makes sure that no other box came up either.
        EXPECT_EQ(_boxes.shown("Warning!", c.box), !c.box.empty()) << c.name;
        if (c.box.empty()) {
            EXPECT_EQ(_boxes.boxes().size(), before) << c.name;
        }
    }
    // The copy is still there, unchanged, after the cancelled and the refused import that followed
    // it.
    EXPECT_EQ(test::TempDir::read(_frame->get_project()->flatteningDir() + "flat.kvx"), KVX);
}

TEST_F(DomainInputTest, ResetRemovesTheSurfaceAndWithoutAProjectTheButtonOnlyWarns) {
    DomainParams given = smallDomain();
    given.flatteningFile = "flat.kvx";
    // setParams takes the name alone, so no file has to exist for the surface to count as used.
    _page->setParams(given);
    press(DomainInput::ID_FLATTENING_RESET);
    EXPECT_EQ(shown(DomainInput::ID_FLATTENING_LABEL), "None");
    EXPECT_FALSE(flatteningUsed());

    _page->setParams(given);
    // The page is left without a project while it shows a surface. A file is ready to be picked,
    // so the empty list of requests below means that the page warned before opening the dialog.
    _page->setProject(nullptr);
    const test::FileDialogAnswers answers({{_folder.write("other.kvx", KVX)}});
    press(DomainInput::ID_FLATTENING_FILE);
    EXPECT_TRUE(answers.requests().empty());
    EXPECT_TRUE(_boxes.shown("Warning!", "Warning: You must start an existing project before."));
    // The refused button press must leave the surface set before it in place, on this page and on
    // the two inputs that use it.
    EXPECT_EQ(shown(DomainInput::ID_FLATTENING_LABEL), "flat.kvx");
    EXPECT_TRUE(flatteningUsed());
}

TEST_F(DomainInputTest, TheInitializationTabShowsTheDomainBox) {
    _page->setParams(smallDomain());
    // The first tab holds the Domain box, and it has to be in front for the screenshot to show it.
    dynamic_cast<wxNotebook*>(_frame->FindWindow(ID_NOTEBOOK))->SetSelection(0);
    test::showOnScreen(_frame);
    test::saveScreenshot(_frame, "domain_box");
    // 500 / 10 + 1 and 400 / 10 + 1: both end nodes are counted.
    EXPECT_EQ(shown(DomainInput::ID_NX), "51");
    EXPECT_EQ(shown(DomainInput::ID_NY), "41");
}

}  // namespace
}  // namespace ravol
