// The status line under the buttons as a journal replay leaves it: the upper limit only where the
// project has one, with the share of the columns that reached it; the forecasts line tells those of
// the model in view, whichever command brought it, or nothing without one.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "gui/project/Project.h"
#include "gui/shell/CommandIds.h"
#include "gui/window/ReferenceJournal.h"
#include "gui/window/RunningFrame.h"
#include "interface/RunStatus.h"
#include "interface/iParameters.h"
#include "interface/iSimulator.h"
#include "support/TempDir.h"
#include "support/gui/FileDialogAnswers.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/ShowOnScreen.h"

namespace ravol {
namespace {

using test::parameters;

/// The journal text with every line labelled `label` holding `value`: the static part and every
/// sequence alike.
std::string everywhere(std::string journal, const std::string& label, const std::string& value) {
    for (size_t at = journal.find("# " + label + "\n"); at != std::string::npos;
         at = journal.find("# " + label + "\n", at + 1)) {
        const size_t start = journal.rfind('\n', at) + 1;
        std::string column = value;
        column.resize(16, ' ');
        journal.replace(start, at - start, column);
        at = start + column.size();
    }
    return journal;
}

struct StatusCase {
    const char* what;
    /// The constant elevation of the upper limit [m]; empty for none.
    std::string limit;
    /// The limit comes with the second sequence only: the run of the first holds none.
    bool secondOnly;
    /// The surface label once the first sequence ran, as a pattern.
    const char* shown;

    friend void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.what; }
};

class MainFrameStatus : public test::RunningFrame, public testing::WithParamInterface<StatusCase> {
protected:
    std::string surfaceLabel() const {
        const std::string limit = label(" Upper Limit");
        return limit.empty() ? label(" Mean Topo") : limit;
    }
    void expectShown(const char* when) const {
        EXPECT_TRUE(std::regex_match(surfaceLabel(), std::regex(GetParam().shown)))
            << when << ": " << surfaceLabel();
    }

    test::TempDir _dir;
};

TEST_P(MainFrameStatus, AfterAJournalSequenceTheUpperLimitIsShownOnlyWhereThereIsOne) {
    const StatusCase& c = GetParam();
    std::string journal = test::journalOf({20, 20});
    if (!c.limit.empty()) {
        const size_t from = c.secondOnly ? journal.rfind("\n\n") : 0;
        std::string limited = everywhere(journal.substr(from), "Surface / Surface type", "constant");
        limited = everywhere(limited, "Surface / Constant Surface Elevation (m)", c.limit);
        journal = journal.substr(0, from) + limited;
    }
    {
        const test::FileDialogAnswers answers({{wxString::FromUTF8(_dir.write("two.jnl", journal))}});
        menu(ID_LAUNCH_JOURNAL);
    }
    ASSERT_TRUE(_frame->get_project()->isJournalActive());
    menu(ID_ITERATION_SEQUENCE);
    chunks();
    ASSERT_GT(test::simulator().getIteration(), 0u);
    ASSERT_EQ(label("Sequence "), "Sequence 2/2: 20");
    expectShown("the next sequence read");
    test::showOnScreen(_frame);
    test::saveScreenshot(_frame, "status_after_journal_sequence_" + std::string(c.what));

    button(ID_JOURNAL_EXIT_BUTTON);
    expectShown("the journal left");
    // A save collects the pages into the kernel: the views name a limit only where the kernel stops at one.
    {
        const test::FileDialogAnswers folder({{wxString::FromUTF8(_dir.path().string())}});
        enterInDialogs(ID_SAVE_PROJECT_AS, {"Study"});
    }
    ASSERT_TRUE(_frame->get_project()->isSaved());
    EXPECT_EQ(parameters().getInt("ZUL_TYPE") != 0, !c.limit.empty());
    _frame->update_status(false);
    expectShown("saved");
}

INSTANTIATE_TEST_SUITE_P(
    Limits, MainFrameStatus,
    testing::Values(StatusCase{"NoLimit", "", false, " Mean Topo: -?[0-9]+\\.[0-9]{2}m"},
                    StatusCase{"FarAboveTheDeposits", "1000", false, " Upper Limit: 0%"},
                    // Read, not yet loaded: no column holds it.
                    StatusCase{"ForTheNextSequence", "1000", true, " Mean Topo: -?[0-9]+\\.[0-9]{2}m"}),
    [](const testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.what); });

/// The forecasts line of a simulator, as the status line writes it.
std::string forecastsOf(iSimulator& simulator) {
    return wxString::Format("Forecasts: N/G: %.0f%%      AggRate: %.2fm/10000it      MigRate: %.2fm/it",
                            simulator.forecastNetToGross() * 100, simulator.forecastAggradationRate() * 10000,
                            simulator.forecastMigrationRate())
        .utf8_string();
}

class MainFrameForecasts : public test::RunningFrame {
protected:
    /// A batch file of two sequences on the small domain, the second with these keyword lines.
    std::string batchFile(const std::string& name, const std::string& second) {
        return _dir.write(name + ".txt",
                          "[GLOBAL]\nTOPO_FILE = " + _dir.file(name + "_topo.kvx") +
                              "\n[NEW_SEQ]\nSIM_SEED = 777\nDOMAIN_NX = 60\nDOMAIN_NY = 50\nLAUNCH_IT = 30\n"
                              "[NEW_SEQ]\n" +
                              second + "LAUNCH_IT = 20\n");
    }
    /// The forecasts line of the batch file's own run, by a simulator of its own as `ravol -b` runs it.
    static std::string ownForecasts(const std::string& file) {
        const std::unique_ptr<iSimulator> own(createSimulator());
        EXPECT_EQ(own->runBatch(file), RunStatusCode::SUCCESS) << own->getLastMessage();
        return forecastsOf(*own);
    }
    void newProject(const std::string& name) {
        const test::FileDialogAnswers folders({{wxString::FromUTF8(_dir.path().string())}});
        enterInDialogs(ID_NEW_PROJECT, {name});
    }
    std::string forecasts() const { return label("Forecasts"); }

    test::TempDir _dir;
};

TEST_F(MainFrameForecasts, TheForecastsLineTellsThoseOfTheModelInViewOrNothing) {
    // Two batches whose forecasts differ from each other and from the window's run before them.
    const std::string wide = batchFile("wide", "CHNL_WIDTH = 40\n");
    const std::string slow = batchFile("slow", "EROD_COEF = 2e-08\nDOMAIN_SLOPE = 0.002\n");
    const std::string wideOwn = ownForecasts(wide);
    const std::string slowOwn = ownForecasts(slow);
    ASSERT_NE(wideOwn, slowOwn);

    setRefreshPeriod(20);
    runUntil(20);
    const std::string windowRun = forecasts();
    ASSERT_FALSE(windowRun.empty()) << "a run shows its forecasts";
    ASSERT_NE(windowRun, wideOwn);
    ASSERT_NE(windowRun, slowOwn);

    newProject("Wide");
    EXPECT_EQ(forecasts(), "") << "a new project holds no model";
    launchBatchFile(wide);
    ASSERT_EQ(test::simulator().getIteration(), 50u);
    EXPECT_EQ(forecasts(), wideOwn) << "after the batch";
    test::showOnScreen(_frame);
    test::saveScreenshot(_frame, "status_forecasts_after_batch");
    menu(ID_SAVE_PROJECT);
    const std::string widePath = _frame->get_project()->getPath();

    newProject("Slow");
    launchBatchFile(slow);
    ASSERT_EQ(test::simulator().getIteration(), 50u);
    EXPECT_EQ(forecasts(), slowOwn) << "after the second batch";
    menu(ID_SAVE_PROJECT);

    {
        const test::FileDialogAnswers folder({{wxString::FromUTF8(widePath)}});
        menu(ID_OPEN_PROJECT);
    }
    ASSERT_EQ(_frame->get_project()->getPath(), widePath);
    ASSERT_EQ(test::simulator().getIteration(), 50u);
    EXPECT_EQ(forecasts(), wideOwn) << "after Open Project";
    test::saveScreenshot(_frame, "status_forecasts_after_open");

    const std::string savedJournal = _frame->get_project()->iterationDir(50) + "journal_50.jnl";
    menu(ID_RESET);
    ASSERT_EQ(test::simulator().getIteration(), 0u);
    EXPECT_EQ(forecasts(), "") << "after Reset";
    {
        const test::FileDialogAnswers journal({{wxString::FromUTF8(savedJournal)}});
        menu(ID_LAUNCH_JOURNAL);
    }
    ASSERT_TRUE(_frame->get_project()->isJournalActive());
    EXPECT_EQ(forecasts(), "") << "a journal waiting holds no model";
    menu(ID_BATCH);
    chunks();
    ASSERT_EQ(test::simulator().getIteration(), 50u);
    EXPECT_EQ(forecasts(), wideOwn) << "the journal replayed";
}

}  // namespace
}  // namespace ravol
