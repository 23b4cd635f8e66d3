// A keyword that acts only beside a sibling counts the sibling wherever the run has it: given in its own
// section, carried from an earlier sequence, or brought by the state a sequence loads. Batches drawn over
// where the sibling stands run when the run has it, and are refused at the keyword's line, before the
// sequence runs or writes anything, when it has not.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "BatchRunning.h"
#include "interface/RunStatus.h"
#include "support/PropertyCases.h"

namespace ravol {
namespace {

using test::CheckedRunner;
using test::ERROR;
using Random = std::mt19937_64;

/// What a keyword acts on, which the run may have.
enum class Kind { LIMIT, WELLS };

/// A keyword line that acts only beside a limit or wells.
struct Asking {
    Kind kind;
    std::string line;
    bool global;
};

const std::vector<Asking> ASKING = {
    {Kind::LIMIT, "ZUL_TYPE = 1", false},
    {Kind::LIMIT, "ZUL_TYPE = 3", false},
    {Kind::WELLS, "COND_WELL_STOP_HONORED = 1", false},
    {Kind::WELLS, "STATS_COND_FILE = @cond.csv", true},
};

/// A saved state, with or without an upper limit and wells.
struct State {
    bool limit;
    bool wells;
    std::string folder() const { return std::string("@state_") + (limit ? "l" : "") + (wells ? "w" : ""); }
};

/// One drawn batch: up to three sequences, the asking line in one of them.
struct Drawn {
    std::string text;
    std::string line;  // the asking line as it reads in the file
    bool has = false;  // the run has the sibling when the line acts
    std::string made;  // how it was drawn, for the trace
};

class CarriedSiblingsTest : public test::BatchRunning {
protected:
    /// A well extracted from a short run, as "@well.rvw", then a state for each kind of state.
    void makeStates() {
        ASSERT_EQ(CheckedRunner::runFile(
                      *_simulator, write("well.txt", "[GLOBAL]\nEXP_WELL = 20;20;-100;100\n[NEW_SEQ]\n" +
                                                         test::SMALL_GRID + "LAUNCH_IT = 300\n")),
                  RunStatusCode::SUCCESS)
            << log();
        std::filesystem::rename(folder() + "w_20_20.rvw", folder() + "well.rvw");
        for (const bool limit : {false, true}) {
            for (const bool wells : {false, true}) {
                const State state{limit, wells};
                const std::string text =
                    "[GLOBAL]\nTOPO_FILE = @made.kvx\n" + std::string(wells ? "WELL_FILE = well.rvw\n" : "") +
                    "[NEW_SEQ]\n" + test::SMALL_GRID + "LAUNCH_IT = 1\n" + (limit ? "ZUL_TOPO = 500\n" : "") +
                    "SNAP_SAVE_DIR = " + state.folder() + "\n";
                SetUp();
                ASSERT_EQ(CheckedRunner::runFile(*_simulator, write("state.txt", text)),
                          RunStatusCode::SUCCESS)
                    << log();
            }
        }
    }

    /// A batch whose sequences load states or give a limit at random, the asking line in one of them.
    static Drawn draw(Random& random) {
        const Asking& asking = ASKING[random() % ASKING.size()];
        const int count = 1 + static_cast<int>(random() % 3);
        const int at = static_cast<int>(random() % static_cast<uint64_t>(count));
        Drawn drawn;
        drawn.line = asking.line;
        std::string sequences;
        bool limit = false;
        bool wells = false;
        bool anyWells = false;
        for (int k = 0; k < count; ++k) {
            std::string section = "[NEW_SEQ]\nLAUNCH_IT = 1\n";
            // A first sequence that loads no state builds the grid.
            if (k == 0 || random() % 3 == 0) {
                if (random() % 2 == 0) {
                    const State state{random() % 2 == 0, random() % 2 == 0};
                    section += "SNAP_LOAD_DIR = " + state.folder() + "\n";
                    limit = state.limit;
                    wells = state.wells;
                    drawn.made += "sequence " + std::to_string(k) + " loads " + state.folder() + "; ";
                } else if (k == 0) {
                    section += test::SMALL_GRID;
                }
            }
            if (random() % 4 == 0) {
                section += "ZUL_TOPO = 400\n";
                drawn.made += "sequence " + std::to_string(k) + " gives a limit; ";
                if (k == at) limit = true;
            }
            if (k == at) {
                drawn.has = asking.kind == Kind::LIMIT ? limit : wells;
                if (!asking.global) section += asking.line + "\n";
            }
            if (section.find("ZUL_TOPO") != std::string::npos) limit = true;
            anyWells = wells;
            sequences += section;
        }
        // The conditioning statistics are those of the wells the run ends with.
        if (asking.global) drawn.has = anyWells;
        drawn.text =
            "[GLOBAL]\nTOPO_FILE = @topo.kvx\n" + (asking.global ? asking.line + "\n" : "") + sequences;
        drawn.made += asking.line + (asking.global ? " in [GLOBAL]" : " in sequence " + std::to_string(at));
        return drawn;
    }

    /// Runs `text` as "run.txt" with a fresh simulator, as `ravol -b` does.
    int run(const std::string& text) {
        SetUp();
        _sink.clear();
        std::filesystem::remove(folder() + "topo.kvx");
        std::filesystem::remove(folder() + "cond.csv");
        return CheckedRunner::runFile(*_simulator, write("run.txt", text));
    }
};

TEST_F(CarriedSiblingsTest, ASiblingCountsWhereverTheRunHasIt) {
    makeStates();
    const test::PropertyCases cases("carried siblings", 16);
    Random random(cases.seed);
    int refused = 0;
    for (int n = 0; n < cases.count; ++n) {
        const Drawn drawn = draw(random);
        SCOPED_TRACE("case " + std::to_string(n) + " of seed " + std::to_string(cases.seed) + ": " +
                     drawn.made + "\n" + inFolder(drawn.text));
        const int code = run(drawn.text);
        if (drawn.has) {
            EXPECT_EQ(code, RunStatusCode::SUCCESS) << log();
            continue;
        }
        ++refused;
        EXPECT_NE(code, RunStatusCode::SUCCESS);
        EXPECT_EQ(countLevel(ERROR), 2) << "one refusal, then the end of the batch\n" << log();
        const std::string start =
            "Value refused in batch file " + folder() + "run.txt, line '" + inFolder(drawn.line) + "': ";
        EXPECT_TRUE(_sink.loggedStartingWith(ERROR, start)) << log();
        EXPECT_TRUE(_sink.contains("it would act on nothing")) << log();
        EXPECT_LE(size("topo.kvx"), 0) << "the end's outputs are not written";
    }
    std::cout << "carried siblings: " << refused << " of " << cases.count << " cases refused" << std::endl;
}

}  // namespace
}  // namespace ravol
