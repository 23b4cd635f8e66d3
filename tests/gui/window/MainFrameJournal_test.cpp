// Journals and batch files from the main window: a journal replayed sequence by sequence, as a
// batch, skipped or left; a batch file run in the window; the project written as a batch file.
#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "gui/console/KernelAccess.h"
#include "gui/panels/DomainInput.h"
#include "gui/panels/NetworkInput.h"
#include "gui/panels/SimuParamInput.h"
#include "gui/project/Project.h"
#include "gui/shell/CommandIds.h"
#include "gui/shell/MainFrame.h"
#include "gui/window/ReferenceJournal.h"
#include "gui/window/RunningFrame.h"
#include "interface/iParameters.h"
#include "interface/iSimulator.h"
#include "support/NonRegularFiles.h"
#include "support/RecordingBoxes.h"
#include "support/TempDir.h"
#include "support/gui/DialogFiller.h"
#include "support/gui/FileDialogAnswers.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/KernelLog.h"
#include "support/gui/ShowOnScreen.h"
#include "support/gui/WhileModal.h"

namespace ravol {
namespace {

using test::ITERATIONS;
using test::journalOf;
using test::parameters;
using test::RUN_SECONDS;
using test::simulator;
using test::valuesOf;
using test::WIDTH;
using test::withValue;

// The tests send commands to a real main window and read the effect from its sequence label, its
// pages, the simulator and the journal file. launchJournal leaves a journal waiting at its first
// sequence; waitForStop follows a run and keeps the label's changes, while withFile only carries
// one to its end.
class MainFrameJournal : public test::RunningFrame {
protected:
    /// The command with its file dialog answered by `path` (an empty path cancels it), and the run it
    /// starts until it stops; answers the dialogs it opened.
    std::vector<FileDialogRequest> withFile(int id, const std::string& path) {
        // Declared outside the block because the recorder is destroyed with it, while its requests
        // are returned after the run.
        std::vector<FileDialogRequest> requests;
        {
            // The prepared answer counts only while this object lives, so the command must be sent
            // inside the same block.
            const test::FileDialogAnswers answers({{wxString::FromUTF8(path)}});
            menu(id);
            requests = answers.requests();
        }
        chunks();
        return requests;
    }
    /// Launches the journal of three sequences of 100, 50 and 20 iterations.
    void launchJournal() {
        // The file is written afresh at each call, so a test may launch the journal several times,
        // as the loop over unreadable journals does.
        withFile(ID_LAUNCH_JOURNAL, _dir.write("three.jnl", journalOf({100, 50, 20})));
        ASSERT_TRUE(project().isJournalActive());
    }
    /// Runs `iterations` from the current iteration with Refreshment Loop.
    void runFor(int iterations) {
        // With the refresh period equal to the wanted count, the loop stops after one period:
        // runFor(10) at iteration 100 ends at 110.
        setRefreshPeriod(iterations);
        menu(ID_REFRESH_LOOP);
        waitForStop();
    }
    /// The sequence label's texts while the run goes on, each change once, until the run stops.
    std::vector<std::string> waitForStop() {
        // Starts with the label shown at the call, so the list is never empty and back() is valid
        // in the first comparison below.
        std::vector<std::string> labels{sequenceLabel()};
        // The time limit turns a run that never ends into a failed check instead of a hanging
        // test. The labels gathered so far are still returned and show how far it came.
        EXPECT_TRUE(test::pumpUntil(
            [&] {
                // The label is read before the stop is tested, so the text set as the run ends is
                // still recorded. For a batch that is the empty text after the last sequence.
                if (sequenceLabel() != labels.back()) labels.push_back(sequenceLabel());
                return _frame->is_stopped();
            },
            RUN_SECONDS))
            << "the run did not stop";
        return labels;
    }
    // The tests expect an empty string here once no journal is active, which makes the end of a
    // journal visible in the same list as its sequences.
    std::string sequenceLabel() const { return label("Sequence "); }
    Project& project() const { return *_frame->get_project(); }
    /// The channel width the Channel page shows.
    double shownWidth() const {
        // Read from the control on the page, not from the simulator, so a journal step that
        // changes the parameters without refreshing the page is noticed. front() requires the
        // window to have this page.
        NetworkParams shown;
        test::findWindows<NetworkInput>(_frame).front()->getParams(shown);
        return shown.width;
    }
    // Only the beginning is compared, because the text goes on after the colon. The batch and
    // single-step tests use this to show that a journal run ends without that box.
    bool stoppedBoxShown() const {
        for (const MessageBoxRequest& box : _boxes.boxes()) {
            if (box.text.starts_with("Current sequence has stopped:")) return true;
        }
        return false;
    }

    test::TempDir _dir;
};

// One command that must be refused in a given state. With iterationsFirst at 0 nothing is run
// beforehand, so the simulation has not started; with 10 it has.
struct RefusalCase {
    const char* what;
    int command;
    int iterationsFirst;
    const char* warning;
};

class MainFrameJournalRefusals : public MainFrameJournal, public testing::WithParamInterface<RefusalCase> {};

// An answer for a file dialog is prepared all the same, so an empty request list shows that the
// command gave up before asking for a file. The project's journal is compared before and after,
// because a refusal must not record anything either.
TEST_P(MainFrameJournalRefusals, WarnWithoutOpeningADialog) {
    const RefusalCase& c = GetParam();
    if (c.iterationsFirst > 0) runFor(c.iterationsFirst);
    // The path and text are taken after the preliminary run, so what that run itself recorded does
    // not count as a change.
    const std::string journal = project().currentJournalPath();
    const std::string before = test::TempDir::read(journal);
    EXPECT_TRUE(withFile(c.command, _dir.file("any.txt")).empty());
    EXPECT_TRUE(_boxes.shown("Warning!", c.warning));
    EXPECT_EQ(simulator().getIteration(), static_cast<unsigned>(c.iterationsFirst));
    EXPECT_FALSE(project().isJournalActive());
    EXPECT_FALSE(std::filesystem::exists(_dir.file("any.txt")));
    EXPECT_EQ(test::TempDir::read(journal), before);
}

// The index gives the names Case0 to Case2. GoogleTest accepts only letters, digits and
// underscores in them, so the descriptions with spaces could not be used.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainFrameJournalRefusals,
    testing::Values(RefusalCase{"journal once started", ID_LAUNCH_JOURNAL, 10,
                                "Journal file can't be launched when the simulation is already started."},
                    RefusalCase{"batch once started", ID_LAUNCH_BATCH_FILE, 10,
                                "Batch file can't be launched when the simulation is already started."},
                    RefusalCase{"export before a run", ID_EXPORT_BATCH_FILE, 0,
                                "Batch file can't be exported when the simulation is not started."}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(MainFrameJournal, LaunchingAJournalShowsItsFirstSequenceAndEnablesTheJournalCommands) {
    const std::vector<FileDialogRequest> requests =
        withFile(ID_LAUNCH_JOURNAL, _dir.write("three.jnl", journalOf({100, 50, 20})));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, FileDialogRequest::Kind::OPEN_FILE);
    EXPECT_EQ(requests[0].title, "Choose Journal File");
    EXPECT_EQ(requests[0].wildcard, "*.jnl");
    EXPECT_TRUE(project().isJournalActive());
    // The label gives the position, the number of sequences and the iterations of the waiting
    // sequence: the first of three, with 100 to run.
    EXPECT_EQ(sequenceLabel(), "Sequence 1/3: 100");
    for (const int id : {ID_BATCH, ID_ITERATION_SEQUENCE, ID_SKIP_SEQUENCE, ID_JOURNAL_EXIT})
        EXPECT_TRUE(enabled(id)) << id;
    // The buttons have identifiers of their own and are checked apart from the menu entries, since
    // one could be enabled without the other.
    for (const int id :
         {ID_BATCH_BUTTON, ID_ITERATION_SEQUENCE_BUTTON, ID_SKIP_SEQUENCE_BUTTON, ID_JOURNAL_EXIT_BUTTON})
        EXPECT_TRUE(_frame->FindWindow(id)->IsEnabled()) << id;
    test::showOnScreen(_frame);
    test::saveScreenshot(_frame, "main_window_journal_launched");
}

TEST_F(MainFrameJournal, BatchRunsEverySequenceOneAfterTheOtherWithoutStopping) {
    launchJournal();
    button(ID_BATCH_BUTTON);
    // The whole list is compared, so a skipped, repeated or reordered sequence fails as well. The
    // last, empty label comes from the journal closing itself, and the run reaches 100 + 50 + 20 =
    // 170 iterations.
    EXPECT_EQ(waitForStop(),
              (std::vector<std::string>{"Sequence 1/3: 100", "Sequence 2/3: 50", "Sequence 3/3: 20", ""}));
    EXPECT_EQ(simulator().getIteration(), 170u);
    EXPECT_FALSE(project().isJournalActive());
    EXPECT_FALSE(stoppedBoxShown());
    EXPECT_EQ(parameters().getDouble("CHNL_WIDTH"), 35.0) << "the last sequence ran with its own values";
    const std::string recorded = test::TempDir::read(project().currentJournalPath());
    EXPECT_EQ(valuesOf(recorded, ITERATIONS), (std::vector<std::string>{"100", "50", "20"}));
    // The journal holds four widths against three iteration counts. Only the last is 35, so the
    // change made for the third sequence is recorded once and not carried back to earlier ones.
    EXPECT_EQ(valuesOf(recorded, WIDTH), (std::vector<std::string>{"30", "30", "30", "35"}));
    EXPECT_FALSE(enabled(ID_BATCH));
    EXPECT_TRUE(enabled(ID_LAUNCH));
    test::showOnScreen(_frame);
    test::saveScreenshot(_frame, "main_window_journal_batch_done");
}

TEST_F(MainFrameJournal, IterationSequenceRunsTheWaitingSequenceThenReadsTheNext) {
    launchJournal();
    menu(ID_ITERATION_SEQUENCE);
    // Two labels are expected: the sequence that runs, then the one read when it ends. The second
    // is only waiting, which is why the simulator stands at 100 and not at 150.
    EXPECT_EQ(waitForStop(), (std::vector<std::string>{"Sequence 1/3: 100", "Sequence 2/3: 50"}));
    EXPECT_EQ(simulator().getIteration(), 100u);
    EXPECT_TRUE(project().isJournalActive());
    EXPECT_FALSE(stoppedBoxShown());
    EXPECT_TRUE(enabled(ID_ITERATION_SEQUENCE));
    // The next plain run is no journal step: the journal stays on its waiting sequence.
    runFor(10);
    EXPECT_EQ(simulator().getIteration(), 110u);
    EXPECT_EQ(sequenceLabel(), "Sequence 2/3: 50");
}

TEST_F(MainFrameJournal, SkipSequenceReadsTheNextWithoutRunningAndOnTheLastEndsTheJournal) {
    launchJournal();
    // Each entry is the state after one press. The first skip leaves the width at 30, the second
    // reads the third sequence with 35, and the third finds no more sequences, so the label is
    // empty while the page keeps 35.
    const std::vector<std::pair<std::string, double>> steps = {
        {"Sequence 2/3: 50", 30.0}, {"Sequence 3/3: 20", 35.0}, {"", 35.0}};
    for (const auto& [label, width] : steps) {
        button(ID_SKIP_SEQUENCE_BUTTON);
        EXPECT_EQ(sequenceLabel(), label);
        EXPECT_EQ(shownWidth(), width) << "the pages show the parameters read so far";
    }
    // Skipping reads parameters only. Had any sequence run, the count would be above zero.
    EXPECT_EQ(simulator().getIteration(), 0u);
    EXPECT_FALSE(project().isJournalActive());
    EXPECT_TRUE(_boxes.boxes().empty());
    for (const int id : {ID_BATCH, ID_ITERATION_SEQUENCE, ID_SKIP_SEQUENCE, ID_JOURNAL_EXIT})
        EXPECT_FALSE(enabled(id)) << id;
}

TEST_F(MainFrameJournal, JournalExitLeavesTheJournalAndItsCommandsDoNothingThen) {
    launchJournal();
    button(ID_JOURNAL_EXIT_BUTTON);
    EXPECT_FALSE(project().isJournalActive());
    EXPECT_EQ(sequenceLabel(), "");
    EXPECT_FALSE(_frame->FindWindow(ID_BATCH_BUTTON)->IsEnabled());
    // The journal is already closed here, so these events test the handlers themselves and not
    // just the disabled buttons.
    menu(ID_BATCH);
    menu(ID_ITERATION_SEQUENCE);
    EXPECT_TRUE(_frame->is_stopped());
    // Gives a run started by mistake the chance to advance. Without it the iteration would be 0
    // even if one of the commands had started something.
    test::runIdle();
    EXPECT_EQ(simulator().getIteration(), 0u);
}

TEST_F(MainFrameJournal, AnUnreadableJournalIsRefusedWithItsReasonsAndClosesThePreviousOne) {
    const std::string good = journalOf({100, 50, 20});
    const test::NonRegularFiles others;
    const std::string linked = test::NonRegularFiles::linkToPipe(_dir, "to-pipe.jnl");
    struct Case {
        std::string path;
        std::string reason;  // the error that tells why; empty when the reader's words are checked elsewhere
    };
    // The two cut journals break off at different places: cut.jnl before the first Channel line,
    // cut-sequence.jnl before the last one, when earlier sequences are already complete. Both must
    // be refused as a whole.
    std::vector<Case> cases = {
        {_dir.file("missing.jnl"),
         "Cannot open the journal: " + _dir.file("missing.jnl") + ": No such file or directory"},
        {linked, "Cannot open the journal: " + linked + " is a named pipe, not a regular file"},
        {_dir.write("text.jnl", "hello world\n"), ""},
        {_dir.write("cut.jnl", good.substr(0, good.find("# Channel"))), ""},
        {_dir.write("cut-sequence.jnl", good.substr(0, good.rfind("# Channel"))), ""},
    };
    for (const test::NonRegularFiles::Entry& entry : others.entries())
        cases.push_back({entry.path, "Cannot open the journal: " + entry.refusal()});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Each round begins with a good journal, so the check at its end shows that the refused
        // one closed an active journal and not that none was open.
        launchJournal();
        withFile(ID_LAUNCH_JOURNAL, "");
        EXPECT_TRUE(project().isJournalActive()) << "a cancelled dialog changes nothing";
        const size_t before = _boxes.boxes().size();
        // The expected text is built from the logged errors, so those of earlier rounds and of the
        // good journal must be gone before the launch under test.
        _log.clear();
        withFile(ID_LAUNCH_JOURNAL, c.path);
        ASSERT_EQ(_boxes.boxes().size(), before + 1);
        const MessageBoxRequest& box = _boxes.boxes().back();
        EXPECT_EQ(box.title, "Warning!");
        // The headline, every error logged while the journal was read, and where to read more.
        std::string reasons;
        // Each error stands on a line of its own in the order it was logged, so the box must tell
        // the same reasons as the log, none missing and none added.
        for (const std::string& error : _log.errors()) reasons += "\n" + error;
        EXPECT_FALSE(reasons.empty()) << "refused without a reason";
        EXPECT_EQ(box.text, "Warning: The journal file " + c.path + " cannot be replayed." + reasons +
                                "\nLook at the Message Window for more details.");
        if (!c.reason.empty()) {
            EXPECT_EQ(_log.errors(), std::vector<std::string>{c.reason});
        }
        EXPECT_FALSE(project().isJournalActive());
    }
    // Checked after the loop, once every entry has been offered as a journal: a refusal must leave
    // these files as they were.
    EXPECT_TRUE(others.untouched());
    // The box of the missing journal as the toolkit's generic box lays it out, for the eye.
    const MessageBoxRequest& shown = _boxes.boxes()[_boxes.boxes().size() - cases.size()];
    test::screenshotOfBox(_frame, shown.text, "Warning!", wxOK | wxICON_WARNING, "journal_refused_box");
}

TEST_F(MainFrameJournal, AJournalNamingAMissingWellFileDropsItWithAnError) {
    // The count and the list of names must agree, so the count becomes 1 and one name is inserted
    // just before the line that follows the list. If that line were no longer in the journal, find
    // would return npos and insert would throw.
    std::string journal = withValue(journalOf({100, 50, 20}), "Wells / Count", "1");
    journal.insert(journal.find("0               # Wells / Nb Classes"),
                   "missing.rvw     # Wells / Filename\n");
    withFile(ID_LAUNCH_JOURNAL, _dir.write("wells.jnl", journal));
    ASSERT_TRUE(project().isJournalActive());
    EXPECT_TRUE(_boxes.shown("Error!", "Invalid or unknown well file: missing.rvw"));
    // The Wells page no longer lists it, so the sequence runs without it.
    button(ID_BATCH_BUTTON);
    test::runIdle();
    EXPECT_EQ(project().getNbWells(), 0);
    EXPECT_TRUE(project().isJournalActive()) << "the user may still leave the journal";
}

/// The example batch file, shortened to `iterations`.
std::string exampleBatch(int iterations) {
    std::string batch = test::TempDir::read(RAVOL_TEST_DATA_DIR "/../../examples/fluvial.txt");
    // The 16 characters replaced are exactly the text searched for, so only the number changes. If
    // the example no longer held that text, replace would throw std::out_of_range and the test
    // would fail rather than run the long batch.
    batch.replace(batch.find("LAUNCH_IT = 5000"), 16, "LAUNCH_IT = " + std::to_string(iterations));
    return batch;
}

TEST_F(MainFrameJournal, LaunchBatchFileRunsTheBatchAndThePagesShowTheKernelsParameters) {
    // A journal is opened first so that its closing by the batch can be seen below.
    launchJournal();
    const std::vector<FileDialogRequest> requests =
        withFile(ID_LAUNCH_BATCH_FILE, _dir.write("fluvial.txt", exampleBatch(100)));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, FileDialogRequest::Kind::OPEN_FILE);
    EXPECT_EQ(requests[0].title, "Choose batch File");
    EXPECT_EQ(requests[0].wildcard, "*.*");
    EXPECT_EQ(simulator().getIteration(), 100u);
    EXPECT_FALSE(project().isJournalActive()) << "a batch run closes the journal";
    EXPECT_TRUE(std::filesystem::exists(_dir.file("fluvial_topo.kvx")));
    DomainParams domain;
    // The values come from the pages and not from the kernel, because the batch changes the
    // kernel's parameters directly and the pages have to be brought into line afterwards.
    test::findWindows<DomainInput>(_frame).front()->getParams(domain);
    int32_t nx = 0;
    int32_t ny = 0;
    domain.nodeCounts(nx, ny);
    EXPECT_EQ(nx, 251);
    EXPECT_EQ(ny, 201);
    SimuParams seed;
    test::findWindows<SimuParamInput>(_frame).front()->getParams(seed);
    // The page must show the seed as it stands after the run. The next check rules out that page
    // and kernel agree only because neither moved on from the number given there.
    EXPECT_EQ(seed.seed, parameters().getInt("SIM_SEED"));
    EXPECT_NE(seed.seed, 165426111) << "the seed the batch reached";
    // Checked apart from the equality below, which would also hold if both pointers were null.
    EXPECT_NE(_frame->graphic_windows().source(), nullptr);
    EXPECT_EQ(_frame->graphic_windows().source(), MainFrame::get_network());
    // GoogleTest evaluates the streamed text only when the check fails, and then the list has at
    // least one box, so front() is never called on an empty list.
    EXPECT_TRUE(_boxes.boxes().empty()) << "the batch ran to its end: " << _boxes.boxes().front().text;
}

TEST_F(MainFrameJournal, TheSummaryInViewDuringABatchFileTellsTheBatchsDomain) {
    auto* notebook = dynamic_cast<wxNotebook*>(_frame->FindWindow(ID_NOTEBOOK));
    ASSERT_NE(notebook, nullptr);
    test::showOnScreen(_frame);
    // The Summary is the last page. It is selected before the batch starts and not touched again,
    // so the new size can only appear if the batch refreshes a page already in view.
    test::paintedAfter(_frame, [&] { notebook->SetSelection(notebook->GetPageCount() - 1); });
    ASSERT_EQ(notebook->GetPageText(notebook->GetSelection()), "Summary");
    // The size counts the steps between nodes: 60 by 50 nodes 10 m apart give 59 * 10 = 590 m and
    // 49 * 10 = 490 m. The batch sets 120 by 100 nodes, hence 1190 m and 990 m below.
    EXPECT_NE(label("Domain: ").find("Size = 590m * 490m"), std::string::npos) << label("Domain: ");
    const std::string batch =
        "[GLOBAL]\nUSE_TURBIDITE = 0\nTOPO_FILE = small_topo.kvx\n[NEW_SEQ]\nSIM_SEED = 777\nDOMAIN_NX = "
        "120\n"
        "DOMAIN_NY = 100\nLAUNCH_IT = 10\n";
    withFile(ID_LAUNCH_BATCH_FILE, _dir.write("small.txt", batch));
    // The message may be built with no box shown, so the list is tested before back() is used.
    ASSERT_EQ(simulator().getIteration(), 10u) << (_boxes.boxes().empty() ? "" : _boxes.boxes().back().text);
    EXPECT_EQ(notebook->GetPageText(notebook->GetSelection()), "Summary");
    EXPECT_NE(label("Domain: ").find("Size = 1190m * 990m"), std::string::npos) << label("Domain: ");
    // Above the graphic window the batch opened.
    test::showOnScreen(_frame);
    test::saveScreenshot(_frame, "summary_after_batch");
}

TEST_F(MainFrameJournal, ABatchFileKeepsItsTraceLevelToItself) {
    Tracer& tracer = *KernelAccess::tracer();
    const int32_t windowLevel = tracer.getVerbosity();
    std::string batch = exampleBatch(20);
    // The level is lowered from 4 to 1 so that a level left behind by the batch differs from the
    // window's own and can be noticed.
    batch.replace(batch.find("TRACE_LEVEL = 4"), 15, "TRACE_LEVEL = 1");
    withFile(ID_LAUNCH_BATCH_FILE, _dir.write("quiet.txt", batch));
    EXPECT_EQ(simulator().getIteration(), 20u);
    // Taken before the level is restored, since the restoring call would hide what the batch left.
    const int32_t after = tracer.getVerbosity();
    // Later tests of this process get the window's level whatever happened here.
    tracer.setVerbosity(windowLevel);
    EXPECT_EQ(after, windowLevel);
    // The window's own run says what it does again.
    _log.clear();
    // The next run has to take place under the level the batch left, not under the restored one;
    // otherwise messages of level 4 would appear whatever the batch had done.
    tracer.setVerbosity(after);
    runUntil(30);
    tracer.setVerbosity(windowLevel);
    EXPECT_EQ(simulator().getIteration(), 30u);
    EXPECT_TRUE(std::any_of(_log.emitted().begin(), _log.emitted().end(), [](const auto& message) {
        return message.level == 4;
    })) << "no information reached the Messages Window";
}

TEST_F(MainFrameJournal, ABatchFileThatCannotBeLoadedIsReportedAndRunsNothing) {
    const std::string empty = _dir.write("empty.txt", "");
    withFile(ID_LAUNCH_BATCH_FILE, empty);
    EXPECT_TRUE(_boxes.shown("Error!",
                             "Error: Cannot launch the batch file (see Message Window)!\nMissing [GLOBAL] "
                             "section in batch file " +
                                 empty + ": it holds no line but blanks and comments"));
    EXPECT_EQ(simulator().getIteration(), 0u);
    EXPECT_TRUE(_frame->is_stopped());
    // The graphic windows must still draw the network they had, since no batch took its place.
    EXPECT_EQ(_frame->graphic_windows().source(), MainFrame::get_network());
}

TEST_F(MainFrameJournal, ABatchFileResolvesItsRelativeNamesInItsOwnFolder) {
    const std::filesystem::path study = _dir.path() / "study";
    std::filesystem::create_directories(study);
    withFile(ID_LAUNCH_BATCH_FILE, _dir.write("study/fluvial.txt", exampleBatch(100)));
    EXPECT_TRUE(_boxes.boxes().empty()) << _boxes.boxes().front().text;
    EXPECT_EQ(simulator().getIteration(), 100u);
    // All four names are relative in the batch or derived from it, and must end up beside the
    // batch file. The size is tested too, because a file that was created but never filled would
    // also exist.
    for (const std::filesystem::path& written :
         {study / "fluvial_topo.kvx", study / "fluvial.kvx", study / "fluvial.csv", study / "w_148_82.rvw"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(written) && std::filesystem::file_size(written) > 0)
            << written;
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(project().getPath()) / "fluvial_topo.kvx"));
    // The working folder belongs to the whole process, so one left changed would send later
    // relative paths of the project into the batch's folder.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(project().getPath()))
        << "the project's folder is the working folder again";
}

TEST_F(MainFrameJournal, ABatchFileWhoseOutputsCannotBeWrittenIsRefusedBeforeAnythingCloses) {
    launchJournal();
    const std::filesystem::path alone = _dir.path() / "alone";
    std::filesystem::create_directories(alone);
    std::string batch = exampleBatch(20);
    // Puts the topography into a folder named out that is never created, so the file cannot be
    // opened for writing.
    batch.replace(batch.find("TOPO_FILE = "), 12, "TOPO_FILE = out/");
    withFile(ID_LAUNCH_BATCH_FILE, _dir.write("alone/fluvial.txt", batch));
    ASSERT_FALSE(_boxes.boxes().empty());
    EXPECT_EQ(_boxes.boxes().back().title, "Error!");
    EXPECT_EQ(
        _boxes.boxes().back().text,
        "Error: Cannot launch the batch file (see Message Window)!\nValue refused in batch file " +
            (alone / "fluvial.txt").string() +
            ", line 'TOPO_FILE = out/fluvial_topo.kvx': TOPO_FILE out/fluvial_topo.kvx is not writable: No "
            "such file or directory");
    // The refusal has to come before the run is prepared. A check made later would already have
    // closed the journal and cleared the label.
    EXPECT_TRUE(project().isJournalActive()) << "nothing closed";
    EXPECT_EQ(sequenceLabel(), "Sequence 1/3: 100");
    EXPECT_EQ(test::TempDir::entries(alone), std::vector<std::string>{"fluvial.txt"}) << "nothing created";
    EXPECT_EQ(simulator().getIteration(), 0u);
}

/// Checks the layout of an exported batch file of a fluvial run of `iterations` on the small domain
/// started with the seed 4242.
void expectExportedLayout(const std::string& text, int iterations) {
    const std::string global =
        "[GLOBAL]\nUSE_TURBIDITE=0\nUSER_CLASS_TYPE=1\n"
        "# Outputs: the 3-D block of the deposits, by the KVX_ lines below, into the file KVX_FILE names\n"
        "# (by default this file's name with .kvx). Add TOPO_FILE, SLICE_Z, HISTO_DZ, STATS_IT or EXP_WELL\n"
        "# lines here for the topography, slices, histograms, statistics or wells.\n"
        "KVX_DZ=0.1\nKVX_FACIES=1\nKVX_GRAIN=1\nKVX_AGE=1\nKVX_ZBOT=";
    // A failed ASSERT leaves this function only, and the calling test goes on. The check of the
    // beginning comes first because the positions below make sense only in such a file.
    ASSERT_TRUE(text.starts_with(global)) << text.substr(0, 200);
    // The leading line break makes the section start on a line of its own, and the count and the
    // seed must follow it in this order, ahead of the sorted keywords.
    const std::string sequence = "\n[NEW_SEQ]\nLAUNCH_IT=" + std::to_string(iterations) + "\nSIM_SEED=4242\n";
    const size_t start = text.find(sequence);
    ASSERT_NE(start, std::string::npos) << text.substr(0, 300);
    std::vector<std::string> keywords;
    std::istringstream lines(text.substr(start + sequence.size()));
    // Collects the keywords up to the first SINUOSITY_INTERVAL line, which ends the alphabetical
    // part. That line and what follows it are left out of the order check.
    for (std::string line; std::getline(lines, line) && !line.starts_with("SINUOSITY_INTERVAL=");)
        keywords.push_back(line.substr(0, line.find('=')));
    EXPECT_TRUE(std::is_sorted(keywords.begin(), keywords.end()));
    // The seed already stands in the section's head. A second one in the list would give the
    // sequence two seeds, so it must not come again.
    for (const char* written : {"SIM_TYPE", "SIM_SEED", "ZUL_TYPE"})
        EXPECT_EQ(std::count(keywords.begin(), keywords.end(), written), 0) << written;
    // The line breaks on both sides make the match exact: DOMAIN_NX=600 would not pass.
    EXPECT_NE(text.find("\nDOMAIN_NX=60\n"), std::string::npos);
    EXPECT_NE(text.find("\nSINUOSITY_INTERVAL="), std::string::npos);
    EXPECT_NE(text.find("\nCOND_WELLS_BLOCK_AV_RATIO="), std::string::npos);
}

TEST_F(MainFrameJournal, ExportBatchFileWritesTheSequenceWithTheSeedOfIterationZero) {
    runFor(10);
    // A condition for the rest of the test: if the run left the seed at 4242, the export could
    // write the current seed instead of the starting one and still pass.
    ASSERT_NE(parameters().getInt("SIM_SEED"), 4242) << "the run moved the seed on";
    const std::vector<FileDialogRequest> requests = withFile(ID_EXPORT_BATCH_FILE, _dir.file("run.txt"));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, FileDialogRequest::Kind::SAVE_FILE);
    EXPECT_EQ(requests[0].title, "Choose batch File");
    EXPECT_EQ(requests[0].wildcard, "*.*");
    expectExportedLayout(test::TempDir::read(_dir.file("run.txt")), 10);

    // The same from the saved iteration loaded again into a cleared simulator.
    ASSERT_TRUE(project().saveIteration());
    _frame->clear_views();
    ASSERT_EQ(project().load(), 0);
    // The pages are filled from the loaded state before the export, so the window and the
    // simulator agree when the command is sent.
    _frame->load_panels();
    withFile(ID_EXPORT_BATCH_FILE, _dir.file("reloaded.txt"));
    expectExportedLayout(test::TempDir::read(_dir.file("reloaded.txt")), 10);
    EXPECT_TRUE(_boxes.boxes().empty() || _boxes.boxes().back().question);
}

}  // namespace
}  // namespace ravol
