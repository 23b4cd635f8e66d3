// The project commands of the File menu: new, open, save, save as, navigation and quitting, and the
// round trip of a named project through a new start of the window.
#include <gtest/gtest.h>
#include <wx/menu.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gui/console/RecentProjects.h"
#include "gui/project/Project.h"
#include "gui/widgets/NumericControl.h"
#include "gui/window/RunningFrame.h"
#include "support/TempDir.h"
#include "support/gui/CancelProgress.h"
#include "support/gui/FileDialogAnswers.h"
#include "support/gui/FindWindows.h"
#include "support/gui/WhileModal.h"

namespace ravol {
namespace {

namespace fs = std::filesystem;
using test::parameters;
using test::simulator;

/// The parameters in force but two: the mass-balance coefficient, which the journal holds only for
/// an active balance (an inactive one's comes back unset), and the stop at the upper limit, which
/// the pages derive from the surface's operation at every collection (without a limit surface it
/// stops nothing).
std::map<std::string, std::string> comparedParameters() {
    // Works on a copy, so leaving out two names does not touch the parameters themselves.
    std::map<std::string, std::string> lines = parameters().exportLines();
    lines.erase("MASS_BAL_COEF");
    lines.erase("ZUL_TYPE");
    return lines;
}

// Drives the project commands through menus, dialogs and boxes and looks at the result on disk.
// _dir holds the projects of a test. The base fixture's _boxes and _log gather the boxes and
// messages so far and keep growing, so the tests note a size before a step and look only beyond
// it.
class MainFrameProject : public test::RunningFrame {
protected:
    /// New Project named `name` in the test's folder.
    void newProject(const std::string& name) {
        // Answers the folder question that goes with the name; it must outlive the call of
        // enterInDialogs.
        const test::FileDialogAnswers folders({{wxString::FromUTF8(_dir.path().string())}});
        enterInDialogs(ID_NEW_PROJECT, {name});
    }
    /// Asks the window to close as its close box does. When it closes, the program starts again:
    /// the simulator empty, a new main window. True when the window closed.
    bool quitAndRestart() {
        // Sent as an event that the window may veto. Without SetCanVeto(true) a handler could not
        // refuse, and a No to the question would go unnoticed.
        wxCloseEvent event(wxEVT_CLOSE_WINDOW, _frame->GetId());
        event.SetCanVeto(true);
        event.SetEventObject(_frame);
        _frame->ProcessWindowEvent(event);
        if (event.GetVeto()) return false;
        // Gives the closed window the chance to be deleted before the simulator is emptied and a
        // new window made. _frame is replaced, so pointers to the old window's controls must not
        // be used after a true.
        test::pumpEvents();
        simulator().clear();
        _frame = new MainFrame(KernelAccess::simulator(), "Ravol");
        return true;
    }
    /// The close box clicked, the questions answered by the fixture's boxes; true when the window
    /// would close.
    bool closeAsked() {
        // The same event as quitAndRestart sends, but _frame is left as it is, which suits a close
        // that is expected to be refused.
        wxCloseEvent event(wxEVT_CLOSE_WINDOW, _frame->GetId());
        event.SetCanVeto(true);
        event.SetEventObject(_frame);
        _frame->ProcessWindowEvent(event);
        return !event.GetVeto();
    }
    /// On a small domain, iteration 10 run and saved; the window at iteration 10.
    void savedAtTen() {
        parameters().setInt("DOMAIN_NX", 60);
        parameters().setInt("DOMAIN_NY", 50);
        // Carries the new extents into the pages. A launch collects the fields of the pages, so
        // without this the extents shown there before would come back.
        _frame->load_panels();
        setRefreshPeriod(10);
        runUntil(10);
        menu(ID_SAVE_PROJECT);
    }
    /// On a small domain, iterations 10 and 20 run and saved; the window at iteration 20.
    void savedAtTenAndTwenty() {
        savedAtTen();
        runUntil(20);
        menu(ID_SAVE_PROJECT);
    }
    std::vector<uint32_t> savedIterations() const {
        std::vector<uint32_t> iterations;
        // A failed listing is reported here, and the caller's comparison goes on with whatever was
        // found.
        EXPECT_TRUE(_frame->get_project()->listIterations(iterations));
        return iterations;
    }
    /// A named project on the small domain with the iterations 0, 20 and 40 saved, at iteration 40.
    void savedHistory(const std::string& name) {
        newProject(name);
        parameters().setInt("DOMAIN_NX", 60);
        parameters().setInt("DOMAIN_NY", 50);
        _frame->load_panels();
        // One chunk for each run: 0 to 20, then 20 to 40, each saved at its end.
        setRefreshPeriod(20);
        runUntil(20);
        menu(ID_SAVE_PROJECT);
        runUntil(40);
        menu(ID_SAVE_PROJECT);
        // Iteration 0 belongs to the list though nothing here saves it from the menu. A failed
        // ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(savedIterations(), (std::vector<uint32_t>{0, 20, 40}));
    }
    /// The boxes shown since the first `from`, as title and text.
    std::vector<std::pair<std::string, std::string>> boxesSince(size_t from) const {
        // A size noted earlier is the index of the first box that came later; the present size
        // gives an empty list.
        std::vector<std::pair<std::string, std::string>> shown;
        for (size_t k = from; k < _boxes.boxes().size(); ++k)
            shown.emplace_back(_boxes.boxes()[k].title, _boxes.boxes()[k].text);
        return shown;
    }
    /// True when an information line holding `text` was logged.
    bool toldInformation(const std::string& text) const {
        // Any part of a line is enough for a match. Lines of other levels are passed over, even
        // when they hold the same text.
        for (const auto& message : _log.emitted()) {
            if (message.level == test::INFO && message.text.find(text) != std::string::npos) return true;
        }
        return false;
    }
    // Only boxes that ask something count, so the size of the result tells how often the user was
    // asked, whatever warnings and errors came in between.
    std::vector<std::string> questions() const {
        std::vector<std::string> asked;
        for (const MessageBoxRequest& box : _boxes.boxes()) {
            if (box.question) asked.push_back(box.text);
        }
        return asked;
    }
    /// Every file under `folder` by its path there, with its bytes.
    static std::map<std::string, std::string> filesUnder(const std::string& folder) {
        // Keyed by the path below the folder, so two snapshots can be compared entry by entry.
        // Only regular files are entered; an empty folder that comes or goes does not show.
        std::map<std::string, std::string> files;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file())
                files[fs::relative(entry.path(), folder).string()] =
                    test::TempDir::read(entry.path().string());
        }
        return files;
    }
    /// The files under `folder` that are gone, new or changed since `before` was taken.
    static std::vector<std::string> changedSince(const std::map<std::string, std::string>& before,
                                                 const std::string& folder) {
        // Names known before are taken out of this map as they are met, so what is left at the end
        // is new. With a and b before, and a changed b and c now, the result is a (gone), b
        // (changed) and c (new).
        std::map<std::string, std::string> now = filesUnder(folder);
        std::vector<std::string> changed;
        for (const auto& [name, bytes] : before) {
            const auto found = now.find(name);
            if (found == now.end() || found->second != bytes) changed.push_back(name);
            if (found != now.end()) now.erase(found);
        }
        for (const auto& entry : now) changed.push_back(entry.first);
        return changed;
    }
    // The simulator's block as saveDomain writes it, read back as bytes. The file stays in _dir,
    // so a test that takes two blocks gives each its own name.
    std::string block(const std::string& name) {
        EXPECT_TRUE(simulator().saveDomain(_dir.file(name)));
        return test::TempDir::read(_dir.file(name));
    }
    test::TempDir _dir;
};

TEST_F(MainFrameProject, ANamedProjectIsSavedQuitAndReopenedFromTheRecentList) {
    newProject("Study");
    const std::string path = (_dir.path() / "Study.prj").string();
    ASSERT_TRUE(fs::is_directory(path));
    ASSERT_EQ(_frame->get_project()->getPath(), path);
    const std::vector<std::string> recent = RecentProjects::read();
    EXPECT_NE(std::find(recent.begin(), recent.end(), path), recent.end()) << "on the recent list";

    // New Project restores the defaults: the small domain again, before the first iteration.
    parameters().setInt("SIM_SEED", 4242);
    parameters().setInt("DOMAIN_NX", 60);
    parameters().setInt("DOMAIN_NY", 50);
    _frame->load_panels();
    setRefreshPeriod(100);
    // 300 iterations at a period of 100; runUntil returns the length of each chunk.
    ASSERT_EQ(runUntil(300), (std::vector<int>{100, 100, 100}));
    menu(ID_SAVE_PROJECT);
    ASSERT_TRUE(fs::is_directory(path + "/iter_300"));
    // Block, parameters and journal are kept in memory before quitting, as the reference for the
    // reopened project.
    const std::string savedBlock = block("saved.dat");
    const std::map<std::string, std::string> savedParameters = comparedParameters();
    const std::string journal = test::TempDir::read(_frame->get_project()->currentJournalPath());
    const size_t asked = questions().size();
    ASSERT_TRUE(quitAndRestart());
    EXPECT_EQ(questions().size(), asked) << "nothing unsaved: no question";

    // The newest entry of the recent list is the project just left. The restart emptied the
    // simulator, so whatever matches below was read from the project's folder.
    menu(test::NEWEST_RECENT);
    ASSERT_EQ(_frame->get_project()->getPath(), path);
    EXPECT_EQ(simulator().getIteration(), 300u);
    // Compared inside EXPECT_TRUE, so that a failure does not print two binary blocks.
    EXPECT_TRUE(block("reopened.dat") == savedBlock) << "the same block, byte for byte";
    EXPECT_EQ(comparedParameters(), savedParameters);
    EXPECT_EQ(test::TempDir::read(_frame->get_project()->currentJournalPath()), journal);
    EXPECT_EQ(test::TempDir::read(path + "/iter_300/journal_300.jnl"), journal);
    EXPECT_FALSE(_frame->GetTitle().Contains("(Modified)"));
    EXPECT_TRUE(_frame->GetTitle().EndsWith("[Project: Study ]"));

    // From 300 to 350 the only chunk is cut to 50, below the period of 100. The run must add to
    // the reopened journal and not begin a new one.
    ASSERT_EQ(runUntil(350), std::vector<int>{50});
    const std::string continued = test::TempDir::read(_frame->get_project()->currentJournalPath());
    EXPECT_TRUE(continued.starts_with(journal)) << "the journal keeps what it held";
    EXPECT_GT(continued.size(), journal.size()) << "and gains the new sequence";
}

TEST_F(MainFrameProject, QuittingAsksOnlyWhenIterationsWereRunAfterTheLastSave) {
    newProject("Fresh");
    // Making the project may itself have asked something, so the count is taken after it and
    // measures only the quitting.
    size_t asked = questions().size();
    ASSERT_TRUE(quitAndRestart());
    EXPECT_EQ(questions().size(), asked) << "at iteration 0 nothing is lost";
    EXPECT_TRUE(fs::exists(_dir.path() / "Fresh.prj" / "iter_0" / "journal_0.jnl"))
        << "but iteration 0 is saved";

    setRefreshPeriod(10);
    runUntil(10);
    // Ten iterations were run and not saved, so this time quitting must ask exactly once.
    asked = questions().size();
    ASSERT_TRUE(quitAndRestart()) << "the question is answered Yes";
    ASSERT_EQ(questions().size(), asked + 1);
    EXPECT_EQ(questions().back(),
              "The current simulation will not be saved in the current project.\n"
              "Do you really want to quit ?");
}

TEST_F(MainFrameProject, ARunTheUserChoseNotToSaveLeavesTheProjectsJournalAsLastSaved) {
    // Two ways to abandon the unsaved iterations from 10 to 20; both must put the journal back to
    // the last save. The lambdas go through the fixture, so each acts on the project that is
    // current when it is called.
    const std::vector<std::pair<std::string, std::function<void()>>> drops = {
        {"quit", [this] { ASSERT_TRUE(quitAndRestart()); }},
        {"new project", [this] { newProject("Next"); }},
    };
    int made = 0;
    for (const auto& [what, drop] : drops) {
        SCOPED_TRACE(what);
        // A fresh name for each pass, Dropped1 and then Dropped2, because a name already taken is
        // refused.
        newProject("Dropped" + std::to_string(++made));
        const std::string path = _frame->get_project()->getPath();
        savedAtTen();
        // The journal kept with iteration 10 is the reference, while the project's own journal
        // goes on growing with the run to 20.
        const std::string saved = test::TempDir::read(path + "/iter_10/journal_10.jnl");
        runUntil(20);
        ASSERT_NE(test::TempDir::read(path + "/Ravol.jnl"), saved) << "the run is in the journal";
        const size_t asked = questions().size();
        drop();
        ASSERT_EQ(questions().size(), asked + 1);
        EXPECT_TRUE(questions().back().starts_with("The current simulation will not be saved"));
        EXPECT_EQ(test::TempDir::read(path + "/Ravol.jnl"), saved);
        // Replayed, it gives the run as saved, not the one dropped.
        _frame->clear_views();
        // The journal is opened by its path, as its project is no longer the current one. One
        // sequence of 10 iterations shows that the run to 20 is not in it.
        const test::FileDialogAnswers journal({{wxString::FromUTF8(path + "/Ravol.jnl")}});
        menu(ID_LAUNCH_JOURNAL);
        EXPECT_EQ(label("Sequence "), "Sequence 1/1: 10");
        button(ID_JOURNAL_EXIT_BUTTON);
    }
}

TEST_F(MainFrameProject, NewProjectRefusesAnExistingOrUnsafeNameAndLeavesNoProject) {
    fs::create_directories(_dir.path() / "Taken.prj");
    // A name that exists, one that climbs out of the chosen folder and one that contains a
    // separator. Because of the second, the checks below look in the chosen folder and in its
    // parent too.
    for (const std::string name : {"Taken", "../Escape", "a/b"}) {
        SCOPED_TRACE(name);
        newProject(name);
        const MessageBoxRequest& box = _boxes.boxes().back();
        EXPECT_EQ(box.title, "Warning!");
        EXPECT_TRUE(box.text.starts_with("Unable to create project : ")) << box.text;
        EXPECT_TRUE(box.text.ends_with("\nBad name or project already exists.\nChoose another name."))
            << box.text;
        // The refusal leaves the window with no project at all, not with the former one, and the
        // commands after the loop have to cope with that null.
        EXPECT_EQ(_frame->get_project(), nullptr);
        EXPECT_TRUE(_frame->GetTitle().EndsWith("[No Project Defined]"));
        EXPECT_FALSE(fs::exists(_dir.path() / "Escape.prj"));
        EXPECT_FALSE(fs::exists(_dir.path().parent_path() / "Escape.prj"));
    }
    // Without a project, launching does nothing and navigating warns.
    menu(ID_LAUNCH);
    EXPECT_TRUE(_frame->is_stopped());
    // Idle time is given so that a run started by mistake would advance before the iteration is
    // read.
    test::runIdle();
    EXPECT_EQ(simulator().getIteration(), 0u);
    menu(ID_NAVIGATE_FORWARD);
    EXPECT_TRUE(_boxes.shown("Warning!", "Warning: You must start an existing project before."));
}

TEST_F(MainFrameProject, CancellingANameOrAFolderChangesNothing) {
    const std::string before = _frame->get_project()->getPath();
    {
        const test::FileDialogAnswers folders({{wxString::FromUTF8(_dir.path().string())}});
        enterInDialogs(ID_NEW_PROJECT, {""});
        EXPECT_TRUE(folders.requests().empty()) << "no name, no folder question";
    }
    {
        // One queued answer that selects nothing stands for Cancel. The request is still recorded,
        // so the title of the dialog can be read.
        const test::FileDialogAnswers folders(std::vector<std::vector<wxString>>{{}});
        enterInDialogs(ID_NEW_PROJECT, {"Study"});
        ASSERT_EQ(folders.requests().size(), 1u);
        EXPECT_EQ(folders.requests().front().title, "Folder for the new project");
    }
    {
        const test::FileDialogAnswers folders(std::vector<std::vector<wxString>>{{}});
        enterInDialogs(ID_SAVE_PROJECT_AS, {"Study"});
    }
    EXPECT_EQ(_frame->get_project()->getPath(), before);
    EXPECT_FALSE(fs::exists(_dir.path() / "Study.prj"));
}

TEST_F(MainFrameProject, OpeningAFolderThatIsNoProjectFallsBackToANewTemporaryProject) {
    // A project stands beside the folder, under the name the folder's would make.
    newProject("Plain");
    // Plain.prj exists as a project, and the folder picked has the same name without the suffix.
    // The messages must speak of the folder picked and not of its neighbour.
    const std::string picked = (_dir.path() / "Plain").string();
    fs::create_directories(picked);
    const test::FileDialogAnswers folders({{wxString::FromUTF8(picked)}});
    menu(ID_OPEN_PROJECT);
    EXPECT_TRUE(_boxes.shown("Warning!", "Warning: " + picked + " is not a valid project path!"))
        << "the folder the user picked";
    for (const MessageBoxRequest& box : _boxes.boxes())
        EXPECT_EQ(box.text.find("Plain.prj"), std::string::npos);
    EXPECT_TRUE(_boxes.shown(
        "Error!", "Error: Could not open project.\nLook at the Message Window for more details.\n"));
    for (const std::string& error : _log.errors())
        EXPECT_EQ(error.find("Cannot load project"), std::string::npos) << "the box said it";
    ASSERT_NE(_frame->get_project(), nullptr);
    EXPECT_TRUE(_frame->get_project()->isTemporary());
    const std::vector<std::string> recent = RecentProjects::read();
    EXPECT_EQ(std::find(recent.begin(), recent.end(), picked), recent.end()) << "not on the recent list";
    EXPECT_NE(std::find(recent.begin(), recent.end(), picked + ".prj"), recent.end())
        << "the project beside it stays listed";
}

TEST_F(MainFrameProject, NavigatingBackAndQuittingKeepEverySavedIteration) {
    // The saved iterations are 20 apart: one step back from 40 gives 20, two steps give 0.
    for (const int steps : {1, 2}) {
        SCOPED_TRACE(steps == 1 ? "back to 20" : "back to 0");
        savedHistory("Kept" + std::to_string(steps));
        const std::string path = _frame->get_project()->getPath();
        for (int k = 0; k < steps; ++k) menu(ID_NAVIGATE_BACKWARD);
        ASSERT_EQ(simulator().getIteration(), steps == 1 ? 20u : 0u);
        // Saving at an earlier iteration may rewrite that one's folder, but must leave the later
        // ones alone.
        menu(ID_SAVE_PROJECT);
        EXPECT_EQ(savedIterations(), (std::vector<uint32_t>{0, 20, 40})) << "saving after going back";
        // Read after the save, so with two steps back it is the journal as just saved at 0;
        // quitting may not change it again.
        const std::string first = test::TempDir::read(path + "/iter_0/journal_0.jnl");
        ASSERT_TRUE(quitAndRestart());
        for (const uint32_t iteration : {0, 20, 40})
            EXPECT_TRUE(fs::is_directory(path + "/iter_" + std::to_string(iteration))) << iteration;
        EXPECT_EQ(test::TempDir::read(path + "/iter_0/journal_0.jnl"), first) << "iteration 0 as it was";
        menu(test::NEWEST_RECENT);
        EXPECT_EQ(simulator().getIteration(), 40u) << "reopened at its last saved iteration";
        _frame->clear_views();
    }
}

TEST_F(MainFrameProject, NavigatingBackFromARunNotSavedAsksFirstNamingTheIterationsLost) {
    savedHistory("Back");
    runUntil(50);
    // 50 - 40 = 10 iterations since the last save, the number that the text has to name.
    const std::string question =
        "The current simulation will not be saved in the current project.\nGoing back loses the 10 "
        "iterations run since iteration 40 (up to 50).\nDo you really want to go back ?";
    {
        // While it lives, this recorder answers in place of the fixture's boxes, here with a
        // single No. The block ends it before the next recorder takes over.
        const test::RecordingBoxes no({false});
        menu(ID_NAVIGATE_BACKWARD);
        EXPECT_TRUE(no.shown("Confirm", question));
        EXPECT_EQ(simulator().getIteration(), 50u) << "No keeps the run";
    }
    const test::RecordingBoxes yes({true});
    menu(ID_NAVIGATE_BACKWARD);
    EXPECT_TRUE(yes.shown("Confirm", question));
    EXPECT_EQ(simulator().getIteration(), 40u);
    // From an iteration just loaded nothing is lost: no question.
    menu(ID_NAVIGATE_BACKWARD);
    EXPECT_EQ(simulator().getIteration(), 20u);
    EXPECT_EQ(yes.boxes().size(), 1u);
}

TEST_F(MainFrameProject, ARunFromAnEarlierIterationAsksBeforeItSupersedesTheLaterOnes) {
    savedHistory("Branch");
    // From 40 back to 20. A run from there makes the saved 40 obsolete, so the user has to agree
    // first.
    menu(ID_NAVIGATE_BACKWARD);
    {
        // Yes to the narrow domain's warning, which the check of the fields gives first.
        const test::RecordingBoxes no({true, false});
        // Answered No, the launch deletes nothing, so 40 is still there to be named again in the
        // question below.
        enterInDialogs(ID_LAUNCH_UNTIL, {"30"});
        EXPECT_TRUE(
            no.shown("Confirm", "Running from iteration 20 will delete the saved iteration 40. Continue?"))
            << "one iteration in the singular";
    }
    // Now at 0, with 20 and 40 both later, so the question turns to the plural and lists them in
    // ascending order.
    menu(ID_NAVIGATE_BACKWARD);
    ASSERT_EQ(simulator().getIteration(), 0u);
    const std::string question =
        "Running from iteration 0 will delete the saved iterations 20, 40. Continue?";
    {
        const test::RecordingBoxes no({true, false});
        enterInDialogs(ID_LAUNCH_UNTIL, {"10"});
        ASSERT_TRUE(no.shown("Confirm", question));
        EXPECT_TRUE(_frame->is_stopped()) << "Cancel runs nothing";
        test::runIdle();
        EXPECT_EQ(simulator().getIteration(), 0u);
        EXPECT_EQ(savedIterations(), (std::vector<uint32_t>{0, 20, 40})) << "and deletes nothing";
    }
    // Yes to the narrow domain's warning, and to it.
    const test::RecordingBoxes yes({true, true});
    // Agreed to, the run goes from 0 to 10 in one chunk, as the period is 20. The later iterations
    // are gone as soon as the run is done, which leaves 0 alone until the save adds 10.
    EXPECT_EQ(runUntil(10), std::vector<int>{10});
    EXPECT_TRUE(yes.shown("Confirm", question));
    EXPECT_EQ(savedIterations(), std::vector<uint32_t>{0}) << "the new history replaces the old";
    menu(ID_SAVE_PROJECT);
    EXPECT_EQ(savedIterations(), (std::vector<uint32_t>{0, 10}));
}

/// A file of the user's, with bytes that no text reading would keep as they are.
const std::string USERS_FILE = std::string("core log\r\n\0\xff\x01 depth 12.5\n", 25);

// The refusal has to come before the question and before the first deletion. With the file in
// iteration 20, iteration 40 holds nothing of the user's and could be deleted, but it must stay as
// well.
TEST_F(MainFrameProject, AUsersFileInALaterIterationStopsTheRunThatWouldDeleteItAndKeepsEveryFile) {
    const struct {
        int back;          // Navigate Backward that many times before the launch
        uint32_t holding;  // the saved iteration that holds the user's file
        const char* until;
    } cases[] = {{1, 40, "30"}, {2, 20, "10"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holding);
        savedHistory("Strange" + std::to_string(c.holding));
        const std::string path = _frame->get_project()->getPath();
        const std::string folder = path + "/iter_" + std::to_string(c.holding);
        for (int k = 0; k < c.back; ++k) menu(ID_NAVIGATE_BACKWARD);
        // The first case steps back once, from 40 to 20, with the file in 40. The second steps
        // back twice, to 0, with the file in 20 and a clean 40 after it.
        const uint32_t from = simulator().getIteration();
        // TempDir takes a path relative to its own folder, hence the conversion. The content has a
        // zero byte in the middle, which is why the constant is built with its length of 25; taken
        // as a C string it would end after 10.
        _dir.write(fs::relative(folder + "/notes.dat", _dir.path()).string(), USERS_FILE);
        // Taken with the user's file in place, so the comparison after the refusal covers that
        // file too.
        const std::map<std::string, std::string> before = filesUnder(path);
        const size_t shown = _boxes.boxes().size();
        enterInDialogs(ID_LAUNCH_UNTIL, {c.until});
        const std::string told = "Error: A run from iteration " + std::to_string(from) +
                                 " deletes the saved iterations after it, but this one cannot be deleted:\n" +
                                 folder + ": it holds notes.dat, which no save writes.\nNothing was deleted.";
        const std::vector<std::pair<std::string, std::string>> boxes = boxesSince(shown);
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back(), std::make_pair(std::string("Error!"), told));
        // No box may ask for consent to a deletion that is going to be refused.
        for (const auto& box : boxes)
            EXPECT_EQ(box.second.find("will delete"), std::string::npos) << box.second;
        EXPECT_TRUE(_frame->is_stopped());
        test::runIdle();
        EXPECT_EQ(simulator().getIteration(), from);
        EXPECT_EQ(savedIterations(), (std::vector<uint32_t>{0, 20, 40}));
        EXPECT_EQ(changedSince(before, path), std::vector<std::string>{}) << "every file as it was";
        EXPECT_EQ(test::TempDir::read(folder + "/notes.dat"), USERS_FILE);
        if (c.holding == 40)
            test::screenshotOfBox(_frame, told, "Error!", wxOK | wxICON_ERROR, "superseded_users_file_box");

        // Without it, the run supersedes the later iterations as before.
        fs::remove(folder + "/notes.dat");
        // 30 - 20 and 10 - 0: a single chunk of 10 in both cases, within the period of 20.
        EXPECT_EQ(runUntil(std::stoi(c.until)),
                  std::vector<int>{std::stoi(c.until) - static_cast<int>(from)});
        // What stays is the starting iteration and what lies before it: 0 alone when run from 0, 0
        // and 20 when run from 20.
        EXPECT_EQ(savedIterations(), from == 0 ? std::vector<uint32_t>{0} : (std::vector<uint32_t>{0, 20}));
        _frame->clear_views();
    }
}

TEST_F(MainFrameProject, AUsersFileInTheSavedIterationStopsTheSaveOverItAndKeepsEveryFile) {
    savedHistory("Noted");
    const std::string path = _frame->get_project()->getPath();
    menu(ID_NAVIGATE_BACKWARD);
    ASSERT_EQ(simulator().getIteration(), 20u);
    // The file lies in the folder of the very iteration to be saved over, so here the save is
    // refused and not a run.
    _dir.write("Noted.prj/iter_20/notes.dat", USERS_FILE);
    const std::map<std::string, std::string> before = filesUnder(path);
    const size_t shown = _boxes.boxes().size();
    menu(ID_SAVE_PROJECT);
    const std::vector<std::pair<std::string, std::string>> boxes = boxesSince(shown);
    // Exactly one box, whose start tells what failed and whose end tells why; the text between the
    // two is left open.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, "Error!");
    EXPECT_TRUE(boxes[0].second.starts_with("Error: Unable to save the project " + path + ".\n"))
        << boxes[0].second;
    EXPECT_TRUE(boxes[0].second.ends_with("\nCannot replace the saved iteration " + path +
                                          "/iter_20: it holds notes.dat, which no save writes"))
        << boxes[0].second;
    EXPECT_EQ(changedSince(before, path), std::vector<std::string>{}) << "every file as it was";
    EXPECT_EQ(savedIterations(), (std::vector<uint32_t>{0, 20, 40}));
    test::screenshotOfBox(_frame, boxes[0].second, "Error!", wxOK | wxICON_ERROR,
                          "saved_iteration_users_file_box");

    // Without it, the save replaces the folder as before.
    fs::remove(path + "/iter_20/notes.dat");
    // Counted anew, so the refusal above is not taken for a box of the second save.
    const size_t again = _boxes.boxes().size();
    menu(ID_SAVE_PROJECT);
    EXPECT_EQ(boxesSince(again).size(), 0u);
    EXPECT_TRUE(fs::exists(path + "/iter_20/simulation.dat"));
    EXPECT_EQ(savedIterations(), (std::vector<uint32_t>{0, 20, 40}));
}

TEST_F(MainFrameProject, ARunFromAnEarlierIterationChecksTheFieldsBeforeItAsksToDeleteTheLaterOnes) {
    savedHistory("Checked");
    menu(ID_NAVIGATE_BACKWARD);
    ASSERT_EQ(simulator().getIteration(), 20u);
    NumericControl* width = channelWidth();
    // Now there are two reasons to stop: an empty field, and the saved iteration 40 that a run
    // would delete. Only the field may be mentioned, since consent to a deletion is worth nothing
    // for a run that cannot start.
    width->ChangeValue("");
    const size_t before = _boxes.boxes().size();
    enterInDialogs(ID_LAUNCH_UNTIL, {"30"});
    ASSERT_EQ(_boxes.boxes().size(), before + 1) << "the refusal, and no question";
    EXPECT_EQ(_boxes.boxes().back().title, "Error!");
    EXPECT_NE(_boxes.boxes().back().text.find("Refused Channel / Width (m): the field is empty"),
              std::string::npos)
        << _boxes.boxes().back().text;
    EXPECT_TRUE(_frame->is_stopped());
    EXPECT_EQ(simulator().getIteration(), 20u);
    EXPECT_EQ(savedIterations(), (std::vector<uint32_t>{0, 20, 40}));
}

TEST_F(MainFrameProject, NewProjectRefusesAFolderInsideAnotherProjectNamingIt) {
    newProject("Outer");
    const std::string outer = _frame->get_project()->getPath();
    // The folder chosen is not the project itself but one below it, so the check has to look at
    // the folders above the choice too.
    const std::string inside = outer + "/wells";
    const size_t before = _boxes.boxes().size();
    {
        const test::FileDialogAnswers folders({{wxString::FromUTF8(inside)}});
        enterInDialogs(ID_NEW_PROJECT, {"Inner"});
    }
    ASSERT_EQ(_boxes.boxes().size(), before + 1);
    EXPECT_TRUE(_boxes.shown("Warning!", "Unable to create project : Inner in " + inside +
                                             "\nA project cannot lie inside the project " + outer +
                                             ".\nChoose another folder."));
    EXPECT_EQ(_frame->get_project()->getPath(), outer) << "the project stays";
    EXPECT_FALSE(std::filesystem::exists(inside + "/Inner.prj"));
}

TEST_F(MainFrameProject, ClosingDuringARunPausesItThenAsksAsWhenStopped) {
    for (const bool temporary : {true, false}) {
        SCOPED_TRACE(temporary ? "temporary project" : "named project");
        // The first pass uses the temporary project that the fixture starts with; the second makes
        // its named project out of the state that the first left, a paused run.
        if (!temporary) newProject("Running");
        parameters().setInt("DOMAIN_NX", 60);
        parameters().setInt("DOMAIN_NY", 50);
        _frame->load_panels();
        setRefreshPeriod(10);
        // Yes to the narrow domain's warning, then No to the question at closing.
        const test::RecordingBoxes answers({true, false});
        // This launch names no last iteration, so the run is still going when it reaches 20 and
        // the window is asked to close.
        menu(ID_LAUNCH);
        ASSERT_TRUE(runReaches(20));
        // The launch's warning has used up the first answer, so the next box, the one at closing,
        // gets the No.
        const size_t before = answers.boxes().size();
        EXPECT_FALSE(closeAsked()) << "No keeps the window";
        ASSERT_EQ(answers.boxes().size(), before + 1);
        EXPECT_EQ(answers.boxes().back().text,
                  "The current simulation will not be saved in the current project.\n"
                  "Do you really want to quit ?");
        EXPECT_TRUE(_frame->is_stopped()) << "the run is paused";
        // Read once and compared again after idle time: a run that was only marked as stopped
        // would move on from it.
        const unsigned paused = simulator().getIteration();
        // The pause takes effect between chunks: with a period of 10 the iteration is 20 or 30,
        // say, but not 23.
        EXPECT_EQ(paused % 10, 0u) << "at the end of a chunk";
        test::runIdle();
        EXPECT_EQ(simulator().getIteration(), paused);
        EXPECT_EQ(test::labelStartingWith(_frame, "Iteration"), "Iteration: " + std::to_string(paused));
        EXPECT_TRUE(enabled(ID_LAUNCH));
        _frame->clear_views();
    }
}

TEST_F(MainFrameProject, ARecentProjectDeletedSinceLeavesTheListForATemporaryProject) {
    newProject("Gone");
    const std::string path = _frame->get_project()->getPath();
    // The folder is removed behind the program's back, while its path is still on the recent list.
    fs::remove_all(path);
    menu(test::NEWEST_RECENT);
    EXPECT_TRUE(_boxes.shown(
        "Error!", "Error: Could not open project.\nLook at the Message Window for more details.\n"));
    // A project that fails to open does not leave the window without one.
    EXPECT_TRUE(_frame->get_project()->isTemporary());
    const std::vector<std::string> recent = RecentProjects::read();
    EXPECT_EQ(std::find(recent.begin(), recent.end(), path), recent.end());
}

TEST_F(MainFrameProject, SaveOfTheTemporaryProjectIsSaveAs) {
    setRefreshPeriod(20);
    runUntil(20);
    // The user has not yet chosen a place for the temporary project, so Save asks for a name and a
    // folder as Save As does.
    const test::FileDialogAnswers folders({{wxString::FromUTF8(_dir.path().string())}});
    enterInDialogs(ID_SAVE_PROJECT, {"Kept"});
    ASSERT_EQ(folders.requests().size(), 1u);
    EXPECT_EQ(folders.requests().front().title, "Folder where to save the project");
    EXPECT_EQ(_frame->get_project()->getPath(), (_dir.path() / "Kept.prj").string());
    EXPECT_TRUE(_frame->GetTitle().EndsWith("[Project: Kept ]"));

    // Saving it as itself: its folder exists, so Save As fails and the project stays where it is.
    const test::FileDialogAnswers again({{wxString::FromUTF8(_dir.path().string())}});
    enterInDialogs(ID_SAVE_PROJECT_AS, {"Kept"});
    EXPECT_TRUE(_boxes.shown("Error!", "Error: Unable to save the project Kept in " + _dir.path().string() +
                                           ".\nLook at the Message Window for more details or try to save it "
                                           "in a new location.\n"));
    EXPECT_EQ(_frame->get_project()->getPath(), (_dir.path() / "Kept.prj").string());
}

TEST_F(MainFrameProject, NavigationMovesBetweenSavedIterationsOrWarns) {
    newProject("Steps");
    menu(ID_NAVIGATE_BACKWARD);
    EXPECT_TRUE(
        _boxes.shown("Warning!", "Warning: No iteration before iteration 0 is saved in this project."))
        << "nothing saved yet";
    // Marks where the boxes of the navigation between saved iterations begin; the loop at the end
    // checks that none of them blames the journal.
    const size_t warned = _boxes.boxes().size();
    savedAtTenAndTwenty();
    menu(ID_NAVIGATE_BACKWARD);
    EXPECT_EQ(simulator().getIteration(), 10u);
    EXPECT_EQ(test::labelStartingWith(_frame, "Iteration"), "Iteration: 10");
    menu(ID_NAVIGATE_FORWARD);
    EXPECT_EQ(simulator().getIteration(), 20u);
    // Already at 20, the last saved iteration, so this step can only warn.
    menu(ID_NAVIGATE_FORWARD);
    EXPECT_TRUE(_boxes.shown(
        "Warning!",
        "Warning: You have reached the last sequence or the next sequence seems to be corrupted."));
    // Two steps back, from 20 to 10 and from 10 to 0. Ending at 0 also shows that the step refused
    // before did not move the position.
    menu(ID_NAVIGATE_BACKWARD);
    menu(ID_NAVIGATE_BACKWARD);
    EXPECT_EQ(simulator().getIteration(), 0u) << "the first saved iteration is reloaded";
    for (size_t k = warned; k < _boxes.boxes().size(); ++k)
        EXPECT_NE(_boxes.boxes()[k].text, "Warning: Journal file seems to be corrupted!");
}

TEST_F(MainFrameProject, NavigateForwardIsEnabledOnlyWhereALaterSavedIterationWaits) {
    EXPECT_FALSE(enabled(ID_NAVIGATE_FORWARD)) << "at iteration 0 of a fresh start";
    newProject("Ahead");
    EXPECT_FALSE(enabled(ID_NAVIGATE_FORWARD)) << "at iteration 0 of a new project";
    // The command follows the position: at 20 nothing waits, one step back at 10 the saved 20
    // does, and after going forward nothing does again.
    savedAtTenAndTwenty();
    EXPECT_FALSE(enabled(ID_NAVIGATE_FORWARD)) << "at the last saved iteration";
    menu(ID_NAVIGATE_BACKWARD);
    ASSERT_EQ(simulator().getIteration(), 10u);
    EXPECT_TRUE(enabled(ID_NAVIGATE_FORWARD)) << "iteration 20 waits";
    menu(ID_NAVIGATE_FORWARD);
    ASSERT_EQ(simulator().getIteration(), 20u);
    EXPECT_FALSE(enabled(ID_NAVIGATE_FORWARD));
}

TEST_F(MainFrameProject, AnEmptyNumberFieldIsSaidToBeEmptyNamingPageAndField) {
    NumericControl* width = channelWidth();
    width->ChangeValue("");
    const size_t before = _boxes.boxes().size();
    enterInDialogs(ID_LAUNCH_UNTIL, {"10"});
    EXPECT_TRUE(_frame->is_stopped());
    EXPECT_EQ(simulator().getIteration(), 0u);
    ASSERT_EQ(_boxes.boxes().size(), before + 1);
    const MessageBoxRequest& box = _boxes.boxes()[before];
    EXPECT_EQ(box.title, "Error!");
    EXPECT_NE(box.text.find("\nRefused Channel / Width (m): the field is empty"), std::string::npos)
        << box.text;
    // The user left the field blank, so a number that was never typed has no place in the message.
    EXPECT_EQ(box.text.find("1e+30"), std::string::npos) << box.text;
}

TEST_F(MainFrameProject, AnUnsavedBatchRunOffersNoWayBackAndNoBoxNamesAFaultThatIsNotThere) {
    newProject("Batch");
    // LAUNCH_IT takes the batch to 40 with nothing saved on the way, so the project has no
    // iteration to go back to although the simulator stands at 40.
    launchBatchFile(_dir.write(
        "batch.txt", "[GLOBAL]\nTOPO_FILE = " + _dir.file("batch_topo.kvx") +
                         "\n[NEW_SEQ]\nSIM_SEED = 777\nDOMAIN_NX = 60\nDOMAIN_NY = 50\nLAUNCH_IT = 40\n"));
    ASSERT_EQ(simulator().getIteration(), 40u);
    ASSERT_FALSE(_frame->get_project()->isSaved());
    EXPECT_FALSE(enabled(ID_NAVIGATE_BACKWARD)) << "no saved iteration lies before the batch's run";
    using Boxes = std::vector<std::pair<std::string, std::string>>;
    // With no saved iteration to reach, the command may only warn. A question about losing the run
    // would offer a choice that does not exist.
    size_t from = _boxes.boxes().size();
    menu(ID_NAVIGATE_BACKWARD);
    EXPECT_EQ(boxesSince(from),
              (Boxes{{"Warning!", "Warning: No iteration before iteration 40 is saved in this project."}}))
        << "no question on iterations it cannot give back";
    EXPECT_EQ(simulator().getIteration(), 40u);
    EXPECT_FALSE(_frame->get_project()->isSaved());

    menu(ID_SAVE_PROJECT);
    // The list holds 40 alone, without a 0, as this is the first save of the batch's project.
    ASSERT_EQ(savedIterations(), std::vector<uint32_t>{40});
    // 20 more iterations after the saved 40: now there is something to go back to and something to
    // lose.
    runUntil(60);
    EXPECT_TRUE(enabled(ID_NAVIGATE_BACKWARD));
    from = _boxes.boxes().size();
    menu(ID_NAVIGATE_BACKWARD);
    EXPECT_EQ(simulator().getIteration(), 40u) << "back to the saved batch run, as the question said";
    const Boxes asked = boxesSince(from);
    ASSERT_EQ(asked.size(), 1u);
    // Both searches must hit the same place, so the first "Going back" in the text is the one that
    // counts 60 - 40 = 20 iterations.
    EXPECT_EQ(asked.front().second.find("Going back loses the 20 iterations run since iteration 40"),
              asked.front().second.find("Going back"));
}

TEST_F(MainFrameProject, CancelOnTheSavingProgressIsToldAsACancelAndWritesNothingInTheTarget) {
    savedHistory("Former");
    // Saved up to 40 and run on to 60, so a Save As has two parts: saved iterations to copy and
    // the state at 60 to write.
    runUntil(60);
    const std::string former = _frame->get_project()->getPath();
    const std::string folder = _dir.path().string();
    using Boxes = std::vector<std::pair<std::string, std::string>>;
    // Declared outside the loop because the picture at the end shows the text of the last pass.
    std::string told;
    // Cancelled while the saved iterations are copied, then while the run's state is written.
    for (const int cancelAt : {0, 20}) {
        SCOPED_TRACE(cancelAt);
        const std::string name = "Copy" + std::to_string(cancelAt);
        const size_t from = _boxes.boxes().size();
        _log.clear();
        {
            // Cancel is pressed when the display stands at cancelAt or beyond, which is why
            // pressedAt is compared only from below. Like the folder's answer, the object has to
            // live around the whole command.
            const test::CancelProgress cancel(cancelAt, "save_as_progress_" + std::to_string(cancelAt));
            const test::FileDialogAnswers answers({{wxString::FromUTF8(folder)}});
            enterInDialogs(ID_SAVE_PROJECT_AS, {name});
            EXPECT_GE(cancel.pressedAt(), cancelAt);
            EXPECT_EQ(cancel.title(), "Saving current Project");
        }
        told = "Saving cancelled: the project was not saved as " + name + " in " + folder +
               ";\nit stays in " + former + " as it was.";
        // A single information box and no error: a cancel is the user's own choice and may not be
        // told as a failure.
        EXPECT_EQ(boxesSince(from), (Boxes{{"Information!", told}}));
        EXPECT_TRUE(toldInformation(told)) << "the Messages Window tells the cancel";
        EXPECT_EQ(_log.errors(), std::vector<std::string>{}) << "nothing failed";
        EXPECT_FALSE(fs::exists(_dir.file(name + ".prj"))) << "nothing left in the target";
        EXPECT_FALSE(test::CancelProgress::displayShown());
        EXPECT_EQ(_frame->get_project()->getPath(), former);
        EXPECT_EQ(savedIterations(), (std::vector<uint32_t>{0, 20, 40}));
        EXPECT_FALSE(_frame->get_project()->isSaved()) << "the run at 60 is still to save";
    }
    // Save cancelled while the state is written: the iteration is not saved, its folder not begun.
    {
        const size_t from = _boxes.boxes().size();
        // The project already has its folder here, so only iteration 60 is at stake; the three
        // saved before must be listed afterwards as they were.
        const test::CancelProgress cancel(20, "save_progress");
        menu(ID_SAVE_PROJECT);
        EXPECT_EQ(
            boxesSince(from),
            (Boxes{{"Information!", "Saving cancelled: iteration 60 was not saved in " + former + "."}}));
        EXPECT_EQ(savedIterations(), (std::vector<uint32_t>{0, 20, 40}));
    }
    // Not cancelled, the same Save As goes through.
    {
        const test::FileDialogAnswers answers({{wxString::FromUTF8(folder)}});
        // The name of the first cancelled attempt is used again. A Copy0.prj left behind would
        // make this save fail, as an existing project does.
        enterInDialogs(ID_SAVE_PROJECT_AS, {"Copy0"});
    }
    EXPECT_EQ(_frame->get_project()->getPath(), _dir.file("Copy0.prj"));
    // The three iterations copied from the former project, and the state at 60 that was only in
    // memory until now.
    EXPECT_EQ(savedIterations(), (std::vector<uint32_t>{0, 20, 40, 60}));
    test::screenshotOfBox(_frame, told, "Information!", wxOK | wxICON_INFORMATION, "save_as_cancelled_box");
}

}  // namespace
}  // namespace ravol
