/*
 * Runs small simulations, exports each one as a batch file through `BatchRunner::exportBatch`, and
 * checks the text, the input files copied beside it and what happens when the file is loaded or
 * run again. The fixture holds the two inputs of an export: the simulator, which must have run
 * first, and `_sources`, which a test fills with the files and sequences the simulator was fed.
 * Expected text is matched with its line breaks, so the order of neighbouring lines counts as well
 * as their values. The strongest checks run the exported file in a second simulator and compare
 * its output files with those of the first, byte for byte.
 */
#include "kernel/batch/BatchWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BatchRunning.h"
#include "interface/RunStatus.h"
#include "interface/iParameters.h"
#include "kernel/batch/BatchSection.h"
#include "kernel/batch/BatchSources.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/grids/Topo.h"

namespace ravol {
namespace {

using test::BatchRunning;
using test::SMALL_GRID;

using test::CheckedRunner;
using test::ERROR;

/// Puts the working directory back when the test ends.
class WorkingDirectory {
public:
    // The old path is stored before the body changes directory. If the change throws, the
    // destructor does not run, and there is nothing to put back.
    explicit WorkingDirectory(const std::string& folder) : _previous(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~WorkingDirectory() { std::filesystem::current_path(_previous); }

private:
    std::filesystem::path _previous;
};

/// The value of the first line of `text` that begins with `keyword` and "=".
std::string valueOf(const std::string& text, const std::string& keyword) {
    // The line break in the search ties the keyword to the start of a line, so a longer keyword
    // ending in the same letters does not match. A keyword on the very first line of the text is
    // not found either.
    const size_t start = text.find("\n" + keyword + "=");
    if (start == std::string::npos) return "";
    // The 2 skips the line break and the "=". With a match at 10 and "KVX_ZBOT", 8 letters long,
    // the value starts at 20.
    const size_t value = start + keyword.size() + 2;
    // On a last line without a line break, `find` gives npos. The count is then larger than what
    // is left, and `substr` stops at the end of the text.
    return text.substr(value, text.find('\n', value) - value);
}

class BatchWriterTest : public BatchRunning {
protected:
    /// A simulation of `iterations` iterations with the extra sequence lines.
    void simulate(int iterations, const std::string& lines = "") {
        // The extra lines follow LAUNCH_IT in the only [NEW_SEQ] section, so they set up the same
        // sequence. The assertion returns from this helper alone, not from the test that calls it.
        ASSERT_EQ(loadAndRun("[GLOBAL]\nTOPO_FILE = @topo.kvx\n[NEW_SEQ]\n" + SMALL_GRID +
                             "LAUNCH_IT = " + std::to_string(iterations) + "\n" + lines),
                  RunStatusCode::SUCCESS)
            << log();
    }

    bool exportTo(const std::string& path) {
        return BatchRunner::exportBatch(path, _simulator.get(), _sources);
    }

    /// The block output of an exported file: the window's default block export of the deposits.
    std::string blockLines() {
        // The top is kept at least 0.1, one KVX_DZ, above the bottom. With a bottom of -2 and a
        // highest point of -2 the block ends at -1.9; with a highest point of 3 it ends at 3.
        const double bottom = domain().getBottomMinGeo();
        return "KVX_DZ=0.1\nKVX_FACIES=1\nKVX_GRAIN=1\nKVX_AGE=1\nKVX_ZBOT=" + NumberText::roundTrip(bottom) +
               "\nKVX_ZTOP=" + NumberText::roundTrip(std::max(domain().getTopMaxGeo(), bottom + 0.1)) + "\n";
    }

    // Starts empty in each test, because GoogleTest builds a new fixture object for every one.
    BatchSources _sources;
};

TEST_F(BatchWriterTest, NothingToExportBeforeTheFirstIteration) {
    EXPECT_FALSE(exportTo(folder() + "export.txt"));
    EXPECT_TRUE(logged(ERROR, "There is no sequence to be exported."));
    EXPECT_FALSE(exists("export.txt"));
    // A null simulator is answered with false as well, so callers need no check of their own for
    // this case.
    EXPECT_FALSE(BatchRunner::exportBatch(folder() + "export.txt", nullptr, _sources));
}

TEST_F(BatchWriterTest, WritesTheSimulationWithCopiesOfItsInputs) {
    simulate(20);
    // The wells are given as B then A, while the expected text lists A first: the order in the
    // file does not follow the order here.
    _sources._wells = {{"B", write("b.txt", "well B\n")}, {"A", write("a.txt", "well A\n")}};
    _sources._flattening_file = write("flat.txt", "flattening\n");
    _sources._emap_file = write("emap.txt", "erodibility\n");
    _sources._emap_convert = true;
    // "None" stands for no file: the text is checked below to hold no EROSIVE_FILE line, and no
    // copy is attempted that would fail the export.
    _sources._erosive_file = "None";
    _sources._user_classes.setType(UserClassList::STANDARD);
    ASSERT_TRUE(exportTo(folder() + "out.txt")) << log();
    const std::string text = content("out.txt");
    // `rfind` with position 0 can match only at the start, so this tests how the file begins. The
    // rest of the parameters follow SIM_SEED and are checked one by one below.
    EXPECT_EQ(text.rfind(
                  "[GLOBAL]\nUSE_TURBIDITE=0\nWELL_FILE=./wells/a.txt\nWELL_NAME=A\n"
                  "WELL_FILE=./wells/b.txt\nWELL_NAME=B\nUSER_CLASS_TYPE=1\n"
                  "FLATTENING_FILE=./flattening/flat.txt\n"
                  "# Outputs: the 3-D block of the deposits, by the KVX_ lines below, into the file KVX_FILE "
                  "names\n"
                  "# (by default this file's name with .kvx). Add TOPO_FILE, SLICE_Z, HISTO_DZ, STATS_IT or "
                  "EXP_WELL\n"
                  "# lines here for the topography, slices, histograms, statistics or wells.\n" +
                      blockLines() +
                      "\n[NEW_SEQ]\nLAUNCH_IT=20\nEMAP_FILE=./emap/emap.txt\nEMAP_CONVERT=1\nSIM_SEED=4321\n",
                  0),
              0u)
        << text;
    // The file names its inputs by relative paths, so the copies must lie in subfolders beside it
    // with their content unchanged.
    EXPECT_EQ(content("wells/a.txt"), "well A\n");
    EXPECT_EQ(content("flattening/flat.txt"), "flattening\n");
    EXPECT_EQ(content("emap/emap.txt"), "erodibility\n");
    // The line breaks on both sides make this a whole line; DOMAIN_NX=400 would not pass for 40.
    EXPECT_NE(text.find("\nDOMAIN_NX=40\n"), std::string::npos);
    // ZUL_TYPE is left out here because this simulation has no upper limit. The tests with a limit
    // expect the line.
    EXPECT_EQ(text.find("\nSIM_TYPE="), std::string::npos);
    EXPECT_EQ(text.find("\nZUL_TYPE="), std::string::npos);
    EXPECT_EQ(text.find("EROSIVE_FILE"), std::string::npos);
    // Inactive expert settings are left out.
    EXPECT_EQ(text.find("BANK_EROD_COEFF="), std::string::npos);
    EXPECT_EQ(text.find("COND_MIG_WELLS_FACTOR="), std::string::npos);
    EXPECT_NE(text.find("\nSINUOSITY_INTERVAL=1\nCURVATURE_PTS_NB=3\n"), std::string::npos);
    EXPECT_NE(text.find("\nCOND_WELLS_BLOCK_AV_RATIO=0.5\n"), std::string::npos);

    // With an output added, the file loads back with the settings of the simulation.
    std::string withOutput = text;
    // Inserting just after the "[GLOBAL]" line puts the output into that section, ahead of
    // everything else in it.
    withOutput.insert(std::string("[GLOBAL]\n").size(), "TOPO_FILE = " + folder() + "again.kvx\n");
    write("back.txt", withOutput);
    // With the export folder as working directory, the "./" paths in the file lead to the copies
    // made there. The destructor restores the old directory even when an assertion below returns
    // early.
    WorkingDirectory here(folder());
    CheckedRunner again(*_simulator);
    ASSERT_TRUE(again.load(folder() + "back.txt")) << log();
    EXPECT_EQ(again._settings._well_names, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(again._settings._flattening_file, "./flattening/flat.txt");
    ASSERT_EQ(again._settings._sequences.size(), 1u);
    const BatchSequence& sequence = again._settings._sequences[0];
    EXPECT_EQ(sequence._launch_it, 20);
    EXPECT_EQ(sequence._emap_file, "./emap/emap.txt");
    EXPECT_TRUE(sequence._emap_convert);
    // Parameters are read back as doubles, which hold 4321 exactly. `at` throws for a keyword the
    // file did not give, so a missing line fails the test too.
    EXPECT_EQ(sequence._parameters.at("SIM_SEED"), 4321.0);
    EXPECT_EQ(sequence._parameters.at("DOMAIN_NX"), 40.0);
    EXPECT_EQ(sequence._parameters.at("CHNL_WIDTH"), _simulator->getParameters()->getDouble("CHNL_WIDTH"));
}

TEST_F(BatchWriterTest, WrittenFileRunsAsItIsAndWritesTheBlockOfTheSimulation) {
    simulate(10);
    ASSERT_TRUE(exportTo(folder() + "again.txt"));
    // A second simulator makes sure that the result comes from the file alone. It is declared
    // before the runner that uses it, so it is destroyed after it.
    std::unique_ptr<iSimulator> other(createSimulator());
    CheckedRunner runner(*other);
    // Without this, `log()` in the messages below would lack the lines of the second simulator.
    _sink.attach(*other->getTracer());
    ASSERT_TRUE(runner.load(folder() + "again.txt")) << log();
    EXPECT_EQ(runner.run(), RunStatusCode::SUCCESS) << log();
    EXPECT_EQ(other->getIteration(), 10u);
    EXPECT_EQ(other->getParameters()->getInt("DOMAIN_NX"), 40);
    // The block of the simulation exported, between the bounds that the file gives.
    const double bottom = std::stod(valueOf(content("again.txt"), "KVX_ZBOT"));
    const double top = std::stod(valueOf(content("again.txt"), "KVX_ZTOP"));
    EXPECT_EQ(bottom, std::stod(NumberText::general(domain().getBottomMinGeo())));
    EXPECT_GE(top, bottom + 0.1) << "at least one layer, also before any relief";
    // Saves the first simulation directly, with the step of 0.1 that the file gives and the bounds
    // parsed from its text. Both blocks are then cut between the very same numbers, and a
    // difference can come only from the deposits.
    ASSERT_TRUE(domain().saveSimu(folder() + "exported.kvx", 0.1, true, true, true, bottom, top, "+Y +X +Z"));
    // No KVX_FILE line was written, so the block takes the name of the batch file: again.txt gives
    // again.kvx.
    ASSERT_TRUE(exists("again.kvx"));
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole block files.
    EXPECT_TRUE(content("again.kvx") == content("exported.kvx")) << "the block of the batch run differs";
}

TEST_F(BatchWriterTest, UpperLimitStopConditionAndWellStop) {
    // With a limit the export writes LAUNCH_IT=-1 instead of the 5 iterations that ran: the limit,
    // not a count, is to end the sequence.
    simulate(5, "ZUL_TOPO = 50\n");
    ASSERT_TRUE(exportTo(folder() + "zul.txt")) << log();
    EXPECT_NE(content("zul.txt").find(
                  "\n[NEW_SEQ]\nLAUNCH_IT=-1\nZUL_TOPO=50\nZUL_TYPE=1 # Please adapt to your needs\n"),
              std::string::npos)
        << content("zul.txt");

    // The simulator still holds the flat limit of 50, but a file named in the sources takes its
    // place: ZUL_FILE is written where ZUL_TOPO stood. The export copies this file without needing
    // a real grid in it.
    _sources._zul_file = write("limit.kvx", "limit\n");
    ASSERT_TRUE(exportTo(folder() + "zulfile.txt"));
    EXPECT_NE(content("zulfile.txt").find("\nLAUNCH_IT=-1\nZUL_FILE=./zul/limit.kvx\nZUL_TYPE=1"),
              std::string::npos);

    // The limit and its type are removed first, so that the wait for the wells is what explains
    // the -1 on the LAUNCH_IT line.
    _simulator->unsetUpperLimit();
    _simulator->getParameters()->setInt("ZUL_TYPE", 0);
    _simulator->getParameters()->setBool("COND_WELL_STOP_HONORED", true);
    ASSERT_TRUE(exportTo(folder() + "wells.txt"));
    EXPECT_NE(content("wells.txt").find("\n[NEW_SEQ]\nLAUNCH_IT=-1 # Wait for well honored\n"),
              std::string::npos);
}

TEST_F(BatchWriterTest, UpperLimitThatIsNeitherAFileNorFlatFailsTheExport) {
    simulate(5, "ZUL_TOPO = 50\n");
    Topo limit(domain().getGridParams());
    limit.fill(50.0);
    // One cell at 51 among cells at 50 is enough: a single ZUL_TOPO value can no longer describe
    // the limit, and `_sources` names no file to copy instead.
    limit.set_value_2d(3, 4, 51.0);
    ASSERT_TRUE(_simulator->loadUpperLimit(limit, 1)) << log();
    // An earlier file under the same name shows whether a failed export touches its target.
    write("kept.txt", "previous batch\n");
    EXPECT_FALSE(exportTo(folder() + "kept.txt"));
    EXPECT_TRUE(logged(ERROR, "Cannot dump sequence in " + folder() + "kept.txt"));
    EXPECT_EQ(content("kept.txt"), "previous batch\n");  // written aside, never replaced half-done
}

TEST_F(BatchWriterTest, TheCoefficientOfAMassBalanceSwitchedOffIsLeftOutSetOrNotAndTheFileLoads) {
    simulate(5);
    iParameters& parameters = *_simulator->getParameters();
    // Unset, as a project read back holds it, or at its default, as a fresh one does.
    for (const auto& [active, coefficient] :
         {std::pair(false, 1e30), std::pair(false, 0.2), std::pair(true, 0.5)}) {
        parameters.setBool("MASS_BAL_ACTIVE", active);
        parameters.setDouble("MASS_BAL_COEF", coefficient);
        ASSERT_TRUE(exportTo(folder() + "balance.txt")) << log();
        const std::string text = content("balance.txt");
        EXPECT_NE(text.find(active ? "\nMASS_BAL_ACTIVE=1\n" : "\nMASS_BAL_ACTIVE=0\n"), std::string::npos);
        // The coefficient must be present exactly when the balance is active: absent for 1e30 and
        // 0.2, present for 0.5.
        EXPECT_EQ(text.find("\nMASS_BAL_COEF=") != std::string::npos, active) << text;
        std::unique_ptr<iSimulator> other(createSimulator());
        CheckedRunner runner(*other);
        _sink.attach(*other->getTracer());
        EXPECT_TRUE(runner.load(folder() + "balance.txt")) << log();
    }
}

TEST_F(BatchWriterTest, MissingWellFileFailsTheCopy) {
    // An iteration has to run first, or the export would be refused for having no sequence and
    // never reach the copy.
    simulate(5);
    _sources._wells = {{"A", folder() + "missing.txt"}};
    EXPECT_FALSE(exportTo(folder() + "out.txt"));
    EXPECT_TRUE(logged(ERROR, "Cannot copy well file."));
    EXPECT_FALSE(exists("out.txt"));
}

TEST_F(BatchWriterTest, ActiveExpertSettingsAreWritten) {
    // The counterpart of the two absences checked in the export with copies: given a value, each
    // of these keywords gets its line.
    simulate(5, "BANK_EROD_COEFF = 0.5\nCOND_MIG_WELLS_FACTOR = 3\n");
    ASSERT_TRUE(exportTo(folder() + "out.txt"));
    const std::string text = content("out.txt");
    EXPECT_NE(text.find("\nBANK_EROD_COEFF=0.5\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nCOND_MIG_WELLS_FACTOR=3\n"), std::string::npos);
}

TEST_F(BatchWriterTest, SectionsReplayEachSequenceWithTheParametersItRanWith) {
    // Each sequence's section as it starts: the parameters in force, the seed the store holds.
    _runner->setSequenceHooks({[this](const BatchSequence&) {
                                   BatchSection& section = _sources._sequences.emplace_back();
                                   // The parameters are taken before the sequence runs, since the
                                   // next one changes the store: CHNL_WIDTH = 40 belongs to the
                                   // second section and not to the first.
                                   section.takeParameters(*_simulator->getParameters(),
                                                          _simulator->getParameters()->getInt("SIM_SEED"));
                                   // Holds minus the iteration at the start; the hook at the end
                                   // adds the iteration reached, which leaves the length. The
                                   // second sequence goes from 20 to 30, so -20 + 30 = 10.
                                   // Widening to 64 bits before negating keeps an unsigned count
                                   // from wrapping.
                                   section.launchIt = -int64_t{_simulator->getIteration()};
                               },
                               [this](const BatchSequence&) {
                                   // The section begun last is the one that ends now, as sequences
                                   // run one after another.
                                   _sources._sequences.back().launchIt += _simulator->getIteration();
                               }});
    ASSERT_EQ(loadAndRun("[GLOBAL]\nTOPO_FILE = @topo.kvx\n[NEW_SEQ]\n" + SMALL_GRID +
                         "LAUNCH_IT = 20\n[NEW_SEQ]\nCHNL_WIDTH = 40\nLAUNCH_IT = 10\n"
                         "[NEW_SEQ]\nAV_LOC_PROB1 = 0.9\nLAUNCH_IT = 15\nSNAP_SAVE_DIR = @own\n"),
              RunStatusCode::SUCCESS)
        << log();
    ASSERT_TRUE(exportTo(folder() + "sections.txt")) << log();
    const std::string text = content("sections.txt");
    size_t sections = 0;
    // Searching on from one past the last match finds each header once.
    for (size_t at = text.find("[NEW_SEQ]"); at != std::string::npos; at = text.find("[NEW_SEQ]", at + 1))
        ++sections;
    EXPECT_EQ(sections, 3u) << text;
    EXPECT_NE(text.find("[NEW_SEQ]\nLAUNCH_IT=20\nSIM_SEED=4321\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[NEW_SEQ]\nLAUNCH_IT=10\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nCHNL_WIDTH=40\n"), std::string::npos) << text;

    // The exported file run by a simulator of its own ends in the state of the batch, byte for byte.
    write("sections.txt", text + "SNAP_SAVE_DIR = @again\n");
    std::unique_ptr<iSimulator> other(createSimulator());
    // The SNAP_SAVE_DIR line added to the end of the text falls into the last section, so the
    // state is saved after the third sequence, just as the batch saved its own.
    ASSERT_EQ(CheckedRunner::runBatch(*other, folder() + "sections.txt"), RunStatusCode::SUCCESS)
        << other->getLastMessage();
    // The count runs on across sequences: 20 + 10 + 15.
    EXPECT_EQ(other->getIteration(), 45u);
    const std::vector<std::string> files = test::TempDir::entries(folder() + "own");
    // Without this check two empty folders would compare equal and the loop below would test
    // nothing.
    EXPECT_FALSE(files.empty());
    EXPECT_EQ(test::TempDir::entries(folder() + "again"), files);
    for (const std::string& file : files)
        EXPECT_TRUE(content("own/" + file) == content("again/" + file)) << file << " differs";
}

TEST_F(BatchWriterTest, PathWithoutFolderCopiesIntoTheWorkingDirectory) {
    simulate(5);
    _sources._wells = {{"A", write("a.txt", "well A\n")}};
    // Must come before the export, because "bare.txt" and its wells folder are resolved against
    // the working directory.
    WorkingDirectory here(folder());
    ASSERT_TRUE(exportTo("bare.txt")) << log();
    EXPECT_NE(content("bare.txt").find("\nWELL_FILE=./wells/a.txt\n"), std::string::npos);
    EXPECT_EQ(content("wells/a.txt"), "well A\n");
}

}  // namespace
}  // namespace ravol
