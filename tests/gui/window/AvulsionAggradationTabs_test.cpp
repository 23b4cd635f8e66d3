// The Avulsions and Aggradation tabs in the main window: what they offer after projects of both
// system types are opened in one session, how they look, and their values carried into a run.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/notebook.h>

#include <string>
#include <vector>

#include "gui/panels/AggradationInput.h"
#include "gui/panels/AvulsionInput.h"
#include "gui/project/Project.h"
#include "gui/widgets/NumericControl.h"
#include "gui/window/RunningFrame.h"
#include "support/TempDir.h"
#include "support/gui/FileDialogAnswers.h"
#include "support/gui/ShowOnScreen.h"

namespace ravol {
namespace {

using test::parameters;

// Positions in the system type choice, used both for its selection and in the event, so they must
// follow the order of its entries.
constexpr int FLUVIAL_CHOICE = 0;
constexpr int TURBIDITE_CHOICE = 1;

std::vector<std::string> entries(const wxChoice* choice) {
    std::vector<std::string> names;
    for (const wxString& entry : choice->GetStrings()) names.push_back(entry.utf8_string());
    return names;
}

/// A journal line: the value in its 15-character column, then the item's label path.
std::string journalLine(const std::string& value, const std::string& label) {
    // Pads the value to 15 characters: "0.35" gets 11 spaces. A longer value must not be passed,
    // since the unsigned subtraction would wrap to a huge count.
    return value + std::string(15 - value.size(), ' ') + " # " + label + "\n";
}

class AvulsionAggradationTabs : public test::RunningFrame {
protected:
    void SetUp() override {
        RunningFrame::SetUp();
        // The base SetUp has to run first, as it provides the frame searched here. at(0) throws if
        // the page is missing, so the test stops before it uses a null pointer.
        _avulsion = test::findWindows<AvulsionInput>(_frame).at(0);
        _aggradation = test::findWindows<AggradationInput>(_frame).at(0);
    }
    void TearDown() override {
        RunningFrame::TearDown();
        // parameters() is not held by the fixture, so a test that ends on turbidite would
        // otherwise hand that system type on to the next one.
        parameters().setFluvial();
    }

    /// New Project named `name` in the test's folder, saved at iteration 0; answers its path.
    std::string newProject(const std::string& name) {
        // Has to outlive both commands below, so that a folder dialog opened on the way gets the
        // test's folder as its answer.
        const test::FileDialogAnswers folders({{wxString::FromUTF8(_dir.path().string())}});
        enterInDialogs(ID_NEW_PROJECT, {name});
        menu(ID_SAVE_PROJECT);
        return (_dir.path() / (name + ".prj")).string();
    }
    void chooseSystemType(int selection) {
        auto* choice = dynamic_cast<wxChoice*>(_frame->FindWindow(ID_SYSTEM_TYPE));
        // SetSelection sends no event, so the choice event is built by hand and given to the
        // frame, with the selection in its integer as a real pick would carry it.
        choice->SetSelection(selection);
        wxCommandEvent event(wxEVT_CHOICE, ID_SYSTEM_TYPE);
        event.SetInt(selection);
        _frame->ProcessWindowEvent(event);
    }
    /// The page's own choice with this id, not the time-process and distribution inputs' choices.
    wxChoice* choice(int id) const {
        // The inputs nested in the page hold choices too, and an id may occur among them. The
        // page's own choice is told apart by its depth: its grandparent is the page.
        for (wxChoice* found : test::findWindows<wxChoice>(_aggradation))
            if (found->GetId() == id && found->GetGrandParent() == _aggradation) return found;
        return nullptr;
    }
    void showTab(const wxString& title) const {
        auto* notebook = dynamic_cast<wxNotebook*>(_frame->FindWindow(ID_NOTEBOOK));
        for (size_t tab = 0; tab < notebook->GetPageCount(); ++tab)
            if (notebook->GetPageText(tab) == title) notebook->SetSelection(tab);
        test::showOnScreen(_frame);
    }
    /// The aggradation page on overbank flow, the type that shows the system's own row.
    void showOverbank(const std::string& screenshot) const {
        // The current values are read first and the type alone is changed, so the page's other
        // values stay as they were. Type 2 is the third entry, "Overbank Flow", for both system
        // types.
        AggradationParams params;
        _aggradation->getParams(params);
        params.type = 2;
        _aggradation->setParams(params);
        _aggradation->updateEnabling();
        showTab("Aggradation");
        test::saveScreenshot(_frame, screenshot);
    }

    test::TempDir _dir;
    AvulsionInput* _avulsion = nullptr;
    AggradationInput* _aggradation = nullptr;
};

TEST_F(AvulsionAggradationTabs, ATurbiditeProjectOpenedAfterAFluvialOneOffersTheTurbiditeEntries) {
    // Turbidite first, then fluvial: the session is fluvial when the loop opens Deep, so each of
    // the three openings switches the system type and has to replace the entries of the other one.
    chooseSystemType(TURBIDITE_CHOICE);
    const std::string deep = newProject("Deep");
    ASSERT_TRUE(parameters().isTurbidite());
    chooseSystemType(FLUVIAL_CHOICE);
    const std::string shallow = newProject("Shallow");
    ASSERT_TRUE(parameters().isFluvial());
    const struct {
        const std::string& path;
        std::vector<std::string> types;
        const char* facies;
        const char* screenshot;
    } cases[] = {
        {deep,
         {"None", "Draping", "Overbank Flow", "Ghost Migration", "Erosive"},
         "Pelagic",
         "aggradation_turbidite"},
        {shallow, {"None", "Draping", "Overbank Flow"}, "Draping", "aggradation_fluvial"},
        {deep, {"None", "Draping", "Overbank Flow", "Ghost Migration", "Erosive"}, "Pelagic", nullptr},
    };
    for (const auto& c : cases) {
        _frame->open_project(c.path);
        // If the project had not opened, the choices would still show the previous project's
        // entries and the checks below would speak of the wrong one.
        ASSERT_EQ(_frame->get_project()->getPath(), c.path);
        EXPECT_EQ(entries(choice(AggradationInput::ID_TYPE)), c.types) << c.path;
        EXPECT_EQ(entries(choice(AggradationInput::ID_FILLING_FACIES)),
                  (std::vector<std::string>{"Undefined", c.facies}))
            << c.path;
        // The third case repeats the first after a fluvial project and takes no second screenshot.
        if (c.screenshot != nullptr) showOverbank(c.screenshot);
    }
}

TEST_F(AvulsionAggradationTabs, TheAvulsionsTabShowsItsBoxAndItsSummary) {
    showTab("Avulsions");
    EXPECT_TRUE(_avulsion->IsShownOnScreen());
    // A box that was not drawn would be one flat colour, so more than one shows that something was
    // painted.
    EXPECT_GT(test::countColours(test::saveScreenshot(_avulsion, "avulsions_box")), 1u);
    test::saveScreenshot(_frame, "avulsions_tab");
    showTab("Summary");
    EXPECT_EQ(test::labelStartingWith(_frame, "Avulsions:"),
              "Avulsions: \n      Regional = poisson (500 it.)\n"
              "      Levee breaches during Overbank Flow = No\n"
              "      Other levee breaches = poisson (280 it.)");
    test::saveScreenshot(_frame, "summary_avulsions_aggradation");
}

TEST_F(AvulsionAggradationTabs, ARunHoldsTheEditedProbabilityAndAggradationPeriod) {
    // ChangeValue sends no text event, so the run has to read the field itself to pick up 0.35.
    test::findWindows<NumericControl>(_avulsion).at(0)->ChangeValue("0.35");
    AggradationParams aggradation;
    _aggradation->getParams(aggradation);
    aggradation.type = 2;
    // Kind 1 with a period of 80, checked below as AG_OB_FREQ and AG_OB_PERIOD.
    aggradation.occurrence = {1, 80, 100};
    _aggradation->setParams(aggradation);
    setRefreshPeriod(10);
    ASSERT_EQ(runUntil(10), std::vector<int>{10});
    EXPECT_EQ(parameters().getDouble("AV_LOC_PROB1"), 0.35);
    EXPECT_EQ(parameters().getInt("AG_TYPE"), 2);
    EXPECT_EQ(parameters().getInt("AG_OB_FREQ"), 1);
    EXPECT_EQ(parameters().getInt("AG_OB_PERIOD"), 80);
    const std::string journal = test::TempDir::read(_frame->get_project()->currentJournalPath());
    // Searches from the end and cuts off what comes before, so that values journaled earlier
    // cannot satisfy the checks below.
    const size_t sequence = journal.rfind("Avulsions / Levee breach during overbank flow");
    ASSERT_NE(sequence, std::string::npos);
    const std::string last = journal.substr(sequence);
    // The padding makes the match exact to the left as well: "180" would be followed by 12 spaces,
    // not the 13 that "80" needs.
    EXPECT_NE(last.find(journalLine("0.35", "Avulsions / Probability CSI to CSII")), std::string::npos)
        << last;
    EXPECT_NE(last.find(journalLine("80", "Aggradation / Frequency / Period")), std::string::npos) << last;
}

}  // namespace
}  // namespace ravol
