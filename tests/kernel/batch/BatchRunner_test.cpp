/*
 * Tests how a batch file is read, checked, refused and run. Most tests write a small text into a
 * temporary folder, load it through a `CheckedRunner`, then compare the messages kept in `_sink`
 * and the parsed `_settings` with what is expected. In the texts and messages "@" stands for that
 * folder, and `inFolder` puts the real path in its place. The table-driven tests call `SetUp()` by
 * hand for each row and clear `_sink`, because they count errors per row. The last tests run a
 * two-sequence batch with the simulator, step by step and in one go, and compare the files
 * written.
 */
#include "kernel/batch/BatchRunner.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

#include "BatchLoading.h"
#include "BatchRunning.h"
#include "interface/RunStatus.h"
#include "kernel/batch/BatchSequence.h"
#include "kernel/foundation/base/BaseDataFile.h"
#include "kernel/foundation/parameters/ParameterTable.h"
#include "support/NonRegularFiles.h"

namespace ravol {
namespace {

namespace fs = std::filesystem;
using test::BatchLoading;
using test::MINIMAL_GLOBAL;
using test::TempDir;

using test::CheckedRunner;
using test::DEBUG;
using test::ERROR;
using test::INFO;
using test::WARNING;

// The shortest sequence section that loads: one without a stop condition is refused with "never
// stops". It ends with a newline, so a test can append further lines and they still belong to this
// sequence.
const std::string ONE_SEQUENCE = "[NEW_SEQ]\nLAUNCH_IT = 5\n";

// One row of the load table: a batch text, whether it must load, and one message that must be told
// at the given level.
struct LoadCase {
    // Shown by SCOPED_TRACE when a row fails, so it should stay distinct from the other rows.
    const char* name;
    std::string text;
    bool loads;
    // Also decides how strict the row is: with ERROR the message must be the one error of the
    // load, while with WARNING or DEBUG the errors are not counted.
    int32_t level;
    std::string message;              // "@" stands for the folder
    std::string blockingFolder = "";  // a folder made where an output file should go
};

// Fixture of the tests on loading. It adds the input files that the batch texts name and a check
// shared by the tests whose refusals go through `runFile`.
class BatchRunnerTest : public BatchLoading {
protected:
    // The contents are mere placeholders: files such as well1.txt have to exist and open for a
    // load to accept them, as ReadsGlobalSettings shows, but they hold no real well data. Batch
    // texts may name them without a folder, since a bare well name is looked up beside the batch
    // file.
    void writeInputs() {
        write("well1.txt", "well 1\n");
        write("well2.txt", "well 2\n");
        write("traj.txt", "trajectory\n");
        write("surface.txt", "surface\n");
    }

    /// Runs `text` as "run.txt": refused at load for `refusal` ("@" the folder), its one reason, before
    /// anything runs or is written.
    void expectRefusedAtLoad(const std::string& text, const std::string& refusal) {
        // The error and warning counts below must cover this run alone, so whatever earlier rows
        // logged is dropped first.
        _sink.clear();
        const std::string path = write("run.txt", text);
        // `runFile` goes through load and run in one call, so a refusal that came too late would
        // show up as iterations done or an output written.
        EXPECT_EQ(CheckedRunner::runFile(*_simulator, path), RunStatusCode::FAILURE);
        EXPECT_TRUE(told(ERROR, inFolder(refusal))) << log();
        EXPECT_TRUE(logged(ERROR, "Error loading batch file!")) << log();
        // Two errors are expected here, the reason and the closing "Error loading batch file!". A
        // plain `load` gives just the reason, which is why the table tests count one.
        EXPECT_EQ(countLevel(ERROR), 2) << log();
        EXPECT_EQ(countLevel(WARNING), 0) << log();
        // This holds a meaning only for texts that name @topo.kvx as TOPO_FILE, as those built by
        // `aroundLine` do.
        EXPECT_FALSE(fs::exists(folder() + "topo.kvx")) << "nothing ran, nothing was written";
        EXPECT_EQ(_simulator->getIteration(), 0u);
    }
};

// Loads each row of the table without running it. The rows go through the sections, then the
// global keywords, then numbers too large for their fields, and pin the exact wording the user
// reads.
TEST_F(BatchRunnerTest, ReportsEveryProblemOfTheFile) {
    const std::string NOTHING =
        "Nothing to export (please use STATS_IT, STATS_AV, SLICE_Z, HISTO_DZ, TOPO_FILE, KVX_DZ, EXP_WELL or "
        "STATS_COND_FILE)";
    // The two lines that make a 3-D block acceptable. Rows may add a second KVX_DZ after them,
    // since the last line of a keyword wins: with "KVX_DZ = 0.04" appended, the cell height is
    // 0.04 and not 1.
    const std::string BLOCK = "KVX_FACIES = 1\nKVX_DZ = 1\n";
    // One character beyond MAX_LINE_LENGTH, the shortest line that breaks the limit. The rows
    // place it before [GLOBAL], inside it and in a sequence, so that each stage of the reading is
    // seen to apply the limit.
    const std::string ENDLESS = std::string(MAX_LINE_LENGTH + 1, '1') + "\n";
    // Built with "@" in the path, so that `inFolder` completes it like the messages written out by
    // hand.
    const std::string LONG_LINE = lineTooLongMessage("@run.txt");
    // Start of the message. The rows append what was found instead: either that the file holds
    // nothing but blanks and comments, or the first line that stands where [GLOBAL] should.
    const std::string NO_GLOBAL = "Missing [GLOBAL] section in batch file @run.txt";
    const std::string NO_SEQUENCE =
        "Missing [NEW_SEQ] section in batch file @run.txt: it ends with its [GLOBAL] section";
    // The "block too large" rows can be checked by hand. Between -10 and 10 a KVX_DZ of 0.00001
    // gives 20 / 0.00001 = 2000000 layers, times 40 x 40 columns = 3200000000 nodes; the smallest
    // step that fits is 20 x 1600 / 100000000 = 0.00032 m. On the default turbidite grid, 251 x
    // 201 = 50451 columns times 100 / 0.04 = 2500 layers gives 126127500 nodes.
    const LoadCase cases[] = {
        // The sections
        {"empty file", "", false, ERROR, NO_GLOBAL + ": it holds no line but blanks and comments"},
        {"comments only", "# batch\n\n   # indented comment\n", false, ERROR,
         NO_GLOBAL + ": it holds no line but blanks and comments"},
        {"lower-case section", "[global]\nTOPO_FILE = @t.txt\n" + ONE_SEQUENCE, false, ERROR,
         "Section header refused in batch file @run.txt, line '[global]': write the section header "
         "[GLOBAL], in capitals and without blanks"},
        {"keyword before the section", "TOPO_FILE = @t.txt\n[GLOBAL]\n" + ONE_SEQUENCE, false, ERROR,
         NO_GLOBAL + ", line 'TOPO_FILE = @t.txt'"},
        {"sequence before the section", "  # first\n" + ONE_SEQUENCE + "[GLOBAL]\nTOPO_FILE = @t.txt\n",
         false, ERROR, NO_GLOBAL + ", line '[NEW_SEQ]'"},
        {"section between blanks", "  # first\n  [GLOBAL] \t\r\nTOPO_FILE = @t.txt\r\n" + ONE_SEQUENCE, true,
         DEBUG, "Reading line: [GLOBAL]"},
        {"no sequence", MINIMAL_GLOBAL, false, ERROR, NO_SEQUENCE},
        {"comments after the global section", MINIMAL_GLOBAL + "\n# [NEW_SEQ]\n  \n", false, ERROR,
         NO_SEQUENCE},
        {"global header alone", "[GLOBAL]\n", false, ERROR, NO_SEQUENCE},
        {"another section", MINIMAL_GLOBAL + "[SEQ]\nLAUNCH_IT = 5\n", false, ERROR,
         "Section header refused in batch file @run.txt, line '[SEQ]': [SEQ] is not a section header: a "
         "batch file holds [GLOBAL], then one [NEW_SEQ] or more"},
        {"overlong first line", ENDLESS + MINIMAL_GLOBAL + ONE_SEQUENCE, false, ERROR, LONG_LINE},
        {"overlong global line", MINIMAL_GLOBAL + ENDLESS + ONE_SEQUENCE, false, ERROR, LONG_LINE},
        {"overlong sequence line", MINIMAL_GLOBAL + ONE_SEQUENCE + "LAUNCH_IT=" + ENDLESS, false, ERROR,
         LONG_LINE},
        {"global opener ends the file", "[GLOBAL]", false, ERROR,
         "Missing [NEW_SEQ] section in batch file @run.txt: it ends with its [GLOBAL] section"},
        {"sequence opener ends the file", MINIMAL_GLOBAL + "[NEW_SEQ]", false, ERROR,
         "Section refused in batch file @run.txt, line '[NEW_SEQ]': sequence #0 never stops: use LAUNCH_IT, "
         "ZUL_FILE, ZUL_TOPO or COND_WELL_STOP_HONORED keywords to stop the sequence"},
        {"empty global key", "[GLOBAL]\n= 5\nTOPO_FILE = @t.txt\n" + ONE_SEQUENCE, false, ERROR,
         "Line refused in batch file @run.txt, line '= 5': no keyword stands before '='"},
        {"empty sequence value", MINIMAL_GLOBAL + "[NEW_SEQ]\nZUL_TOPO =\nLAUNCH_IT = 5\n", false, ERROR,
         "Value refused in batch file @run.txt, line 'ZUL_TOPO =': ZUL_TOPO takes a finite number, not ''"},
        {"empty text value", MINIMAL_GLOBAL + "[NEW_SEQ]\nZUL_FILE =\nLAUNCH_IT = 5\n", false, ERROR,
         "Value refused in batch file @run.txt, line 'ZUL_FILE =': ZUL_FILE is given no value"},
        {"stop on wells without wells", MINIMAL_GLOBAL + "[NEW_SEQ]\nCOND_WELL_STOP_HONORED = 1\n", false,
         ERROR,
         "COND_WELL_STOP_HONORED asks for a stop once the wells are honoured, which WELL_FILE gives in the "
         "[GLOBAL] section, and no WELL_FILE is given, nor has the run a well from a loaded state: it would "
         "act on nothing; add WELL_FILE or remove the line"},
        {"stop on wells off", MINIMAL_GLOBAL + ONE_SEQUENCE + "COND_WELL_STOP_HONORED = 0\n", true, DEBUG,
         "  Reading line: COND_WELL_STOP_HONORED = 0"},
        {"line without =", MINIMAL_GLOBAL + ONE_SEQUENCE + "LAUNCH_IT 7\n[NEW_SEQ]\nLAUNCH_IT = 0\n", false,
         ERROR,
         "Line refused in batch file @run.txt, line 'LAUNCH_IT 7': a line is KEYWORD = value, a section "
         "header or a comment starting with '#', and this one holds no '='"},
        // Global keywords
        {"nothing to export",
         "[GLOBAL]\nVERBOSE = 1\nTRACE_LEVEL = 5\nWELL_FILE = well1.txt\n" + ONE_SEQUENCE, false, ERROR,
         NOTHING},
        {"turbidite 3", MINIMAL_GLOBAL + "USE_TURBIDITE = 3\n" + ONE_SEQUENCE, false, ERROR,
         "Wrong turbidite option (use 0 or 1 as 2 is now deprecated)"},
        {"turbidite -1", MINIMAL_GLOBAL + "USE_TURBIDITE = -1\n" + ONE_SEQUENCE, false, ERROR,
         "Wrong turbidite option (use 0 or 1 as 2 is now deprecated)"},
        {"missing well file", MINIMAL_GLOBAL + "WELL_FILE = missing.txt\n" + ONE_SEQUENCE, false, ERROR,
         "Cannot read well file missing.txt"},
        {"missing trajectory file",
         MINIMAL_GLOBAL + "WELL_FILE = well1.txt\nWELL_TRAJ = nope/traj.txt\n" + ONE_SEQUENCE, false, ERROR,
         "Cannot read well trajectory file nope/traj.txt"},
        {"fewer names than wells",
         MINIMAL_GLOBAL + "WELL_FILE = well1.txt\nWELL_FILE = well2.txt\nWELL_NAME = W1\n" + ONE_SEQUENCE,
         false, ERROR, "Please, provide the same number of well names than well files"},
        {"fewer trajectories than wells",
         MINIMAL_GLOBAL + "WELL_FILE = well1.txt\nWELL_FILE = well2.txt\nWELL_TRAJ = traj.txt\n" +
             ONE_SEQUENCE,
         false, ERROR, "Please, provide the same number of well trajectories than well files"},
        {"classes without a type",
         MINIMAL_GLOBAL + "WELL_FILE = well1.txt\nUSER_CLASS_FAC_ID = 2\n" + ONE_SEQUENCE, false, ERROR,
         "Please, indicate the appropriate user class type (discrete (2) or continue (3))"},
        {"discrete classes mismatch",
         MINIMAL_GLOBAL + "WELL_FILE = well1.txt\n" +
             "USER_CLASS_TYPE = 2\nUSER_CLASS_FAC_ID = 2\nUSER_CLASS_FAC_ID = 8\nUSER_CLASS_ATT = sand\n" +
             ONE_SEQUENCE,
         false, ERROR, "Using user class type 2 (discrete), facies id and attribute sizes mismatch"},
        {"discrete classes without facies",
         MINIMAL_GLOBAL + "WELL_FILE = well1.txt\nUSER_CLASS_TYPE = 2\n" + ONE_SEQUENCE, false, ERROR,
         "Using user class type 2 (discrete), facies id and attribute sizes mismatch"},
        {"continuous classes mismatch",
         MINIMAL_GLOBAL +
             "WELL_FILE = well1.txt\nUSER_CLASS_TYPE = 3\nUSER_CLASS_FAC_ID = 2\nUSER_CLASS_MIN_ITV = 0\n" +
             ONE_SEQUENCE,
         false, ERROR, "Using user class type 3 (continue), facies id and interval sizes mismatch"},
        {"discrete classes out of order",
         MINIMAL_GLOBAL + "WELL_FILE = well1.txt\n" +
             "USER_CLASS_TYPE = 2\nUSER_CLASS_FAC_ID = 8\nUSER_CLASS_ATT = shale\nUSER_CLASS_FAC_ID = 2\n"
             "USER_CLASS_ATT = sand\n" +
             ONE_SEQUENCE,
         false, ERROR, "Error loading user classes: Your classes must be ordered in decreasing grain size"},
        {"continuous classes out of order",
         MINIMAL_GLOBAL + "WELL_FILE = well1.txt\n" +
             "USER_CLASS_TYPE = 3\nUSER_CLASS_FAC_ID = 8\nUSER_CLASS_MIN_ITV = 0\nUSER_CLASS_MAX_ITV = 1\n"
             "USER_CLASS_FAC_ID = 2\nUSER_CLASS_MIN_ITV = 1\nUSER_CLASS_MAX_ITV = 2\n" +
             ONE_SEQUENCE,
         false, ERROR, "Error loading user classes: Your classes must be ordered in decreasing grain size"},
        {"unreadable basement", MINIMAL_GLOBAL + "BASEMENT_TOPO = @none.txt\n" + ONE_SEQUENCE, false, ERROR,
         "Basement topography file @none.txt is not readable"},
        {"basement facies 14",
         MINIMAL_GLOBAL + "BASEMENT_TOPO = @surface.txt\nBASEMENT_FACIES = 14\n" + ONE_SEQUENCE, false, ERROR,
         "Basement facies 14 out of range"},
        {"basement facies 13",
         MINIMAL_GLOBAL + "BASEMENT_TOPO = @surface.txt\nBASEMENT_FACIES = 13\n" + ONE_SEQUENCE, true,
         WARNING,
         "BASEMENT_FACIES now deprecated. Please use NEW_TOPO & NEW_TOPO_FACIES and the value 1 for "
         "NEW_TOPO_MODE in "
         "the first sequence"},
        {"unreadable flattening surface", MINIMAL_GLOBAL + "FLATTENING_FILE = @none.txt\n" + ONE_SEQUENCE,
         false, ERROR, "Flattening surface file @none.txt is not readable"},
        {"block without cell height", "[GLOBAL]\nKVX_FACIES = 1\n" + ONE_SEQUENCE, false, ERROR,
         "KVX_FACIES asks for a 3-D block, whose cell height KVX_DZ gives, and no KVX_DZ is given: it would "
         "act on nothing; add KVX_DZ or remove the line"},
        {"block cell height 0", "[GLOBAL]\nKVX_FACIES = 1\nKVX_DZ = 0\n" + ONE_SEQUENCE, false, ERROR,
         "Wrong KVX_DZ value (must be > 0.)"},
        {"block without content", "[GLOBAL]\nKVX_DZ = 1\n" + ONE_SEQUENCE, false, ERROR,
         "KVX_FACIES or KVX_GRAIN or KVX_AGE keyword is missing"},
        {"block name with period",
         "[GLOBAL]\n" + BLOCK + "KVX_IT = 100\nKVX_FILE = @out.kvx\n" + ONE_SEQUENCE, true, WARNING,
         "KVX_FILE keyword is ignored while using KVX_IT."},
        {"block file in a missing folder", "[GLOBAL]\n" + BLOCK + "KVX_FILE = @no/out.kvx\n" + ONE_SEQUENCE,
         false, ERROR, "KVX_FILE @no/out.kvx is not writable: No such file or directory"},
        {"block too large between given bounds",
         "[GLOBAL]\n" + BLOCK +
             "KVX_DZ = 0.00001\nKVX_ZBOT = -10\nKVX_ZTOP = 10\n[NEW_SEQ]\nDOMAIN_NX = 40\n"
             "DOMAIN_NY = 40\nLAUNCH_IT = 5\n",
         false, ERROR,
         "Block too large: 40 x 40 columns x 2000000 layers = 3200000000 nodes, more than the 100000000 a "
         "grid "
         "file can hold; a KVX_DZ of 0.00032 m or more fits"},
        {"block too large on the default turbidite grid",
         "[GLOBAL]\nUSE_TURBIDITE = 1\n" + BLOCK + "KVX_DZ = 0.04\nKVX_ZBOT = -50\nKVX_ZTOP = 50\n" +
             ONE_SEQUENCE,
         false, ERROR,
         "Block too large: 251 x 201 columns x 2500 layers = 126127500 nodes, more than the 100000000 a grid "
         "file "
         "can hold; a KVX_DZ of 0.05045 m or more fits"},
        {"block between reversed bounds",
         "[GLOBAL]\n" + BLOCK + "KVX_ZBOT = 5\nKVX_ZTOP = 1\n" + ONE_SEQUENCE, false, ERROR,
         "KVX_ZTOP = 1 must be above KVX_ZBOT = 5"},
        {"block order", "[GLOBAL]\n" + BLOCK + "KVX_ORDER = +Y +Y +Z\n" + ONE_SEQUENCE, false, ERROR,
         "KVX_ORDER value +Y +Y +Z is not valid"},
        {"topography file", "[GLOBAL]\nTOPO_FILE = @no/topo.txt\n" + ONE_SEQUENCE, false, ERROR,
         "TOPO_FILE @no/topo.txt is not writable: No such file or directory"},
        {"topography file of a name too long",
         "[GLOBAL]\nTOPO_FILE = @" + std::string(256, 't') + "\n" + ONE_SEQUENCE, false, ERROR,
         "TOPO_FILE @" + std::string(256, 't') + " is not writable: File name too long"},
        {"statistics twice", "[GLOBAL]\nSTATS_IT = 50\nSTATS_AV = 1\n" + ONE_SEQUENCE, false, ERROR,
         "Only one out of STATS_IT or STATS_AV keyword must be used"},
        {"statistics without period", "[GLOBAL]\nSTATS_PROPS = 1\n" + ONE_SEQUENCE, false, ERROR,
         "STATS_PROPS asks for statistics tables, whose lines STATS_IT or STATS_AV schedule, and no STATS_IT "
         "or STATS_AV is given: it would act on nothing; add one of STATS_IT or STATS_AV or remove the line"},
        {"statistics file", "[GLOBAL]\nSTATS_AV = 1\nSTATS_FILE = @no/s.csv\n" + ONE_SEQUENCE, false, ERROR,
         "STATS_FILE @no/s.csv is not writable: No such file or directory"},
        {"centerline statistics file", "[GLOBAL]\nSTATS_IT = 10\nSTATS_CL_FILE = @no/c.csv\n" + ONE_SEQUENCE,
         false, ERROR, "STATS_CL_FILE @no/c.csv is not writable: No such file or directory"},
        {"conditioning statistics without wells", "[GLOBAL]\nSTATS_COND_FILE = @cond.csv\n" + ONE_SEQUENCE,
         false, ERROR,
         "STATS_COND_FILE asks for statistics of the conditioning wells, and no WELL_FILE is given, nor has "
         "the run a well from a loaded state: it would act on nothing; add WELL_FILE or remove the line"},
        {"conditioning statistics file",
         "[GLOBAL]\nWELL_FILE = well1.txt\nSTATS_COND_FILE = @no/c.csv\n" + ONE_SEQUENCE, false, ERROR,
         "STATS_COND_FILE @no/c.csv is not writable: No such file or directory"},
        {"slice names", "[GLOBAL]\nSLICE_Z = 1\nSLICE_Z = 2\nSLICE_FILE = @s.kvx\n" + ONE_SEQUENCE, false,
         ERROR, "Please, provide the same number of slices file name than required slices"},
        {"slice file", "[GLOBAL]\nSLICE_Z = 1\nSLICE_FILE = @no/s.kvx\n" + ONE_SEQUENCE, false, ERROR,
         "SLICE_FILE @no/s.kvx is not writable: No such file or directory"},
        {"histogram class height 0", "[GLOBAL]\nHISTO_DZ = 0\n" + ONE_SEQUENCE, false, ERROR,
         "Wrong HISTO_DZ or HISTO_NZ value (must be > 0.)"},
        {"histogram classes only", "[GLOBAL]\nHISTO_NZ = 20\n" + ONE_SEQUENCE, true, DEBUG,
         "  Reading line: HISTO_NZ = 20"},
        {"histogram file", "[GLOBAL]\nHISTO_NZ = 20\nHISTO_FILE = @no/h.csv\n" + ONE_SEQUENCE, false, ERROR,
         "HISTO_FILE @no/h.csv is not writable: No such file or directory"},
        {"input wells histogram", "[GLOBAL]\nHISTO_NZ = 20\nWELL_FILE = well1.txt\n" + ONE_SEQUENCE, false,
         ERROR,
         "Input wells histogram file @run_inw_histo.csv is not writable: @run_inw_histo.csv is a folder, not "
         "a regular file",
         "run_inw_histo.csv"},
        {"extracted wells histogram", "[GLOBAL]\nHISTO_NZ = 20\nEXP_WELL = 1;2;0;10\n" + ONE_SEQUENCE, false,
         ERROR,
         "Extracted wells histogram file @run_outw_histo.csv is not writable: @run_outw_histo.csv is a "
         "folder, not a regular file",
         "run_outw_histo.csv"},
        {"extracted well file", "[GLOBAL]\nEXP_WELL = 1;2;0;10\n" + ONE_SEQUENCE, false, ERROR,
         "Extracted well file @w_1_2.rvw is not writable: @w_1_2.rvw is a folder, not a regular file",
         "w_1_2.rvw"},
        {"text for a number", MINIMAL_GLOBAL + "KVX_ZTOP = high\n" + ONE_SEQUENCE, false, ERROR,
         "Value refused in batch file @run.txt, line 'KVX_ZTOP = high': KVX_ZTOP takes a finite number, not "
         "'high'"},
        {"unknown keyword", MINIMAL_GLOBAL + "KVX_TOP = high\n" + ONE_SEQUENCE, false, ERROR,
         "Keyword refused in batch file @run.txt, line 'KVX_TOP = high': KVX_TOP is not a keyword of the "
         "[GLOBAL] section"},
        {"text for a whole number", MINIMAL_GLOBAL + "TRACE_LEVEL = high\n" + ONE_SEQUENCE, false, ERROR,
         "Value refused in batch file @run.txt, line 'TRACE_LEVEL = high': TRACE_LEVEL takes a whole number, "
         "not 'high'"},
        {"snapshot to load in global", MINIMAL_GLOBAL + "SNAP_LOAD_DIR = @snap\n" + ONE_SEQUENCE, false,
         ERROR,
         "Keyword refused in batch file @run.txt, line 'SNAP_LOAD_DIR = @snap': SNAP_LOAD_DIR belongs to a "
         "[NEW_SEQ] section, not to the [GLOBAL] section"},
        {"sequence keyword in global", MINIMAL_GLOBAL + "LAUNCH_IT = 100\n" + ONE_SEQUENCE, false, ERROR,
         "Keyword refused in batch file @run.txt, line 'LAUNCH_IT = 100': LAUNCH_IT belongs to a [NEW_SEQ] "
         "section, not to the [GLOBAL] section"},
        {"extracted well with an empty field", MINIMAL_GLOBAL + "EXP_WELL = 1;;3;4\n" + ONE_SEQUENCE, false,
         ERROR,
         "Value refused in batch file @run.txt, line 'EXP_WELL = 1;;3;4': EXP_WELL takes a whole number, not "
         "''"},
        {"extracted well with a text field", MINIMAL_GLOBAL + "EXP_WELL = a;2;3;4\n" + ONE_SEQUENCE, false,
         ERROR,
         "Value refused in batch file @run.txt, line 'EXP_WELL = a;2;3;4': EXP_WELL takes a whole number, "
         "not "
         "'a'"},
        {"extracted well with a real index", MINIMAL_GLOBAL + "EXP_WELL = 1;2.5;3;4\n" + ONE_SEQUENCE, false,
         ERROR,
         "Value refused in batch file @run.txt, line 'EXP_WELL = 1;2.5;3;4': EXP_WELL takes a whole number, "
         "not "
         "'2.5'"},
        {"extracted well with a decimal comma", MINIMAL_GLOBAL + "EXP_WELL = 1;2;0,5;4\n" + ONE_SEQUENCE,
         false, ERROR,
         "Value refused in batch file @run.txt, line 'EXP_WELL = 1;2;0,5;4': EXP_WELL takes a finite number, "
         "not '0,5'"},
        {"extracted well with a fifth field", MINIMAL_GLOBAL + "EXP_WELL = 1;2;0;4;5\n" + ONE_SEQUENCE, false,
         ERROR,
         "Value refused in batch file @run.txt, line 'EXP_WELL = 1;2;0;4;5': EXP_WELL takes a finite number, "
         "not '4;5'"},
        // Whole numbers beyond what their fields hold, never wrapped or cut.
        {"facies id out of a byte",
         MINIMAL_GLOBAL + "USER_CLASS_TYPE = 2\nUSER_CLASS_ATT = sand\nUSER_CLASS_FAC_ID = 258\n" +
             ONE_SEQUENCE,
         false, ERROR,
         "Value refused in batch file @run.txt, line 'USER_CLASS_FAC_ID = 258': USER_CLASS_FAC_ID = 258 is "
         "out of [0, 255], the whole numbers USER_CLASS_FAC_ID holds"},
        {"negative facies id",
         MINIMAL_GLOBAL + "USER_CLASS_TYPE = 2\nUSER_CLASS_ATT = sand\nUSER_CLASS_FAC_ID = -1\n" +
             ONE_SEQUENCE,
         false, ERROR,
         "Value refused in batch file @run.txt, line 'USER_CLASS_FAC_ID = -1': USER_CLASS_FAC_ID = -1 is out "
         "of [0, 255], the whole numbers USER_CLASS_FAC_ID holds"},
        {"integer out of range", MINIMAL_GLOBAL + "BASEMENT_FACIES = 3000000000\n" + ONE_SEQUENCE, false,
         ERROR,
         "Value refused in batch file @run.txt, line 'BASEMENT_FACIES = 3000000000': BASEMENT_FACIES = "
         "3000000000 is out of [-2147483648, 2147483646], the whole numbers BASEMENT_FACIES holds"},
        {"statistics interval", MINIMAL_GLOBAL + "STATS_IT = 2147483648\n" + ONE_SEQUENCE, false, ERROR,
         "Value refused in batch file @run.txt, line 'STATS_IT = 2147483648': STATS_IT = 2147483648 is "
         "out of [-2147483648, 2147483646], the whole numbers STATS_IT holds"},
        {"block interval", MINIMAL_GLOBAL + "KVX_IT = -2147483649\n" + ONE_SEQUENCE, false, ERROR,
         "Value refused in batch file @run.txt, line 'KVX_IT = -2147483649': KVX_IT = -2147483649 is out of "
         "[-2147483648, 2147483646], the whole numbers KVX_IT holds"},
        {"turbidite option", MINIMAL_GLOBAL + "USE_TURBIDITE = 4294967296\n" + ONE_SEQUENCE, false, ERROR,
         "Value refused in batch file @run.txt, line 'USE_TURBIDITE = 4294967296': USE_TURBIDITE = "
         "4294967296 is out of [-2147483648, 2147483646], the whole numbers USE_TURBIDITE holds"},
        {"trace level", MINIMAL_GLOBAL + "TRACE_LEVEL = 4294967296\n" + ONE_SEQUENCE, false, ERROR,
         "Value refused in batch file @run.txt, line 'TRACE_LEVEL = 4294967296': TRACE_LEVEL = 4294967296 is "
         "out of [-2147483648, 2147483646], the whole numbers TRACE_LEVEL holds"},
        {"user class type", MINIMAL_GLOBAL + "USER_CLASS_TYPE = 4294967298\n" + ONE_SEQUENCE, false, ERROR,
         "Value refused in batch file @run.txt, line 'USER_CLASS_TYPE = 4294967298': USER_CLASS_TYPE = "
         "4294967298 is out of [0, 3] (1 standard facies, 2 discrete, 3 continuous user classes; 0 as "
         "earlier "
         "exports wrote it for none)"},
        // A type outside the three kinds (and the 0 of old exports) is no kind.
        {"user class type 4", MINIMAL_GLOBAL + "USER_CLASS_TYPE = 4\n" + ONE_SEQUENCE, false, ERROR,
         "Value refused in batch file @run.txt, line 'USER_CLASS_TYPE = 4': USER_CLASS_TYPE = 4 is out of "
         "[0, 3] (1 standard facies, 2 discrete, 3 continuous user classes; 0 as earlier exports wrote it "
         "for "
         "none)"},
        {"extracted well's column", MINIMAL_GLOBAL + "EXP_WELL = 4294967297;2;0;10\n" + ONE_SEQUENCE, false,
         ERROR,
         "Value refused in batch file @run.txt, line 'EXP_WELL = 4294967297;2;0;10': EXP_WELL = "
         "4294967297 is out of [-2147483648, 2147483646], the whole numbers EXP_WELL holds"},
        {"backslash names", MINIMAL_GLOBAL + "FLATTENING_FILE = @sub\\flat.txt\n" + ONE_SEQUENCE, false,
         DEBUG, "File name @sub\\flat.txt read as @sub/flat.txt"},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest calls SetUp once per test, not per row, so it is called again here to begin
        // each row anew.
        SetUp();
        writeInputs();
        // A folder standing at an output's name cannot be opened as a file, whatever the rights of
        // the user running the tests. It must be there before the load, because the load is what
        // checks the outputs.
        if (!c.blockingFolder.empty()) fs::create_directory(folder() + c.blockingFolder);
        EXPECT_EQ(load(c.text), c.loads) << log();
        EXPECT_TRUE(told(c.level, inFolder(c.message))) << log();
        // Rows of another level may still fail to load: "backslash names" expects a DEBUG message
        // about the name as read, and is refused because sub/flat.txt does not exist. Its errors
        // are therefore not counted.
        if (c.level == ERROR) {
            EXPECT_EQ(countLevel(ERROR), 1) << log();
        }
        // Without this the next row would count this row's errors as its own.
        _sink.clear();
    }
}

// The batch file around a line: a small grid, a final topography and two short sequences.
std::string aroundLine(const std::string& global, const std::string& first, const std::string& second) {
    // Each argument lands at the end of its section, so it can override a keyword set before it,
    // such as LAUNCH_IT. It must be empty or end with a newline, otherwise the [NEW_SEQ] header
    // that follows would be joined to its last line.
    return "[GLOBAL]\nTOPO_FILE = @topo.kvx\n" + global +
           "[NEW_SEQ]\nDOMAIN_NX = 20\nDOMAIN_NY = 20\nLAUNCH_IT = 2\n" + first +
           "[NEW_SEQ]\nLAUNCH_IT = 2\n" + second;
}

// Puts a single bad line in one of three places of an otherwise valid batch and expects a refusal
// that names the line, the keyword and the section. `expectRefusedAtLoad` also checks that nothing
// was run or written.
TEST_F(BatchRunnerTest, AKeywordThatCannotActWhereItStandsStopsTheBatchBeforeAnythingRuns) {
    const std::string GLOBAL = "the [GLOBAL] section";
    const std::string SEQUENCE = "a [NEW_SEQ] section";
    const std::string IN_SEQUENCE = " is not a keyword of " + SEQUENCE;
    const std::string IN_GLOBAL = " is not a keyword of " + GLOBAL;
    // Named after the section where the line wrongly stands: STATS_IT in a sequence gives
    // "STATS_IT belongs to the [GLOBAL] section, not to a [NEW_SEQ] section". TO_GLOBAL is the
    // reverse.
    const std::string TO_SEQUENCE = " belongs to " + GLOBAL + ", not to " + SEQUENCE;
    const std::string TO_GLOBAL = " belongs to " + SEQUENCE + ", not to " + GLOBAL;
    // Exactly one of the three places is filled in each row, because the expected message is built
    // by joining them into one line.
    struct Case {
        std::string global;  // the line in [GLOBAL], or
        std::string first;   // in the first [NEW_SEQ], or
        std::string second;  // in the second
        std::string reason;
    };
    // The hint about capitals is expected where the same letters in capitals make a keyword:
    // chnl_width gets it, FOO_BAR does not. SED_LOAD_VOL_15 counts as unknown because the grain
    // size classes are numbered from 0 and 14 is the last of the 15.
    const Case cases[] = {
        // Misspelt, unknown, in small letters: texts and numbers, with a value or none.
        {"", "NEW_CL_FLIE = @cl.txt", "", "NEW_CL_FLIE" + IN_SEQUENCE},
        {"", "SNAP_LOAD_DIRR = @snap", "", "SNAP_LOAD_DIRR" + IN_SEQUENCE},
        {"", "snap_load_dir = @snap", "",
         "snap_load_dir" + IN_SEQUENCE + " (keywords are in capitals: SNAP_LOAD_DIR)"},
        {"", "chnl_width = 40", "", "chnl_width" + IN_SEQUENCE + " (keywords are in capitals: CHNL_WIDTH)"},
        {"", "FOO_BAR = 3", "", "FOO_BAR" + IN_SEQUENCE},
        {"", "FOO_BAR =", "", "FOO_BAR" + IN_SEQUENCE},
        {"", "SED_LOAD_VOL_15 = 3", "", "SED_LOAD_VOL_15" + IN_SEQUENCE},
        {"", "SIM_TYPE = Turbidite", "", "SIM_TYPE" + IN_SEQUENCE},
        {"", "", "CHNL_WIDHT = 30", "CHNL_WIDHT" + IN_SEQUENCE},
        {"KVX_FLIE = @block.kvx", "", "", "KVX_FLIE" + IN_GLOBAL},
        {"stats_it = 10", "", "", "stats_it" + IN_GLOBAL + " (keywords are in capitals: STATS_IT)"},
        {"FOO_BAR = 3", "", "", "FOO_BAR" + IN_GLOBAL},
        {"FOO_BAR =", "", "", "FOO_BAR" + IN_GLOBAL},
        // In the wrong section.
        {"", "STATS_IT = 10", "", "STATS_IT" + TO_SEQUENCE},
        {"", "VERBOSE = 1", "", "VERBOSE" + TO_SEQUENCE},
        {"", "", "WELL_FILE = @well1.txt", "WELL_FILE" + TO_SEQUENCE},
        {"LAUNCH_IT = 5", "", "", "LAUNCH_IT" + TO_GLOBAL},
        {"SIM_SEED = 5", "", "", "SIM_SEED" + TO_GLOBAL},
        {"NEW_CL_FILE = @cl.txt", "", "", "NEW_CL_FILE" + TO_GLOBAL},
        {"NEW_TOPO = @topo.txt", "", "", "NEW_TOPO" + TO_GLOBAL},
        {"SNAP_LOAD_DIR = @snap", "", "", "SNAP_LOAD_DIR" + TO_GLOBAL},
        {"SNAP_SAVE_DIR = @snap", "", "", "SNAP_SAVE_DIR" + TO_GLOBAL},
    };
    for (const Case& c : cases) {
        // Since two of the three parts are empty, the sum is the bad line itself, as the message
        // must quote it.
        const std::string line = c.global + c.first + c.second;
        SCOPED_TRACE(line);
        SetUp();
        writeInputs();
        // The newline is added here and not in the table, so that the rows can be quoted as they
        // are in the expected message.
        expectRefusedAtLoad(
            aroundLine(c.global.empty() ? "" : c.global + "\n", c.first.empty() ? "" : c.first + "\n",
                       c.second.empty() ? "" : c.second + "\n"),
            "Keyword refused in batch file @run.txt, line '" + line + "': " + c.reason);
    }
}

// Covers lines whose form is wrong rather than their keyword: headers, lines without "=", and
// lines lacking a keyword or a value. The refusals differ too much to be built from parts, so each
// row holds its full message.
TEST_F(BatchRunnerTest, ALineThatIsNoCommentBlankHeaderOrKeywordLineStopsTheBatchBeforeAnythingRuns) {
    const std::string NO_EQUALS =
        "a line is KEYWORD = value, a section header or a comment starting with '#', and this one holds no "
        "'='";
    const std::string SEQUENCE_CAPITALS =
        "write the section header [NEW_SEQ], in capitals and without blanks";
    // Unlike the rows of the test above, these texts carry their own newlines and may hold several
    // lines; the first bad one is what the message quotes. Outer blanks are gone from the quote:
    // "WELL_NAME =  " is shown as 'WELL_NAME ='. In the KVX_FACIES and KVX_DZ rows both a
    // misplaced keyword and an incomplete block are present, and the misplaced keyword must be the
    // one reported.
    const struct {
        std::string global;  // lines of [GLOBAL], or
        std::string first;   // of the first [NEW_SEQ], or
        std::string second;  // of the second
        std::string refusal;
    } cases[] = {
        // A header as a hurried hand types it, a header where none may stand, text after a header.
        {"", "[new_seq]\nLAUNCH_IT = 3\n", "",
         "Section header refused in batch file @run.txt, line '[new_seq]': " + SEQUENCE_CAPITALS},
        {"", "[ NEW_SEQ ]\nLAUNCH_IT = 3\n", "",
         "Section header refused in batch file @run.txt, line '[ NEW_SEQ ]': " + SEQUENCE_CAPITALS},
        {"", "", "[GLOBAL]\nSTATS_IT = 1\n",
         "Section header refused in batch file @run.txt, line '[GLOBAL]': a batch file holds one [GLOBAL] "
         "section, at its top"},
        {"[GLOBAL]\n", "", "",
         "Section header refused in batch file @run.txt, line '[GLOBAL]': a batch file holds one [GLOBAL] "
         "section, at its top"},
        {"", "", "[NEW_SEQ] LAUNCH_IT = 3\n",
         "Section header refused in batch file @run.txt, line '[NEW_SEQ] LAUNCH_IT = 3': only a comment "
         "starting with '#' "
         "may follow a section header"},
        {"[NEW SEQ]\n", "", "",
         "Section header refused in batch file @run.txt, line '[NEW SEQ]': [NEW SEQ] is not a section "
         "header: a batch file "
         "holds [GLOBAL], then one [NEW_SEQ] or more"},
        // A line without "=", or without a keyword or a value.
        {"", "SNAP_SAVE_DIR @snap\n", "",
         "Line refused in batch file @run.txt, line 'SNAP_SAVE_DIR @snap': " + NO_EQUALS},
        {"", "", "LAUNCH_IT 2\n", "Line refused in batch file @run.txt, line 'LAUNCH_IT 2': " + NO_EQUALS},
        {"STATS_IT\n", "", "", "Line refused in batch file @run.txt, line 'STATS_IT': " + NO_EQUALS},
        {"", "=\n", "", "Line refused in batch file @run.txt, line '=': no keyword stands before '='"},
        {"= @topo.kvx\n", "", "",
         "Line refused in batch file @run.txt, line '= @topo.kvx': no keyword stands before '='"},
        {"", "SNAP_LOAD_DIR =\n", "",
         "Value refused in batch file @run.txt, line 'SNAP_LOAD_DIR =': SNAP_LOAD_DIR is given no value"},
        {"", "", "NEW_CL_FILE =\n",
         "Value refused in batch file @run.txt, line 'NEW_CL_FILE =': NEW_CL_FILE is given no value"},
        {"WELL_NAME =  \n", "", "",
         "Value refused in batch file @run.txt, line 'WELL_NAME =': WELL_NAME is given no value"},
        {"", "SNAP_SAVE_DIR == @snap\n", "",
         "Value refused in batch file @run.txt, line 'SNAP_SAVE_DIR == @snap': SNAP_SAVE_DIR takes its value "
         "after one "
         "'=', not '= @snap'"},
        // A keyword of the other section is told as such, whatever the settings it leaves unfinished.
        {"KVX_FACIES = 1\n", "KVX_DZ = 0.04\n", "",
         "Keyword refused in batch file @run.txt, line 'KVX_DZ = 0.04': KVX_DZ belongs to the [GLOBAL] "
         "section, "
         "not to a [NEW_SEQ] section"},
        {"KVX_DZ = 1\n", "", "KVX_FACIES = 1\n",
         "Keyword refused in batch file @run.txt, line 'KVX_FACIES = 1': KVX_FACIES belongs to the [GLOBAL] "
         "section, not to a [NEW_SEQ] section"},
        // A byte-order mark anywhere but at the start of the file.
        {"", std::string(BYTE_ORDER_MARK) + "LAUNCH_IT = 2\n", "",
         "Keyword refused in batch file @run.txt, line '" + std::string(BYTE_ORDER_MARK) +
             "LAUNCH_IT = 2': " + std::string(BYTE_ORDER_MARK) +
             "LAUNCH_IT is not a keyword of a [NEW_SEQ] section"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.global + c.first + c.second);
        // No input files are written here, since no row gets as far as opening one.
        SetUp();
        expectRefusedAtLoad(aroundLine(c.global, c.first, c.second), c.refusal);
    }
}

// The accepting side of the refusals above: marks, line ends, comments and "=" signs that a load
// must take without an error or a warning.
TEST_F(BatchRunnerTest, LinesAreReadAsUsersWriteThem) {
    // Written by an editor on Windows: a byte-order mark, "\r\n"; a comment after a header and after a
    // number, which may hold "="; a value that holds "=" in either section.
    const std::string text = std::string(BYTE_ORDER_MARK) +
                             "[GLOBAL] # the outputs\r\nTOPO_FILE = @t=1.kvx\r\n"
                             "[NEW_SEQ]\t# first\r\nCHNL_WIDTH = 45 # default = 30\r\nLAUNCH_IT = 2\r\n"
                             "SNAP_SAVE_DIR = @state_it=3\r\n"
                             "[NEW_SEQ]#second\r\nLAUNCH_IT=1\r\n";
    // ASSERT and not EXPECT, because the lines below index the sequences and would go out of
    // bounds after a failed load.
    ASSERT_TRUE(load(text)) << log();
    const BatchSettings& settings = _runner->_settings;
    // The line is split at its first "=", so the second one stays in the name. An "=" at the very
    // start of a value is another matter and is refused, as the "SNAP_SAVE_DIR == @snap" row
    // shows.
    EXPECT_EQ(settings._topo_file, folder() + "t=1.kvx");
    ASSERT_EQ(settings._sequences.size(), 2u);
    // After a number, a blank and "#" start a comment, so "45 # default = 30" is read as 45 and
    // the "=" in the comment does no harm.
    EXPECT_EQ(settings._sequences[0]._parameters.at("CHNL_WIDTH"), 45.0);
    EXPECT_EQ(settings._sequences[0]._snap_save_dir, folder() + "state_it=3");
    // The header of this sequence is "[NEW_SEQ]#second": a comment may touch a header, whereas
    // "SIM_SEED = 5#6" is refused because after a number the "#" needs a blank before it.
    EXPECT_EQ(settings._sequences[1]._launch_it, 1);
    EXPECT_EQ(countLevel(ERROR) + countLevel(WARNING), 0) << log();
}

// A variant of a keyword that a user may type by mistake: small letters, or a letter doubled.
std::vector<std::string> slips(const std::string& keyword) {
    // For KVX_DZ the result is "kvx_dz" and "KVX_DZZ". The small-letter form comes first, but
    // callers tell the two apart by their first letter and not by position.
    std::string small = keyword;
    // `std::tolower` is undefined for a negative char, hence the cast to unsigned char before the
    // call.
    for (char& c : small) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return {small, keyword + keyword.back()};
}

// Takes the keywords from the lists the code itself publishes, so a keyword added there is tested
// without touching this test. Each one must be known in its own section, refused by name in the
// other, and refused when mistyped.
TEST_F(BatchRunnerTest, EveryKeywordActsInItsOwnSectionOnlyAndItsSlipsStopTheLoad) {
    std::set<std::string> global;
    for (const std::string& keyword : BatchRunner::globalKeywords()) global.insert(keyword);
    // The sequence keywords come from several sources: the section's own list, the rows of the
    // domain grid, the rows of the parameter table, and the per-class names built below.
    std::set<std::string> sequence;
    for (const std::string& keyword : BatchSequence::sectionKeywords()) sequence.insert(keyword);
    for (const KeywordRow& row : ParameterTable::domainGridRows()) sequence.emplace(row.keyword);
    for (const KeywordRow& row : ParameterTable::rows()) sequence.emplace(row.keyword);
    // These names are not in the lists used above as ready strings; they are made from the class
    // number, from SED_LOAD_VOL_0 up to the last class.
    for (int k = 0; k < ParameterTable::GRAIN_SIZE_CLASS_COUNT; ++k)
        sequence.insert("SED_LOAD_VOL_" + std::to_string(k));
    // Guards against an empty pass: if a list came back short, the loops below would check almost
    // nothing and still succeed.
    ASSERT_GT(sequence.size(), 130u);
    // The refusal of the keyword line `key = 1` placed in one section, empty when none.
    const auto refusalOf = [&](const std::string& key, bool inGlobal) {
        const std::string line = key + " = 1\n";
        // A new runner for each keyword, so that no setting from the previous load can influence
        // this one. The simulator is shared, as nothing is run.
        _runner = std::make_unique<CheckedRunner>(*_simulator);
        _sink.clear();
        // The value 1 suits any keyword well enough here, since what matters is whether the name
        // is recognised.
        const bool loaded = load(inGlobal ? aroundLine(line, "", "") : aroundLine("", line, ""));
        std::string refusal;
        for (const auto& message : _sink.messages()) {
            const std::string text = test::RecordingSink::loggedOf(message).text;
            // Just refusals of the keyword are kept. "DOMAIN_NX = 1" fails to load because 1 is
            // out of [2, 100000], yet the keyword is known, so the result stays empty as it
            // should.
            if (text.find("Keyword refused") != std::string::npos) refusal = text;
        }
        // A keyword refusal must also make the load fail; a message alone, with the load going on,
        // would be an error. The reverse is allowed, because the value 1 may be refused for other
        // reasons.
        EXPECT_TRUE(refusal.empty() || !loaded) << key;
        return refusal;
    };
    const auto expectRefused = [&](const std::string& key, bool inGlobal, const std::string& reason) {
        // The full text is compared for equality, so an empty result, meaning that the keyword was
        // accepted, fails here as well.
        EXPECT_EQ(refusalOf(key, inGlobal), inFolder("Keyword refused in batch file @run.txt, line '" + key +
                                                     " = 1': " + key + reason));
    };
    const std::string GLOBAL = "the [GLOBAL] section";
    const std::string SEQUENCE = "a [NEW_SEQ] section";
    // Runs the same checks for both directions. `here` names the section the keywords belong to
    // and `there` the other one, so the second pass swaps the two names along with the set.
    for (const auto& [own, inGlobal, here, there] :
         {std::tuple{&global, true, GLOBAL, SEQUENCE}, std::tuple{&sequence, false, SEQUENCE, GLOBAL}}) {
        for (const std::string& key : *own) {
            SCOPED_TRACE(key);
            EXPECT_EQ(refusalOf(key, inGlobal), "");
            // Placed in the opposite section, the keyword must be recognised and sent to its own.
            // This also proves that the two sets share no keyword.
            expectRefused(key, !inGlobal, " belongs to " + here + ", not to " + there);
            for (const std::string& slip : slips(key)) {
                // A doubled last letter can give another real keyword: SED_LOAD_VOL_1 becomes
                // SED_LOAD_VOL_11, which is valid when there are 15 classes. Such a slip cannot be
                // detected and is skipped.
                if (global.contains(slip) || sequence.contains(slip)) continue;
                // The small-letter slip differs from the keyword in its first character, while the
                // doubled one keeps it. This relies on keywords beginning with a capital letter.
                const bool small = slip.front() != key.front();
                expectRefused(slip, inGlobal,
                              " is not a keyword of " + here +
                                  (small ? " (keywords are in capitals: " + key + ")" : ""));
            }
        }
    }
}

// Checks that a number must fill its whole value. Fixed rows cover whole numbers and the forms
// accepted; the rows for bad reals are generated from a list of texts and a list of keys.
TEST_F(BatchRunnerTest, NumbersAreTheWholeValueOrTheFileIsRefusedNamingFileKeyAndValue) {
    // A row that gives three fields is a refusal of a whole number, through the default of
    // `takes`. A row that loads has to give four, the last one empty.
    struct Case {
        std::string line;
        std::string section;                   // "global" or "sequence"
        // The single field and not the whole value: for "SED_LOAD_VOL = 10;2.5" it is "2.5", since
        // each part between semicolons is read on its own.
        std::string refused;                   // the field refused
        std::string takes = "a whole number";  // what the key takes; empty when the file loads
    };
    // Whole numbers are judged by how they are written: "+5" passes, while "5.0" and "1e3" are
    // refused although they equal integers. The list is a vector because the rows for reals are
    // appended to it below.
    std::vector<Case> cases = {
        {"SIM_SEED = 5", "sequence", "", ""},
        {"SIM_SEED = 5   # five", "sequence", "", ""},
        {"SIM_SEED = +5", "sequence", "", ""},
        {"SIM_SEED = 5.5", "sequence", "5.5"},
        {"SIM_SEED = 5 6", "sequence", "5 6"},
        {"SIM_SEED = nan", "sequence", "nan"},
        {"SIM_SEED = 1e3", "sequence", "1e3"},
        {"SIM_SEED = 0x10", "sequence", "0x10"},
        {"SIM_SEED = 5.0", "sequence", "5.0"},
        {"SIM_SEED = 5#6", "sequence", "5#6"},
        {"SIM_SEED =", "sequence", ""},
        {"DOMAIN_NX = 100.5", "sequence", "100.5"},
        {"AG_TYPE = 1.5", "sequence", "1.5"},
        {"LAUNCH_IT = 2.5", "sequence", "2.5"},
        {"NEW_TOPO_MODE = 1 2", "sequence", "1 2"},
        {"CURVATURE_PTS_NB = 3.5", "sequence", "3.5"},
        {"SED_LOAD_VOL = 10;2.5", "sequence", "2.5"},
        {"STATS_IT = 5.5", "global", "5.5"},
        {"KVX_IT = ", "global", ""},
        {"USER_CLASS_TYPE = 1.0", "global", "1.0"},
        {"TRACE_LEVEL = 4 4", "global", "4 4"},
        {"TRACE_LEVEL = 4 # info", "global", "", ""},
        // Reals: the parameter store's, a sequence's own, the global section's, the centreline point.
        {"CHNL_WIDTH = 30.5", "sequence", "", ""},
        {"CHNL_WIDTH = 30.5 # m", "sequence", "", ""},
        {"DOMAIN_OX = 500123.37", "sequence", "", ""},
        {"ZUL_TOPO = -1e3", "sequence", "", ""},
        {"SLICE_Z = -12.5", "global", "", ""},
        {"NEW_CL_POINT = 10.5;20", "sequence", "", ""},
    };
    // Empty, decimal comma, trailing letters, two numbers, not a number, infinite, beyond a double, text.
    const char* const badReals[] = {"", "45,5", "0.5abc", "5 6", "nan", "inf", "1e400", "abc"};
    // Seven keys and the two fields of NEW_CL_POINT, each tried with the eight bad texts, add 8 x
    // (7 + 2) = 72 rows. SLICE_Z, KVX_DZ and USER_CLASS_MIN_ITV are the ones that go into
    // [GLOBAL].
    const std::pair<const char*, const char*> realKeys[] = {
        {"CHNL_WIDTH", "sequence"},       {"DOMAIN_OX", "sequence"}, {"ZUL_TOPO", "sequence"},
        {"NEXUS_HMAX", "sequence"},       {"SLICE_Z", "global"},     {"KVX_DZ", "global"},
        {"USER_CLASS_MIN_ITV", "global"},
    };
    for (const char* bad : badReals) {
        for (const auto& [key, section] : realKeys)
            cases.push_back({std::string(key) + " = " + bad, section, bad, "a finite number"});
        // The bad text is placed second and then first, with a good number in the other field, to
        // show that the refusal names the field at fault and not the whole pair.
        cases.push_back({std::string("NEW_CL_POINT = 10;") + bad, "sequence", bad, "a finite number"});
        cases.push_back({std::string("NEW_CL_POINT = ") + bad + ";20", "sequence", bad, "a finite number"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SetUp();
        _sink.clear();
        const bool global = c.section == "global";
        // A global line is put before the [NEW_SEQ] header and a sequence line after LAUNCH_IT.
        // Put on the wrong side, the line would be refused for its keyword before its value
        // mattered.
        const std::string text = MINIMAL_GLOBAL + (global ? c.line + "\n" : "") +
                                 "[NEW_SEQ]\nLAUNCH_IT = 5\n" + (global ? "" : c.line + "\n");
        // The refusal quotes the line without its outer blanks, so "KVX_IT = " has to become
        // "KVX_IT =" before the expected message is built.
        const std::string line = trim(c.line, " ");
        // What stands before the first "=", without blanks: "NEW_CL_POINT = 10;abc" gives
        // "NEW_CL_POINT".
        const std::string key = trim(line.substr(0, line.find('=')), " ");
        const bool loads = c.takes.empty();
        EXPECT_EQ(load(text), loads) << log();
        if (loads) {
            EXPECT_EQ(countLevel(ERROR), 0) << log();
            continue;
        }
        // The message has one shape for all keys, so it can be put together from the row. With
        // "STATS_IT = 5.5" it ends in "STATS_IT takes a whole number, not '5.5'".
        EXPECT_TRUE(logged(ERROR, "Value refused in batch file " + folder() + "run.txt, line '" + line +
                                      "': " + key + " takes " + c.takes + ", not '" + c.refused + "'"))
            << log();
        EXPECT_EQ(countLevel(ERROR), 1) << log();
    }
}

// Tries both limits from each side, 1 against 0 and 6 against 7, and a negative value. These are
// whole numbers, so the refusal is about the range and has a wording of its own.
TEST_F(BatchRunnerTest, TraceLevelOutsideOneToSixIsRefusedNamingTheKeyword) {
    const struct {
        const char* value;
        bool loads;
        const char* shown;  // the level refused, as the message shows it
    } cases[] = {
        {"1", true, ""}, {"6", true, ""}, {"0", false, "0"}, {"-1", false, "-1"}, {"7", false, "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        SetUp();
        _sink.clear();
        EXPECT_EQ(load(MINIMAL_GLOBAL + "TRACE_LEVEL = " + c.value + "\n" + ONE_SEQUENCE), c.loads) << log();
        if (c.loads) continue;
        EXPECT_TRUE(logged(
            ERROR, "Value refused in batch file " + folder() + "run.txt, line 'TRACE_LEVEL = " + c.value +
                       "': Wrong TRACE_LEVEL value " + c.shown +
                       " (use 1 fatal, 2 error, 3 warning, 4 information, 5 debug or 6, the same as 5)"))
            << log();
    }
}

// These faults lie in a value's meaning or in what a section lacks, yet the message must still
// lead the user to a line. Where nothing was written, the section header is the line quoted:
// [GLOBAL] for "Nothing to export", [NEW_SEQ] for a sequence that never stops.
TEST_F(BatchRunnerTest, RefusalsMadeOnceTheFileIsReadNameTheFileTheLineAndTheLimit) {
    const struct {
        const char* name;
        // Take care with the "\x" escapes: they swallow all the hexadecimal digits that follow, so
        // the next character must not be one. In "@t\x01.txt" the dot ends the escape. In the
        // messages such a character appears as \x01 in the quoted line and as "?" in the file
        // name.
        std::string text;
        std::string refusal;  // after "batch file <run.txt>, line '"; "@" stands for the folder
    } cases[] = {
        {"control character in a file name", "[GLOBAL]\nTOPO_FILE = @t\x01.txt\n" + ONE_SEQUENCE,
         "TOPO_FILE = @t\\x01.txt': TOPO_FILE @t?.txt holds a control character in its name"},
        {"control character in a state folder", MINIMAL_GLOBAL + ONE_SEQUENCE + "SNAP_SAVE_DIR = @s\x02t\n",
         "SNAP_SAVE_DIR = @s\\x02t': Snapshot folder @s?t holds a control character in its name"},
        {"no iteration", MINIMAL_GLOBAL + "[NEW_SEQ]\nLAUNCH_IT = 0\n",
         "LAUNCH_IT = 0': Number of iterations cannot be null: give 1 or more"},
        {"empty last sequence", MINIMAL_GLOBAL + ONE_SEQUENCE + "[NEW_SEQ] # the end\n",
         "[NEW_SEQ] # the end': sequence #1 never stops: use LAUNCH_IT, ZUL_FILE, ZUL_TOPO or "
         "COND_WELL_STOP_HONORED keywords to stop the sequence"},
        {"block step below the smallest", "[GLOBAL]\nKVX_FACIES = 1\nKVX_DZ = 1e-9\n" + ONE_SEQUENCE,
         "KVX_DZ = 1e-9': KVX_DZ = 1e-09 m is not above the smallest cell height a block takes, 1e-06 m"},
        {"block step negative", "[GLOBAL]\nKVX_FACIES = 1\nKVX_DZ = -1\n" + ONE_SEQUENCE,
         "KVX_DZ = -1': Wrong KVX_DZ value (must be > 0.)"},
        {"histogram classes beyond the limit", MINIMAL_GLOBAL + "HISTO_NZ = 100000000\n" + ONE_SEQUENCE,
         "HISTO_NZ = 100000000': HISTO_NZ = 100000000 classes, more than a histogram holds: at most 100000"},
        {"histogram class below the smallest", MINIMAL_GLOBAL + "HISTO_DZ = 1e-7\n" + ONE_SEQUENCE,
         "HISTO_DZ = 1e-7': HISTO_DZ = 1e-07 m is below the smallest class height a histogram takes, 1e-06 "
         "m"},
        {"line of an end-of-file byte", MINIMAL_GLOBAL + ONE_SEQUENCE + "\x1A\n",
         "\\x1A': a line is KEYWORD = value, a section header or a comment starting with '#', and this one "
         "holds no '='"},
        {"line of a form feed", MINIMAL_GLOBAL + "\f\n" + ONE_SEQUENCE,
         "\\x0C': a line is KEYWORD = value, a section header or a comment starting with '#', and this one "
         "holds no '='"},
        {"nothing to export", "[GLOBAL]  # outputs\nTRACE_LEVEL = 4\n" + ONE_SEQUENCE,
         "[GLOBAL]  # outputs': Nothing to export (please use STATS_IT, STATS_AV, SLICE_Z, HISTO_DZ, "
         "TOPO_FILE, KVX_DZ, EXP_WELL or STATS_COND_FILE)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        _sink.clear();
        EXPECT_FALSE(load(c.text));
        EXPECT_EQ(countLevel(ERROR), 1) << log();
        // The table does not say which kind of refusal a row gives, so the three openings are
        // tried and one match is enough. The rest of the message is compared as written in the
        // row.
        bool named = false;
        for (const std::string what : {"Value", "Section", "Line"})
            named = named || logged(ERROR, what + " refused in batch file " + folder() + "run.txt, line '" +
                                               inFolder(c.refusal));
        EXPECT_TRUE(named) << log();
    }
}

// Provokes a failure that the checks at load cannot foresee, and expects the message given while
// running to still name the batch file and the line.
TEST_F(BatchRunnerTest, AStateFolderThatCannotBeMadeIsRefusedWithTheSystemsReasonAndItsLine) {
    // The folder above it is there at load and gone when the state is saved.
    std::filesystem::create_directory(folder() + "gone");
    // The parent "gone" exists at this point, so the load has no reason to refuse the line.
    // LAUNCH_IT = 5 keeps the run that follows short.
    const std::string text = MINIMAL_GLOBAL + ONE_SEQUENCE + "SNAP_SAVE_DIR = @gone/state\n";
    CheckedRunner runner(*_simulator);
    ASSERT_TRUE(runner.load(write("run.txt", text))) << log();
    // `remove` throws on a folder that is not empty, so this step also shows that the load created
    // nothing inside it.
    std::filesystem::remove(folder() + "gone");
    EXPECT_NE(runner.run(), static_cast<int>(RunStatusCode::SUCCESS));
    // The reason is taken from the standard error code and not written out, since its wording
    // belongs to the system. "No such file" is expected because the missing parent is not created
    // along with the state folder.
    EXPECT_TRUE(
        logged(ERROR, inFolder("Cannot create the snapshot directory @gone/state (batch file @run.txt, "
                               "line 'SNAP_SAVE_DIR = @gone/state'): ") +
                          std::make_error_code(std::errc::no_such_file_or_directory).message()))
        << log();
}

// Tries each kind of entry the helper offers once as an output and once as an input. The output's
// refusal gives the precise reason, while the input's says no more than that the file is not
// readable.
TEST_F(BatchRunnerTest, NonRegularFilesAreRefusedByNameAsInputAndOutput) {
    const test::NonRegularFiles nonRegular;
    for (const test::NonRegularFiles::Entry& entry : nonRegular.entries()) {
        SCOPED_TRACE(entry.kind);
        const struct {
            std::string text;
            std::string message;
        } cases[] = {
            {"[GLOBAL]\nSTATS_AV = 1\nSTATS_FILE = " + entry.path + "\n",
             "STATS_FILE " + entry.path + " is not writable: " + entry.refusal()},
            {MINIMAL_GLOBAL + "FLATTENING_FILE = " + entry.path + "\n",
             "Flattening surface file " + entry.path + " is not readable"},
        };
        for (const auto& c : cases) {
            SetUp();
            writeInputs();
            EXPECT_FALSE(load(c.text + ONE_SEQUENCE)) << log();
            EXPECT_TRUE(told(ERROR, c.message)) << log();
            _sink.clear();
        }
    }
    // Asked once after all the loads, so it covers both the input and the output use of each
    // entry.
    EXPECT_TRUE(nonRegular.untouched());
}

// Tries a zero byte, a low control character and the delete character inside a file name. The
// message replaces the character with "?", so that it can be printed.
TEST_F(BatchRunnerTest, OutputNameWithAControlCharacterIsRefusedAndWritesNothing) {
    // The zero byte is built with a count because the literal "\0" would be taken as an empty
    // string and the row would test an ordinary name.
    for (const std::string& mark : {std::string(1, '\0'), std::string("\x01"), std::string("\x7f")}) {
        // The character itself would not be readable in a failure report, so its code is shown.
        SCOPED_TRACE(static_cast<int>(mark[0]));
        SetUp();
        writeInputs();
        EXPECT_FALSE(load("[GLOBAL]\nSTATS_AV = 1\nSTATS_FILE = @s" + mark + "x.csv\n" + ONE_SEQUENCE))
            << log();
        EXPECT_TRUE(told(ERROR, inFolder("STATS_FILE @s?x.csv holds a control character in its name")))
            << log();
        // A system call stops reading a name at a zero byte, so a name passed on unchecked would
        // create a file called "s" instead of "s?x.csv".
        EXPECT_FALSE(fs::exists(folder() + "s"));
        _sink.clear();
    }
}

// Outputs may be created empty to find out whether they can be written. When the load is refused
// afterwards, those have to go, while files that were there before must stay as they were.
TEST_F(BatchRunnerTest, ARefusedFileRemovesOnlyTheEmptyOutputsItsChecksCreated) {
    writeInputs();
    // The older file has a content, so that opening it for writing in a way that empties it would
    // be noticed, and not just its removal.
    _dir.write("old_topo.kvx", "an older grid\n");
    // The block is checked and created, the topography found, then the statistics refused.
    EXPECT_FALSE(
        load("[GLOBAL]\nKVX_DZ = 1\nKVX_FACIES = 1\nTOPO_FILE = @old_topo.kvx\nSTATS_IT = 10\n"
             "STATS_FILE = @none/stats.csv\n" +
             ONE_SEQUENCE))
        << log();
    EXPECT_TRUE(
        told(ERROR, inFolder("STATS_FILE @none/stats.csv is not writable: No such file or directory")))
        << log();
    // No KVX_FILE is given, so the block takes its name from run.txt; this is the file the check
    // would have left.
    EXPECT_FALSE(fs::exists(folder() + "run.kvx")) << "no empty block left behind";
    EXPECT_EQ(test::TempDir::read(folder() + "old_topo.kvx"), "an older grid\n");
}

// Each entry of a folder with what it is: a link with what it names, a file with its size.
std::map<std::string, std::string> describe(const fs::path& folder) {
    // Keyed by name, so that two calls can be compared as a whole: an entry added, removed,
    // emptied or replaced by another kind makes the maps differ.
    std::map<std::string, std::string> found;
    for (const std::string& name : TempDir::entries(folder)) {
        const fs::path path = folder / name;
        // `symlink_status` looks at the link itself. With `status` a link to nothing would be
        // reported as missing and a link to a file as that file.
        const fs::file_type type = fs::symlink_status(path).type();
        if (type == fs::file_type::symlink) {
            found[name] = "link to " + fs::read_symlink(path).string();
        } else if (type == fs::file_type::regular) {
            // The size is enough to notice a file that was emptied or written to: well1.txt, which
            // holds "well 1" and a newline, is described as "file of 7 bytes".
            found[name] = "file of " + std::to_string(fs::file_size(path)) + " bytes";
        } else {
            // In these tests this is a folder, such as w_9_9.rvw.
            found[name] = "other";
        }
    }
    return found;
}

// Combines 15 outputs, 5 kinds of entry left at the output's name and 2 moments of refusal, 150
// loads in all. After each one both folders must look exactly as before, even though checking an
// output may involve opening it.
TEST_F(BatchRunnerTest, ARefusedFileLeavesWhatStoodAtItsOutputNamesAndCreatesNothingThroughALink) {
    // Every output the checks test, named or named after the batch file, first or among others.
    const struct {
        const char* name;
        std::string global;
        std::string output;
    } outputs[] = {
        {"KVX_FILE, first", "KVX_DZ = 1\nKVX_FACIES = 1\nKVX_FILE = @out.kvx\nTOPO_FILE = @made.txt\n",
         "out.kvx"},
        {"default block, first", "KVX_DZ = 1\nKVX_FACIES = 1\nTOPO_FILE = @made.txt\n", "run.kvx"},
        {"TOPO_FILE, middle", "KVX_DZ = 1\nKVX_FACIES = 1\nTOPO_FILE = @out_topo.txt\nSTATS_AV = 1\n",
         "out_topo.txt"},
        {"STATS_FILE, middle",
         "TOPO_FILE = @made.txt\nSTATS_IT = 1\nSTATS_FILE = @out_stats.csv\nHISTO_DZ = 1\n", "out_stats.csv"},
        {"default statistics", "TOPO_FILE = @made.txt\nSTATS_IT = 1\n", "run.csv"},
        {"STATS_CL_FILE, middle", "STATS_IT = 1\nSTATS_CL = 1\nSTATS_CL_FILE = @out_cl.csv\nHISTO_DZ = 1\n",
         "out_cl.csv"},
        {"default centerline statistics", "STATS_IT = 1\nSTATS_CL = 1\n", "run_centerline.csv"},
        {"STATS_COND_FILE, middle", "WELL_FILE = well1.txt\nSTATS_COND_FILE = @out_cond.csv\nHISTO_DZ = 1\n",
         "out_cond.csv"},
        {"SLICE_FILE, middle", "SLICE_Z = 5\nSLICE_FILE = @out_slice.kvx\nHISTO_DZ = 1\n", "out_slice.kvx"},
        {"default slice", "SLICE_Z = 5\n", "run.slice_z=5.kvx"},
        {"HISTO_FILE", "TOPO_FILE = @made.txt\nHISTO_DZ = 1\nHISTO_FILE = @out_histo.csv\n", "out_histo.csv"},
        {"default histogram", "HISTO_DZ = 1\n", "run_histo.csv"},
        {"input wells histogram", "WELL_FILE = well1.txt\nHISTO_DZ = 1\n", "run_inw_histo.csv"},
        {"extracted wells histogram", "EXP_WELL = 1;1;0;10\nHISTO_DZ = 1\n", "run_outw_histo.csv"},
        {"extracted well", "TOPO_FILE = @made.txt\nEXP_WELL = 1;1;0;10\n", "w_1_1.rvw"},
    };
    // A second folder, so that links can lead out of the batch folder and a file created or
    // removed through them can be seen there.
    TempDir elsewhere;
    // Just a path: the file is not made. If it shows up later, it was created through the link.
    const std::string outside = elsewhere.file("made.csv");
    // What the user left at the output's name: links to nothing first, then the other kinds.
    const struct {
        const char* kind;
        std::function<void(const std::string&)> make;
    } entries[] = {
        {"link to nothing inside", [&](const std::string& at) { fs::create_symlink("made_inside.csv", at); }},
        {"link to nothing outside", [&](const std::string& at) { fs::create_symlink(outside, at); }},
        {"link to an empty file inside",
         [&](const std::string& at) { fs::create_symlink(write("linked.csv", ""), at); }},
        {"link to an empty file outside",
         [&](const std::string& at) { fs::create_symlink(elsewhere.write("linked.csv", ""), at); }},
        {"empty file", [&](const std::string& at) { write(fs::path(at).filename(), ""); }},
    };
    // Both rows add a fault to a batch that would otherwise load. The first stops the load while
    // outputs are still being checked, the second on a value of the sequence, once the outputs
    // have been checked.
    const struct {
        const char* when;
        std::string global;
        std::string sequence;
        std::string error;
    } refusals[] = {
        // A later output is refused: a folder stands at its name.
        {"during the checks", "EXP_WELL = 9;9;0;10\n", ONE_SEQUENCE,
         "Extracted well file @w_9_9.rvw is not writable: @w_9_9.rvw is a folder, not a regular file"},
        {"after the checks", "", ONE_SEQUENCE + "DOMAIN_NX = 1\n",
         "Value refused in batch file @run.txt, line 'DOMAIN_NX = 1': DOMAIN_NX = 1 is out of [2, 100000]"},
    };
    for (const auto& output : outputs) {
        for (const auto& entry : entries) {
            for (const auto& refusal : refusals) {
                SCOPED_TRACE(std::string(output.name) + ", " + entry.kind + ", refused " + refusal.when);
                SetUp();
                // Files from the previous combination, such as linked.csv, would spoil the
                // comparison, so both folders are emptied. `remove_all` on a link deletes the link
                // and leaves its target alone.
                for (const fs::path& folder : {_dir.path(), elsewhere.path()}) {
                    for (const std::string& name : TempDir::entries(folder)) fs::remove_all(folder / name);
                }
                writeInputs();
                // Made for both refusals, although only the one with "EXP_WELL = 9;9;0;10" runs
                // into it, so that the starting state is the same.
                fs::create_directory(folder() + "w_9_9.rvw");
                entry.make(folder() + output.output);
                // The batch file is written before the folders are described, otherwise it would
                // itself count as a new entry. That is why the runner's own `load` is called with
                // a path here, and not the fixture's `load` with a text.
                const std::string batch =
                    write("run.txt", "[GLOBAL]\n" + output.global + refusal.global + refusal.sequence);
                // Taken after the last preparation and before the load, so any difference found
                // later is the work of the load.
                const std::map<std::string, std::string> inside = describe(_dir.path());
                const std::map<std::string, std::string> beyond = describe(elsewhere.path());
                EXPECT_FALSE(_runner->load(batch)) << log();
                EXPECT_TRUE(told(ERROR, inFolder(refusal.error))) << log();
                EXPECT_EQ(countLevel(ERROR), 1) << log();
                EXPECT_EQ(describe(_dir.path()), inside);
                EXPECT_EQ(describe(elsewhere.path()), beyond);
                _sink.clear();
            }
        }
    }
}

// An empty path, one ending in "/" and one ending in a backslash have no file name in common. The
// backslash counts as a separator here on every platform.
TEST_F(BatchRunnerTest, RefusesPathsWithoutFileName) {
    for (const std::string& path : {std::string(), folder(), std::string("runs\\")}) {
        SCOPED_TRACE(path);
        SetUp();
        EXPECT_FALSE(_runner->load(path));
        EXPECT_TRUE(logged(INFO, "Loading batch file: " + path)) << log();
        EXPECT_TRUE(logged(ERROR, "Not a valid batch file path: " + path)) << log();
        // The path is stored even though it is refused.
        EXPECT_EQ(_runner->_settings._batch_file, path);
        _sink.clear();
    }
}

// Three ways for an open to fail, each with its own reason: no such file, a folder, and a path
// that goes through a regular file.
TEST_F(BatchRunnerTest, AFileThatDoesNotOpenIsRefusedWithItsReason) {
    writeInputs();
    // well1.txt is a file, so using it as a folder makes the system answer "Not a directory". This
    // needs the inputs written first, otherwise the reason would be a missing file.
    const std::string inside = folder() + "well1.txt/run.txt";
    // The folder is given as `_dir.path()`, without the separator that `folder()` ends with. With
    // it, the path would be refused earlier as having no file name.
    const std::pair<std::string, std::string> cases[] = {
        {folder() + "missing.txt", folder() + "missing.txt: No such file or directory"},
        {_dir.path().string(), _dir.path().string() + " is a folder, not a regular file"},
        {inside, inside + ": Not a directory"},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path);
        SetUp();
        EXPECT_FALSE(_runner->load(path));
        EXPECT_TRUE(logged(ERROR, "Error opening batch file: " + reason)) << log();
        EXPECT_EQ(countLevel(ERROR), 1) << log();
        _sink.clear();
    }
}

// Loads one text that sets many global keywords and compares the fields one by one. Repeated
// keywords such as WELL_FILE add to a list, in the order of the lines.
TEST_F(BatchRunnerTest, ReadsGlobalSettings) {
    writeInputs();
    // The user classes are given as parallel lists: the first facies id goes with the first
    // minimum and the first maximum. Here this makes class 2 from 0 to 10.5 and class 255 from
    // 10.5 to 20.
    ASSERT_TRUE(load(MINIMAL_GLOBAL +
                     "VERBOSE = 0\n"
                     "USE_TURBIDITE = 2\n"
                     "FORCE_SIMU = 0.5\n"
                     "WELL_FILE = well1.txt\n"
                     "WELL_FILE = well2.txt\n"
                     "USER_CLASS_TYPE = 3\n"
                     "USER_CLASS_FAC_ID = 2 # point bar\n"
                     "USER_CLASS_FAC_ID = 255\n"
                     "USER_CLASS_MIN_ITV = 0\n"
                     "USER_CLASS_MIN_ITV = 10.5\n"
                     "USER_CLASS_MAX_ITV = 10.5\n"
                     "USER_CLASS_MAX_ITV = 20\n"
                     "KVX_DZ = 0.5\nKVX_AGE = 1\nKVX_ZBOT = -20\nKVX_ZTOP = 15\nKVX_ORDER = -x +Z +y\n"
                     "STATS_FILE = @stats #1.csv\nSTATS_AV = 1\n" +
                     ONE_SEQUENCE))
        << log();
    const BatchSettings& r = _runner->_settings;
    // VERBOSE = 0 lowers the level to 3, warnings, from the default of 4 that
    // ResetRestoresDefaults checks.
    EXPECT_EQ(r._trace_level, 3);
    EXPECT_EQ(r._use_turbidite, 2);
    // FORCE_SIMU = 0.5 is read as a number and then as a switch, so a value between 0 and 1 turns
    // it on and is not cut to 0.
    EXPECT_TRUE(r._force_simu);
    EXPECT_EQ(r._well_files, (std::vector<std::string>{folder() + "well1.txt", folder() + "well2.txt"}));
    // No WELL_NAME is given, so the names come from the files, without folder or extension.
    EXPECT_EQ(r._well_names, (std::vector<std::string>{"well1", "well2"}));
    // 255 is the largest id a byte holds; the refusal table shows 258 and -1 turned down.
    EXPECT_EQ(r._user_class_facies, (std::vector<uint8_t>{2, 255}));
    EXPECT_EQ(r._user_class_mins, (std::vector<double>{0.0, 10.5}));
    EXPECT_EQ(r._user_class_maxs, (std::vector<double>{10.5, 20.0}));
    EXPECT_EQ(r._block->dz, 0.5);
    EXPECT_EQ(r._block->zbot, -20.0);
    EXPECT_EQ(r._block->ztop, 15.0);
    // The order keeps the letters as typed, small and capital mixed.
    EXPECT_EQ(r._block->order, "-x +Z +y");
    EXPECT_TRUE(r._block->age && !r._block->facies && !r._block->grain);
    // A text value is taken whole, "#" included.
    ASSERT_TRUE(r._statistics);
    EXPECT_EQ(r._statistics->file, folder() + "stats #1.csv");
    EXPECT_FALSE(r._conditioning_stats_file);
    // The last line wins.
    SetUp();
    ASSERT_TRUE(load(MINIMAL_GLOBAL + "VERBOSE = 1\nVERBOSE = 0\nTRACE_LEVEL = 6 # debug\n" + ONE_SEQUENCE));
    // TRACE_LEVEL comes after two VERBOSE lines and replaces what they set. 6 is stored as given,
    // although the refusal message describes it as the same as 5.
    EXPECT_EQ(_runner->_settings._trace_level, 6);
}

// With no output names in the batch, each file takes its name from the batch file. Loading must
// also leave none of them behind, although each was checked for writing.
TEST_F(BatchRunnerTest, NamesOutputsAfterTheBatchFile) {
    writeInputs();
    const std::string path =
        write("my.run.txt",
              "[GLOBAL]\nWELL_FILE = well1.txt\nKVX_DZ = 1\nKVX_FACIES = 1\nSTATS_IT = 50\n"
              "STATS_CL = 1\nSLICE_Z = -12.6\nSLICE_Z = 100\nHISTO_NZ = 20\n"
              "EXP_WELL = 12;30;-100;5\nEXP_WELL = 10;20\n" +
                  ONE_SEQUENCE);
    ASSERT_TRUE(_runner->load(path)) << log();
    const BatchSettings& r = _runner->_settings;
    // Only the last extension is dropped, so "my.run.txt" gives the base "my.run" and the inner
    // dot stays.
    const std::string base = folder() + "my.run";
    EXPECT_EQ(r._block->file, base + ".kvx");
    EXPECT_EQ(r._statistics->file, base + ".csv");
    EXPECT_EQ(r._statistics->centerlineFile, base + "_centerline.csv");
    EXPECT_EQ(r._slices->files,
              (std::vector<std::string>{base + ".slice_z=-12.6.kvx", base + ".slice_z=100.kvx"}));
    EXPECT_EQ(r._histogram->file, base + "_histo.csv");
    EXPECT_EQ(r._histogram->inWellsFile, base + "_inw_histo.csv");
    EXPECT_EQ(r._histogram->outWellsFile, base + "_outw_histo.csv");
    // Extracted wells are the exception to the base name: they use the two indices of the line and
    // go into the batch file's folder, so "12;30" gives w_12_30.rvw.
    EXPECT_EQ(r._extracted_wells->files,
              (std::vector<std::string>{folder() + "w_12_30.rvw", folder() + "w_10_20.rvw"}));
    EXPECT_EQ(r._extracted_wells->indices, (std::vector<std::pair<int32_t, int32_t>>{{12, 30}, {10, 20}}));
    EXPECT_EQ(r._extracted_wells->ranges,
              (std::vector<std::pair<double, double>>{{-100.0, 5.0}, {20.0, 20.0}}));
    EXPECT_FALSE(r._topo_file);
    // Loading leaves no output behind: each appears once written.
    for (const std::string& file : {r._block->file, r._statistics->file, r._statistics->centerlineFile,
                                    r._slices->files[0], r._histogram->file, r._histogram->inWellsFile,
                                    r._histogram->outWellsFile, r._extracted_wells->files[1]}) {
        EXPECT_FALSE(fs::exists(file)) << file;
    }
    EXPECT_EQ(r._sequences.size(), 1u);
    // No KVX_IT is given, so the block is a single one at the end and no sequence writes it
    // periodically.
    EXPECT_FALSE(r._sequences[0]._block_periodic);
}

// A period changes how the block file is named and is handed to every sequence, so that each can
// write blocks while it runs.
TEST_F(BatchRunnerTest, PeriodicBlockKeepsTheBaseName) {
    ASSERT_TRUE(load("[GLOBAL]\nKVX_DZ = 1\nKVX_GRAIN = 1\nKVX_IT = 10\n" + ONE_SEQUENCE + ONE_SEQUENCE +
                     "[NEW_SEQ]\nZUL_TOPO = 50\n"))
        << log();
    // The name stays without ".kvx" because the iteration number is still to be added for each
    // block, as in run_000040.kvx in the stepped batch below.
    EXPECT_EQ(_runner->_settings._block->file, folder() + "run");
    EXPECT_FALSE(fs::exists(folder() + "run"));
    ASSERT_EQ(_runner->_settings._sequences.size(), 3u);
    // Sequences are numbered from 0 in the order of the file. The third one stops on ZUL_TOPO
    // instead of LAUNCH_IT and gets the same block settings.
    for (int32_t n = 0; n < 3; ++n) {
        EXPECT_EQ(_runner->_settings._sequences[n]._number, n);
        EXPECT_TRUE(_runner->_settings._sequences[n]._block_periodic);
        EXPECT_EQ(_runner->_settings._sequences[n]._block_it, 10);
    }
    SetUp();
    // A period of 0 means no period: the block is written once, under its full name with the
    // extension.
    ASSERT_TRUE(load("[GLOBAL]\nKVX_DZ = 1\nKVX_GRAIN = 1\nKVX_IT = 0\n" + ONE_SEQUENCE)) << log();
    EXPECT_FALSE(_runner->_settings._sequences[0]._block_periodic);
    EXPECT_EQ(_runner->_settings._block->file, folder() + "run.kvx");
}

// Places files of the same relative name beside the batch file and in the working folder, to show
// which of the two is taken.
TEST_F(BatchRunnerTest, FindsWellFilesBesideTheBatchFile) {
    writeInputs();
    fs::create_directory(folder() + "wells");
    write("wells/w3.txt", "well 3\n");
    write("wells/traj3.txt", "trajectory 3\n");
    // The working folder belongs to the whole process, so it has to be put back for the tests that
    // follow.
    const fs::path previous = fs::current_path();
    TempDir elsewhere;
    fs::create_directory(elsewhere.path() / "wells");
    // wells/w3.txt now exists in both places, while wells/traj3.txt exists beside the batch file
    // alone. This is why the first keeps its relative name and the second gets the full path.
    elsewhere.write("wells/w3.txt", "well 3 of the working folder\n");
    fs::current_path(elsewhere.path());
    const bool loaded = load(MINIMAL_GLOBAL +
                             "WELL_FILE = well1.txt\nWELL_FILE = wells/w3.txt\nWELL_TRAJ = traj.txt\n"
                             "WELL_TRAJ = wells/traj3.txt\nWELL_NAME = A\nWELL_NAME = B\n" +
                             ONE_SEQUENCE);
    // Restored before the ASSERT, because a failed ASSERT leaves the test at once and would leave
    // the process in a temporary folder.
    fs::current_path(previous);
    ASSERT_TRUE(loaded) << log();
    // A bare name is looked up beside the batch file; a name with a folder is used as it stands when it
    // opens from the working folder, else beside the batch file.
    EXPECT_EQ(_runner->_settings._well_files,
              (std::vector<std::string>{folder() + "well1.txt", "wells/w3.txt"}));
    EXPECT_EQ(_runner->_settings._well_trajs,
              (std::vector<std::string>{folder() + "traj.txt", folder() + "wells/traj3.txt"}));
    EXPECT_EQ(_runner->_settings._well_names, (std::vector<std::string>{"A", "B"}));
}

// Loads a batch that moves several settings away from their defaults, then checks that `reset`
// brings them back and keeps the simulator.
TEST_F(BatchRunnerTest, ResetRestoresDefaults) {
    writeInputs();
    ASSERT_TRUE(load(MINIMAL_GLOBAL +
                     "WELL_FILE = well1.txt\nVERBOSE = 0\nKVX_ORDER = +X +Y +Z\nKVX_DZ = 1\nKVX_AGE = 1\n" +
                     ONE_SEQUENCE))
        << log();
    _runner->reset();
    const BatchSettings& r = _runner->_settings;
    EXPECT_TRUE(r._batch_file.empty() && r._sequences.empty() && r._well_files.empty() &&
                r._well_names.empty());
    // VERBOSE = 0 had set this level to 3, so 4 shows that the reset did act.
    EXPECT_EQ(r._trace_level, 4);
    EXPECT_EQ(r._user_class_type, 1);
    EXPECT_FALSE(r._topo_file || r._block || r._statistics || r._histogram);
    // After the reset there is no block or statistics to look at, so the defaults are read from
    // newly made objects.
    EXPECT_EQ(BatchSettings::Block().order, "+Y +X +Z");
    EXPECT_EQ(BatchSettings::Statistics().interval, -1);
    // The runner refers to the simulator and does not own a copy, so its address must be the same
    // as before.
    EXPECT_EQ(&_runner->_simulator, _simulator.get());
}

// Loads a full batch file from the test data by a relative path, and checks the global settings
// and both sequences.
TEST_F(BatchRunnerTest, LoadsACompleteBatchFile) {
    // The batch file sits in run/ below the working folder; its outputs and well go beside it, a
    // relative output name is taken from the working folder.
    const fs::path data = fs::path(RAVOL_TEST_DATA_DIR) / "batch";
    fs::create_directories(_dir.path() / "run" / "wells");
    // The load works on a copy in the temporary folder, since its outputs are placed next to the
    // batch file and must not end up in the test data.
    fs::copy_file(data / "complete.txt", _dir.path() / "run" / "complete.txt");
    fs::copy_file(data / "wells" / "W1.txt", _dir.path() / "run" / "wells" / "W1.txt");
    const fs::path previous = fs::current_path();
    fs::current_path(_dir.path());
    const bool loaded = _runner->load("run/complete.txt");
    // Put back before the ASSERT for the same reason as in the well file test: an early return
    // would keep the changed folder.
    fs::current_path(previous);
    ASSERT_TRUE(loaded) << log();
    EXPECT_EQ(countLevel(WARNING), 0) << log();

    const BatchSettings& r = _runner->_settings;
    EXPECT_EQ(r._trace_level, 5);
    // The setting keeps the backslash as written in the batch file; the change to "/" concerns the
    // name used to open the file, and is told at DEBUG level.
    EXPECT_EQ(r._well_files, (std::vector<std::string>{"run/wells\\W1.txt"}));
    EXPECT_TRUE(logged(DEBUG, "File name run/wells\\W1.txt read as run/wells/W1.txt")) << log();
    EXPECT_EQ(r._well_names, (std::vector<std::string>{"W1"}));
    EXPECT_EQ(r._user_class_atts, (std::vector<std::string>{"sand", "shale"}));
    EXPECT_EQ(r._user_class_facies, (std::vector<uint8_t>{2, 8}));
    // The batch path was relative, so the default names are too, and they remain tied to the
    // working folder of the load.
    EXPECT_EQ(r._block->file, "run/complete.kvx");
    EXPECT_EQ(r._statistics->file, "run/complete.csv");
    EXPECT_EQ(r._statistics->centerlineFile, "run/complete_centerline.csv");
    EXPECT_EQ(r._slices->files, (std::vector<std::string>{"run/complete.slice_z=-2.5.kvx"}));
    EXPECT_EQ(r._histogram->inWellsFile, "run/complete_inw_histo.csv");
    EXPECT_EQ(r._histogram->outWellsFile, "run/complete_outw_histo.csv");
    EXPECT_EQ(r._extracted_wells->files, (std::vector<std::string>{"run/w_5_7.rvw"}));
    // The load leaves no statistics file in the working folder, nor an extracted well in the batch
    // folder.
    EXPECT_FALSE(fs::exists(_dir.path() / "conditioning.csv"));
    EXPECT_FALSE(fs::exists(_dir.path() / "run" / "w_5_7.rvw"));

    ASSERT_EQ(r._sequences.size(), 2u);
    const BatchSequence& first = r._sequences[0];
    EXPECT_EQ(first._launch_it, 300);
    EXPECT_EQ(first._new_cl_point, Point2D(50.0, 1000.0));
    EXPECT_EQ(first._sed_load_vol.size(), 15u);
    EXPECT_EQ(first._sed_load_vol.back(), 130);
    // Comparing the whole map shows that keywords with a field of their own, such as LAUNCH_IT,
    // are not stored here a second time.
    EXPECT_EQ(first._parameters, (std::map<std::string, double>{{"SIM_SEED", 1234.0}}));
    const BatchSequence& second = r._sequences[1];
    EXPECT_EQ(second._number, 1);
    // The largest 32-bit integer, one above the highest value that the refusals in this file quote
    // for whole numbers, 2147483646.
    EXPECT_EQ(second._launch_it, 2147483647);
    EXPECT_EQ(second._zul_topo, 12.5);
    EXPECT_TRUE(second.hasWellStopHonored());
    EXPECT_TRUE(second._nexus_on);
    EXPECT_EQ(second._parameters.at("ZUL_TYPE"), 2.0);
}

/// Two sequences with periodic blocks, statistics, the end topography and a snapshot of the end,
/// every output in the batch file's folder ("@").
const std::string STEPPED_BATCH =
    "[GLOBAL]\nKVX_IT = 40\nKVX_DZ = 1\nKVX_FACIES = 1\nKVX_ZBOT = -5\nKVX_ZTOP = 5\nSTATS_IT = 25\n"
    "TOPO_FILE = @topo.kvx\n[NEW_SEQ]\n" +
    test::SMALL_GRID + "LAUNCH_IT = 70\n[NEW_SEQ]\nCHNL_WIDTH = 40\nLAUNCH_IT = 50\nSNAP_SAVE_DIR = @end\n";

/// Every file under `folder` but the batch file, by its path in the folder.
std::map<std::string, std::string> filesUnder(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // The path is relative to `folder`, so outputs of two batches in different sub-folders get
        // the same key, for example "end/simu.dat".
        const std::string name = fs::relative(entry.path(), folder).string();
        // The batch file is left out because its text contains the path of its own sub-folder and
        // so differs from one batch to the next. The outputs are read in full, for a comparison
        // byte by byte.
        if (entry.is_regular_file() && name != "run.txt") files[name] = TempDir::read(entry.path().string());
    }
    return files;
}

// Fixture for running the stepped batch several times in one test. Each call of `begun` uses
// another sub-folder and a new simulator, so the batches share neither files nor state, and
// replaces the pair held in the members.
class BatchSteps : public test::BatchRunning {
protected:
    /// The stepped batch in the sub-folder `name`, loaded and begun by a simulator of its own.
    CheckedRunner& begun(const std::string& name) {
        fs::create_directories(_dir.path() / name);
        std::string text;
        // Puts the sub-folder's path in place of each "@", since the folder of the batch is not
        // the fixture's own folder here.
        for (char c : STEPPED_BATCH) text += c == '@' ? folder() + name + "/" : std::string(1, c);
        _stepping.reset(createSimulator());
        _stepper = std::make_unique<CheckedRunner>(*_stepping);
        EXPECT_TRUE(_stepper->load(_dir.write(name + "/run.txt", text))) << log();
        // `begin` comes after the load and before the first `step`; callers receive a runner that
        // is ready to advance.
        _stepper->begin();
        return *_stepper;
    }
    /// The batch of the sub-folder `name` run in one go.
    void inOneGo(const std::string& name) {
        // The batch has already begun when `run` is called, so this run starts from the same point
        // as the stepped ones.
        CheckedRunner& runner = begun(name);
        EXPECT_EQ(runner.run(), RunStatusCode::SUCCESS) << log();
    }

    // Declared before the runner on purpose: members are destroyed in reverse order, so the
    // simulator outlives the runner that refers to it.
    std::unique_ptr<iSimulator> _stepping;
    std::unique_ptr<CheckedRunner> _stepper;
};

// Runs the batch once as a whole to get reference files, then again in steps of random size. How
// the work is cut up must not change a byte of any output.
TEST_F(BatchSteps, ABatchRunStepByStepWritesWhatItsRunInOneGoWrites) {
    inOneGo("one");
    const std::map<std::string, std::string> whole = filesUnder(_dir.path() / "one");
    // Makes sure the reference is worth comparing with. A period of 40 over 70 + 50 = 120
    // iterations puts blocks at 40, 80 and 120, the second and third of them in the second
    // sequence.
    for (const char* output : {"run_000040.kvx", "run_000120.kvx", "run.csv", "topo.kvx", "end/simu.dat"})
        ASSERT_TRUE(whole.contains(output)) << output;
    // Steps of any size, the periodic blocks and the ends of sequences falling inside them or not.
    for (const uint32_t seed : {20261217U, 7U, 1234U}) {
        SCOPED_TRACE("slice sizes drawn with seed " + std::to_string(seed));
        std::mt19937 draw(seed);
        // Steps of 1 to 60 can stop between events or pass over several at once: a step of 45 from
        // iteration 30 would go over the block at 40 and the end of the first sequence at 70.
        std::uniform_int_distribution<uint32_t> size(1, 60);
        const std::string name = "steps_" + std::to_string(seed);
        CheckedRunner& runner = begun(name);
        bool over = false;
        int code = RunStatusCode::SUCCESS;
        // The limit keeps a runner that never reports its end from hanging the test. With at least
        // one iteration asked for per step, 1000 is far more than 120 iterations need.
        for (int steps = 0; !over && steps < 1000; ++steps) code = runner.step(size(draw), over);
        ASSERT_TRUE(over);
        EXPECT_EQ(code, RunStatusCode::SUCCESS) << log();
        EXPECT_EQ(_stepping->getIteration(), 120u);
        const std::map<std::string, std::string> stepped = filesUnder(_dir.path() / name);
        // The equal number of files, together with the loop below that finds each reference file,
        // means that stepping wrote no extra file either.
        EXPECT_EQ(stepped.size(), whole.size());
        for (const auto& [file, bytes] : whole)
            EXPECT_TRUE(stepped.contains(file) && stepped.at(file) == bytes) << file;
    }
}

// Stops the batch in the middle of its second sequence and checks three things: the sequence is
// closed at that point, later steps do nothing, and the outputs due at the end are missing.
TEST_F(BatchSteps, ACutBatchEndsItsSequenceWhereItStoodAndRunsAndWritesNothingMore) {
    CheckedRunner& runner = begun("cut");
    // The iteration at which each sequence ended, in order, filled by the hook below.
    std::vector<uint32_t> ended;
    runner.setSequenceHooks(
        {nullptr, [&](const BatchSequence&) { ended.push_back(_stepping->getIteration()); }});
    bool over = false;
    // Into the second sequence: 70 iterations, then 20 of its 50.
    for (int steps = 0; steps < 9; ++steps) ASSERT_EQ(runner.step(10, over), RunStatusCode::SUCCESS) << log();
    ASSERT_FALSE(over);
    ASSERT_EQ(_stepping->getIteration(), 90u);
    EXPECT_EQ(runner.cut(), RunStatusCode::SUCCESS) << log();
    EXPECT_EQ(ended, (std::vector<uint32_t>{70, 90})) << "the second sequence ends where it stood";
    // A step after the cut is no error: it returns success, reports the batch as over and leaves
    // the iteration at 90.
    EXPECT_EQ(runner.step(10, over), RunStatusCode::SUCCESS);
    EXPECT_TRUE(over) << "nothing runs after a cut";
    EXPECT_EQ(_stepping->getIteration(), 90u);
    EXPECT_FALSE(fs::exists(_dir.path() / "cut" / "topo.kvx")) << "the outputs of the end are not written";
    EXPECT_FALSE(fs::exists(_dir.path() / "cut" / "end")) << "nor the snapshot of the last sequence";
    // With a period of 40 the block at 80 was due before the cut at 90, and a cut does not take
    // back what is already written.
    EXPECT_TRUE(fs::exists(_dir.path() / "cut" / "run_000080.kvx")) << "the blocks written as it ran stay";
}

}  // namespace
}  // namespace ravol
