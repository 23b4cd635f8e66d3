// The well conditioning statistics dialog: the global matching lines, one table per well, the
// labels of the system type and the cell formats.
#include "gui/analysis/WellStatDialog.h"

#include <gtest/gtest.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/stattext.h>

#include <string>
#include <vector>

#include "gui/console/KernelAccess.h"
#include "interface/iParameters.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/ShowOnScreen.h"

namespace ravol {
namespace {

// Builds a record whose ratios are easy to check: a sand match of 0.4 over data of 0.5 gives 80%,
// and a channel match of 0.1 over 0.2 gives 50%. The bottom of 12.345 has a third decimal so that
// the table's rounding shows.
WellStat record(const std::string& name, double sandData, double sandMatch) {
    WellStat stat;
    stat._name = name;
    stat.value(WellStat::Bottom, WellStat::Data) = 12.345;
    stat.value(WellStat::Top, WellStat::Data) = 20;
    stat.value(WellStat::Sand, WellStat::Data) = sandData;
    stat.value(WellStat::Sand, WellStat::Simu) = 0.25;
    stat.value(WellStat::Sand, WellStat::Match) = sandMatch;
    stat.value(WellStat::Channel, WellStat::Data) = 0.2;
    stat.value(WellStat::Channel, WellStat::Match) = 0.1;
    return stat;
}

// Here open() destroys the previous dialog itself, so tests can call it in a loop without any
// cleanup of their own.
class WellStatDialogTest : public testing::Test {
protected:
    void TearDown() override {
        // The system type lives in the parameters shared through KernelAccess, so the turbidite
        // case would otherwise leak into later tests.
        KernelAccess::parameters()->setFluvial();
        if (_dialog != nullptr) _dialog->Destroy();
        test::pumpEvents();
    }
    WellStatDialog* open(const WellStat& total, const std::vector<WellStat>& wells) {
        if (_dialog != nullptr) _dialog->Destroy();
        _dialog = new WellStatDialog(total, wells, nullptr);
        return _dialog;
    }
    // Collects the label of each static text in the order findWindows gives, which the tests then
    // address by position.
    std::vector<std::string> lines() const {
        std::vector<std::string> texts;
        for (const wxStaticText* text : test::findWindows<wxStaticText>(_dialog))
            texts.push_back(text->GetLabel().utf8_string());
        return texts;
    }

    WellStatDialog* _dialog = nullptr;
};

// The matching share is match over data: 0.4 / 0.5 prints as 80.00%. Without sand data there is
// nothing to divide by and the line reads N/A, while the channel line keeps its 50.00% because its
// own data are unchanged.
TEST_F(WellStatDialogTest, TheGlobalLinesGiveTheMatchingShareOfTheData) {
    const struct {
        double sandData;
        const char* sandLine;
    } cases[] = {
        {0.5, "- Matching at Sand (%) : 80.00%\n"},
        {0, "- Matching at Sand (%) : N/A\n"},
    };
    for (const auto& c : cases) {
        open(record("Total", c.sandData, 0.4), {});
        const std::vector<std::string> shown = lines();
        ASSERT_GE(shown.size(), 7u);
        EXPECT_EQ(shown[0], "\nMatching Data up to Active Level:");
        EXPECT_EQ(shown[1], c.sandData > 0 ? "- Well Sand Proportion (Net to Gross) : 0.50"
                                           : "- Well Sand Proportion (Net to Gross) : 0.00");
        EXPECT_EQ(shown[2], "- Simulation Sand Proportion (Net to Gross) : 0.25");
        EXPECT_EQ(shown[3], c.sandLine);
        EXPECT_EQ(shown[6], "- Matching at Channelized Facies (%) : 50.00%\n");
    }
}

// Columns 4 and 8 change their titles with the system type, in the well tables and in the total
// alike.
TEST_F(WellStatDialogTest, EachWellHasItsPageAndTheTablesFollowTheSystemType) {
    const struct {
        bool turbidite;
        const char* plug;
        const char* top;
    } cases[] = {{false, "Mud Plug", "Wetland"}, {true, "Hemipelagic Plug", "Pelagic"}};
    for (const auto& c : cases) {
        if (c.turbidite) {
            KernelAccess::parameters()->setTurbidite();
        } else {
            KernelAccess::parameters()->setFluvial();
        }
        // The type is set before this call, so the dialog is already built under it.
        open(record("Total", 0.5, 0.4),
             {record("W1", 0.5, 0.4), record("W2", 0.5, 0.4), record("W3", 0.5, 0.4)});
        auto* wells = test::findWindows<wxNotebook>(_dialog).at(0);
        ASSERT_EQ(wells->GetPageCount(), 3u);
        EXPECT_EQ(wells->GetPageText(2), "W3");
        // The dialog opens on the last well's page, index 2 of three.
        EXPECT_EQ(wells->GetSelection(), 2);
        const std::vector<wxGrid*> grids = test::findWindows<wxGrid>(_dialog);
        ASSERT_EQ(grids.size(), 4u) << "three wells and the total";
        for (wxGrid* grid : grids) {
            EXPECT_EQ(grid->GetColLabelValue(4), c.plug);
            EXPECT_EQ(grid->GetColLabelValue(8), c.top);
            EXPECT_FALSE(grid->IsEditable());
        }
        // The records differ only in name, so these checks hold whichever table comes first. Row
        // 1, column 3 is the simulated sand, 0.25, and the bottom of 12.345 is shown as 12.35m.
        EXPECT_EQ(grids[0]->GetRowLabelValue(1), "Simulation");
        EXPECT_EQ(grids[0]->GetCellValue(0, 0), "12.35m");
        EXPECT_EQ(grids[0]->GetCellValue(1, 3), "0.25");
    }
    // The dialog still open is that of the last case, so the picture shows the turbidite labels.
    test::showOnScreen(_dialog);
    test::saveScreenshot(_dialog, "well_conditioning_statistics");
}

}  // namespace
}  // namespace ravol
