// Every option box and radio button of every parameter page: a page that Open loads looks and checks as
// after the user's own ticks (a field is editable exactly where ticking and clearing its box, or
// choosing another button and coming back, leaves it editable), and a field its option leaves out of
// force is neither editable nor checked by the launch.
#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>

#include <map>
#include <string>
#include <vector>

#include "gui/panels/MiscInput.h"
#include "gui/panels/NexusInput.h"
#include "gui/panels/WellsInput.h"
#include "gui/project/Project.h"
#include "gui/project/ProjectGroups.h"
#include "gui/shell/CommandIds.h"
#include "gui/widgets/FieldName.h"
#include "gui/widgets/NumericControl.h"
#include "gui/window/RunningFrame.h"
#include "support/gui/FindWindows.h"
#include "support/gui/NotebookPages.h"
#include "support/gui/PageFields.h"
#include "support/gui/ShowOnScreen.h"

namespace ravol {
namespace {

const std::string OPTION_WELLS = std::string(RAVOL_TEST_DATA_DIR) + "/../../examples/wells/";

/// Sends the click of a box or a radio button whose value was just set, as the user's click does.
void clickOption(wxWindow* option) {
    const bool box = dynamic_cast<wxCheckBox*>(option) != nullptr;
    wxCommandEvent event(box ? wxEVT_CHECKBOX : wxEVT_RADIOBUTTON, option->GetId());
    event.SetEventObject(option);
    event.SetInt(box ? static_cast<wxCheckBox*>(option)->GetValue() : 1);
    option->ProcessWindowEvent(event);
}

/// Ticks and clears a box (or clears and ticks it); selects a radio button, then the button of its
/// row that was selected before.
void tickAndClear(wxWindow* option) {
    if (auto* box = dynamic_cast<wxCheckBox*>(option)) {
        for (int click = 0; click < 2; ++click) {
            box->SetValue(!box->GetValue());
            clickOption(box);
        }
        return;
    }
    std::vector<wxRadioButton*> selected;
    for (wxWindow* sibling : option->GetParent()->GetChildren()) {
        auto* button = dynamic_cast<wxRadioButton*>(sibling);
        if (button != nullptr && button->GetValue() && button->IsShown()) selected.push_back(button);
    }
    static_cast<wxRadioButton*>(option)->SetValue(true);
    clickOption(option);
    for (wxRadioButton* button : selected) {
        button->SetValue(true);
        clickOption(button);
    }
}

std::string optionLabel(const wxWindow* option) {
    return FieldName::of(option) + " [" +
           static_cast<const wxControl*>(option)->GetLabelText().utf8_string() + "]";
}

class PageOptions : public test::RunningFrame {
protected:
    Project& project() const { return *_frame->get_project(); }
    /// Whether the user can type into each number field of the notebook.
    std::map<const NumericControl*, bool> editable() const {
        std::map<const NumericControl*, bool> fields;
        for (const NumericControl* field : test::findWindows<NumericControl>(_frame->FindWindow(ID_NOTEBOOK)))
            fields[field] = field->IsEnabled() && field->IsEditable();
        return fields;
    }
    /// The boxes and radio buttons of the pages the user can click, but the non-expert box's.
    std::vector<wxWindow*> options() const {
        std::vector<wxWindow*> found;
        const auto* nexus = test::findWindows<NexusInput>(_frame).front();
        wxWindow* notebook = _frame->FindWindow(ID_NOTEBOOK);
        for (wxCheckBox* box : test::findWindows<wxCheckBox>(notebook)) found.push_back(box);
        for (wxRadioButton* button : test::findWindows<wxRadioButton>(notebook)) found.push_back(button);
        std::erase_if(found, [nexus](const wxWindow* option) {
            return nexus->IsDescendant(const_cast<wxWindow*>(option)) || !option->IsShown() ||
                   !option->IsEnabled();
        });
        return found;
    }
    /// The project given `groups` and its pages loaded from it, as Open loads them.
    void openWith(ProjectGroups groups) {
        std::string name;
        ASSERT_TRUE(project().importWell(OPTION_WELLS + "W1.txt", "", name));
        groups.wells.well_names = {name};
        groups.wells.n_wells = 1;
        ASSERT_FALSE(project().apply(groups, true));
        _frame->load_panels();
    }
    /// Each option ticked and cleared leaves every field as editable as it was.
    void expectOptionsKeepTheFields(const char* when) {
        for (wxWindow* option : options()) {
            const std::map<const NumericControl*, bool> before = editable();
            tickAndClear(option);
            const std::map<const NumericControl*, bool> after = editable();
            for (const auto& [field, editableBefore] : before) {
                EXPECT_EQ(after.at(field), editableBefore)
                    << when << ": " << FieldName::of(field) << " after " << optionLabel(option);
            }
        }
    }
};

TEST_F(PageOptions, APageOpenedLooksAsAfterTheUsersOwnTicksOfEveryOption) {
    ProjectGroups groups;
    project().refresh(groups);
    groups.wells.closure_on = false;
    groups.wells.closure = 0.1;
    openWith(groups);
    auto* wells = test::findWindows<WellsInput>(_frame).front();
    ASSERT_TRUE(wells->FindWindow(WellsInput::ID_CLOSURE_ON)->IsEnabled()) << "a project with a well";
    EXPECT_FALSE(wells->FindWindow(WellsInput::ID_CLOSURE)->IsEnabled());
    expectOptionsKeepTheFields("opened with the closure off");
    for (int run = 1; run <= test::PAGE_FIELD_RUNS; ++run) {
        project().refresh(groups);
        for (const test::PageFieldCase& row : test::PAGE_FIELDS) {
            if (row.run == run) row.value(groups);
        }
        openWith(groups);
        expectOptionsKeepTheFields(run == 1 ? "opened with the values of the first run"
                                            : "opened with the values of the second run");
    }
}

TEST_F(PageOptions, AFieldItsOptionLeavesOutOfForceIsNeitherEditableNorChecked) {
    ProjectGroups groups;
    project().refresh(groups);
    groups.wells.closure_on = false;
    openWith(groups);
    auto* wells = test::findWindows<WellsInput>(_frame).front();
    auto* closure = dynamic_cast<NumericControl*>(wells->FindWindow(WellsInput::ID_CLOSURE));
    const double kept = project().groups().wells.closure;
    closure->ChangeValue("0,1");
    std::vector<std::string> refused;
    wells->refusals(refused);
    EXPECT_TRUE(refused.empty()) << refused.front();
    // Collected as a launch collects it: the project keeps its limit, and nothing is refused.
    _log.clear();
    _frame->collect_panels();
    EXPECT_EQ(project().groups().wells.closure, kept);
    EXPECT_TRUE(_log.errors().empty()) << _log.errors().front();

    auto* misc = test::findWindows<MiscInput>(_frame).front();
    auto* stats = dynamic_cast<wxCheckBox*>(misc->FindWindow(MiscInput::ID_STATS));
    stats->SetValue(true);
    clickOption(stats);
    auto* interval = dynamic_cast<NumericControl*>(misc->FindWindow(MiscInput::ID_STATS_INTERVAL));
    interval->ChangeValue("1 000");
    struct Choice {
        int id;
        bool inForce;
    };
    for (const Choice& choice :
         {Choice{MiscInput::ID_STATS_BEFORE_AVULSION, false}, Choice{MiscInput::ID_STATS_EVERY, true},
          Choice{MiscInput::ID_STATS_BEFORE_AVULSION, false}}) {
        auto* button = dynamic_cast<wxRadioButton*>(misc->FindWindow(choice.id));
        button->SetValue(true);
        clickOption(button);
        SCOPED_TRACE(button->GetLabel().utf8_string());
        EXPECT_EQ(interval->IsEnabled(), choice.inForce);
        refused.clear();
        misc->refusals(refused);
        EXPECT_EQ(refused.size(), choice.inForce ? 1u : 0u);
        if (choice.inForce) continue;
        _log.clear();
        _frame->collect_panels();
        EXPECT_TRUE(_log.errors().empty()) << _log.errors().front();
    }
    test::showOnScreen(_frame);
    auto* book = dynamic_cast<wxBookCtrlBase*>(_frame->FindWindow(ID_NOTEBOOK));
    book->SetSelection(test::MISCELLANEOUS_TAB);
    test::showOnScreen(_frame);
    test::saveScreenshot(_frame, "miscellaneous_statistics_before_each_avulsion");
    test::showPageOf(wells);
    test::showOnScreen(_frame);
    test::saveScreenshot(_frame, "wells_page_closure_off");
}

}  // namespace
}  // namespace ravol
