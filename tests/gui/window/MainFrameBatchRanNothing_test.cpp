// A batch file whose first sequence is refused at its start runs nothing, and the window is as the
// launch found it: the project's folder, its saved iterations and journals byte for byte, though the
// user agreed to the question that names the iterations a run from 0 deletes; the pages hold the
// texts the user had typed, an unreadable one included, and the Summary tells them.
#include <gtest/gtest.h>
#include <wx/notebook.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "gui/panels/NetworkInput.h"
#include "gui/project/Project.h"
#include "gui/shell/CommandIds.h"
#include "gui/widgets/FieldName.h"
#include "gui/widgets/NumericControl.h"
#include "gui/window/RunningFrame.h"
#include "support/TempDir.h"
#include "support/gui/FileDialogAnswers.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/NotebookPages.h"
#include "support/gui/ShowOnScreen.h"
#include "support/gui/WhileModal.h"

namespace ravol {
namespace {

namespace fs = std::filesystem;

const std::string RAN_NOTHING =
    "Error: Cannot launch batch file (see Message Window)!\nIt ran nothing: the project and its pages hold "
    "the values they held before it.";

class MainFrameBatchRanNothing : public test::RunningFrame {
protected:
    /// A batch file of one sequence whose width its depth refuses once the grid is built.
    std::string refusedBatch() {
        return _dir.write("wide.txt", "[GLOBAL]\nTOPO_FILE = " + _dir.file("wide_topo.kvx") +
                                          "\n[NEW_SEQ]\nSIM_SEED = 5\nDOMAIN_NX = 70\nDOMAIN_NY = 40\n"
                                          "CHNL_WIDTH = 100\nLAUNCH_IT = 40\n");
    }
    /// Every entry of the folder, by path from it: a file's bytes, or a folder.
    static std::map<std::string, std::string> entries(const fs::path& folder) {
        std::map<std::string, std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const std::string name = entry.path().lexically_relative(folder).string();
            found[name] = entry.is_regular_file() ? test::TempDir::read(entry.path().string()) : "(folder)";
        }
        return found;
    }
    /// The text of every field of the parameter pages, by its name and place, and the Summary tab.
    std::map<std::string, std::string> pageTexts() const {
        std::map<std::string, std::string> texts;
        const std::vector<wxTextCtrl*> fields =
            test::findWindows<wxTextCtrl>(_frame->FindWindow(ID_NOTEBOOK));
        for (size_t k = 0; k < fields.size(); ++k)
            texts[FieldName::of(fields[k]) + " #" + std::to_string(k)] = fields[k]->GetValue().utf8_string();
        texts["Summary"] = test::summaryTab(_frame);
        return texts;
    }
    /// Types `text` into the field as the user does, its page turned to.
    static void type(wxTextCtrl* field, const std::string& text) {
        test::showPageOf(field);
        ASSERT_EQ(test::typeInto(*field, text), text);
    }
    wxTextCtrl* channelField(const char* name) const {
        wxWindow* page = test::findWindows<NetworkInput>(_frame).front();
        return dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName(name, page));
    }
    /// The Channel page shown, saved under `name`.
    void screenshotOfChannelPage(const std::string& name) {
        test::showPageOf(channelWidth());
        test::showOnScreen(_frame);
        test::saveScreenshot(_frame, name);
    }

    test::TempDir _dir;
};

TEST_F(MainFrameBatchRanNothing, ItLeavesTheSavedRunItsQuestionNamedAndEveryJournalByteForByte) {
    setRefreshPeriod(20);
    runUntil(20);
    {
        const test::FileDialogAnswers folder({{wxString::FromUTF8(_dir.path().string())}});
        enterInDialogs(ID_SAVE_PROJECT, {"Kept"});
    }
    menu(ID_RESET);
    ASSERT_EQ(test::simulator().getIteration(), 0u);
    const fs::path project = _frame->get_project()->getPath();
    const std::map<std::string, std::string> before = entries(project);
    ASSERT_TRUE(before.contains("iter_20/journal_20.jnl"));
    ASSERT_TRUE(before.contains("Ravol_bck.jnl"));
    const std::string path = refusedBatch();
    const std::string question = "Running from iteration 0 will delete the saved iteration 20. Continue?";
    {
        const test::RecordingBoxes yes({true});
        launchBatchFile(path);
        ASSERT_EQ(yes.boxes().size(), 2u);
        EXPECT_TRUE(yes.shown("Confirm", question));
        EXPECT_TRUE(yes.boxes().back().text.starts_with(RAN_NOTHING)) << yes.boxes().back().text;
        test::screenshotOfBox(_frame, question, "Confirm", wxYES_NO | wxICON_QUESTION,
                              "batch_over_saved_question");
        test::screenshotOfBox(_frame, yes.boxes().back().text, "Error!", wxOK | wxICON_ERROR,
                              "batch_over_saved_ran_nothing_box");
    }
    EXPECT_EQ(test::simulator().getIteration(), 0u);
    EXPECT_TRUE(entries(project) == before) << "the saved iterations, journals and tables as they were";
    // Reopened, the project holds its saved run.
    {
        const test::FileDialogAnswers folder({{wxString::FromUTF8(project.string())}});
        menu(ID_OPEN_PROJECT);
    }
    EXPECT_EQ(test::simulator().getIteration(), 20u);
}

TEST_F(MainFrameBatchRanNothing, ThePagesHoldTheTextsTypedBeforeTheBatchAnUnreadableOneIncluded) {
    test::showOnScreen(_frame);
    type(channelWidth(), "45");
    type(channelField("maxDepth"), "3.5");
    type(channelField("margin"), "1 000");
    const std::map<std::string, std::string> typed = pageTexts();
    ASSERT_NE(typed.at("Summary").find("45"), std::string::npos) << typed.at("Summary");
    launchBatchFile(refusedBatch());
    ASSERT_FALSE(_boxes.boxes().empty());
    EXPECT_TRUE(_boxes.boxes().back().text.starts_with(RAN_NOTHING)) << _boxes.boxes().back().text;
    const std::map<std::string, std::string> after = pageTexts();
    for (const auto& [field, text] : typed) EXPECT_EQ(after.at(field), text) << field;
    screenshotOfChannelPage("batch_ran_nothing_channel_page");
}

}  // namespace
}  // namespace ravol
