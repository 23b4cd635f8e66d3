// The status line under the buttons as a journal replay leaves it: the upper limit only where the
// project has one, with the share of the columns that reached it.
#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "gui/project/Project.h"
#include "gui/shell/CommandIds.h"
#include "gui/window/ReferenceJournal.h"
#include "gui/window/RunningFrame.h"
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

}  // namespace
}  // namespace ravol
