// The statistics dialog of a proportion viewer and the slice bounds dialog.
#include "gui/analysis/ProportionGridDialog.h"

#include <gtest/gtest.h>
#include <wx/grid.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/analysis/ProportionSliceDialog.h"
#include "gui/widgets/NumericControl.h"
#include "kernel/wells/VerticalProportionCurve.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/ShowOnScreen.h"

namespace ravol {
namespace {

/// Two classes over `levels` levels from 0 to 10 m; level l holds CL 0.1 l, PB 0.2, removed 0.05,
/// unavailable 0.3 and sand 0.1 l + 0.2.
std::unique_ptr<Proportion> table(int levels) {
    auto p = std::make_unique<VerticalProportionCurve>(0);
    p->_nl = levels;
    p->_min = 0;
    p->_max = 10;
    p->_att_names = {"CL", "PB"};
    // Both classes are filled with 0.2 and the first is then overwritten level by level, which
    // leaves 0.2 for PB.
    p->_patt.assign(2, std::vector<double>(levels, 0.2));
    for (int l = 0; l < levels; ++l) p->_patt[0][l] = 0.1 * l;
    p->_psand.resize(levels);
    // Sand is the sum of both classes, 0.2 in level 0 and 0.5 in level 3. The shares of a level
    // deliberately need not add up to 1, so a total is recognisable by the columns it includes.
    for (int l = 0; l < levels; ++l) p->_psand[l] = 0.1 * l + 0.2;
    p->_premoved.assign(levels, 0.05);
    p->_punavailable.assign(levels, 0.3);
    return p;
}

// Reads the cells as displayed, from the top row down and including a total row, so the tests
// check the rounding as well.
std::vector<std::string> column(const wxGrid* grid, int c) {
    std::vector<std::string> cells;
    for (int r = 0; r < grid->GetNumberRows(); ++r) cells.push_back(grid->GetCellValue(r, c).utf8_string());
    return cells;
}

std::vector<std::string> titles(const wxGrid* grid) {
    std::vector<std::string> found;
    for (int c = 0; c < grid->GetNumberCols(); ++c) found.push_back(grid->GetColLabelValue(c).utf8_string());
    return found;
}

class ProportionGridDialogTest : public testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 4; ++i) _props.push_back(table(4));
        _global = table(1);
        // Limits other than the 0 and 10 m of the levels show that the total row takes its bounds
        // from the global proportion.
        _global->_min = 2;
        _global->_max = 8;
    }
    void TearDown() override { test::pumpEvents(); }

    ProportionGridDialog::Proportions _props;
    std::unique_ptr<Proportion> _global;
};

TEST_F(ProportionGridDialogTest, OneGridPerProportionWithLevelBoundsSharesAndTotals) {
    // The two flags choose the removed and the unavailable column; here only the unavailable one
    // is shown.
    ProportionGridDialog dialog(_props, *_global, false, true, nullptr);
    EXPECT_EQ(dialog.GetTitle(), "Proportion Statistics");
    const std::vector<wxGrid*> grids = test::findWindows<wxGrid>(&dialog);
    ASSERT_EQ(grids.size(), 4u);
    for (const wxGrid* grid : grids) {
        EXPECT_EQ(titles(grid),
                  std::vector<std::string>({"MIN", "MAX", "CL", "PB", "Unavail.", "Sand", "Total"}));
        ASSERT_EQ(grid->GetNumberRows(), 5);
        EXPECT_EQ(grid->GetRowLabelValue(0), "Level 1");
        EXPECT_EQ(grid->GetRowLabelValue(4), "Total");
        // Four levels over 10 m are 2.5 m thick each; the last entry is the lower limit of the
        // global proportion.
        EXPECT_EQ(column(grid, 0), std::vector<std::string>({"0.00", "2.50", "5.00", "7.50", "2.00"}));
        EXPECT_EQ(column(grid, 1), std::vector<std::string>({"2.50", "5.00", "7.50", "10.00", "8.00"}));
        EXPECT_EQ(column(grid, 2), std::vector<std::string>({"0.000", "0.100", "0.200", "0.300", "0.000"}));
        // Classes and unavailable share, the sand share apart.
        EXPECT_EQ(column(grid, 6), std::vector<std::string>({"0.500", "0.600", "0.700", "0.800", "0.500"}));
        EXPECT_FALSE(grid->IsEditable());
    }
    test::showOnScreen(&dialog);
    test::saveScreenshot(&dialog, "proportion_statistics_dialog");
}

TEST_F(ProportionGridDialogTest, WithoutGlobalProportionNeitherTotalRowNorColumn) {
    const struct {
        bool removed;
        bool unavailable;
        std::vector<std::string> titles;
    } cases[] = {
        {true, true, {"MIN", "MAX", "CL", "PB", "Remov.", "Unavail.", "Sand"}},
        {true, false, {"MIN", "MAX", "CL", "PB", "Remov.", "Sand"}},
        {false, false, {"MIN", "MAX", "CL", "PB", "Sand"}},
    };
    for (const auto& c : cases) {
        // The constructor without a global proportion leaves out both the total row and the total
        // column, so the four levels are the only rows.
        ProportionGridDialog dialog(_props, c.removed, c.unavailable, nullptr);
        const wxGrid* grid = test::findWindows<wxGrid>(&dialog).front();
        EXPECT_EQ(titles(grid), c.titles);
        EXPECT_EQ(grid->GetNumberRows(), 4);
        EXPECT_EQ(grid->GetRowLabelValue(3), "Level 4");
    }
}

TEST_F(ProportionGridDialogTest, GridsOfManyLevelsScrollInsideADialogThatFitsTheScreen) {
    ProportionGridDialog::Proportions deep;
    for (int i = 0; i < 4; ++i) deep.push_back(table(1000));
    ProportionGridDialog dialog(deep, *_global, true, true, nullptr);
    // The minimum height must not grow with the 1000 rows; the grids have to scroll instead.
    EXPECT_LE(dialog.GetMinSize().y, 800);
    const std::vector<wxGrid*> grids = test::findWindows<wxGrid>(&dialog);
    ASSERT_EQ(grids.size(), 4u);
    for (wxGrid* grid : grids) {
        EXPECT_EQ(grid->GetNumberRows(), 1001);
        // Row 999 is the last level, whose upper bound is the top limit of 10 m; the total follows
        // in row 1000.
        EXPECT_EQ(grid->GetCellValue(999, 1), "10.00");
        // Scrolls to the total row, so the screenshot shows the end of each grid.
        grid->MakeCellVisible(1000, 0);
    }
    test::showOnScreen(&dialog);
    test::saveScreenshot(&dialog, "proportion_statistics_dialog_1000_levels");
}

TEST(ProportionSliceDialog, BoundsStartAtZeroAcceptNegativesAndReadEmptyAsUnset) {
    ProportionSliceDialog dialog("Bottom elevation", "Top elevation", nullptr);
    EXPECT_EQ(dialog.GetTitle(), "Proportion Slice Dialog");
    EXPECT_EQ(dialog.getMin(), 0);
    EXPECT_EQ(dialog.getMax(), 0);
    const std::vector<NumericControl*> fields = test::findWindows<NumericControl>(&dialog);
    // The fields are indexed below, the lower bound first and the upper bound second.
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0]->GetName(), "NC");
    fields[0]->ChangeValue("-12.5");
    // An emptied field reads as 1e30, which stands for no bound, and so stays distinct from a
    // typed 0.
    fields[1]->ChangeValue("");
    EXPECT_EQ(dialog.getMin(), -12.5);
    EXPECT_EQ(dialog.getMax(), 1e30);
    test::showOnScreen(&dialog);
    test::saveScreenshot(&dialog, "proportion_slice_dialog");
}

}  // namespace
}  // namespace ravol
