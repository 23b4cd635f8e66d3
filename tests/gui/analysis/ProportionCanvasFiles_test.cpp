// A proportion viewer over wells drawn by hand: its table and slice files line by line, its global
// proportion and its drawing after a merge.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "gui/analysis/ProportionCanvas.h"
#include "gui/analysis/ProportionFixtures.h"
#include "gui/widgets/NumericControl.h"
#include "kernel/wells/Core.h"
#include "kernel/wells/CoreVector.h"
#include "kernel/wells/VerticalProportionCurve.h"
#include "support/RecordingBoxes.h"
#include "support/SaveTroubles.h"
#include "support/gui/FileDialogAnswers.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/ShowOnScreen.h"

namespace ravol {
namespace {

/// One facies down to an elevation [m].
struct Bed {
    int32_t code;
    const char* key;
    // Elevation of the base of the bed [m]; the bed starts at the bottom of the one before it, the
    // first one at the head of the well.
    double bottom;
};

/// A vertical well headed at (x, y, top) with its beds from the top down.
Core well(double x, double y, double top, const std::vector<Bed>& beds) {
    Core core("well", nullptr);
    core.setLocation(Point2D(x, y));
    core.setZ(top);
    for (const Bed& bed : beds) {
        // The sample takes its thickness as the drop from the running top, so beds must come in
        // descending order. A head at 100 m with bottoms 20 and 0 gives thicknesses of 80 and 20
        // m.
        core.addSampleAt(bed.code, bed.bottom, top - bed.bottom, 0, 0, bed.key, 0, "");
        top = bed.bottom;
    }
    return core;
}

/// A viewer of the facies CL, PB, SP and CSI over the given core sets, computed at construction
/// without the main window; its limits are those of the wells.
class WellsCanvas : public ProportionCanvas {
public:
    // The sets are moved into the member before the body runs, because the body already reads them
    // through extractData and getDataRange. Each set becomes one diagram of the matrix.
    WellsCanvas(const wxString& title, std::vector<std::vector<Core>> sets, int32_t levels, bool matrix)
        : ProportionCanvas(nullptr, levels, test::fourFacies(), FaciesColorMap(true), matrix, nullptr),
          _sets(std::move(sets)) {
        _title = title;
        _minLabel = "Bottom elevation";
        _maxLabel = "Top elevation";
        createMenus();
        setDataSource(1);
        // The calls build on each other: the cores must exist before the limits are taken from
        // them, and the limits before the levels can be computed. Virtual calls made here reach
        // the overrides of this class, since its own constructor is running.
        extractData();
        takeFreeLimitsFromData();
        _updated = computeProportions(_props);
    }
    void getDataRange(double& low, double& high) const override {
        // The range starts inverted, so the first core replaces both ends; with no core at all it
        // stays inverted.
        low = 1e30;
        high = -1e30;
        for (const auto& set : _sets)
            for (const Core& core : set) {
                low = std::min(low, core.getBottom());
                high = std::max(high, core.getZ());
            }
    }
    bool extractData() override {
        // Clearing first keeps a second extraction from doubling the cores. The sets themselves
        // stay untouched, so the extraction can be repeated.
        _cores.clear();
        for (const auto& set : _sets) _cores.push_back(std::make_unique<CoreVector>(set));
        return true;
    }
    std::unique_ptr<Proportion> newProportion() const override {
        return std::make_unique<VerticalProportionCurve>(0);
    }
    // Sends a menu command straight to the viewer. The handler has run to its end when this
    // returns, so a test can check files and boxes on the next line, but dialog answers must be in
    // place before the call.
    void command(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        ProcessWindowEvent(event);
    }

private:
    std::vector<std::vector<Core>> _sets;
};

// Reads a file without its line ends. A file that cannot be opened gives no lines, so a comparison
// fails instead of crashing, and an empty last entry stands for a blank line and not for the final
// line end.
std::vector<std::string> lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> found;
    for (std::string line; std::getline(in, line);) found.push_back(line);
    return found;
}

std::string tempPath(const std::string& name) {
    return (std::filesystem::path(wxStandardPaths::Get().GetTempDir().utf8_string()) / name).string();
}

/// A table line: each field right-aligned in 12 characters and followed by a blank, fields
/// separated by ", "; the first `bounds` values with 3 decimals, the others with 8.
std::string row(const std::vector<double>& values, size_t bounds) {
    std::string line;
    for (size_t i = 0; i < values.size(); ++i) {
        char field[64];
        // The star takes the number of decimals from the argument list. A bound of 10 becomes six
        // blanks, 10.000 and the closing blank; a share of 0.5 becomes two blanks, 0.50000000 and
        // the closing blank.
        std::snprintf(field, sizeof field, "%12.*f ", i < bounds ? 3 : 8, values[i]);
        line += (i > 0 ? ", " : "") + std::string(field);
    }
    return line;
}

// Sets the titles in the same field width and with the same separator as row, so that each title
// stands above its column.
std::string header(const std::vector<std::string>& titles) {
    std::string line;
    for (size_t i = 0; i < titles.size(); ++i) {
        char field[64];
        std::snprintf(field, sizeof field, "%12s ", titles[i].c_str());
        line += (i > 0 ? ", " : "") + std::string(field);
    }
    return line;
}

// T is deduced from the first argument alone when the second is a braced list, which lets the
// tests append literal lines without naming the vector type.
template <class T>
void append(std::vector<T>& to, const std::vector<T>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

const char* const SAND =
    "# Sand proportion is composed from Channel Lag, Point Bar / LAPs, Sand Plug and Crevasse Splay 1";

/// Cell k of the matrix: one well from 100 m down to 0, channel lag above 20 (k + 1) m and point bar
/// below, so that its levels of 1 m are all CL or all PB.
std::vector<Core> cell(int k) {
    // The change lies at 20, 40, 60 and 80 m for k from 0 to 3, so each cell has different shares
    // and swapped cells would show up in the file.
    const double change = 20.0 * (k + 1);
    return {well(10.0 * k, 0, 100, {{1, "CL", change}, {2, "PB", 0}})};
}

class ProportionCanvasFiles : public testing::Test {
protected:
    void TearDown() override {
        // The viewers have no parent window that would delete them, so the fixture destroys each
        // one and then pumps the events still pending before the next test starts.
        for (WellsCanvas* canvas : _canvases) canvas->Destroy();
        test::pumpEvents();
    }
    WellsCanvas* canvas(const wxString& title, std::vector<std::vector<Core>> sets, int32_t levels,
                        bool matrix) {
        // emplace_back returns the stored pointer, so the viewer is registered for TearDown in the
        // same step that creates it.
        return _canvases.emplace_back(new WellsCanvas(title, std::move(sets), levels, matrix));
    }

    std::vector<WellsCanvas*> _canvases;
};

// Saves the table through the menu command and rebuilds the expected file from the case: the
// matrix adds its cell counts and storage order, and the removed facies add one column to the
// titles and to each row.
TEST_F(ProportionCanvasFiles, TheTableListsEveryLevelOfEveryCellThenTheTotal) {
    const struct {
        const char* title;
        bool matrix;
        bool removed;
    } cases[] = {
        {"Simulation Proportion Matrix", true, true},
        {"Wells VPC", false, false},
    };
    for (const auto& c : cases) {
        const int cells = c.matrix ? 4 : 1;
        std::vector<std::vector<Core>> sets;
        for (int k = 0; k < cells; ++k) sets.push_back(cell(k));
        WellsCanvas* view = canvas(c.title, sets, 100, c.matrix);
        // The removed column is on at the start, as the first case relies on; the command switches
        // it off for the single curve.
        if (!c.removed) view->command(ProportionCanvas::ID_SHOW_REMOVED);
        const std::string file = tempPath("table.txt");
        const test::FileDialogAnswers answers({{wxString::FromUTF8(file)}});
        view->command(ProportionCanvas::ID_SAVE);
        // Asserted and not merely expected, because front() on an empty list of requests would be
        // undefined.
        ASSERT_EQ(answers.requests().size(), 1u);
        EXPECT_EQ(answers.requests().front().kind, FileDialogRequest::Kind::SAVE_FILE);
        EXPECT_EQ(answers.requests().front().title, std::string("Save ") + c.title);

        const std::string t = c.title;
        std::vector<std::string> expected = {"# " + t, "# "};
        if (c.matrix)
            append(expected, {"# Number of " + t + " along Ox: 2", "# Number of " + t + " along Oy: 2",
                              "# The following array represents the NX*NY of the " + t,
                              "# Order of storage is increasing X then increasing Y"});
        append(expected, {"# Each line contains information for one level of one " + t, SAND,
                          "# Each column represents successively:", "# Minimum of level",
                          "# Maximum of level", "# CL", "# PB", "# SP", "# CSI"});
        std::vector<std::string> titles = {"MIN", "MAX", "CL", "PB", "SP", "CSI"};
        if (c.removed) {
            expected.push_back("# Removed facies");
            titles.push_back("Remov.");
        }
        append(expected, {"# Unavailable data", "# Sand proportion (CL+SP+PB+CS1)", "# Total"});
        append(titles, {"Unavail.", "Sand", "Total"});
        expected.push_back(header(titles));
        // One expected row for a level holding only channel lag and point bar. Both count as sand,
        // so whatever cl is, the sand share and the total are 1 and the unavailable share is 0.
        const auto shares = [&](double bottom, double top, double cl) {
            std::vector<double> values = {bottom, top, cl, 1 - cl, 0, 0};
            if (c.removed) values.push_back(0);
            append(values, {0, 1, 1});
            return row(values, 2);
        };
        for (int k = 0; k < cells; ++k) {
            // The limits 0 and 100 m split into 100 levels make level n run from n to n + 1 m. In
            // cell 0 levels 0 to 19 are point bar and levels 20 to 99 channel lag.
            for (int level = 0; level < 100; ++level)
                expected.push_back(shares(level, level + 1, level >= 20 * (k + 1) ? 1 : 0));
            expected.push_back("");
        }
        // Over every well, channel lag fills 80, 60, 40 and 20 m of the 100 m: half the sum.
        const double cl = c.matrix ? 0.5 : 0.8;
        // The closing block repeats the titles and then gives a single level over the whole range,
        // pooled over the wells of every cell.
        append(expected, {"# Total in one level", header(titles), shares(0, 100, cl)});
        EXPECT_EQ(lines(file), expected) << t;
    }
}

TEST_F(ProportionCanvasFiles, ASliceGivesEachWellItsLocationTheBoundsAndItsShares) {
    WellsCanvas* view = canvas("Wells VPC",
                               {{well(100, 200, 30, {{1, "CL", 15}, {2, "PB", 8}}),
                                 well(350.5, -80, 30, {{3, "SP", 12}, {4, "CSI", 8}})}},
                               11, false);
    const auto bounds = [](double low, double high) { return test::typeNumbers({low, high}); };
    const test::RecordingBoxes boxes;
    const std::string file = tempPath("slice.txt");
    const test::FileDialogAnswers answers({{wxString::FromUTF8(file)}});
    // Three rounds of the bounds dialog: 10 to 10 has no thickness, 5 to 20 starts below the
    // wells, whose lowest bottom is 8 m, and 10 to 20 is accepted. Each refusal shows its box and
    // asks again, and the file dialog comes up only once.
    const test::DialogTurns turns({bounds(10, 10), bounds(5, 20), bounds(10, 20)});
    view->command(ProportionCanvas::ID_SLICE);
    EXPECT_EQ(turns.shown(), 3u);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_TRUE(boxes.shown("Nota Bene!", "Boundaries are not consistent."));
    EXPECT_TRUE(boxes.shown("Nota Bene!", "Boundaries are not consistent\nwith current Wells VPC"));
    ASSERT_EQ(answers.requests().size(), 1u);
    EXPECT_EQ(answers.requests().front().title, "Save Proportion Slice");
    // The slab from 10 to 20 m cuts the first well at 15 m, giving 5 m of CL and 5 m of PB, and
    // the second at 12 m, giving 8 m of SP and 2 m of CSI. Hence the shares 0.5 and 0.5, then 0.8
    // and 0.2.
    const std::vector<std::string> expected = {
        "# Wells VPC Proportion Slice",
        "# ",
        "# For each well position, information are given on one line",
        SAND,
        "# Each column represents successively:",
        "# X",
        "# Y",
        "# Minimum of level",
        "# Maximum of level",
        "# CL",
        "# PB",
        "# SP",
        "# CSI",
        "# Removed facies",
        "# Unavailable data",
        "# Sand proportion (CL+SP+PB+CS1)",
        "# Total",
        header({"X", "Y", "MIN", "MAX", "CL", "PB", "SP", "CSI", "Remov.", "Unavail.", "Sand", "Total"}),
        row({100, 200, 10, 20, 0.5, 0.5, 0, 0, 0, 0, 1, 1}, 4),
        row({350.5, -80, 10, 20, 0, 0, 0.8, 0.2, 0, 0, 1, 1}, 4),
        "",
    };
    EXPECT_EQ(lines(file), expected);
}

TEST_F(ProportionCanvasFiles, ATableOrSliceThatCannotBeSavedSaysWhyAndLeavesNoFileHalfWritten) {
    WellsCanvas* view = canvas("Wells VPC", {cell(0), cell(2)}, 10, false);
    const test::RecordingBoxes boxes;
    test::checkSaveTroubles(
        [&](const std::string& path) {
            // The answers live inside the callback, so each attempt starts with a fresh one for
            // the path it is given.
            const test::FileDialogAnswers answers({{wxString::FromUTF8(path)}});
            view->command(ProportionCanvas::ID_SAVE);
        },
        boxes, "Error: Cannot save Wells VPC.");
    test::checkSaveTroubles(
        [&](const std::string& path) {
            const test::FileDialogAnswers answers({{wxString::FromUTF8(path)}});
            // A slice asks for its bounds as well. 10 to 60 m lies within the wells' 0 to 100 m,
            // so the attempt gets past the bounds check and the trouble comes from saving.
            const test::DialogTurns turns({test::typeNumbers({10, 60})});
            view->command(ProportionCanvas::ID_SLICE);
        },
        boxes, "Error: Cannot save Wells VPC.");
}

TEST_F(ProportionCanvasFiles, AGlobalProportionIsOneLevelBetweenTheLimitsWithTheEditsReplayed) {
    WellsCanvas* view = canvas("Wells VPC", {cell(0), cell(2)}, 10, false);
    const test::DialogTurns removeSP({[](wxDialog* dialog) {
        // The boxes follow the order of the facies CL, PB, SP and CSI, so index 2 is SP. No well
        // here contains SP, so removing it drops a class without shifting the other shares.
        test::findWindows<wxCheckBox>(dialog).at(2)->SetValue(true);
        return wxID_OK;
    }});
    view->command(ProportionCanvas::ID_REMOVE);
    // The removal was made on the viewer's own curves; the new proportion must repeat it, which
    // the missing SP among its names shows.
    const std::unique_ptr<Proportion> global = view->globalProportion(nullptr, 10, 70);
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(global->_nl, 1);
    EXPECT_EQ(global->_min, 10);
    EXPECT_EQ(global->_max, 70);
    EXPECT_EQ(global->_att_names, std::vector<std::string>({"CL", "PB", "CSI"}));
    // CL above 20 m in one well and above 60 m in the other: (50 + 10) / 120 of the slab.
    EXPECT_NEAR(global->_patt[0][0], 0.5, 1e-12);
    EXPECT_NEAR(global->_patt[1][0], 0.5, 1e-12);
}

TEST_F(ProportionCanvasFiles, AfterAMergeTheMatrixDrawsTheMergedClassInTheColourOfItsFirst) {
    std::vector<std::vector<Core>> sets;
    // Channel lag ends at 70, 60, 50 and 40 m and SP fills the lowest 40 m of each well. In the
    // last cell point bar has no thickness, so there the merged class comes from SP alone.
    for (int k = 0; k < 4; ++k)
        sets.push_back({well(0, 0, 100, {{1, "CL", 70.0 - 10 * k}, {2, "PB", 40}, {3, "SP", 0}})});
    WellsCanvas* view = canvas("Wells Proportion Matrix", sets, 20, true);
    const test::DialogTurns merge({[](wxDialog* dialog) {
        const auto boxes = test::findWindows<wxCheckBox>(dialog);
        // Ticks PB and SP; the merged class then takes the place of PB in the list of keys.
        boxes.at(1)->SetValue(true);
        boxes.at(2)->SetValue(true);
        test::findWindows<wxTextCtrl>(dialog).front()->SetValue("Bars");
        return wxID_OK;
    }});
    view->command(ProportionCanvas::ID_CONCATENATE);
    ASSERT_EQ(view->keys(), std::vector<std::string>({"CL", "Bars", "CSI"}));
    test::showOnScreen(view);
    const wxImage shown = test::saveScreenshot(view, "proportion_viewer_after_merge_of_wells");
    EXPECT_FALSE(test::columnsOf(shown, 255, 0, 0).empty()) << "CL";
    EXPECT_FALSE(test::columnsOf(shown, 255, 255, 0).empty()) << "Bars in the colour of PB";
    // Blue was the colour of SP, which filled 40 of the 100 m in each cell, so a band that escaped
    // the merge could not be overlooked.
    EXPECT_TRUE(test::columnsOf(shown, 0, 0, 255).empty()) << "no SP band left";
}

}  // namespace
}  // namespace ravol
