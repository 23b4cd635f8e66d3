// A proportion viewer opened from the Compute menu: undo of its class edits, its table and slice
// files and its statistics dialog.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/grid.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "gui/analysis/ProportionCanvas.h"
#include "gui/widgets/NumericControl.h"
#include "gui/window/RunningFrame.h"
#include "support/gui/DialogTurns.h"
#include "support/gui/FileDialogAnswers.h"
#include "support/gui/ShowOnScreen.h"

namespace ravol {
namespace {

// A missing or unreadable file gives an empty list, so callers check the size before they index.
// std::getline adds no entry for the newline that ends the file, so an empty last entry means that
// the file closes with a blank line.
std::vector<std::string> lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> found;
    for (std::string line; std::getline(in, line);) found.push_back(line);
    return found;
}

/// The comma-separated fields of a table line.
std::vector<double> fields(const std::string& line) {
    // Text that is not a number becomes 0, because strtod reports no failure here. A trailing
    // comma adds no field: "1,2," gives two values, while fieldCount gives 3 for the same line.
    std::vector<double> found;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ',');)
        found.push_back(std::strtod(field.c_str(), nullptr));
    return found;
}

/// Each facies entry as "key colour".
std::vector<std::string> colours(const FaciesColorMap& map) {
    // Entries keep the order of the map, so comparing two lists catches a changed order as well as
    // a changed colour, and a failure prints readable text.
    std::vector<std::string> found;
    for (const ColorEntry& entry : map._map) found.push_back(entry._name + " " + entry._color.to_string());
    return found;
}

// One more than the number of commas: "a,b,c" gives 3 and an empty line still gives 1.
size_t fieldCount(const std::string& line) {
    return static_cast<size_t>(std::count(line.begin(), line.end(), ',')) + 1;
}

class ProportionViewerEdits : public test::RunningFrame {
protected:
    // Destroys the viewers still open, including those left behind when an assertion ended a test
    // early. The events are pumped before the base class takes down the main window, so that
    // pending deletions run while their parent still exists.
    void TearDown() override {
        for (wxWindow* child : _frame->GetChildren())
            if (auto* view = dynamic_cast<ProportionCanvas*>(child); view != nullptr) view->Destroy();
        test::pumpEvents();
        RunningFrame::TearDown();
    }
    /// Opens the viewer of a Compute command with its default parameters.
    ProportionCanvas* open(int id) {
        {
            // The filler changes nothing and answers OK. Its scope ends with the command, so it is
            // gone before a test sets up its own dialog answers.
            const test::DialogFiller ok([](wxDialog*) {}, wxID_OK);
            menu(id);
        }
        ProportionCanvas* found = nullptr;
        for (wxWindow* child : _frame->GetChildren())
            if (auto* view = dynamic_cast<ProportionCanvas*>(child);
                view != nullptr && !wxTheApp->IsScheduledForDestruction(view))
                found = view;
        return found;
    }
    // The event is handled before this returns, so answers for the dialogs must be in place before
    // the call, and results can be checked right after it.
    static void command(ProportionCanvas* view, int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        view->ProcessWindowEvent(event);
    }
    /// Runs an edit whose dialog gets its boxes ticked by index and `name` typed.
    static void edit(ProportionCanvas* view, int id, const std::vector<size_t>& ticked,
                     const std::string& name = "") {
        // The indices follow the order in which findWindows lists the check boxes, and at() throws
        // if one is out of range. Every text field of the dialog receives the name, which is empty
        // by default.
        const test::DialogTurns turns({[&](wxDialog* dialog) {
            const auto boxes = test::findWindows<wxCheckBox>(dialog);
            for (size_t i : ticked) boxes.at(i)->SetValue(true);
            for (wxTextCtrl* field : test::findWindows<wxTextCtrl>(dialog)) field->SetValue(name);
            return wxID_OK;
        }});
        command(view, id);
    }
    // The names are fixed and the folder is shared, so a file from an earlier run may already be
    // there.
    static std::string path(const std::string& name) {
        return (std::filesystem::temp_directory_path() / name).string();
    }
};

TEST_F(ProportionViewerEdits, UndoStepsBackThroughTheEditsAndRestoreDropsThemAll) {
    runUntil(60);
    ProportionCanvas* view = open(ID_SIM_VPC);
    ASSERT_NE(view, nullptr);
    const std::vector<std::string> base = view->keys();
    const FaciesColorMap baseColors = view->colorMap();
    // Four is the least the second round needs: removing two classes must leave two to merge.
    ASSERT_GE(base.size(), 4u);
    edit(view, ProportionCanvas::ID_REMOVE, {0});
    const std::vector<std::string> afterRemoval = view->keys();
    const FaciesColorMap removalColors = view->colorMap();
    edit(view, ProportionCanvas::ID_CONCATENATE, {0, 1}, "Bars");
    // The removal takes one class away and the merge turns two into one, so five classes would
    // become four, then three.
    EXPECT_EQ(view->keys().size(), base.size() - 2);
    EXPECT_EQ(view->keys().front(), "Bars");
    // The merged class has the typed name as its key, while its label joins the keys of its two
    // sources in their order.
    EXPECT_EQ(view->classLabels().front(), afterRemoval[0] + " - " + afterRemoval[1]);
    test::showOnScreen(view);
    test::saveScreenshot(view, "proportion_viewer_after_merge");
    // Reads the names held by the first computed proportion at each call. Comparing them with
    // keys() shows that the data was recomputed and not just the class list.
    const auto shownKeys = [view] { return view->proportions().front()->_att_names; };
    EXPECT_EQ(shownKeys(), view->keys());

    // Undoes the merge alone; the removal before it must survive, in the keys, the colours and the
    // computed data.
    command(view, ProportionCanvas::ID_CANCEL);
    EXPECT_EQ(view->keys(), afterRemoval);
    EXPECT_EQ(colours(view->colorMap()), colours(removalColors));
    EXPECT_EQ(shownKeys(), afterRemoval) << "recomputed with only the removal replayed";
    command(view, ProportionCanvas::ID_CANCEL);
    EXPECT_EQ(view->keys(), base);
    EXPECT_EQ(colours(view->colorMap()), colours(baseColors));
    EXPECT_EQ(shownKeys(), base);
    command(view, ProportionCanvas::ID_CANCEL);
    EXPECT_EQ(view->keys(), base) << "nothing left to undo";

    // Two edits are stacked here, so that one restore has to drop both, unlike the cancel command,
    // which takes off one at a time.
    edit(view, ProportionCanvas::ID_REMOVE, {1, 2});
    edit(view, ProportionCanvas::ID_CONCATENATE, {0, 1}, "Mix");
    command(view, ProportionCanvas::ID_RESTORE_COLORS);
    EXPECT_EQ(view->keys(), base);
    EXPECT_TRUE(view->edits().empty());
    EXPECT_EQ(shownKeys(), base);
    EXPECT_EQ(colours(view->colorMap()), colours(baseColors));

    // With no box ticked the classes stay the same, yet the edit takes a place in the list and
    // uses up one cancel.
    edit(view, ProportionCanvas::ID_REMOVE, {});
    EXPECT_EQ(view->edits().size(), 1u) << "a removal of nothing is still an edit";
    command(view, ProportionCanvas::ID_CANCEL);
    EXPECT_TRUE(view->edits().empty());
    EXPECT_EQ(view->keys(), base);
    EXPECT_EQ(shownKeys(), base);
    EXPECT_EQ(colours(view->colorMap()), colours(baseColors));
}

TEST_F(ProportionViewerEdits, TheTableFileListsEveryLevelOfEveryProportion) {
    runUntil(60);
    // The matrix has 2 by 2 cells, hence four blocks; the other two viewers write a single one.
    // Only the matrix adds the four lines about its numbers along Ox and Oy.
    const struct {
        int id;
        bool numberLines;
        size_t blocks;
        bool totalBlock;
        bool removed;
    } cases[] = {
        {ID_SIM_PROPORTION_MATRIX, true, 4, true, true},
        {ID_SIM_VPC, false, 1, true, true},
        {ID_SIM_FACIES_HISTOGRAM, false, 1, false, false},
    };
    for (const auto& c : cases) {
        ProportionCanvas* view = open(c.id);
        ASSERT_NE(view, nullptr);
        const std::string file = path("table.txt");
        const test::FileDialogAnswers answers({{file}});
        command(view, ProportionCanvas::ID_SAVE);
        ASSERT_EQ(answers.requests().size(), 1u);
        const std::string title = view->GetTitle().utf8_string();
        const std::vector<std::string> got = lines(file);
        std::vector<std::string> head = {"# " + title, "# "};
        if (c.numberLines)
            head.insert(head.end(),
                        {"# Number of " + title + " along Ox: 2", "# Number of " + title + " along Oy: 2",
                         "# The following array represents the NX*NY of the " + title,
                         "# Order of storage is increasing X then increasing Y"});
        head.insert(head.end(),
                    {"# Each line contains information for one level of one " + title,
                     "# Sand proportion is composed from Channel Lag, Point Bar / LAPs, Sand Plug and "
                     "Crevasse Splay 1",
                     "# Each column represents successively:"});
        // Keeps the iterator range in the next comparison inside the file's lines.
        ASSERT_GT(got.size(), head.size());
        EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + head.size()), head) << title;
        const Proportion& first = *view->proportions().front();
        const bool unavailable = c.totalBlock;  // histograms never have the column
        const size_t columns = first.nbColumns(c.removed, unavailable, c.totalBlock, false);
        const size_t levels = first._nl;
        const size_t header = head.size() + columns;
        // The header text is followed by one line per column, the line of column names, then each
        // block with a blank line after it, and three closing lines if there is a total. For the
        // VPC with 10 levels and 8 columns: 5 + 8 + 1 + 11 + 3 = 28. The exact count also makes
        // the indexing below valid.
        const size_t expected = header + 1 + c.blocks * (levels + 1) + (c.totalBlock ? 3 : 0);
        ASSERT_EQ(got.size(), expected) << title;
        EXPECT_EQ(fieldCount(got[header]), columns) << got[header];
        for (size_t b = 0; b < c.blocks; ++b) {
            // Each block takes its levels plus one blank line, so with 10 levels block 2 starts 22
            // lines after block 0.
            const size_t start = header + 1 + b * (levels + 1);
            EXPECT_EQ(fieldCount(got[start]), columns) << got[start];
            EXPECT_EQ(got[start + levels], "") << title << " block " << b;
        }
        EXPECT_EQ(got[header].find("Unavail.") != std::string::npos, unavailable) << title;
        if (c.totalBlock) {
            EXPECT_EQ(got[expected - 3], "# Total in one level");
        }
        // Closes this viewer before the next command opens another, so that the next round works
        // on its own.
        view->Destroy();
        test::pumpEvents();
    }
}

TEST_F(ProportionViewerEdits, InconsistentSliceBoundsBringTheDialogBack) {
    runUntil(60);
    ProportionCanvas* view = open(ID_SIM_VPC);
    ASSERT_NE(view, nullptr);
    const double bottom = view->proportions().front()->_min;
    const double top = view->proportions().front()->_max;
    const auto bounds = [](double low, double high) { return test::typeNumbers({low, high}); };
    const test::RecordingBoxes boxes;
    const std::string file = path("slice.txt");
    const test::FileDialogAnswers answers({{file}});
    // Both bounds lie strictly inside the viewer's range: from 0 to 20 they would be 5 and 10.
    const double low = bottom + (top - bottom) / 4;
    const double high = bottom + (top - bottom) / 2;
    // One entry per showing of the dialog. Equal bounds bring the first message, a bottom below
    // the viewer's range brings the second, and the third pair is accepted. The file is asked for
    // once, after the valid pair.
    const test::DialogTurns turns({bounds(10, 10), bounds(bottom - 1, top), bounds(low, high)});
    command(view, ProportionCanvas::ID_SLICE);
    EXPECT_EQ(turns.shown(), 3u);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_TRUE(boxes.shown("Nota Bene!", "Boundaries are not consistent."));
    EXPECT_TRUE(boxes.shown("Nota Bene!", "Boundaries are not consistent\nwith current Simulation VPC"));
    ASSERT_EQ(answers.requests().size(), 1u);
    const std::vector<std::string> got = lines(file);
    ASSERT_GT(got.size(), 7u);
    EXPECT_EQ(got[0], "# Simulation VPC Proportion Slice");
    EXPECT_EQ(got[2], "# For each well position, information are given on one line");
    const size_t columns = view->proportions().front()->nbColumns(true, true, true, true);
    const size_t header = 5 + columns;
    EXPECT_EQ(fieldCount(got[header]), columns) << got[header];
    EXPECT_EQ(got.back(), "");
    size_t rows = 0;
    // Stops before the last line, which was just checked to be blank and would give no fields.
    for (size_t i = header + 1; i + 1 < got.size(); ++i, ++rows) {
        const std::vector<double> row = fields(got[i]);
        ASSERT_EQ(row.size(), columns) << got[i];
        // The bounds have been through text on the way, so they are compared with a tolerance.
        EXPECT_NEAR(row[2], low, 1e-3) << got[i];
        EXPECT_NEAR(row[3], high, 1e-3) << got[i];
    }
    // Without a single row the loop above would check nothing and still pass.
    EXPECT_GT(rows, 0u);
}

TEST_F(ProportionViewerEdits, StatisticsShowOneGridPerCellAndSaveOnlyOnSave) {
    runUntil(60);
    ProportionCanvas* view = open(ID_SIM_PROPORTION_MATRIX);
    ASSERT_NE(view, nullptr);
    const struct {
        int button;
        size_t saved;
    } cases[] = {{wxID_CANCEL, 0}, {wxID_OK, 1}};
    for (const auto& c : cases) {
        const std::string file = path("statistics.txt");
        // A file left by an earlier run would make the existence check fail in the cancel round
        // and prove nothing in the save round.
        std::filesystem::remove(file);
        const test::FileDialogAnswers answers({{file}});
        size_t grids = 0;
        // The grids are counted while the dialog is up. If it never came up, the count would stay
        // 0 and fail the check for the four cells.
        const test::DialogTurns turns({[&](wxDialog* dialog) {
            grids = test::findWindows<wxGrid>(dialog).size();
            EXPECT_EQ(dialog->GetTitle(), "Proportion Statistics");
            return c.button;
        }});
        command(view, ProportionCanvas::ID_STATISTICS);
        EXPECT_EQ(grids, 4u);
        EXPECT_EQ(answers.requests().size(), c.saved);
        EXPECT_EQ(std::filesystem::exists(file), c.saved == 1);
    }
}

}  // namespace
}  // namespace ravol
