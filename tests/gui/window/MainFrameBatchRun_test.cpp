// A batch file run from the window becomes the project's run as it ran: the saved iteration, the
// batch file's own run, the run of the batch file exported from the project and the replay of the
// journal after Reset give the same state, byte for byte, whatever the sequences and the parameters
// each changes. What the journal cannot record is said before the batch runs. While it runs, the
// locked pages show its sequence's values; Pause holds it, Launch goes on with it, Journal Exit ends
// it where it stands, and closing the window answered No lets it go on.
#include <gtest/gtest.h>
#include <wx/notebook.h>

#include <filesystem>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "gui/panels/ParameterPage.h"
#include "gui/project/JournalWriter.h"
#include "gui/project/MiscParams.h"
#include "gui/project/Project.h"
#include "gui/project/ProjectGroups.h"
#include "gui/shell/CommandIds.h"
#include "gui/views/GraphicWindow.h"
#include "gui/views/GraphicWindowRegistry.h"
#include "gui/window/ExportedBatchFrame.h"
#include "interface/RunStatus.h"
#include "interface/iDomain.h"
#include "interface/iSimulator.h"
#include "support/RecordingBoxes.h"
#include "support/TempDir.h"
#include "support/gui/FileDialogAnswers.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/PageFields.h"
#include "support/gui/ShowOnScreen.h"
#include "support/gui/WhileModal.h"

namespace ravol {
namespace {

using test::recordedSequences;
using test::simulator;

/// A batch file's sequences: the keyword lines of each and its iterations.
struct SequencesOfABatch {
    // Also the suffix of the test's name through the generator of the suite, so it holds only
    // letters, digits or underscores, as GoogleTest requires.
    const char* name;
    // One string per sequence, made of whole lines. Each line ends with a newline, because
    // batchFile() puts LAUNCH_IT straight after the string. An empty string is a sequence that
    // changes nothing.
    std::vector<std::string> keywords;
    // Parallel to `keywords`, with at least as many entries, since batchFile() indexes it by the
    // same k. Each count is that of its own sequence and not a running total: {60, 40} ends at
    // iteration 100.
    std::vector<int> iterations;
};

// GoogleTest finds this overload by the type's namespace and prints the name in its messages
// instead of the bytes of the struct.
void PrintTo(const SequencesOfABatch& batch, std::ostream* out) {
    *out << batch.name;
}

// The tests set a run made in the window against a reference made by ownRun() from the same
// keywords, and compare the saved states. Batch files, outputs, snapshots and saved projects share
// _dir, so names passed within one test must differ.
class MainFrameBatchRun : public test::ExportedBatchFrame {
protected:
    /// The batch file "<name>.txt" of these sequences, with `last` added to its last sequence.
    std::string batchFile(const std::string& name, const SequencesOfABatch& batch,
                          const std::string& last = "") {
        // The topography file is an output of the batch's end. Whether "<name>_topo.kvx" exists
        // therefore tells the tests if a batch reached its end or was declined or cut.
        std::string text = "[GLOBAL]\nTOPO_FILE = " + _dir.file(name + "_topo.kvx") + "\n";
        // For the second sequence of SeedThenWidth this adds "[NEW_SEQ]", "CHNL_WIDTH = 40" and
        // "LAUNCH_IT = 40", each on its line.
        for (size_t k = 0; k < batch.keywords.size(); ++k)
            text += "[NEW_SEQ]\n" + batch.keywords[k] + "LAUNCH_IT = " + std::to_string(batch.iterations[k]) +
                    "\n";
        // `last` follows the last LAUNCH_IT with no new header between them, so its keywords
        // belong to the last sequence.
        return _dir.write(name + ".txt", text + last);
    }
    /// The batch file run as `ravol -b` runs it, by a simulator of its own, with its end state saved in
    /// the folder "<name>".
    std::string ownRun(const std::string& name, const SequencesOfABatch& batch) {
        // The snapshot keyword goes to the last sequence, so the folder holds the state at the end
        // of the whole batch. The name sets the text file, the topography file and the folder at
        // once, and must differ from that of the batch run in the window.
        const std::string file = batchFile(name, batch, "SNAP_SAVE_DIR = " + _dir.file(name) + "\n");
        const std::unique_ptr<iSimulator> own(createSimulator());
        // EXPECT and not ASSERT, which needs a function that returns void. After a failure the
        // path is still returned, and the test goes on to its comparison.
        EXPECT_EQ(own->runBatch(file), RunStatusCode::SUCCESS) << own->getLastMessage();
        return _dir.file(name);
    }
    /// Ctrl+S of the temporary project: Save As under `name` in the test's folder.
    void saveUnder(const std::string& name) {
        // The answers must be in place before the command is sent, as Save As asks for the folder
        // and the name while the command runs. saveUnder("Noted") makes the project "Noted.prj" in
        // _dir.
        const test::FileDialogAnswers folder({{wxString::FromUTF8(_dir.path().string())}});
        enterInDialogs(ID_SAVE_PROJECT, {name});
    }
    Project& project() const { return *_frame->get_project(); }
    /// Pause, Launch, Launch Until, Refresh. Loop, Journal Exit, Save Project and Launch batch file in
    /// the menus, then the five buttons of these commands.
    std::vector<bool> enabledCommands() const {
        // The order of the two lists is the order of the result: seven menu items, then five
        // buttons. A test that compares the whole vector depends on it, so an id added here shifts
        // its expected values.
        std::vector<bool> states;
        for (const int id : {ID_PAUSE, ID_LAUNCH, ID_LAUNCH_UNTIL, ID_REFRESH_LOOP, ID_JOURNAL_EXIT,
                             ID_SAVE_PROJECT, ID_LAUNCH_BATCH_FILE})
            states.push_back(enabled(id));
        for (const int id : {ID_PAUSE_BUTTON, ID_LAUNCH_BUTTON, ID_LAUNCH_UNTIL_BUTTON,
                             ID_REFRESH_LOOP_BUTTON, ID_JOURNAL_EXIT_BUTTON})
            states.push_back(_frame->FindWindow(id)->IsEnabled());
        return states;
    }
    std::string journal() const { return test::TempDir::read(project().currentJournalPath()); }
    /// The Channel page shown, saved under `name`.
    void screenshotOfChannelPage(const std::string& name) {
        auto* notebook = dynamic_cast<wxNotebook*>(_frame->FindWindow(ID_NOTEBOOK));
        // The page is found by its label, so this helper does not depend on the order of the tabs.
        // With no tab of that label the selection stays as it was.
        for (size_t tab = 0; tab < notebook->GetPageCount(); ++tab) {
            if (notebook->GetPageText(tab) == "Channel") notebook->SetSelection(tab);
        }
        test::showOnScreen(_frame);
        test::saveScreenshot(_frame, name);
    }
    std::vector<uint32_t> savedIterations() const {
        std::vector<uint32_t> iterations;
        // A listing that fails is reported here, and the caller still gets what was filled in. The
        // tests compare the result with lists in increasing order.
        EXPECT_TRUE(project().listIterations(iterations));
        return iterations;
    }
};

// A class of its own for the parameterized test, so that the TEST_F tests of MainFrameBatchRun run
// once and not once for each batch.
class MainFrameBatchSequences : public MainFrameBatchRun,
                                public testing::WithParamInterface<SequencesOfABatch> {};

TEST_P(MainFrameBatchSequences, TheSavedIterationItsExportedBatchFileAndResetGiveTheBatchsRun) {
    const SequencesOfABatch& batch = GetParam();
    // The iteration the batch ends at is the sum of its counts: 50 + 30 + 40 gives 120 for the
    // batch of three sequences. The cast matches the unsigned type of getIteration().
    const auto last =
        static_cast<uint32_t>(std::accumulate(batch.iterations.begin(), batch.iterations.end(), 0));
    const std::string own = ownRun("own", batch);
    launchBatchFile(batchFile("batch", batch));
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(_boxes.boxes().empty())
        << "the journal records the whole batch: " << _boxes.boxes().front().text;
    ASSERT_EQ(simulator().getIteration(), last);
    // The pages show what the batch ran with: collected again, they change nothing.
    MiscParams ran;
    // The kernel's options are read before the pages are collected. collect_panels() brings the
    // pages' values into the project, so a page that still showed an earlier option would make the
    // two differ below.
    ran.fromKernel();
    _frame->collect_panels();
    EXPECT_TRUE(project().groups().misc == ran) << "the Miscellaneous page holds the batch's options";
    saveUnder("Batch");
    const std::string saved = project().iterationDir(last);
    // The journal must keep the sequences apart: {60, 40} is expected, and a single sequence of
    // 100 would fail although it ends at the same iteration.
    EXPECT_EQ(recordedSequences(journal()), batch.iterations);
    expectSameState(saved, own);
    expectSameState(saved, runExportedBatch("exported"));
    // No sequence conditions the migration by the wells: the exported file does not either.
    EXPECT_EQ(test::TempDir::read(_dir.file("exported.txt")).find("COND_MIG_WELLS_FACTOR"),
              std::string::npos);

    // Reset goes back to iteration 0 with the journal waiting; its replay gives the batch's run again.
    menu(ID_RESET);
    ASSERT_EQ(simulator().getIteration(), 0u);
    // The replay below needs the journal that Reset left waiting. Checking it here tells a Reset
    // that lost the journal from a replay that went astray.
    ASSERT_TRUE(project().isJournalActive());
    menu(ID_BATCH);
    chunks();
    ASSERT_EQ(simulator().getIteration(), last);
    // The replay is saved in the same iteration folder as the first run, so `saved` now names the
    // new state. The comparison is therefore made with `own`, which nothing has written since.
    menu(ID_SAVE_PROJECT);
    expectSameState(project().iterationDir(last), own);
    EXPECT_EQ(recordedSequences(journal()), batch.iterations);
}

// All four batches start with seed 777 on a grid of 60 by 50 and differ in what comes after:
// nothing, a width, a width then a new seed with avulsion values, or options switched on and then
// changed. They end at iterations 70, 100, 120 and 70.
INSTANTIATE_TEST_SUITE_P(
    Batches, MainFrameBatchSequences,
    testing::Values(
        SequencesOfABatch{"OneSequence", {"SIM_SEED = 777\nDOMAIN_NX = 60\nDOMAIN_NY = 50\n"}, {70}},
        SequencesOfABatch{"SeedThenWidth",
                          {"SIM_SEED = 777\nDOMAIN_NX = 60\nDOMAIN_NY = 50\n", "CHNL_WIDTH = 40\n"},
                          {60, 40}},
        SequencesOfABatch{"SeedWidthThenSeedAndSplays",
                          {"SIM_SEED = 777\nDOMAIN_NX = 60\nDOMAIN_NY = 50\n", "CHNL_WIDTH = 40\n",
                           "SIM_SEED = 31\nAV_LOC_PROB1 = 0.9\nAV_LOC_POISSON = 10\n"},
                          {50, 30, 40}},
        // The Miscellaneous page's options: set, then switched off or left to their defaults.
        SequencesOfABatch{"ExpertOptions",
                          {"SIM_SEED = 777\nDOMAIN_NX = 60\nDOMAIN_NY = 50\nCURVATURE_PTS_NB = 5\n"
                           "SCOUR_FACTOR = 9\nNO_ABANDONED_CHANNEL_FILLING = 1\n",
                           "SCOUR_FACTOR = -1\nSINUOSITY_INTERVAL = 0\nOLD_FILLING_ALGORITHM = 1\n"},
                          {40, 30}}),
    [](const testing::TestParamInfo<SequencesOfABatch>& info) { return info.param.name; });

TEST_F(MainFrameBatchRun, TheBatchsStatisticsAreItsOwnAndTheWindowsComeBack) {
    // Statistics every 30 iterations in the window: a batch without statistics runs as `ravol -b` does.
    Tracer& log = *KernelAccess::tracer();
    // The tracer is reached through KernelAccess and outlives this block, so what is set here
    // stays set until it is changed. An interval of 30 falls twice within the run of 70, at 30 and
    // 60, so the window's statistics would have a chance to act if the batch kept them.
    log.setStatsEveryInterval(true);
    log.setStatsInterval(30);
    const SequencesOfABatch batch{"Plain", {"SIM_SEED = 777\nDOMAIN_NX = 60\nDOMAIN_NY = 50\n"}, {70}};
    const std::string own = ownRun("own", batch);
    launchBatchFile(batchFile("plain", batch));
    // The answer is kept in a variable so that the statistics can be switched off before any
    // check. A failed ASSERT leaves the test at once, and must not leave them on.
    const bool windowStatistics = log.isStatsEveryInterval() && log.getStatsInterval() == 30;
    log.setStatsEveryInterval(false);
    EXPECT_TRUE(windowStatistics) << "the window's statistics are back after the batch";
    ASSERT_EQ(simulator().getIteration(), 70u);
    saveUnder("Plain");
    expectSameState(project().iterationDir(70), own);
}

TEST_F(MainFrameBatchRun, SaysWhatTheJournalCannotRecordBeforeTheBatchRuns) {
    // A state saved by an earlier batch run, which the second file loads from outside.
    const SequencesOfABatch first{"First", {"SIM_SEED = 777\nDOMAIN_NX = 60\nDOMAIN_NY = 50\n"}, {30}};
    // The returned path is not used: the second batch names the folder by its bare name, state_30,
    // which lies beside that batch's own text file.
    ownRun("state_30", first);
    const SequencesOfABatch loading{"Loading", {"SNAP_LOAD_DIR = state_30\n", "CHNL_WIDTH = 40\n"}, {20, 10}};
    const std::string path = batchFile("loading", loading);
    // The question is compared as a whole. It numbers the sequences from 0, whereas the label in
    // the window counts them from 1, as in "Batch sequence 2/2".
    const std::string question =
        "This batch file does what a project's journal cannot record:\n"
        "  sequence #0: loads the state saved in state_30 (SNAP_LOAD_DIR)\n\n"
        "The project will hold the batch's run as its current iteration, not yet saved,\n"
        "with a journal of its sequences without these steps:\n"
        "Reset, Launch journal file and Export batch file will then give another run.\n\n"
        "Launch the batch file anyway ?";
    {
        const test::RecordingBoxes no({false});
        launchBatchFile(path);
        ASSERT_EQ(no.boxes().size(), 1u);
        EXPECT_TRUE(no.boxes().front().question);
        EXPECT_EQ(no.boxes().front().title, "Warning!");
        EXPECT_EQ(no.boxes().front().text, question);
    }
    EXPECT_EQ(simulator().getIteration(), 0u) << "declined, the batch does not run";
    // The absence of the end output shows that the refusal also kept the batch from writing
    // outside the project.
    EXPECT_FALSE(std::filesystem::exists(_dir.file("loading_topo.kvx")));
    {
        // The question as the toolkit's generic box lays it out, for the eye.
        test::screenshotOfBox(_frame, question, "Warning!", wxYES_NO | wxICON_QUESTION,
                              "batch_journal_cannot_record");
    }
    {
        // The same file is launched again, now with Yes. A single box means that the question was
        // asked and that no error followed it.
        const test::RecordingBoxes yes({true});
        launchBatchFile(path);
        EXPECT_EQ(yes.boxes().size(), 1u);
    }
    // The project holds the run the batch made: 30 iterations loaded, then 20 and 10 run.
    EXPECT_EQ(simulator().getIteration(), 60u);
    EXPECT_EQ(project().getLastIteration(), 60u);
    // The journal accounts for 30 of the 60 iterations. The other 30 came with the loaded state,
    // which is just what the question said it could not record.
    EXPECT_EQ(recordedSequences(journal()), (std::vector<int>{20, 10}));
}

TEST_F(MainFrameBatchRun,
       ABatchShowsItsProgressPauseHoldsItAndJournalExitEndsItWithTheProjectHoldingWhatRan) {
    setRefreshPeriod(10);
    // The second sequence is far longer than the test needs, so the batch is still in it when the
    // pause comes. Its end would be iteration 2040.
    const SequencesOfABatch batch{
        "Long", {"SIM_SEED = 777\nDOMAIN_NX = 60\nDOMAIN_NY = 50\n", "CHNL_WIDTH = 40\n"}, {40, 2000}};
    {
        // The launch goes through the menu and the file dialog, and the test carries on while the
        // batch is still running. The answers live only for this block, so a later file dialog
        // does not draw on them.
        const test::FileDialogAnswers file({{wxString::FromUTF8(batchFile("long", batch))}});
        menu(ID_LAUNCH_BATCH_FILE);
    }
    // The window answers while the batch runs and shows it: its second sequence under way.
    ASSERT_TRUE(test::pumpUntil(
        [&] {
            // Both conditions are needed: the label shows that the window has announced the second
            // sequence, and a count above 40 shows that at least one of its iterations has run.
            return label("Batch sequence ") == "Batch sequence 2/2: 2000" && simulator().getIteration() > 40;
        },
        test::RUN_SECONDS))
        << label("Batch sequence ");
    EXPECT_EQ(label("Iteration: "), "Iteration: " + std::to_string(simulator().getIteration()));
    EXPECT_TRUE(label("Fluvial - ").starts_with("Fluvial - Running batch file... ")) << label("Fluvial - ");
    EXPECT_TRUE(label("Fluvial - ").ends_with("%")) << label("Fluvial - ");
    EXPECT_TRUE(enabled(ID_PAUSE));
    EXPECT_FALSE(enabled(ID_SAVE_PROJECT));
    GraphicWindow* view = _frame->graphic_windows().main_child();
    ASSERT_NE(view, nullptr) << "the view follows the batch";
    test::showOnScreen(view);
    test::saveScreenshot(view, "batch_running_view");
    test::showOnScreen(_frame);
    test::saveScreenshot(_frame, "batch_running");

    // Pause holds the batch between two iterations: nothing runs until Launch or Journal Exit.
    button(ID_PAUSE_BUTTON);
    // Read after the pause, since the batch may run on between the wait above and the click. The
    // range puts it strictly inside the second sequence, so the cut computed below is at least 1.
    const uint32_t reached = simulator().getIteration();
    ASSERT_TRUE(reached > 40 && reached < 2040) << reached;
    // Gives idle processing a chance to run. A batch that was not really held would move on here
    // and change the iteration count.
    test::runIdle();
    EXPECT_EQ(simulator().getIteration(), reached) << "Pause holds the batch where it stands";
    EXPECT_TRUE(label("Fluvial - ").starts_with("Fluvial - Batch file paused at ")) << label("Fluvial - ");
    EXPECT_TRUE(label("Fluvial - ").ends_with("%")) << label("Fluvial - ");
    EXPECT_EQ(label("Batch sequence "), "Batch sequence 2/2: 2000") << "the batch waits";
    // Only Launch and Journal Exit are on: they are the second and fifth menu items, then the
    // second and fifth buttons, which are entries 9 and 12 of the vector.
    EXPECT_EQ(enabledCommands(), (std::vector<bool>{false, true, false, false, true, false, false, false,
                                                    true, false, false, true}))
        << "Pause, Launch, Launch Until, Refresh. Loop, Journal Exit, Save Project, Launch batch file";
    test::showOnScreen(_frame);
    test::saveScreenshot(_frame, "batch_paused");

    button(ID_JOURNAL_EXIT_BUTTON);
    EXPECT_TRUE(_frame->is_stopped());
    EXPECT_EQ(label("Fluvial - "), "Fluvial - Ready.");
    EXPECT_EQ(label("Batch sequence "), "") << "no batch runs";
    test::runIdle();
    EXPECT_EQ(simulator().getIteration(), reached) << "Journal Exit ends the batch where it stands";
    EXPECT_EQ(project().getLastIteration(), reached);
    EXPECT_FALSE(project().isSaved());
    // The iterations the second sequence ran before it was ended. With `reached` at 130 the cut is
    // 90, and the journal must hold {40, 90} and not the 2000 that the file asks for.
    const int cut = static_cast<int>(reached) - 40;
    EXPECT_EQ(recordedSequences(journal()), (std::vector<int>{40, cut}))
        << "the last sequence cut where it stopped";
    EXPECT_FALSE(std::filesystem::exists(_dir.file("long_topo.kvx"))) << "nor the outputs of its end";
    // The project holds the batch cut there, byte for byte.
    const std::string own = ownRun("own", {"Cut", batch.keywords, {40, cut}});
    saveUnder("Cut");
    expectSameState(project().iterationDir(reached), own);
}

TEST_F(MainFrameBatchRun, LaunchAfterPauseGoesOnWithTheBatchToItsEndAsIfItHadNeverStopped) {
    setRefreshPeriod(10);
    const SequencesOfABatch batch{
        "Paused", {"SIM_SEED = 777\nDOMAIN_NX = 60\nDOMAIN_NY = 50\n", "CHNL_WIDTH = 40\n"}, {40, 60}};
    const std::string own = ownRun("own", batch);
    {
        const test::FileDialogAnswers file({{wxString::FromUTF8(batchFile("paused", batch))}});
        menu(ID_LAUNCH_BATCH_FILE);
    }
    // Paused twice: in the first sequence, then in the second.
    for (const uint32_t at : {20u, 60u}) {
        // This waits until the iteration is reached, which may leave the batch a little past it.
        // The count to hold is therefore read after the pause and not taken from `at`.
        ASSERT_TRUE(runReaches(at));
        button(ID_PAUSE_BUTTON);
        const uint32_t held = simulator().getIteration();
        test::runIdle();
        ASSERT_EQ(simulator().getIteration(), held);
        button(ID_LAUNCH_BUTTON);
    }
    // The batch ends at its own end, never beyond: the window then stops.
    ASSERT_TRUE(runReaches(100));
    // The last iteration can be seen before the window has finished with the batch, so events are
    // pumped until it reports that it stopped. The idle pass that follows would show a run going
    // beyond 100.
    test::pumpUntil([&] { return _frame->is_stopped(); }, test::RUN_SECONDS);
    test::runIdle();
    EXPECT_TRUE(_frame->is_stopped());
    EXPECT_EQ(simulator().getIteration(), 100u);
    EXPECT_EQ(recordedSequences(journal()), (std::vector<int>{40, 60}));
    EXPECT_TRUE(std::filesystem::exists(_dir.file("paused_topo.kvx"))) << "the outputs of its end";
    EXPECT_TRUE(_boxes.boxes().empty()) << _boxes.boxes().front().text;
    saveUnder("Paused");
    // The reference ran in one go. Equal bytes show that the two pauses changed nothing, in the
    // state or in the order in which the sequences took effect.
    expectSameState(project().iterationDir(100), own);
}

TEST_F(MainFrameBatchRun, ClosingTheWindowAsksAndAnsweredNoTheBatchGoesOnToItsEnd) {
    setRefreshPeriod(10);
    const SequencesOfABatch batch{"Closed", {"SIM_SEED = 777\nDOMAIN_NX = 60\nDOMAIN_NY = 50\n"}, {80}};
    {
        const test::FileDialogAnswers file({{wxString::FromUTF8(batchFile("closed", batch))}});
        menu(ID_LAUNCH_BATCH_FILE);
    }
    ASSERT_TRUE(runReaches(20));
    // The close event is built by hand, so the test can read afterwards whether it was vetoed.
    // SetCanVeto(true) is needed for that: wxWidgets does not let a handler veto a close event
    // that forbids it.
    wxCloseEvent close(wxEVT_CLOSE_WINDOW, _frame->GetId());
    close.SetCanVeto(true);
    close.SetEventObject(_frame);
    std::string question;
    {
        const test::RecordingBoxes no({false});
        _frame->ProcessWindowEvent(close);
        ASSERT_EQ(no.boxes().size(), 1u);
        question = no.boxes().front().text;
    }
    // No events are pumped between the question and this line, so the batch stands at the
    // iteration that the question quoted.
    const uint32_t asked = simulator().getIteration();
    EXPECT_TRUE(close.GetVeto());
    EXPECT_EQ(question, "The batch file running at iteration " + std::to_string(asked) +
                            " ends there if you quit, and its run will not be saved in the current project.\n"
                            "Do you really want to quit ?");
    test::screenshotOfBox(_frame, question, "Confirm", wxYES_NO | wxICON_QUESTION, "batch_close_question");
    // The batch goes on, to its end and its outputs.
    ASSERT_TRUE(runReaches(80));
    // Reaching 80 is not yet the end: the outputs and the return to the stopped state come after
    // it, and the checks below need both.
    test::pumpUntil([&] { return _frame->is_stopped(); }, test::RUN_SECONDS);
    EXPECT_EQ(simulator().getIteration(), 80u);
    EXPECT_EQ(recordedSequences(journal()), std::vector<int>{80});
    EXPECT_TRUE(std::filesystem::exists(_dir.file("closed_topo.kvx")));
}

TEST_F(MainFrameBatchRun, ClosingTheWindowOnAPausedBatchAnsweredNoLeavesItPausedAndLaunchTakesItToItsEnd) {
    setRefreshPeriod(10);
    // The sequences end at iterations 30, 70 and 100. Waiting for 50 before the pause aims at the
    // middle of the second one, with a whole sequence still to come after Launch.
    const SequencesOfABatch batch{
        "Three",
        {"SIM_SEED = 777\nDOMAIN_NX = 60\nDOMAIN_NY = 50\n", "CHNL_WIDTH = 40\n", "SIM_SEED = 31\n"},
        {30, 40, 30}};
    const std::string own = ownRun("own", batch);
    {
        const test::FileDialogAnswers file({{wxString::FromUTF8(batchFile("three", batch))}});
        menu(ID_LAUNCH_BATCH_FILE);
    }
    ASSERT_TRUE(runReaches(50));
    button(ID_PAUSE_BUTTON);
    const uint32_t held = simulator().getIteration();
    // The pause must fall inside the second sequence. Outside it the label expected further down,
    // "2/3: 40", would be that of another sequence.
    ASSERT_TRUE(held > 30 && held < 70) << held;
    wxCloseEvent close(wxEVT_CLOSE_WINDOW, _frame->GetId());
    close.SetCanVeto(true);
    close.SetEventObject(_frame);
    {
        const test::RecordingBoxes no({false});
        _frame->ProcessWindowEvent(close);
        ASSERT_EQ(no.boxes().size(), 1u);
        // The wording follows the state of the batch: "paused at iteration" here, "running at
        // iteration" when it is closed while it runs. The count is the held one.
        EXPECT_EQ(no.boxes().front().text,
                  "The batch file paused at iteration " + std::to_string(held) +
                      " ends there if you quit, and its run will not be saved in the current project.\n"
                      "Do you really want to quit ?");
    }
    EXPECT_TRUE(close.GetVeto());
    // No leaves the batch as it was: held in its second sequence, for Launch to take on.
    test::runIdle();
    // The question must not resume the batch: after an idle pass it still stands at the same
    // iteration.
    EXPECT_EQ(simulator().getIteration(), held);
    EXPECT_TRUE(label("Fluvial - ").starts_with("Fluvial - Batch file paused at ")) << label("Fluvial - ");
    EXPECT_EQ(label("Batch sequence "), "Batch sequence 2/3: 40");
    EXPECT_TRUE(enabled(ID_LAUNCH));
    test::showOnScreen(_frame);
    test::saveScreenshot(_frame, "batch_paused_after_no_to_quit");
    button(ID_LAUNCH_BUTTON);
    ASSERT_TRUE(runReaches(100));
    test::pumpUntil([&] { return _frame->is_stopped(); }, test::RUN_SECONDS);
    EXPECT_EQ(simulator().getIteration(), 100u);
    // All three sequences are recorded with their full counts. The one that was interrupted
    // appears once, with 40, and not as two pieces.
    EXPECT_EQ(recordedSequences(journal()), (std::vector<int>{30, 40, 30}));
    EXPECT_TRUE(std::filesystem::exists(_dir.file("three_topo.kvx"))) << "the outputs of its end";
    EXPECT_TRUE(_boxes.boxes().empty()) << _boxes.boxes().front().text;
    saveUnder("Three");
    expectSameState(project().iterationDir(100), own);
}

/// A batch whose second sequence is refused at its start: the second sequence's lines, a file it
/// names, written in the test's folder, and the state of another run on the same grid it loads.
struct RefusedSecondSequence {
    // The suffix of the test's name, and also the value by which the test picks the case it takes
    // screenshots of.
    const char* name;
    // The second sequence as whole lines, each closed by a newline, as batchFile() expects.
    std::string keywords;
    // Null when the sequence names no file, and then `text` is not read. Otherwise it must be the
    // very name that the keywords use.
    const char* file;
    const char* text;
    // Null by default, so that most cases can leave it out. When it is set, it is the folder of
    // the other run's snapshot and must match the SNAP_LOAD_DIR of `keywords`.
    const char* state = nullptr;
};

void PrintTo(const RefusedSecondSequence& batch, std::ostream* out) {
    *out << batch.name;
}

class MainFrameRefusedBatch : public MainFrameBatchRun,
                              public testing::WithParamInterface<RefusedSecondSequence> {};

TEST_P(MainFrameRefusedBatch, TheSequencesThatRanAreTheProjectsAsTheyRanAndNothingOfTheRefusedOneIsKept) {
    const RefusedSecondSequence& refused = GetParam();
    if (refused.file != nullptr) _dir.write(refused.file, refused.text);
    // The other run has the same grid of 60 by 50 but another seed and only 7 iterations, so a
    // state kept from it would differ from the first sequence's in its count as well as its
    // contents.
    if (refused.state != nullptr)
        ownRun(refused.state, {"Other", {"SIM_SEED = 9\nDOMAIN_NX = 60\nDOMAIN_NY = 50\n"}, {7}});
    const std::string first = "SIM_SEED = 5\nDOMAIN_NX = 60\nDOMAIN_NY = 50\n";
    // The reference is the first sequence alone. The project must end up as if the second one had
    // not been in the file.
    const std::string own = ownRun("own", {"First", {first}, {60}});
    // Read before the launch. The first sequence sets no width, so it runs with the project's, and
    // that is the value to find again after the refusal.
    const double width = parameters().getDouble("CHNL_WIDTH");
    launchBatchFile(batchFile("refused", {"Refused", {first, refused.keywords}, {60, 40}}));
    // The journal cannot tell a state loaded: asked before the launch.
    const size_t questions = refused.state != nullptr ? 1 : 0;
    ASSERT_EQ(_boxes.boxes().size(), questions + 1) << "one box, and no other question";
    EXPECT_EQ(_boxes.boxes().front().question, questions == 1);
    const std::string told = _boxes.boxes().back().text;
    EXPECT_EQ(_boxes.boxes().back().title, "Error!");
    // Only the start of the message is compared, so whatever follows these sentences in the box
    // does not matter to the test.
    EXPECT_TRUE(told.starts_with(
        "Error: The batch file stopped: its sequence #1 was refused at its start (see Message Window).\n"
        "Its sequence #0 ran 60 iterations: the project holds them as after a batch run to its end, with "
        "the values they ran with, not yet saved.\nNo later sequence ran and the outputs of the batch's "
        "end were not written."))
        << told;
    ASSERT_EQ(simulator().getIteration(), 60u);
    EXPECT_EQ(project().getLastIteration(), 60u);
    EXPECT_FALSE(project().isSaved());
    EXPECT_EQ(parameters().getDouble("CHNL_WIDTH"), width) << "the width the run ran with";
    // The parameters and the page are checked separately: one could be restored while the other
    // still showed the 100 of the refused sequence.
    EXPECT_EQ(channelWidth()->getDouble(), width) << "the Channel page shows the width that ran";
    EXPECT_EQ(recordedSequences(journal()), std::vector<int>{60});
    // One case is enough for the pictures. The name is wrapped in a string because comparing two
    // char pointers would compare addresses and not letters.
    if (std::string(refused.name) == "Width") {
        test::showOnScreen(_frame);
        test::screenshotOfBox(_frame, told, "Error!", wxOK | wxICON_ERROR, "batch_refused_second_box");
        screenshotOfChannelPage("batch_refused_second_channel_page");
    }
    // The run is not lost without a question.
    {
        // The run is not saved, so opening another project must ask first. No folder answer is
        // prepared, as the No must end the command before any dialog.
        const test::RecordingBoxes no({false});
        menu(ID_OPEN_PROJECT);
        ASSERT_EQ(no.boxes().size(), 1u);
        EXPECT_TRUE(no.boxes().front().question);
    }
    EXPECT_EQ(simulator().getIteration(), 60u);

    // Yes to the questions of the narrow domain from here on.
    const test::RecordingBoxes yes(std::vector<bool>(16, true));
    saveUnder("Refused");
    // Copied while the project is still open, since the folder dialog below needs it to open the
    // same project again.
    const std::string path = project().getPath();
    expectSameState(project().iterationDir(60), own);
    expectSameState(project().iterationDir(60), runExportedBatch("exported"));
    // Opened again, replayed from its journal, and run on: the first sequence alone, then one more.
    {
        // Opening the project from its folder replaces the run in memory by what was saved, so the
        // steps below rely on the files alone.
        const test::FileDialogAnswers folder({{wxString::FromUTF8(path)}});
        menu(ID_OPEN_PROJECT);
    }
    ASSERT_EQ(simulator().getIteration(), 60u);
    menu(ID_RESET);
    ASSERT_EQ(simulator().getIteration(), 0u);
    menu(ID_BATCH);
    chunks();
    ASSERT_EQ(simulator().getIteration(), 60u);
    menu(ID_SAVE_PROJECT);
    // The journal replays the first sequence alone and gives the same bytes. A width or a state
    // left in it by the refused sequence would show here.
    expectSameState(project().iterationDir(60), own);
    runUntil(80);
    menu(ID_SAVE_PROJECT);
    EXPECT_EQ(recordedSequences(journal()), (std::vector<int>{60, 20}));
    // The reference for the run continued to 80 has an empty second sequence: it changes no value
    // and runs 20 more iterations, as the window did from 60.
    expectSameState(project().iterationDir(80), ownRun("on", {"On", {first, ""}, {60, 20}}));
    // The prepared answers would let an error box go by unnoticed, so each box recorded since then
    // is checked to be something other than an error.
    for (const MessageBoxRequest& box : yes.boxes()) EXPECT_NE(box.title, "Error!") << box.text;
}

// Three refusals that come at different moments: a width the domain does not accept, an upper
// limit file whose four nodes are all undefined, and a width refused after another state has
// already been loaded, which must then be undone.
INSTANTIATE_TEST_SUITE_P(
    Refusals, MainFrameRefusedBatch,
    testing::Values(RefusedSecondSequence{"Width", "CHNL_WIDTH = 100\n", nullptr, nullptr},
                    RefusedSecondSequence{
                        "UpperLimitOverNoColumn", "ZUL_FILE = nowhere.kvx\n", "nowhere.kvx",
                        "KVX_DIM 2\nKVX_VERSION 1\nKVX_LOCATION 0 0 0\nKVX_ROTATION 0\nKVX_ORIGIN 0 0\n"
                        "KVX_NB_NODES 2 2\nKVX_LAGS 10 10\nKVX_ORDER +X +Y +Z\nKVX_NB_VARIABLES 1\n"
                        "KVX_VARIABLE_1 Z\nKVX_UNDEFINED_1 NA\nKVX_VALUES \nNA\nNA\nNA\nNA\n"},
                    RefusedSecondSequence{"AStateThenAWidth", "SNAP_LOAD_DIR = other\nCHNL_WIDTH = 100\n",
                                          nullptr, nullptr, "other"}),
    [](const testing::TestParamInfo<RefusedSecondSequence>& info) { return info.param.name; });

TEST_F(MainFrameBatchRun, AFirstSequenceRefusedAtItsStartLeavesThePagesAndTheSimulatorAsBeforeTheBatch) {
    const double width = parameters().getDouble("CHNL_WIDTH");
    // The seed, the grid and the width are all unlike the project's, whose seed is 4242 and whose
    // grid has 60 nodes along x, so any value left behind by the refused sequence shows in the
    // checks below.
    const SequencesOfABatch batch{
        "Wide", {"SIM_SEED = 5\nDOMAIN_NX = 70\nDOMAIN_NY = 40\nCHNL_WIDTH = 100\n"}, {40}};
    launchBatchFile(batchFile("wide", batch));
    ASSERT_EQ(_boxes.boxes().size(), 1u) << "one box, no question";
    const std::string told = _boxes.boxes().front().text;
    EXPECT_EQ(_boxes.boxes().front().title, "Error!");
    EXPECT_TRUE(
        told.starts_with("Error: Cannot launch batch file (see Message Window)!\nIt ran nothing: the "
                         "project and its pages hold the values they held before it."))
        << told;
    EXPECT_EQ(simulator().getIteration(), 0u);
    // The refusal may come after the batch's grid was built, so the test asks for no domain at all
    // and not just for iteration 0.
    EXPECT_EQ(simulator().getDomain(), nullptr) << "the views show nothing of the batch's grid";
    EXPECT_EQ(channelWidth()->getDouble(), width) << "the Channel page shows the project's width";
    // Collecting the pages is what a launch would do. If a page still held a value of the batch,
    // it would pass into the parameters here and fail the next checks.
    _frame->collect_panels();
    EXPECT_EQ(parameters().getDouble("CHNL_WIDTH"), width);
    EXPECT_EQ(parameters().getInt("SIM_SEED"), 4242);
    EXPECT_EQ(parameters().getInt("DOMAIN_NX"), 60);
    test::screenshotOfBox(_frame, told, "Error!", wxOK | wxICON_ERROR, "batch_refused_first_box");
    screenshotOfChannelPage("batch_refused_first_channel_page");
    // Launch runs the project's values, as if the batch had never been launched.
    runUntil(20);
    saveUnder("Own");
    EXPECT_EQ(recordedSequences(journal()), std::vector<int>{20});
    EXPECT_EQ(parameters().getDouble("CHNL_WIDTH"), width);
    ASSERT_NE(simulator().getDomain(), nullptr);
    // The run after the refusal builds the project's own grid, with 60 nodes along x and not the
    // 70 of the batch.
    EXPECT_EQ(simulator().getDomain()->getNx(), 60);
}

TEST_F(MainFrameBatchRun, ABlockThatCannotBeWrittenCutsItsSequenceThereAndTheProjectHoldsTheRunToThere) {
    setRefreshPeriod(10);
    const SequencesOfABatch batch{
        "Blocks", {"SIM_SEED = 777\nDOMAIN_NX = 60\nDOMAIN_NY = 50\n", "CHNL_WIDTH = 40\n"}, {40, 40}};
    const std::string path = batchFile("blocks", batch);
    std::string text = test::TempDir::read(path);
    // The lines go in just after the first newline, that is right below "[GLOBAL]", so they belong
    // to the global section and not to a sequence. A block is then due every 20 iterations.
    text.insert(text.find('\n') + 1,
                "KVX_IT = 20\nKVX_DZ = 1\nKVX_FACIES = 1\nKVX_ZBOT = -5\nKVX_ZTOP = 5\n");
    _dir.write("blocks.txt", text);
    {
        const test::FileDialogAnswers file({{wxString::FromUTF8(path)}});
        menu(ID_LAUNCH_BATCH_FILE);
    }
    // A folder takes the name of the block of iteration 60 once that of 40 is written.
    ASSERT_TRUE(runReaches(45));
    button(ID_PAUSE_BUTTON);
    // The folder below must be in place before the block of iteration 60 is written. Had the batch
    // already passed 60, the write would have succeeded and the test would prove nothing.
    ASSERT_LT(simulator().getIteration(), 60u);
    // A file cannot be opened for writing under the name of an existing folder, so this makes the
    // write fail without touching permissions. The name carries the iteration on six digits: 60
    // gives 000060.
    std::filesystem::create_directory(_dir.path() / "blocks_000060.kvx");
    button(ID_LAUNCH_BUTTON);
    ASSERT_TRUE(test::pumpUntil([&] { return _frame->is_stopped(); }, test::RUN_SECONDS));
    ASSERT_EQ(_boxes.boxes().size(), 1u) << "one box, no question";
    const std::string told = _boxes.boxes().front().text;
    EXPECT_TRUE(told.starts_with(
        "Error: The batch file stopped: its sequence #1 failed at iteration 60 (see Message Window).\n"
        "Its sequences #0 to #1 ran 60 iterations, #1 cut at iteration 60: the project holds them as after a "
        "batch run to its end, with the values they ran with, not yet saved.\nNo later sequence ran and the "
        "outputs of the batch's end were not written."))
        << told;
    test::screenshotOfBox(_frame, told, "Error!", wxOK | wxICON_ERROR, "batch_failed_in_sequence_box");
    ASSERT_EQ(simulator().getIteration(), 60u);
    EXPECT_EQ(project().getLastIteration(), 60u);
    EXPECT_FALSE(project().isSaved());
    // The second sequence is recorded with what it ran, 60 - 40 = 20, and not with the 40 it asked
    // for.
    EXPECT_EQ(recordedSequences(journal()), (std::vector<int>{40, 20}));
    const test::RecordingBoxes yes(std::vector<bool>(16, true));
    saveUnder("Blocks");
    // The reference writes no blocks and asks for 20 iterations in its second sequence. Equal
    // states show that neither the blocks nor the failed write changed the run.
    const std::string own = ownRun("own", {"Cut", batch.keywords, {40, 20}});
    expectSameState(project().iterationDir(60), own);
    expectSameState(project().iterationDir(60), runExportedBatch("exported"));
}

/// A value of every page field unlike its default, in the pages, then a batch file that sets none of
/// them: while it runs, paused or ended, the locked pages show what its sequence runs with.
class MainFrameBatchPages : public MainFrameBatchRun, public testing::WithParamInterface<int> {
protected:
    /// The groups as a journal writes them, one item a line.
    std::vector<std::string> journalOf(const ProjectGroups& groups) {
        JournalWriter writer(_dir.file("groups.jnl"));
        // reset() and open() return true on failure, hence the negation. If reset() fails, open()
        // is not called.
        EXPECT_FALSE(writer.reset() || writer.open());
        groups.write(writer, true);
        // The writer is closed before its text is read back.
        writer.close();
        std::vector<std::string> lines;
        std::istringstream text(writer.text());
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        return lines;
    }
    /// Every field the pages show that differs from the running sequence's value.
    void expectPagesShowTheRun(const char* when) {
        ProjectGroups running;
        project().refresh(running);
        // `shown` starts as a copy of the running values and the pages then write theirs over it.
        // A value that no page holds stays equal, so a difference can only come from a page.
        ProjectGroups shown = running;
        for (ParameterPage* page : test::findWindows<ParameterPage>(_frame)) page->collect(shown);
        const std::vector<std::string> expected = journalOf(running);
        const std::vector<std::string> seen = journalOf(shown);
        // Fatal on purpose: the loop below walks both lists with one index, and lists of different
        // lengths would make it read past the end of the shorter one.
        ASSERT_EQ(seen.size(), expected.size()) << when;
        // A page names no file "None", the project "none".
        for (size_t k = 0; k < seen.size(); ++k)
            EXPECT_EQ(wxString::FromUTF8(seen[k]).Lower(), wxString::FromUTF8(expected[k]).Lower())
                << when << ": the page shows another value";
    }
};

TEST_P(MainFrameBatchPages, TheLockedPagesShowTheValuesOfTheSequenceThatRuns) {
    const int run = GetParam();
    ProjectGroups groups;
    project().refresh(groups);
    // The table of fields is split into numbered runs, and only the rows of this one set their
    // value. What a failure reports is thus narrowed to the fields of that run.
    for (const test::PageFieldCase& row : test::PAGE_FIELDS) {
        if (row.run == run) row.value(groups);
    }
    // The values go to the project first, then load_panels() shows them in the pages. The pages so
    // hold them before the batch starts, and a batch that sets none of them must keep them.
    project().apply(groups, true);
    _frame->load_panels();
    setRefreshPeriod(10);
    const SequencesOfABatch batch{
        "Pages", {"SIM_SEED = 777\nDOMAIN_NX = 60\nDOMAIN_NY = 50\n", "CHNL_WIDTH = 40\n"}, {40, 2000}};
    {
        const test::FileDialogAnswers file({{wxString::FromUTF8(batchFile("pages", batch))}});
        menu(ID_LAUNCH_BATCH_FILE);
    }
    // The checks are made while the batch is running: 20 lies in the first sequence of 40, and 60
    // in the second, which is long enough not to end before the pause.
    ASSERT_TRUE(runReaches(20));
    expectPagesShowTheRun("first sequence");
    ASSERT_TRUE(runReaches(60));
    expectPagesShowTheRun("second sequence");
    if (run == 1) {
        dynamic_cast<wxNotebook*>(_frame->FindWindow(ID_NOTEBOOK))->SetSelection(test::MISCELLANEOUS_TAB);
        test::showOnScreen(_frame);
        test::saveScreenshot(_frame, "batch_running_miscellaneous_page");
    }
    button(ID_PAUSE_BUTTON);
    expectPagesShowTheRun("paused");
    if (run == 1) {
        test::showOnScreen(_frame);
        test::saveScreenshot(_frame, "batch_paused_miscellaneous_page");
    }
    button(ID_JOURNAL_EXIT_BUTTON);
    ASSERT_TRUE(_frame->is_stopped());
    // Ending the batch reloads or unlocks nothing that the pages should lose: they still show the
    // values of the sequence that was cut.
    expectPagesShowTheRun("ended");
}

// The end of testing::Range is excluded, so + 1 takes in the last run.
INSTANTIATE_TEST_SUITE_P(EveryField, MainFrameBatchPages, testing::Range(1, test::PAGE_FIELD_RUNS + 1));

TEST_F(MainFrameBatchRun,
       ABatchFromAnEarlierIterationAsksBeforeItSupersedesTheLaterOnesAndTheIterationsStayOneRun) {
    setRefreshPeriod(20);
    runUntil(20);
    saveUnder("Branch");
    runUntil(40);
    menu(ID_SAVE_PROJECT);
    // Each step goes back by one saved iteration: from 40 to 20, then to 0. The two later ones
    // stay on disk, and they are what the batch would supersede.
    menu(ID_NAVIGATE_BACKWARD);
    menu(ID_NAVIGATE_BACKWARD);
    ASSERT_EQ(simulator().getIteration(), 0u);
    ASSERT_EQ(savedIterations(), (std::vector<uint32_t>{0, 20, 40}));
    // The grid of 70 by 50 is unlike that of the project, so the saved iterations 20 and 40 could
    // not be read as a continuation of this run.
    const SequencesOfABatch batch{"Other", {"SIM_SEED = 777\nDOMAIN_NX = 70\nDOMAIN_NY = 50\n"}, {30}};
    const std::string path = batchFile("other", batch);
    const std::string question =
        "Running from iteration 0 will delete the saved iterations 20, 40. Continue?";
    {
        const test::RecordingBoxes no({false});
        launchBatchFile(path);
        EXPECT_EQ(no.boxes().size(), 1u);
        EXPECT_TRUE(no.shown("Confirm", question));
    }
    EXPECT_EQ(simulator().getIteration(), 0u) << "No runs nothing";
    // The answer must come before anything is deleted. With No, all three saved iterations are
    // still there and can be gone back to.
    EXPECT_EQ(savedIterations(), (std::vector<uint32_t>{0, 20, 40})) << "and deletes nothing";
    {
        const test::RecordingBoxes yes({true});
        launchBatchFile(path);
        EXPECT_EQ(yes.boxes().size(), 1u);
        EXPECT_TRUE(yes.shown("Confirm", question));
    }
    ASSERT_EQ(simulator().getIteration(), 30u);
    menu(ID_SAVE_PROJECT);
    // 20 and 40 are gone and 30 is the batch's end. The 0 in the list is no longer the project's
    // earlier start but the batch's, as the run below shows.
    EXPECT_EQ(savedIterations(), (std::vector<uint32_t>{0, 30}));
    // Back from the batch's end lands on its own start, from which the window runs the batch again.
    menu(ID_NAVIGATE_BACKWARD);
    ASSERT_EQ(simulator().getIteration(), 0u);
    runUntil(30);
    menu(ID_SAVE_PROJECT);
    // The window runs 30 iterations from the saved start and must match the batch run on its own.
    // That holds only if iteration 0 was replaced along with the later ones and carries the
    // batch's seed and grid.
    expectSameState(project().iterationDir(30), ownRun("own", batch));
}

TEST_F(MainFrameBatchRun, ABatchWhoseStartWouldReplaceASavedIterationZeroHoldingAUsersFileIsRefused) {
    setRefreshPeriod(20);
    runUntil(20);
    saveUnder("Noted");
    menu(ID_NAVIGATE_BACKWARD);
    ASSERT_EQ(simulator().getIteration(), 0u);
    const std::string folder = project().getPath() + "/iter_0";
    // The path relative to _dir leads into the project saved just above, so the note lands in the
    // folder of iteration 0, beside the files that a save writes.
    const std::string notes = _dir.write("Noted.prj/iter_0/notes.txt", "kept by the user\n");
    // The journal's bytes are kept to show that the refusal came before any part of iteration 0
    // was replaced.
    const std::string saved = test::TempDir::read(folder + "/journal_0.jnl");
    const SequencesOfABatch batch{"Other", {"SIM_SEED = 777\nDOMAIN_NX = 70\nDOMAIN_NY = 50\n"}, {30}};
    const std::string path = batchFile("other", batch);
    const std::string told = "Error: Cannot launch the batch file: its start replaces the saved iteration\n" +
                             folder + ": it holds notes.txt, which no save writes.\nNothing was changed.";
    {
        // No answer is prepared, because the refusal is an error box and not a question. It must
        // come before the question about iteration 20, or the user would agree to a deletion that
        // cannot go ahead.
        const test::RecordingBoxes boxes(std::vector<bool>{});
        launchBatchFile(path);
        ASSERT_EQ(boxes.boxes().size(), 1u) << "no question first";
        EXPECT_TRUE(boxes.shown("Error!", told)) << boxes.boxes().front().text;
    }
    EXPECT_EQ(simulator().getIteration(), 0u);
    EXPECT_EQ(savedIterations(), (std::vector<uint32_t>{0, 20}));
    EXPECT_EQ(test::TempDir::read(notes), "kept by the user\n");
    EXPECT_EQ(test::TempDir::read(folder + "/journal_0.jnl"), saved);
    test::screenshotOfBox(_frame, told, "Error!", wxOK | wxICON_ERROR, "batch_over_users_file_box");

    // With the note gone, the same file launched from the same place is accepted, so the note
    // alone was the reason for the refusal.
    std::filesystem::remove(notes);
    {
        const test::RecordingBoxes yes({true});
        launchBatchFile(path);
        EXPECT_TRUE(
            yes.shown("Confirm", "Running from iteration 0 will delete the saved iteration 20. Continue?"));
    }
    EXPECT_EQ(simulator().getIteration(), 30u);
    // Iteration 20 was deleted by the Yes, and iteration 0 is now the batch's start. The end at 30
    // is held in memory and is not listed, as nothing has saved it yet.
    EXPECT_EQ(savedIterations(), std::vector<uint32_t>{0});
}

}  // namespace
}  // namespace ravol
