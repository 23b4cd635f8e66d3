// The Grain Size tab in the main window: the three pages linked in each system type, and a run
// that takes the load of a sediment template to the kernel and the journal.
#include "gui/panels/GrainsizeInput.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "gui/panels/MassBalanceInput.h"
#include "gui/panels/SedimentInput.h"
#include "gui/project/Project.h"
#include "gui/shell/CommandIds.h"
#include "gui/widgets/NumericControl.h"
#include "gui/window/RunningFrame.h"
#include "support/TempDir.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/ShowOnScreen.h"
#include "support/gui/WidgetEvents.h"

namespace ravol {
namespace {

using test::parameters;

// Zero-based position of the Grain Size page in the main notebook, as SetSelection() takes it. A
// tab added before that page shifts the number.
constexpr int GRAIN_SIZE_TAB = 6;
// Index picked in the system type choice. The test asserts isTurbidite() right after picking it,
// so a reordered list fails there and not in a later check.
constexpr int TURBIDITE = 1;

class GrainSizeTab : public test::RunningFrame {
protected:
    // The base SetUp() runs first, as the searches below start from _frame. at(0) throws when a
    // page is absent, so no test goes on with a bad pointer. The three pointers are borrowed from
    // the window and are not deleted here.
    void SetUp() override {
        RunningFrame::SetUp();
        _grainsize = test::findWindows<GrainsizeInput>(_frame).at(0);
        _sediment = test::findWindows<SedimentInput>(_frame).at(0);
        _massBalance = test::findWindows<MassBalanceInput>(_frame).at(0);
    }
    // The parameters are reached through a free function and not through the fixture, so the
    // system type is put back to fluvial before the window goes, for the sake of the tests that
    // follow.
    void TearDown() override {
        parameters().setFluvial();
        RunningFrame::TearDown();
    }

    void chooseSystem(int type) {
        auto* choice = dynamic_cast<wxChoice*>(_frame->FindWindow(ID_SYSTEM_TYPE));
        test::pick(choice, type);
    }
    // SetValue() on a wxRadioButton sends no event, so the page would not hear of the change. The
    // event is therefore built by hand and handed to the button, which passes it on to its
    // handlers.
    void click(int id) {
        auto* button = dynamic_cast<wxRadioButton*>(_grainsize->FindWindow(id));
        button->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, id);
        event.SetEventObject(button);
        button->ProcessWindowEvent(event);
    }
    // The first class field stands for the whole load. IsThisEnabled() reads the window's own
    // flag, where IsEnabled() would also be false because of a disabled parent.
    bool sedimentEnabled() const {
        return _sediment->FindWindow(SedimentInput::ID_FIRST_CLASS)->IsThisEnabled();
    }
    bool massBalanceEnabled() const {
        return _massBalance->FindWindow(MassBalanceInput::ID_ACTIVATE)->IsThisEnabled();
    }
    void showTab(const std::string& screenshot) {
        dynamic_cast<wxNotebook*>(_frame->FindWindow(ID_NOTEBOOK))->SetSelection(GRAIN_SIZE_TAB);
        test::showOnScreen(_frame);
        test::saveScreenshot(_frame, screenshot);
    }
    /// The class shares of the journal's last "Sediment" section.
    std::vector<int> journalShares() const {
        std::istringstream journal(test::TempDir::read(_frame->get_project()->currentJournalPath()));
        std::vector<int> shares;
        for (std::string line; std::getline(journal, line);) {
            // The header of a section empties the list, so the shares of an earlier section are
            // dropped and the last section wins. stoi() reads the number that opens the line and
            // stops at the text after it.
            if (line.find("# Sediment / Global Concentration") != std::string::npos) shares.clear();
            if (line.find("# Sediment / Sediment volume for class #") != std::string::npos)
                shares.push_back(std::stoi(line));
        }
        return shares;
    }

    GrainsizeInput* _grainsize = nullptr;
    SedimentInput* _sediment = nullptr;
    MassBalanceInput* _massBalance = nullptr;
};

TEST_F(GrainSizeTab, TheMainWindowLinksTheThreePagesInEachSystemType) {
    // A fresh fluvial project has a fixed grain size: no sediment load to edit, a mass balance to offer.
    EXPECT_FALSE(sedimentEnabled());
    EXPECT_TRUE(massBalanceEnabled());
    showTab("grain_size_tab_fluvial");
    click(GrainsizeInput::ID_ROUSE);
    EXPECT_TRUE(sedimentEnabled());
    EXPECT_FALSE(massBalanceEnabled());

    chooseSystem(TURBIDITE);
    ASSERT_TRUE(parameters().isTurbidite());
    EXPECT_TRUE(sedimentEnabled()) << "a turbiditic load can always be edited";
    // Offsets count from the first template button, so + 1 presses the second one. Its fifteen
    // shares, compared below, add up to 100.
    test::press(dynamic_cast<wxButton*>(_sediment->FindWindow(SedimentInput::ID_FIRST_TEMPLATE + 1)));
    showTab("grain_size_tab_turbidite");
    SedimentParams params;
    _sediment->getParams(params);
    EXPECT_EQ(params.classPercentages,
              (std::array<int32_t, 15>{0, 0, 0, 0, 2, 3, 6, 13, 27, 26, 10, 8, 5, 0, 0}));
}

TEST_F(GrainSizeTab, ARunTakesTheLoadOfATemplateToTheKernelAndTheJournal) {
    click(GrainsizeInput::ID_ROUSE);
    test::press(dynamic_cast<wxButton*>(_sediment->FindWindow(SedimentInput::ID_FIRST_TEMPLATE + 3)));
    // Offset 9 is the tenth class, and the 3 typed here is the tenth number of `muddy`. The
    // expected shares then add up to 101: the load reaches the kernel and the journal as typed,
    // not scaled back to 100.
    dynamic_cast<NumericControl*>(_sediment->FindWindow(SedimentInput::ID_FIRST_CLASS + 9))->ChangeValue("3");
    runUntil(10);
    const std::vector<int> muddy = {0, 2, 3, 5, 10, 24, 29, 22, 2, 3, 1, 0, 0, 0, 0};
    const std::vector<int32_t> kernel = parameters().getSedLoadVol();
    EXPECT_EQ(std::vector<int>(kernel.begin(), kernel.end()), muddy);
    EXPECT_TRUE(parameters().getBool("GR_PB"));
    EXPECT_EQ(journalShares(), muddy);
}

}  // namespace
}  // namespace ravol
