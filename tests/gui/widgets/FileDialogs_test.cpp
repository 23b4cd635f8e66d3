/*
 * Checks the four FileDialogs calls twice: with answers supplied by the test, and through the
 * toolkit's own dialogs. The table in askings() drives both tests, so the two ways must agree on
 * the title of each call. In the first test FileDialogAnswers hands out the paths and records
 * every request. In the second no answers are set, so real wxWidgets dialogs are opened, and the
 * ToolkitDialogs hook notes and cancels each one before it appears.
 */
#include "gui/widgets/FileDialogs.h"

#include <gtest/gtest.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/utils.h>

#include <functional>
#include <string>
#include <vector>

#include "support/gui/FileDialogAnswers.h"

namespace ravol {
namespace {

using Kind = FileDialogRequest::Kind;

// One call with what must be recorded of it. The calls take different parameters, so each is
// wrapped in a function without any, and one loop can run them all. Values a call leaves out are
// expected too: the save passes no wildcard and must ask with "*".
struct Asking {
    const char* name;
    std::function<wxArrayString()> ask;
    Kind kind;
    const char* title;
    const char* wildcard;
    const char* folder;
    const char* file;
};

// Gives a single path the form openFiles() returns. An empty path, the result of a cancelled
// dialog, must become an array of no items and not an array holding one empty string.
wxArrayString one(const wxString& path) {
    return path.empty() ? wxArrayString() : wxArrayString(1, &path);
}

/// Every way a command asks for paths.
const std::vector<Asking>& askings() {
    static const std::vector<Asking> cases = {
        {"open one file", [] { return one(FileDialogs::openFile(nullptr, "Choose Journal File", "*.jnl")); },
         Kind::OPEN_FILE, "Choose Journal File", "*.jnl", "", ""},
        {"open files",
         [] { return FileDialogs::openFiles(nullptr, "Import well file", "*", "/data/wells/w1.rvw"); },
         Kind::OPEN_FILES, "Import well file", "*", "", "/data/wells/w1.rvw"},
        {"save a file", [] { return one(FileDialogs::saveFile(nullptr, "Save statistics in file")); },
         Kind::SAVE_FILE, "Save statistics in file", "*", "", ""},
        {"choose a folder",
         [] { return one(FileDialogs::chooseFolder(nullptr, "Folder for the new project", "/home/user")); },
         Kind::FOLDER, "Folder for the new project", "", "/home/user", ""},
    };
    return cases;
}

TEST(FileDialogs, TestsChooseThePathsOfEveryKindOfDialog) {
    for (const Asking& c : askings()) {
        const std::vector<wxString> chosen = c.kind == Kind::OPEN_FILES
                                                 ? std::vector<wxString>{"/tmp/a b.rvw", "/tmp/c.rvw"}
                                                 : std::vector<wxString>{"/tmp/a b.rvw"};
        // The first ask takes the chosen paths, the second the empty list, which counts as a
        // cancel, and the third finds nothing left. All three are recorded, hence the count of 3
        // below.
        const test::FileDialogAnswers answers({chosen, {}});
        const wxArrayString first = c.ask();
        EXPECT_EQ(std::vector<wxString>(first.begin(), first.end()), chosen) << c.name;
        EXPECT_TRUE(c.ask().empty()) << c.name << ": cancelled";
        EXPECT_TRUE(c.ask().empty()) << c.name << ": no answer left";
        ASSERT_EQ(answers.requests().size(), 3u) << c.name;
        const FileDialogRequest& request = answers.requests()[0];
        EXPECT_EQ(request.kind, c.kind) << c.name;
        EXPECT_EQ(request.title, c.title) << c.name;
        EXPECT_EQ(request.wildcard, c.wildcard) << c.name;
        EXPECT_EQ(request.folder, c.folder) << c.name;
        EXPECT_EQ(request.name, c.file) << c.name;
    }
}

/// Cancels the toolkit's dialogs unseen, recording what they were opened with.
class ToolkitDialogs : public wxModalDialogHook {
public:
    struct Seen {
        std::string message;
        long style = 0;
        bool folder = false;
    };
    ToolkitDialogs() { Register(); }
    ~ToolkitDialogs() override { Unregister(); }
    std::vector<Seen> seen;

protected:
    // wxWidgets calls this before a modal dialog is shown. A result other than wxID_NONE becomes
    // the dialog's answer and it is not shown, so the test does not wait for a user.
    int Enter(wxDialog* dialog) override {
        if (auto* files = dynamic_cast<wxFileDialog*>(dialog); files != nullptr) {
            seen.push_back({files->GetMessage().utf8_string(), files->GetWindowStyle(), false});
        } else if (auto* folders = dynamic_cast<wxDirDialog*>(dialog); folders != nullptr) {
            seen.push_back({folders->GetMessage().utf8_string(), folders->GetWindowStyle(), true});
        }
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

TEST(FileDialogs, WithoutTestAnswersTheToolkitsDialogsOpenAndLeaveTheWorkingFolder) {
    const wxString cwd = wxGetCwd();
    for (const Asking& c : askings()) {
        const ToolkitDialogs dialogs;
        EXPECT_TRUE(c.ask().empty()) << c.name;
        ASSERT_EQ(dialogs.seen.size(), 1u) << c.name;
        const ToolkitDialogs::Seen& seen = dialogs.seen[0];
        EXPECT_EQ(seen.message, c.title) << c.name;
        EXPECT_EQ(seen.folder, c.kind == Kind::FOLDER) << c.name;
        // The wxFD_ flags belong to file dialogs; in the style of a folder dialog the same bits
        // have other meanings.
        if (seen.folder) continue;
        EXPECT_FALSE(seen.style & wxFD_CHANGE_DIR) << c.name;
        EXPECT_EQ((seen.style & wxFD_SAVE) != 0, c.kind == Kind::SAVE_FILE) << c.name;
        EXPECT_EQ((seen.style & wxFD_OVERWRITE_PROMPT) != 0, c.kind == Kind::SAVE_FILE) << c.name;
        EXPECT_EQ((seen.style & wxFD_MULTIPLE) != 0, c.kind == Kind::OPEN_FILES) << c.name;
    }
    EXPECT_EQ(wxGetCwd(), cwd);
}

}  // namespace
}  // namespace ravol
