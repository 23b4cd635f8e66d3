#pragma once

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "gui/console/KernelAccess.h"
#include "gui/panels/NetworkInput.h"
#include "gui/project/Project.h"
#include "gui/shell/CommandIds.h"
#include "gui/shell/MainFrame.h"
#include "gui/widgets/NumericControl.h"
#include "gui/window/SavedProjectOpens.h"
#include "interface/iParameters.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/base/Tracer.h"
#include "support/RecordingBoxes.h"
#include "support/gui/DialogFiller.h"
#include "support/gui/FileDialogAnswers.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/KernelLog.h"

namespace ravol::test {

/// The longest a test waits for a run to stop.
inline constexpr double RUN_SECONDS = 300;

inline iSimulator& simulator() {
    return *KernelAccess::simulator();
}

inline iParameters& parameters() {
    return *KernelAccess::parameters();
}

inline bool onNotebook(const wxWindow* window) {
    for (; window != nullptr; window = window->GetParent()) {
        if (window->GetId() == ID_NOTEBOOK) return true;
    }
    return false;
}

/// The text of the label under the buttons that starts with `prefix`, else of such a label on the
/// notebook (a page or the Summary tab); empty when none does.
inline std::string labelStartingWith(wxWindow* frame, const std::string& prefix) {
    std::string onPages;
    for (const wxStaticText* label : findWindows<wxStaticText>(frame)) {
        const std::string text = label->GetLabel().utf8_string();
        if (!text.starts_with(prefix)) continue;
        if (!onNotebook(label)) return text;
        if (onPages.empty()) onPages = text;
    }
    return onPages;
}

/// The field a value or text dialog asks the user to fill.
inline wxTextCtrl* entryField(wxDialog* dialog) {
    if (auto* field = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("NC", dialog))) return field;
    const std::vector<wxTextCtrl*> fields = findWindows<wxTextCtrl>(dialog);
    return fields.empty() ? nullptr : fields.front();
}

/// A main window on the small domain and the seed of the project's reference journal, driven as a
/// user drives it: menus, buttons, the dialogs' entries and the idle loop.
class RunningFrame : public testing::Test {
protected:
    void SetUp() override {
        _frame = new MainFrame(KernelAccess::simulator(), "Ravol");
        // The small domain and the seed of the project's reference journal.
        parameters().setInt("SIM_SEED", 4242);
        parameters().setInt("DOMAIN_NX", 60);
        parameters().setInt("DOMAIN_NY", 50);
        _frame->load_panels();
    }
    void TearDown() override {
        KernelAccess::tracer()->setProgressCallback(nullptr);
        _frame->stop_run();
        _frame->clear_views();
        _frame->Destroy();
        pumpEvents();
    }

    /// The Channel page's width field, inside its Auto control.
    NumericControl* channelWidth() const {
        wxWindow* row = findWindows<NetworkInput>(_frame).front()->FindWindow(NetworkInput::ID_WIDTH);
        auto* width = dynamic_cast<NumericControl*>(row);
        return width != nullptr ? width : findWindows<NumericControl>(row).front();
    }
    /// The menu command; after Save Project and Save Project As, the project saved opens again.
    void menu(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        _frame->ProcessWindowEvent(event);
        if (id == ID_SAVE_PROJECT || id == ID_SAVE_PROJECT_AS) expectSavedProjectOpens();
    }
    /// File > Open Project on the project folder as it stands, in a fresh project, takes it; a
    /// temporary project or a folder gone has nothing to open.
    void expectSavedProjectOpens() const {
        const Project* project = _frame->get_project();
        if (project == nullptr || project->isTemporary() || !project->folderPresent()) return;
        const std::string refusal = openingRefusal(project->getPath());
        EXPECT_EQ(refusal, "") << "File > Open Project refuses the project saved in " << project->getPath();
    }
    void button(int id) {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(_frame->FindWindow(id));
        _frame->ProcessWindowEvent(event);
    }
    /// Enters each text in turn in the field of the dialogs that come up, then `answer`; a dialog
    /// beyond the texts fails the test and is cancelled.
    void enterInDialogs(int id, std::vector<std::string> texts, int answer = wxID_OK) {
        size_t next = 0;
        const DialogFiller filler(
            [&](wxDialog* dialog) {
                wxTextCtrl* field = entryField(dialog);
                ASSERT_NE(field, nullptr);
                ASSERT_LT(next, texts.size()) << "one dialog too many";
                field->SetValue(texts[next++]);
                // As OK does: the text dialogs keep their value only through this.
                if (answer == wxID_OK) dialog->TransferDataFromWindow();
            },
            answer, texts.size());
        menu(id);
        EXPECT_EQ(next, texts.size());
    }
    void setRefreshPeriod(int period) { enterInDialogs(ID_REFRESH_PERIOD, {std::to_string(period)}); }
    /// Launch Until the iteration, then the idle loop until the run stops.
    std::vector<int> runUntil(int target) {
        enterInDialogs(ID_LAUNCH_UNTIL, {std::to_string(target)});
        return chunks();
    }
    /// Launch batch file on the file at `path`, then the idle loop until the batch stops.
    void launchBatchFile(const std::string& path) {
        {
            const FileDialogAnswers file({{wxString::FromUTF8(path)}});
            menu(ID_LAUNCH_BATCH_FILE);
        }
        chunks();
    }
    /// The iterations each idle round ran, until the run stops.
    std::vector<int> chunks() {
        std::vector<int> sizes;
        int before = static_cast<int>(simulator().getIteration());
        const bool stopped = pumpUntil(
            [&] {
                const int now = static_cast<int>(simulator().getIteration());
                if (now != before) sizes.push_back(now - before);
                before = now;
                return _frame->is_stopped();
            },
            RUN_SECONDS);
        EXPECT_TRUE(stopped) << "the run did not stop";
        return sizes;
    }
    /// The idle loop until the run reaches the iteration or stops (a run that fails or ends sooner
    /// ends the wait at once); true when it reached it.
    bool runReaches(uint32_t iteration) const {
        pumpUntil([&] { return simulator().getIteration() >= iteration || _frame->is_stopped(); },
                  RUN_SECONDS);
        return simulator().getIteration() >= iteration;
    }
    std::string label(const std::string& prefix) const { return labelStartingWith(_frame, prefix); }
    bool enabled(int id) const { return _frame->GetMenuBar()->IsEnabled(id); }

    // Yes to every question: the small domain is narrow for the default channel.
    RecordingBoxes _boxes{std::vector<bool>(64, true)};
    KernelLog _log;
    MainFrame* _frame = nullptr;
};

}  // namespace ravol::test
