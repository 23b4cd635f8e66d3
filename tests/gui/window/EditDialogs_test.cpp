// Every "Edit..." dialog of every parameter page, opened as the user opens it (its kind picked in the
// choice, or "Edit..." pressed): a text one of its fields cannot read, typed or pasted, keeps the
// dialog open behind one box that names the field and the text; the page, its Summary and the run
// keep the values they had.
#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "gui/panels/DistributionGeneratorInput.h"
#include "gui/panels/TimeProcessInput.h"
#include "gui/shell/CommandIds.h"
#include "gui/widgets/FieldName.h"
#include "gui/widgets/NumericControl.h"
#include "gui/window/RunningFrame.h"
#include "kernel/foundation/base/NumberText.h"
#include "support/gui/FindWindows.h"
#include "support/gui/NotebookPages.h"
#include "support/gui/PageFields.h"
#include "support/gui/ShowOnScreen.h"
#include "support/gui/WhileModal.h"
#include "support/gui/WidgetEvents.h"

namespace ravol {
namespace {

/// One input of a page that opens value dialogs: its name, the kinds that open one, what it holds.
struct EditInput {
    wxWindow* input;
    std::vector<int> kinds;
    std::function<std::string()> held;
};

std::string heldDistribution(const DistributionGeneratorInput* input) {
    DistributionParams p;
    input->getParams(p);
    std::string held = NumberText::integer(p.kind);
    for (const double value : {p.constant, p.min, p.max, p.mean, p.stdev, p.logMean, p.logStdev})
        held += " " + NumberText::roundTrip(value);
    return held + " | " + input->summaryText();
}

std::string heldProcess(const TimeProcessInput* input) {
    TimeProcessParams p;
    input->getParams(p);
    return NumberText::integer(p.kind) + " " + NumberText::integer(p.period) + " " +
           NumberText::integer(p.meanPeriod) + " | " + input->summaryText();
}

class EditDialogs : public test::RunningFrame {
protected:
    /// The inputs of the notebook that open value dialogs, with the kinds that open one.
    std::vector<EditInput> inputs() {
        std::vector<EditInput> found;
        wxWindow* notebook = _frame->FindWindow(ID_NOTEBOOK);
        for (DistributionGeneratorInput* input : test::findWindows<DistributionGeneratorInput>(notebook))
            found.push_back({input, {0, 1, 2, 3}, [input] { return heldDistribution(input); }});
        for (TimeProcessInput* input : test::findWindows<TimeProcessInput>(notebook))
            found.push_back({input, {1, 2}, [input] { return heldProcess(input); }});
        return found;
    }
    /// Opens the dialog of `kind`, puts `text` into its field `at`, typed at the keyboard or pasted,
    /// and presses Enter; answers how the dialog ended, with the field's name and the dialog's count
    /// of fields.
    static int enterInField(wxWindow* input, int kind, size_t at, const std::string& text, bool typed,
                            std::string& name, size_t& fields) {
        return test::whileOpenedModal([&] { openDialog(input, kind); },
                                      [&](wxDialog& dialog) {
                                          const std::vector<NumericControl*> found =
                                              test::findWindows<NumericControl>(&dialog);
                                          fields = found.size();
                                          NumericControl* field = found[std::min(at, fields - 1)];
                                          name = FieldName::of(field);
                                          field->ChangeValue(typed ? "" : wxString::FromUTF8(text));
                                          field->SetFocus();
                                          wxUIActionSimulator typist;
                                          if (typed && !text.empty()) typist.Text(text.c_str());
                                          typist.Char(WXK_RETURN);
                                      });
    }
    /// Opens the dialog of `kind` as the user does: the kind picked, or "Edit..." when it is picked.
    static void openDialog(wxWindow* input, int kind) {
        wxChoice* choice = test::findWindows<wxChoice>(input).front();
        if (choice->GetSelection() == kind) {
            test::press(test::findWindows<wxButton>(input).front());
        } else {
            test::pick(choice, kind);
        }
    }
};

TEST_F(EditDialogs, ATextAFieldCannotReadKeepsTheDialogOpenBehindABoxNamingTheFieldAndTheText) {
    test::showOnScreen(_frame);
    const std::vector<EditInput> edits = inputs();
    // Channel scale, Aggradation frequency and thickness, Equilibrium Profile changes and
    // variation, the two avulsion processes.
    ASSERT_EQ(edits.size(), 7u);
    const std::string summary = test::summaryTab(_frame);
    size_t turn = 0;
    for (const EditInput& edit : edits) {
        const std::string owner = FieldName::of(edit.input);
        test::showPageOf(edit.input);
        const std::string held = edit.held();
        for (const int kind : edit.kinds) {
            // Learnt as the kind's dialog first shows.
            size_t fields = 1;
            for (size_t at = 0; at < fields; ++at) {
                for (const std::string& text : test::UNREADABLE_TEXTS) {
                    const bool typed = turn++ % 2 == 0;
                    std::string name;
                    const size_t boxes = _boxes.boxes().size();
                    const int ended = enterInField(edit.input, kind, at, text, typed, name, fields);
                    SCOPED_TRACE(name + (typed ? " typed '" : " pasted '") + text + "'");
                    EXPECT_EQ(ended, test::STILL_OPEN) << "the dialog stays open";
                    ASSERT_EQ(_boxes.boxes().size(), boxes + 1) << "one box";
                    const MessageBoxRequest& box = _boxes.boxes().back();
                    EXPECT_EQ(box.title, "Error!");
                    EXPECT_TRUE(box.text.starts_with("Error: Cannot take the values of " + owner + ":"))
                        << box.text;
                    const std::string why =
                        text.empty() ? "the field is empty" : "'" + text + "' is not a number";
                    EXPECT_NE(box.text.find("\nRefused " + name + ": " + why), std::string::npos) << box.text;
                    EXPECT_EQ(edit.held(), held) << "nothing unread is taken";
                }
            }
        }
    }
    EXPECT_EQ(test::summaryTab(_frame), summary);
}

TEST_F(EditDialogs, ScreenshotOfARefusal) {
    test::showOnScreen(_frame);
    auto* scale = test::findWindows<DistributionGeneratorInput>(_frame).front();
    test::showPageOf(scale);
    const int ended =
        test::whileOpenedModal([&] { openDialog(scale, 0); },
                               [&](wxDialog& dialog) {
                                   NumericControl* field = test::findWindows<NumericControl>(&dialog).front();
                                   field->ChangeValue("1 000");
                                   test::saveScreenshot(&dialog, "edit_dialog_unreadable_value");
                                   field->SetFocus();
                                   wxUIActionSimulator().Char(WXK_RETURN);
                               });
    EXPECT_EQ(ended, test::STILL_OPEN);
    ASSERT_FALSE(_boxes.boxes().empty());
    test::screenshotOfBox(_frame, _boxes.boxes().back().text, "Error!", wxOK | wxICON_ERROR,
                          "edit_dialog_refusal_box");
}

}  // namespace
}  // namespace ravol
