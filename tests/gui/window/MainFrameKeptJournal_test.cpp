// The project's journal as the window keeps it: a journal file removed or replaced while the project
// is open, a batch file run from the window, New Project with the pages' parameters. In each, the
// saved iteration, the project's journal and the batch file exported from it agree, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gui/panels/DomainInput.h"
#include "gui/project/Project.h"
#include "gui/shell/CommandIds.h"
#include "gui/widgets/NumericControl.h"
#include "gui/window/ExportedBatchFrame.h"
#include "support/RecordingBoxes.h"
#include "support/TempDir.h"
#include "support/gui/FileDialogAnswers.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/ShowOnScreen.h"

namespace ravol {
namespace {

namespace fs = std::filesystem;

using test::recordedSequences;
using test::simulator;

// Each test disturbs the journal or replaces the run in its own way and then calls
// expectAgreement, which compares the saved iteration with the project's journal and with a run of
// the exported batch file. That comparison needs the iteration to be saved first.
class MainFrameKeptJournal : public test::ExportedBatchFrame {
protected:
    void newProject(const std::string& name) {
        // Answers the choice of folder, while the name goes into the dialog. The object must live
        // until the command has returned.
        const test::FileDialogAnswers folder({{wxString::FromUTF8(_dir.path().string())}});
        enterInDialogs(ID_NEW_PROJECT, {name});
    }
    /// Ctrl+S of the temporary project: Save As under `name` in the test's folder.
    void saveUnder(const std::string& name) {
        const test::FileDialogAnswers folder({{wxString::FromUTF8(_dir.path().string())}});
        enterInDialogs(ID_SAVE_PROJECT, {name});
    }
    Project& project() const { return *_frame->get_project(); }
    // Reads the file of the current project at each call, so after New Project it returns another
    // journal.
    std::string journal() const { return test::TempDir::read(project().currentJournalPath()); }
    /// The saved iteration's journal is the project's, and the exported batch file gives its state.
    void expectAgreement(uint32_t iteration, const std::string& name) {
        const std::string saved = project().iterationDir(iteration);
        // The directory is joined without a separator, so iterationDir has to end with one. For
        // iteration 400 the file is journal_400.jnl.
        EXPECT_EQ(test::TempDir::read(saved + "journal_" + std::to_string(iteration) + ".jnl"), journal());
        expectSameState(saved, runExportedBatch(name));
    }
    std::vector<std::string> errorBoxes() const {
        std::vector<std::string> texts;
        for (const MessageBoxRequest& box : _boxes.boxes()) {
            // Questions and warnings are left out, since saving or opening may show them without
            // anything having failed.
            if (box.title == "Error!") texts.push_back(box.text);
        }
        return texts;
    }
    DomainInput* domainPage() const { return test::findWindows<DomainInput>(_frame).front(); }
};

TEST_F(MainFrameKeptJournal, AJournalFileRemovedWhileTheProjectIsOpenIsWrittenWholeByTheNextSave) {
    newProject("Removed");
    setRefreshPeriod(100);
    runUntil(300);
    menu(ID_SAVE_PROJECT);
    fs::remove(project().currentJournalPath());
    runUntil(400);
    menu(ID_SAVE_PROJECT);
    EXPECT_TRUE(errorBoxes().empty()) << errorBoxes().front();
    // The sequences follow the runs and not the refresh period of 100: one of 300 and one of 100,
    // which add up to 400. A journal begun anew after the removal would hold only the last 100.
    EXPECT_EQ(recordedSequences(journal()), (std::vector<int>{300, 100})) << "never a fragment";
    expectAgreement(400, "removed");

    // Opened again, the project comes back at its last saved iteration.
    const std::string path = project().getPath();
    {
        const test::FileDialogAnswers folder({{wxString::FromUTF8(path)}});
        menu(ID_OPEN_PROJECT);
    }
    EXPECT_EQ(project().getPath(), path);
    EXPECT_EQ(simulator().getIteration(), 400u);
    EXPECT_TRUE(errorBoxes().empty()) << errorBoxes().front();
}

TEST_F(MainFrameKeptJournal, AJournalFileReplacedByAFolderKeepsTheRunItCouldNotRecord) {
    newProject("Replaced");
    setRefreshPeriod(50);
    runUntil(300);
    menu(ID_SAVE_PROJECT);
    const std::string path = project().currentJournalPath();
    fs::remove(path);
    // A folder in the journal's place cannot be opened as a file for writing, so recording the
    // sequence that ends at 350 must fail.
    fs::create_directory(path);
    runUntil(350);
    ASSERT_EQ(errorBoxes().size(), 1u) << "the sequence's end fails once";
    EXPECT_TRUE(
        errorBoxes().front().starts_with("Error: Cannot end the current sequence at iteration 350.\n"))
        << errorBoxes().front();
    // Removes the folder, which is still empty, so the path is free for a file again before the
    // next run.
    fs::remove(path);
    runUntil(400);
    menu(ID_SAVE_PROJECT);
    EXPECT_EQ(errorBoxes().size(), 1u) << errorBoxes().back();
    // The middle 50 are the iterations from 300 to 350 that could not be recorded when they ended.
    // They must still be there as their own sequence, before the 50 that lead to 400.
    EXPECT_EQ(recordedSequences(journal()), (std::vector<int>{300, 50, 50}));
    expectAgreement(400, "replaced");

    // The journal replayed in a project of its own gives the saved iteration, byte for byte.
    const std::string saved = project().iterationDir(400);
    // The text and the saved directory are taken before New Project, because journal() and
    // project() refer to the new project afterwards.
    const std::string replay = _dir.write("replaced.jnl", journal());
    newProject("Replay");
    {
        const test::FileDialogAnswers file({{wxString::FromUTF8(replay)}});
        menu(ID_LAUNCH_JOURNAL);
    }
    ASSERT_TRUE(project().isJournalActive());
    menu(ID_BATCH);
    chunks();
    ASSERT_EQ(simulator().getIteration(), 400u);
    menu(ID_SAVE_PROJECT);
    for (const auto& [file, unused] : test::SAME_STATE) {
        // Comparing inside EXPECT_TRUE keeps the contents of whole files out of the failure
        // message, which names only the file that differs.
        EXPECT_TRUE(test::TempDir::read(saved + file) ==
                    test::TempDir::read(project().iterationDir(400) + file))
            << file << " differs after the replay";
    }
}

TEST_F(MainFrameKeptJournal, ABatchFileRunFromTheWindowBecomesTheProjectsUnsavedIteration) {
    const std::string batch =
        _dir.write("small.txt",
                   "[GLOBAL]\nTOPO_FILE = small_topo.kvx\n[NEW_SEQ]\n"
                   "DOMAIN_NX = 60\nDOMAIN_NY = 50\nSIM_SEED = 4242\nLAUNCH_IT = 200\n");
    {
        const test::FileDialogAnswers file({{wxString::FromUTF8(batch)}});
        menu(ID_LAUNCH_BATCH_FILE);
    }
    chunks();
    ASSERT_EQ(simulator().getIteration(), 200u);
    EXPECT_NE(_frame->GetTitle().Find("(Modified)"), wxNOT_FOUND) << _frame->GetTitle();
    {
        // Answers the question with no, so New Project must stop there. The iteration checked
        // after the block shows that the run is still in place.
        const test::RecordingBoxes no({false});
        enterInDialogs(ID_NEW_PROJECT, {});
        EXPECT_EQ(no.boxes().size(), 1u) << "New Project asks before it drops the batch's run";
    }
    ASSERT_EQ(simulator().getIteration(), 200u);
    saveUnder("Batch");
    std::vector<uint32_t> saved;
    ASSERT_TRUE(project().listIterations(saved));
    EXPECT_EQ(saved.back(), 200u);
    EXPECT_EQ(_frame->GetTitle().Find("(Modified)"), wxNOT_FOUND) << _frame->GetTitle();
    // The batch's run has to appear in the project's journal as one sequence of 200, as if it had
    // been started from the window.
    EXPECT_EQ(recordedSequences(journal()), std::vector<int>{200});
    expectAgreement(200, "batch");
}

TEST_F(MainFrameKeptJournal, NewProjectKeepsThePagesParametersAndDropsOnlyTheRun) {
    setRefreshPeriod(100);
    runUntil(100);
    // Changed after the run, so 42 and the domain values below stand only on the pages. New
    // Project has to take them from there and not from the run it drops.
    channelWidth()->ChangeValue("42");
    DomainParams domain;
    // The page's values are read first and only three are changed, so the node counts of 60 by 50
    // go back as they were.
    domainPage()->getParams(domain);
    // A number that needs double precision: as a float it would become 4000123.5, and the exact
    // comparison below would fail.
    domain.originX = 4000123.51;
    domain.originY = 250.25;
    domain.gridDirection = 10;
    domainPage()->setParams(domain);
    newProject("Kept");
    ASSERT_EQ(project().getPath(), _dir.file("Kept.prj"));
    EXPECT_EQ(simulator().getIteration(), 0u);
    EXPECT_EQ(channelWidth()->GetValue(), "42");
    DomainParams kept;
    domainPage()->getParams(kept);
    EXPECT_EQ(kept.originX, 4000123.51);
    EXPECT_EQ(kept.originY, 250.25);
    EXPECT_EQ(kept.gridDirection, 10);
    int32_t nx = 0;
    int32_t ny = 0;
    kept.nodeCounts(nx, ny);
    EXPECT_EQ(nx, 60);
    EXPECT_EQ(ny, 50);
    test::showOnScreen(_frame);
    test::saveScreenshot(_frame, "new_project_keeps_parameters");

    runUntil(200);
    menu(ID_SAVE_PROJECT);
    // The journal must hold the values typed on the pages, with every digit of the origin, since
    // the exported batch is compared with a run that used them.
    EXPECT_NE(journal().find("42              # Channel / Width (m)"), std::string::npos);
    EXPECT_NE(journal().find("4000123.51      # Domain / Origin / X (m)"), std::string::npos);
    expectAgreement(200, "kept");
}

}  // namespace
}  // namespace ravol
