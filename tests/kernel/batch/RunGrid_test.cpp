// The grid of a run is set once, by its first sequence or by the state a sequence loads: a later
// sequence, or one that loads a state, may repeat a domain keyword's value but never change it. A
// change is refused at its line, naming the grid in force, before the sequence runs or writes anything.
#include "kernel/batch/RunGrid.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "BatchRunning.h"
#include "interface/RunStatus.h"

namespace ravol {
namespace {

using test::CheckedRunner;
using test::ERROR;
using test::WARNING;

/// The grid every case stands on: 40 x 40 nodes of 10 m (the defaults beside the counts).
const std::string GRID_IN_FORCE =
    "DOMAIN_NX = 40, DOMAIN_NY = 40, DOMAIN_DX = 10, DOMAIN_DY = 10, DOMAIN_OX = 0, DOMAIN_OY = 0, "
    "DOMAIN_GRID_DIR = 0, DOMAIN_ZREF = 0";
const std::string GLOBAL = "[GLOBAL]\nTOPO_FILE = @topo.kvx\n";

/// Where the domain keyword stands.
enum class Where {
    LATER,         // in the second sequence of a run that built its grid: known at load
    LOADING,       // beside SNAP_LOAD_DIR, in the first sequence
    AFTER_LOADING  // in the sequence after one that loaded a state
};

struct Line {
    const char* key;
    const char* other;  // a value the grid in force does not have
    const char* same;   // the grid's own value, written as an exported file may write it
};

const Line LINES[] = {
    {"DOMAIN_NX", "50", "40"},      {"DOMAIN_NY", "20", "40"},  {"DOMAIN_DX", "5", "10"},
    {"DOMAIN_DY", "12.5", "10.0"},  {"DOMAIN_OX", "100", "0"},  {"DOMAIN_OY", "-50.5", "0"},
    {"DOMAIN_GRID_DIR", "30", "0"}, {"DOMAIN_ZREF", "10", "0"},
};

class RunGridTest : public test::BatchRunning {
protected:
    /// A state of 2 iterations on the grid in force, saved in "@state".
    void saveState() {
        ASSERT_EQ(CheckedRunner::runFile(*_simulator,
                                         write("first.txt", GLOBAL + "[NEW_SEQ]\n" + test::SMALL_GRID +
                                                                "LAUNCH_IT = 2\nSNAP_SAVE_DIR = @state\n")),
                  RunStatusCode::SUCCESS)
            << log();
        _state = content("state/params.txt");
    }

    /// The batch file with `line` where `where` says; its last sequence saves into "@out".
    static std::string batch(Where where, const std::string& line) {
        const std::string save = "SNAP_SAVE_DIR = @out\n";
        switch (where) {
            case Where::LATER:
                return GLOBAL + "[NEW_SEQ]\n" + test::SMALL_GRID +
                       "LAUNCH_IT = 1\n[NEW_SEQ]\nLAUNCH_IT = 1\n" + line + save;
            case Where::LOADING:
                return GLOBAL + "[NEW_SEQ]\nSNAP_LOAD_DIR = @state\nLAUNCH_IT = 1\n" + line + save;
            default:
                return GLOBAL +
                       "[NEW_SEQ]\nSNAP_LOAD_DIR = @state\nLAUNCH_IT = 1\n[NEW_SEQ]\nLAUNCH_IT = 1\n" + line +
                       save;
        }
    }

    static const char* origin(Where where) {
        return where == Where::LATER     ? "sequence #0"
               : where == Where::LOADING ? "the state in @state"
                                         : "its first sequence or the state it loaded";
    }

    /// Runs `text` as "run.txt" in a fresh simulator, as `ravol -b` does.
    int run(const std::string& text) {
        SetUp();
        _sink.clear();
        return CheckedRunner::runFile(*_simulator, write("run.txt", text));
    }

    /// The lines of a params.txt that give the domain.
    static std::string domainLines(const std::string& params) {
        std::string lines;
        std::istringstream in(params);
        for (std::string line; std::getline(in, line);) {
            if (line.starts_with("DOMAIN_")) lines += line + "\n";
        }
        return lines;
    }

    std::string _state;
};

TEST_F(RunGridTest, AnotherGridIsRefusedAtItsLineWithNothingWrittenAndTheGridsOwnTaken) {
    saveState();
    for (const Where where : {Where::LATER, Where::LOADING, Where::AFTER_LOADING}) {
        for (const Line& grid : LINES) {
            const std::string line = std::string(grid.key) + " = " + grid.other;
            SCOPED_TRACE(line + " in case " + std::to_string(static_cast<int>(where)));
            std::filesystem::remove(folder() + "topo.kvx");
            EXPECT_NE(run(batch(where, line + "\n")), RunStatusCode::SUCCESS);
            const std::string refusal =
                "Value refused in batch file " + folder() + "run.txt, line '" + line + "': " + line +
                " would change the grid of the run, which " + inFolder(origin(where)) +
                " set once for the whole run: " + GRID_IN_FORCE + "; give the same value or remove the line";
            EXPECT_TRUE(logged(ERROR, refusal)) << log();
            EXPECT_FALSE(exists("out")) << "the sequence saved no state";
            EXPECT_LE(size("topo.kvx"), 0) << "the end's outputs are not written";
            EXPECT_EQ(content("state/params.txt"), _state) << "the loaded state is left as it was";
            if (where == Where::LOADING) {
                EXPECT_FALSE(_simulator->isReady(false)) << "the refused state replaced nothing";
            }
            // Refused at load where the grid is known then: nothing ran.
            if (where == Where::LATER) {
                EXPECT_TRUE(logged(ERROR, "Error loading batch file!")) << log();
            }

            // The grid's own value, as an exported file writes it in every sequence.
            const std::string same = std::string(grid.key) + " = " + grid.same;
            ASSERT_EQ(run(batch(where, same + "\n")), RunStatusCode::SUCCESS) << same << "\n" << log();
            EXPECT_EQ(countLevel(ERROR), 0) << log();
            EXPECT_FALSE(_sink.contains("grid of the run")) << log();
            EXPECT_EQ(domainLines(content("out/params.txt")), domainLines(_state));
            std::filesystem::remove_all(folder() + "out");
        }
    }
}

TEST_F(RunGridTest, ALoadedStateKeepsItsGridWhateverTheInferenceAsks) {
    saveState();
    ASSERT_EQ(
        run(GLOBAL + "[NEW_SEQ]\nSNAP_LOAD_DIR = @state\nLAUNCH_IT = 1\nNEXUS_HMAX = 3\nNEXUS_ISBX = 80\n"
                     "NEXUS_SAND = 50\nNEXUS_GRID = 1\nSNAP_SAVE_DIR = @out\n"),
        RunStatusCode::SUCCESS)
        << log();
    EXPECT_TRUE(
        logged(WARNING, "Nexus cannot update grid (simulation is started, please use NEXUS_GRID = 0)"))
        << log();
    EXPECT_EQ(domainLines(content("out/params.txt")), domainLines(_state));
}

}  // namespace
}  // namespace ravol
