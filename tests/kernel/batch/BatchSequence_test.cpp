/*
 * Checks how the lines of a [NEW_SEQ] section in a batch file turn into a BatchSequence record,
 * and which log message a wrong, outdated or out-of-range line produces. The loading tests build
 * the batch text, pass it to load() directly or through loadSequence(), then read the stored
 * record through sequence() or search the log. In these texts "@" stands for the test folder, and
 * inFolder() puts the real path in its place, in expected messages as well as in input. A test
 * that loads several times calls SetUp() by hand between loads, and where messages are counted it
 * also empties _sink. Two tests skip the loader and build a record straight from _simulator, one
 * to pin the defaults and one to drive prepare().
 */
#include "kernel/batch/BatchSequence.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "BatchLoading.h"
#include "kernel/batch/BatchRunner.h"

namespace ravol {
namespace {

namespace fs = std::filesystem;
using test::BatchLoading;
using test::MINIMAL_GLOBAL;

using test::DEBUG;
using test::ERROR;
using test::WARNING;

// One row of the table in ReportsEveryProblemOfASection: a section, whether it must load, and one
// message the log must then hold.
struct SequenceCase {
    const char* name;
    std::string section;  // the lines after "[NEW_SEQ]"; "@" stands for the folder
    bool loads;
    // Severity at which the message is expected. It is independent of the outcome: a section that
    // loads may still warn, and the backslash row fails while the message it looks for is a DEBUG
    // one.
    int32_t level;
    // Full text with "@" for the folder, expanded by inFolder() just as the section is, so that
    // both name the same path.
    std::string message;
};

// Adds to the loading fixture a shortcut for batches of one sequence, access to the record they
// produce, and the input files that the keywords refer to.
class BatchSequenceTest : public BatchLoading {
protected:
    /// Loads the minimal global section and one sequence section of these lines.
    bool loadSequence(const std::string& lines) { return load(MINIMAL_GLOBAL + "[NEW_SEQ]\n" + lines); }
    // Valid after a load that succeeded: at(0) throws when there is no first sequence, which is
    // why the tests assert the load before they call this. It returns a reference into the current
    // runner's settings, so take it again after a new load.
    const BatchSequence& sequence() const { return _runner->_settings._sequences.at(0); }
    // Creates the inputs that file and folder keywords need in order to pass their readability
    // checks. Paths are joined to folder() with no separator in between, so folder() has to end
    // with one. The folder calls accept a folder that already exists, so a repeated call in the
    // same place does not throw for them.
    void writeInputs() {
        // Inputs are only read: a read-only file will do.
        fs::permissions(write("surface.txt", "surface\n"), fs::perms::owner_read);
        write("line.txt", "centerline\n");
        fs::create_directory(folder() + "snap");
        write("snap/params.txt", "params\n");
        // Left without a params.txt, for the snapshot case that must report the file as missing.
        fs::create_directory(folder() + "empty_snap");
        // Here params.txt is itself a folder: the name exists, yet the load must still refuse it
        // because it is not a regular file.
        fs::create_directories(folder() + "folded_snap/params.txt");
    }
};

// Runs one section per row and looks for its message. The failing rows hold a single problem each,
// so that the expected error can also be required to be the only one.
TEST_F(BatchSequenceTest, ReportsEveryProblemOfASection) {
    // Shared by the rows that end up without a stop: no LAUNCH_IT at all, LAUNCH_IT = -1 alone,
    // and ZUL_TYPE = 0 alone. The adjacent literals join into one line of text.
    const std::string STOP =
        "sequence #0 never stops: use LAUNCH_IT, ZUL_FILE, ZUL_TOPO or COND_WELL_STOP_HONORED keywords to "
        "stop "
        "the sequence";
    // A valid stop condition placed in front of the line under test. Without it the section would
    // fail for never stopping, and that error would mix with the one being checked.
    const std::string N = "LAUNCH_IT = 10\n";
    // Two rows depend on how C++ reads literals. In "\x01snap" the hex escape ends at 's' because
    // that is not a hex digit; a name starting with a to f would be swallowed into the escape. The
    // NUL is added as std::string(1, '\0') because a plain literal turned into a string would stop
    // there. The 300-character name is longer than the 255 bytes common file systems allow, and
    // the row expects the system's own error text, as does the row for the missing params.txt.
    const SequenceCase cases[] = {
        {"debug lines", N, true, DEBUG, "  Reading line: LAUNCH_IT = 10"},
        {"sequence number", N, true, DEBUG, "Loading Sequence # 0"},
        {"zero iterations", "LAUNCH_IT = 0\n", false, ERROR,
         "Number of iterations cannot be null: give 1 or more"},
        {"no iteration count", "MASS_BAL_COEF = 1\n", false, ERROR, STOP},
        {"no limit", "LAUNCH_IT = -1\n", false, ERROR, STOP},
        {"no limit, upper limit", "LAUNCH_IT = -1\nZUL_TOPO = 50\n", true, DEBUG,
         "  Reading line: ZUL_TOPO = 50"},
        {"upper-limit type alone", "ZUL_TYPE = 2\n", false, ERROR,
         "ZUL_TYPE asks for an upper limit, which ZUL_TOPO or ZUL_FILE gives, and no ZUL_TOPO, ZUL_FILE or "
         "LAUNCH_ZUL is given, nor has the run one from an earlier sequence or a loaded state: it would act "
         "on "
         "nothing; add one of ZUL_TOPO, ZUL_FILE or LAUNCH_ZUL or remove the line"},
        {"upper-limit type 0", "ZUL_TOPO = 50\nZUL_TYPE = 0\n", false, ERROR,
         "ZUL_TYPE = 0 asks for no upper limit: give ZUL_TYPE = 1, 2 or 3 with ZUL_TOPO or ZUL_FILE, or "
         "neither of them"},
        {"upper-limit type 0 alone", N + "ZUL_TYPE = 0\n", true, DEBUG, "  Reading line: ZUL_TYPE = 0"},
        {"upper-limit type 0 without iterations", "ZUL_TYPE = 0\n", false, ERROR, STOP},
        {"upper-limit type -1", "ZUL_TOPO = 50\nZUL_TYPE = -1\n", false, ERROR,
         "Upper limit type value out of range. ZUL_TYPE keyword value."},
        {"upper-limit type 4", "ZUL_TOPO = 50\nZUL_TYPE = 4\n", false, ERROR,
         "Upper limit type value out of range. ZUL_TYPE keyword value."},
        {"upper-limit type 2", "ZUL_TOPO = 50\nZUL_TYPE = 2\n", true, DEBUG, "  Reading line: ZUL_TYPE = 2"},
        {"upper-limit file", "ZUL_FILE = @none.txt\n", false, ERROR,
         "Upper limit topography file @none.txt is not readable"},
        {"both inferences",
         N + "NEXUS_HMAX = 5\nNEXUS_ISBX = 80\nNEXUS_SAND = 30\nNEQSUS_HMAX = 5\nNEQSUS_ISBX = 80\n"
             "NEQSUS_SAND = 30\n",
         false, ERROR, "Cannot apply Nexus and Neqsus: give NEXUS_ or NEQSUS_ keywords, not both"},
        {"topography mode alone", N + "NEW_TOPO_MODE = 2\n", false, ERROR,
         "NEW_TOPO_MODE asks for a new topography, which NEW_TOPO gives in the same section, and no NEW_TOPO "
         "is given: it would act on nothing; add NEW_TOPO or remove the line"},
        {"topography mode 5", N + "NEW_TOPO = @surface.txt\nNEW_TOPO_MODE = 5\n", false, ERROR,
         "Topography mode 5 out of range"},
        {"topography facies 14", N + "NEW_TOPO = @surface.txt\nNEW_TOPO_FACIES = 14\n", false, ERROR,
         "Topography facies 14 out of range"},
        {"topography facies -1", N + "NEW_TOPO = @surface.txt\nNEW_TOPO_FACIES = -1\n", false, ERROR,
         "Topography facies -1 out of range"},
        {"topography file", N + "NEW_TOPO = 100\n", false, ERROR, "Topography file 100 is not readable"},
        {"centerline file", N + "NEW_CL_FILE = @none.txt\n", false, ERROR,
         "Centerline file @none.txt is not readable"},
        {"erosive surface", N + "EROSIVE_FILE = @none.txt\n", false, ERROR,
         "Erosive surface file @none.txt is not readable"},
        {"tectonic map", N + "TECTO_FILE = @none.txt\n", false, ERROR,
         "Tectonic deformation file @none.txt is not readable"},
        {"erodibility map", N + "EMAP_FILE = @none.txt\n", false, ERROR,
         "Erodibility map file @none.txt is not readable"},
        {"snapshot without parameters", N + "SNAP_LOAD_DIR = @empty_snap\n", false, ERROR,
         "Snapshot folder @empty_snap holds no readable params.txt: No such file or directory"},
        {"snapshot folder whose name the system refuses",
         N + "SNAP_LOAD_DIR = @" + std::string(300, 's') + "\n", false, ERROR,
         "Snapshot folder @" + std::string(300, 's') + " holds no readable params.txt: File name too long"},
        {"snapshot whose parameters are a folder", N + "SNAP_LOAD_DIR = @folded_snap\n", false, ERROR,
         "Snapshot folder @folded_snap holds no readable params.txt: @folded_snap/params.txt is a folder, "
         "not a regular file"},
        {"snapshot", N + "SNAP_LOAD_DIR = @snap\n", true, DEBUG, "  Reading line: SNAP_LOAD_DIR = @snap"},
        {"snapshot save folder with a control character", N + "SNAP_SAVE_DIR = @out\x01snap\n", false, ERROR,
         "Snapshot folder @out?snap holds a control character in its name"},
        {"snapshot save folder with a NUL", N + "SNAP_SAVE_DIR = @out" + std::string(1, '\0') + "snap\n",
         false, ERROR, "Snapshot folder @out?snap holds a control character in its name"},
        {"every input readable",
         N + "NEW_TOPO = @surface.txt\nNEW_CL_FILE = @line.txt\nEROSIVE_FILE = @surface.txt\n"
             "TECTO_FILE = @surface.txt\nZUL_FILE = @surface.txt\nEMAP_FILE = @surface.txt\n",
         true, DEBUG, "  Reading line: EMAP_FILE = @surface.txt"},
        {"a folder is no input file", N + "TECTO_FILE = @snap\n", false, ERROR,
         "Tectonic deformation file @snap is not readable"},
        {"centerline point field", N + "NEW_CL_POINT = ;200\n", false, ERROR,
         "Value refused in batch file @run.txt, line 'NEW_CL_POINT = ;200': NEW_CL_POINT takes a finite "
         "number, not ''"},
        {"centerline point text", N + "NEW_CL_POINT = east;200\n", false, ERROR,
         "Value refused in batch file @run.txt, line 'NEW_CL_POINT = east;200': NEW_CL_POINT takes a finite "
         "number, not 'east'"},
        {"global keyword", N + "WELL_FILE = w.txt\n", false, ERROR,
         "Keyword refused in batch file @run.txt, line 'WELL_FILE = w.txt': WELL_FILE belongs to the "
         "[GLOBAL] section, not to a [NEW_SEQ] section"},
        {"= in a file name", N + "NEW_TOPO = @a=b.txt\n", false, ERROR,
         "Topography file @a=b.txt is not readable"},
        {"upper limit of old", "LAUNCH_ZUL = 35.5\n", true, WARNING,
         "LAUNCH_ZUL keyword is deprecated. Please, use LAUNCH_IT = -1 and ZUL_FILE/ZUL_TOPO = 35.5"},
        {"map offset of old", N + "EMAP_FILE = @surface.txt\nEMAP_OFFSET = 2\n", true, WARNING,
         "EMAP_OFFSET keyword is deprecated. Use EMAP_CONVERT and EROD_OFFSET instead"},
        {"turbidite height of old", N + "TURB_AGG_HEIGHT_COEF = 2\n", true, WARNING,
         "TURB_AGG_HEIGHT_COEF keyword is deprecated. Use AG_TURB_HEIGHT_COEF instead"},
        {"conditioning algorithm of old", N + "COND_WELLS_NEW_ALGO = 1\n", true, WARNING,
         "COND_WELLS_NEW_ALGO keyword is deprecated. New algo (>v5.5 always used)"},
        {"stratigraphic limit", "ZUL_FILE = @surface.txt\nZUL_TYPE = 3\nEMAP_FILE = @none.txt\n", true,
         WARNING, "EMap file will be ignored because upper limit is stratigraphic"},
        {"negative interval", N + "SINUOSITY_INTERVAL = -1\n", true, WARNING,
         "Negative value of SINUOSITY_INTERVAL: -1 (4294967295 kept)"},
        // Whole numbers beyond what their fields hold, never read as no count or cut.
        {"iterations beyond a count", "LAUNCH_IT = 10000000000\nZUL_TOPO = 5\n", false, ERROR,
         "Value refused in batch file @run.txt, line 'LAUNCH_IT = 10000000000': LAUNCH_IT = 10000000000 is "
         "out of [-2147483648, 2147483646], the whole numbers LAUNCH_IT holds"},
        {"iterations as the mark of none", "LAUNCH_IT = 2147483647\nZUL_TOPO = 5\n", false, ERROR,
         "Value refused in batch file @run.txt, line 'LAUNCH_IT = 2147483647': LAUNCH_IT = 2147483647 is out "
         "of [-2147483648, 2147483646], the whole numbers LAUNCH_IT holds"},
        {"iterations below a count", "ZUL_TOPO = 5\nLAUNCH_IT = -3000000000 # none\n", false, ERROR,
         "Value refused in batch file @run.txt, line 'LAUNCH_IT = -3000000000 # none': LAUNCH_IT = "
         "-3000000000 is out of [-2147483648, 2147483646], the whole numbers LAUNCH_IT holds"},
        {"topography mode", N + "NEW_TOPO_MODE = 4294967297\n", false, ERROR,
         "Value refused in batch file @run.txt, line 'NEW_TOPO_MODE = 4294967297': NEW_TOPO_MODE = "
         "4294967297 "
         "is out of [-2147483648, 2147483646], the whole numbers NEW_TOPO_MODE holds"},
        {"topography facies", N + "NEW_TOPO_FACIES = -4294967295\n", false, ERROR,
         "Value refused in batch file @run.txt, line 'NEW_TOPO_FACIES = -4294967295': NEW_TOPO_FACIES = "
         "-4294967295 is out of [-2147483648, 2147483646], the whole numbers NEW_TOPO_FACIES holds"},
        {"sand body index", N + "NEXUS_ISBX = 2147483647\n", false, ERROR,
         "Value refused in batch file @run.txt, line 'NEXUS_ISBX = 2147483647': NEXUS_ISBX = 2147483647 is "
         "out of [-2147483648, 2147483646], the whole numbers NEXUS_ISBX holds"},
        {"sand body index of the other", N + "NEQSUS_ISBX = 99999999999999999999\n", false, ERROR,
         "Value refused in batch file @run.txt, line 'NEQSUS_ISBX = 99999999999999999999': NEQSUS_ISBX = "
         "1e+20 is out of [-2147483648, 2147483646], the whole numbers NEQSUS_ISBX holds"},
        {"sediment load", N + "SED_LOAD_VOL = 10;3000000000\n", false, ERROR,
         "Value refused in batch file @run.txt, line 'SED_LOAD_VOL = 10;3000000000': SED_LOAD_VOL = "
         "3000000000 is out of [-2147483648, 2147483646], the whole numbers SED_LOAD_VOL holds"},
        {"sediment load as the mark of none", N + "SED_LOAD_VOL = 2147483647;1\n", false, ERROR,
         "Value refused in batch file @run.txt, line 'SED_LOAD_VOL = 2147483647;1': SED_LOAD_VOL = "
         "2147483647 is out of [-2147483648, 2147483646], the whole numbers SED_LOAD_VOL holds"},
        {"interval beyond unsigned", N + "SINUOSITY_INTERVAL = 4294967296\n", false, ERROR,
         "Value refused in batch file @run.txt, line 'SINUOSITY_INTERVAL = 4294967296': SINUOSITY_INTERVAL = "
         "4294967296 is out of [-1, 4294967295]"},
        {"backslash names", N + "EROSIVE_FILE = @sub\\e.txt\n", false, DEBUG,
         "File name @sub\\e.txt read as @sub/e.txt"},
    };
    // The rows are independent of each other, so their order does not matter. SCOPED_TRACE adds
    // the row's name to a failure, which would otherwise show just the shared line below.
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Has to come after SetUp() and before the load, since the readability checks run while
        // the section is loading.
        writeInputs();
        EXPECT_EQ(loadSequence(inFolder(c.section)), c.loads) << log();
        EXPECT_TRUE(told(c.level, inFolder(c.message))) << log();
        if (!c.loads) {
            // A refused section must report one error, not a chain of follow-up errors from the
            // same cause. This holds as well for the backslash row, whose expected message is not
            // an error.
            EXPECT_EQ(countLevel(ERROR), 1) << log();
        }
        // Drops this row's messages. Otherwise its error would be added to the next row's count,
        // and an old message could satisfy a later search.
        _sink.clear();
    }
}

// Pins the values a record has before any line is read. 2147483647 and 1e30 mark a number that was
// not given, and other tests look for the same marks after a load. Changing a default here changes
// what a section that omits the keyword does.
TEST_F(BatchSequenceTest, DefaultsOfARecord) {
    const BatchSequence s(*_simulator);
    // The loader replaces this mark with the position of the section, 0 for the first one.
    EXPECT_EQ(s._number, 2147483647);
    // Being the mark of no count, this value is refused as input: the accepted range of LAUNCH_IT
    // ends one below it, at 2147483646.
    EXPECT_EQ(s._launch_it, 2147483647);
    EXPECT_EQ(s._sinuosity_interval, 1u);
    EXPECT_EQ(s._curvature_pts_nb, 3);
    // The default lies on the edge of the range accepted from a file, [-1, 10], so a batch may
    // write it out. The same holds for 1e30 as the bank erosion coefficient, in [0, 1e+30].
    EXPECT_EQ(s._scour_factor, -1.0);
    EXPECT_EQ(s._bank_erod_coeff, 1e30);
    EXPECT_EQ(s._cond_mig_wells_factor, -1);
    EXPECT_TRUE(s._cond_av_wells && s._cond_wells_force_av && !s._cond_wells_av_mp && s._cond_wells_block_av);
    EXPECT_EQ(s._cond_wells_block_av_ratio, 0.5);
    EXPECT_EQ(s._block_it, -1);
    EXPECT_EQ(s._new_cl_point, Point2D(1e30, 1e30));
    EXPECT_EQ(s._new_topo_mode, 1);
    EXPECT_EQ(s._nexus.MaxDepth, 1e30);
    EXPECT_EQ(s._nexus.SandBodyIndex, 2147483647);
    EXPECT_TRUE(s._nexus.adapt_grid);
}

// Follows LAUNCH_IT and the keywords that have no field of their own, which are gathered as
// numbers in _parameters.
TEST_F(BatchSequenceTest, ReadsIterationsAndParameters) {
    ASSERT_TRUE(loadSequence("LAUNCH_IT = 500\n")) << log();
    EXPECT_EQ(sequence()._launch_it, 500);
    // LAUNCH_IT goes to its own field and must not appear in the map too.
    EXPECT_TRUE(sequence()._parameters.empty());
    EXPECT_EQ(sequence()._number, 0);

    SetUp();
    // The well stop does not count as a stop under the minimal global section, so LAUNCH_IT = -1
    // leaves the sequence endless and the load fails. The same two lines pass below, where the
    // global section gives WELL_FILE and FORCE_SIMU = 1.
    ASSERT_TRUE(loadSequence("LAUNCH_IT = -1\nCOND_WELL_STOP_HONORED = 1\n") == false);
    SetUp();
    write("w.txt", "well\n");
    ASSERT_TRUE(
        load("[GLOBAL]\nTOPO_FILE = @t.txt\nWELL_FILE = w.txt\nFORCE_SIMU = 1\n[NEW_SEQ]\n"
             "LAUNCH_IT = -1\nCOND_WELL_STOP_HONORED = 1\nMASS_BAL_COEF = 1.2\nSIM_SEED = 17 # seed\n"
             "SED_LOAD_VOL_14 = 7\nSIM_SEED = 18\n"))
        << log();
    // LAUNCH_IT = -1, meaning no limit, is stored as the mark of no count and not as -1.
    EXPECT_EQ(sequence()._launch_it, 2147483647);
    EXPECT_TRUE(sequence()._force_simu);
    EXPECT_TRUE(sequence().hasWellStopHonored());
    // SIM_SEED is given twice and the later line wins, so 17 gives way to 18, and the "# seed"
    // comment is cut off before the number is read. SED_LOAD_VOL_14 is kept here under its own
    // name, unlike the SED_LOAD_VOL list, which has a vector field. The map sorts by key, so the
    // order of the lines does not affect the comparison.
    const std::map<std::string, double> expected{{"COND_WELL_STOP_HONORED", 1.0},
                                                 {"MASS_BAL_COEF", 1.2},
                                                 {"SED_LOAD_VOL_14", 7.0},
                                                 {"SIM_SEED", 18.0}};
    EXPECT_EQ(sequence()._parameters, expected);
}

// Covers the upper limit and its effect on the erodibility map, then the switch that converts that
// map.
TEST_F(BatchSequenceTest, ReadsUpperLimitAndErodibilityMap) {
    writeInputs();
    ASSERT_TRUE(loadSequence("ZUL_TOPO = 35\n")) << log();
    EXPECT_TRUE(sequence()._zul_on);
    EXPECT_EQ(sequence()._zul_topo, 35.0);
    // Loading fills in the type when the section gives a limit without ZUL_TYPE: the map holds 1.0
    // although no line set it.
    EXPECT_EQ(sequence()._parameters, (std::map<std::string, double>{{"ZUL_TYPE", 1.0}}));

    SetUp();
    ASSERT_TRUE(
        loadSequence(inFolder("ZUL_FILE = @surface.txt\nZUL_TYPE = 3\nEMAP_FILE = @surface.txt\n"
                              "EMAP_CONVERT = 1\n")))
        << log();
    // Type 3 is the stratigraphic limit, which makes the loader drop the map. The switch, the
    // conversion and the file name are all reset, even though the section gave a readable file and
    // EMAP_CONVERT = 1.
    EXPECT_FALSE(sequence()._emap_on || sequence()._emap_convert);
    EXPECT_TRUE(sequence()._emap_file.empty());
    EXPECT_EQ(sequence()._parameters.at("ZUL_TYPE"), 3.0);

    // Lines placed after EMAP_FILE, and the conversion state they must lead to.
    struct Convert {
        std::string lines;
        bool convert;
    };
    // The outdated EMAP_OFFSET turns the conversion on by being present, even with the value 0. A
    // later EMAP_CONVERT = 0 turns it off again, so the last line decides. Each element spells out
    // Convert because the type of a braced list in a range-for is deduced from its elements.
    for (const Convert& c :
         {Convert{"EMAP_CONVERT = 0\n", false}, Convert{"EMAP_CONVERT = 1\n", true},
          Convert{"EMAP_OFFSET = 0\n", true}, Convert{"EMAP_OFFSET = 0\nEMAP_CONVERT = 0\n", false}}) {
        SCOPED_TRACE(c.lines);
        SetUp();
        // A conversion acts on a map of its section.
        write("map.txt", "1\n");
        ASSERT_TRUE(loadSequence(inFolder("LAUNCH_IT = 1\nEMAP_FILE = @map.txt\n") + c.lines)) << log();
        EXPECT_EQ(sequence()._emap_convert, c.convert);
        EXPECT_TRUE(sequence()._emap_on);
    }
}

// A new centerline comes from a point or from a file, never both: whichever line comes last clears
// the other. A single number serves for both coordinates, so 40 gives (40, 40), and spaces around
// ';' or a trailing comment change nothing.
TEST_F(BatchSequenceTest, ReadsCenterlinePoint) {
    // Written once for all the cases, so line.txt has to outlive the SetUp() calls in the loop.
    writeInputs();
    struct Point {
        std::string lines;
        double x;
        double y;
        // True when the file must win. The expected point is then back at its default of 1e30 for
        // both coordinates, even if an earlier line had set it.
        bool fromFile;
    };
    const Point cases[] = {
        {"NEW_CL_POINT = 1500;200\n", 1500.0, 200.0, false},
        {"NEW_CL_POINT = 100 ; 200 # east\n", 100.0, 200.0, false},
        {"NEW_CL_POINT = 40\n", 40.0, 40.0, false},
        {"NEW_CL_POINT = 1500;200\nNEW_CL_FILE = @line.txt\n", 1e30, 1e30, true},
        {"NEW_CL_FILE = @line.txt\nNEW_CL_POINT = 1;2\n", 1.0, 2.0, false},
    };
    for (const Point& c : cases) {
        SCOPED_TRACE(c.lines);
        SetUp();
        ASSERT_TRUE(loadSequence(inFolder("LAUNCH_IT = 1\n" + c.lines))) << log();
        EXPECT_TRUE(sequence()._new_cl_on);
        EXPECT_EQ(sequence()._new_cl_point, Point2D(c.x, c.y));
        EXPECT_EQ(sequence()._new_cl_file.empty(), !c.fromFile);
    }
}

// SED_LOAD_VOL always ends up as 15 values. When fewer are given, the last one is repeated:
// "10;20;70" becomes 10, 20 and thirteen times 70, and "5" becomes fifteen times 5.
TEST_F(BatchSequenceTest, ReadsSedimentLoadsPerGrainClass) {
    struct Loads {
        std::string value;
        std::vector<int32_t> expected;
        std::string refused;  // the field refused, when one is
    };
    // Builds the complete list 10, 20 up to 150, together with its text "10;20;...;150", where
    // nothing has to be repeated.
    std::vector<int32_t> fifteen;
    std::string full;
    for (int32_t k = 1; k <= 15; ++k) {
        fifteen.push_back(k * 10);
        full += (k > 1 ? ";" : "") + std::to_string(k * 10);
    }
    std::vector<int32_t> tail{10, 20};
    // Two values plus 13 repeats make 15.
    tail.insert(tail.end(), 13, 70);
    std::vector<int32_t> negative{7};
    // One value plus 14 repeats make 15. The sign and the space after ';' in "7; -3" must survive
    // the reading.
    negative.insert(negative.end(), 14, -3);
    // Fields must be written as plain whole numbers. "1e3" is refused although its value is whole,
    // "7.9" is not rounded, an empty field is not taken as zero, and a comma does not separate
    // values, so "20,5" is refused as one field.
    const Loads cases[] = {
        {full, fifteen, ""},     {"10;20;70", tail, ""}, {"5", std::vector<int32_t>(15, 5), ""},
        {"7; -3", negative, ""}, {"10;x;70", {}, "x"},   {"1e3;1", {}, "1e3"},
        {"7.9; -3", {}, "7.9"},  {"10;;70", {}, ""},     {"10;20,5", {}, "20,5"},
    };
    for (const Loads& c : cases) {
        SCOPED_TRACE(c.value);
        SetUp();
        // The outcome is taken from the expected list because the refused text cannot tell: it is
        // empty for the rows that load and also for "10;;70", where the refused field is the empty
        // one.
        const bool loads = !c.expected.empty();
        ASSERT_EQ(loadSequence("LAUNCH_IT = 1\nSED_LOAD_VOL = " + c.value + "\n"), loads) << log();
        if (!loads) {
            EXPECT_TRUE(logged(ERROR, "Value refused in batch file " + folder() +
                                          "run.txt, line 'SED_LOAD_VOL = " + c.value +
                                          "': SED_LOAD_VOL takes a whole number, not '" + c.refused + "'"))
                << log();
            // A refused load leaves no record to read, so the checks below are skipped.
            continue;
        }
        EXPECT_EQ(sequence()._sed_load_vol, c.expected);
        EXPECT_TRUE(sequence()._parameters.empty());
    }
}

// The values given here differ from the defaults pinned above, so a keyword that was ignored or
// stored in the wrong field shows up. Mode 4 and facies 13 are also the largest accepted, since 5
// and 14 are refused in the table of problems.
TEST_F(BatchSequenceTest, ReadsTheOtherSettings) {
    writeInputs();
    // The conditioning settings are taken with or without wells.
    ASSERT_TRUE(load(inFolder(
        MINIMAL_GLOBAL + "[NEW_SEQ]\n" +
        "LAUNCH_IT = 20\nNEW_TOPO = @surface.txt\nNEW_TOPO_MODE = 4\nNEW_TOPO_FACIES = 13\n"
        "NEXUS_HMAX = 4.5\nNEXUS_ISBX = 3\nNEXUS_SAND = 35\nNEXUS_GRID = 0\n"
        "ERASE_FACIES = -3.5\nERASE_FACIES_FK = 2\nSINUOSITY_INTERVAL = 7\nCURVATURE_PTS_NB = 5\n"
        "SCOUR_FACTOR = 1.5\nFRICTION_COEFF = 0.01\nBANK_EROD_COEFF = 2e-8\nCOND_MIG_WELLS_FACTOR = 4\n"
        "COND_AV_WELLS = 0\nCOND_WELLS_FORCE_AV = 0\nCOND_WELLS_AV_MP = 1\nCOND_WELLS_BLOCK_AV = 0\n"
        "COND_WELLS_BLOCK_AV_RATIO = 0.25\nEROSIVE_FILE = @surface.txt\nTECTO_FILE = @surface.txt\n"
        "SNAP_LOAD_DIR = @snap\nSNAP_SAVE_DIR = @out snap\n")))
        << log();
    const BatchSequence& s = sequence();
    EXPECT_EQ(s._launch_it, 20);
    EXPECT_TRUE(s._new_topo_on);
    EXPECT_EQ(s._new_topo_file, folder() + "surface.txt");
    EXPECT_EQ(s._new_topo_mode, 4);
    EXPECT_EQ(s._new_topo_facies, 13);
    // Giving NEXUS_ keywords is what switches Nexus on. Neqsus has to stay off, as a section with
    // both is refused.
    EXPECT_TRUE(s._nexus_on && !s._neqsus_on);
    EXPECT_EQ(s._nexus.MaxDepth, 4.5);
    EXPECT_EQ(s._nexus.SandBodyIndex, 3);
    EXPECT_EQ(s._nexus.NetToGross, 35.0);
    EXPECT_FALSE(s._nexus.adapt_grid);
    EXPECT_TRUE(s._erase_facies_on && s._erase_facies_fk_on);
    EXPECT_EQ(s._erase_facies, -3.5);
    EXPECT_EQ(s._erase_facies_fk, 2.0);
    EXPECT_EQ(s._sinuosity_interval, 7u);
    EXPECT_EQ(s._curvature_pts_nb, 5);
    EXPECT_EQ(s._scour_factor, 1.5);
    EXPECT_EQ(s._friction_coeff, 0.01);
    EXPECT_EQ(s._bank_erod_coeff, 2e-8);
    EXPECT_EQ(s._cond_mig_wells_factor, 4);
    EXPECT_FALSE(s._cond_av_wells || s._cond_wells_force_av || s._cond_wells_block_av);
    EXPECT_TRUE(s._cond_wells_av_mp);
    EXPECT_EQ(s._cond_wells_block_av_ratio, 0.25);
    EXPECT_TRUE(s._erosive_on && s._tecto_on && s._snap_load_on && s._snap_save_on);
    // The space inside the folder name is kept. The test never creates this folder, so a save
    // folder need not exist when the batch is loaded.
    EXPECT_EQ(s._snap_save_dir, folder() + "out snap");
    // The keywords above have fields of their own, so none may be left over in the map.
    EXPECT_TRUE(s._parameters.empty());

    SetUp();
    ASSERT_TRUE(
        loadSequence("LAUNCH_IT = 1\nSINUOSITY_INTERVAL = -1\nNEQSUS_HMAX = 3\nNEQSUS_ISBX = 2\n"
                     "NEQSUS_SAND = 40\nNEQSUS_GRID = 0\n"))
        << log();
    // The field is unsigned, so -1 is kept as 4294967295, which the loader accepts with a warning.
    // It is the lowest value allowed; the range is [-1, 4294967295].
    EXPECT_EQ(sequence()._sinuosity_interval, 4294967295u);
    EXPECT_TRUE(sequence()._neqsus_on && !sequence()._nexus_on);
    EXPECT_EQ(sequence()._neqsus.SandBodyIndex, 2);
    EXPECT_FALSE(sequence()._neqsus.adapt_grid);

    // Counts as large as their fields hold, read whole.
    SetUp();
    // The load before this one warned about the negative interval. Without emptying the sink, that
    // warning would break the check for no warnings at the end.
    _sink.clear();
    // 2147483646 is the largest count, one below the mark of none. 3000000000 does not fit a
    // signed 32-bit integer but does fit the unsigned interval field, so it must come through
    // uncut and without a warning.
    ASSERT_TRUE(loadSequence("LAUNCH_IT = 2147483646\nSINUOSITY_INTERVAL = 3000000000\n")) << log();
    EXPECT_EQ(sequence()._launch_it, 2147483646);
    EXPECT_EQ(sequence()._sinuosity_interval, 3000000000u);
    EXPECT_EQ(countLevel(WARNING), 0) << log();
}

// These ranges hold with FORCE_SIMU = 0 and with FORCE_SIMU = 1 alike: forcing a simulation does
// not let such a number in.
TEST_F(BatchSequenceTest, NumbersBeyondTheHardLimitsStopTheLoadWhateverForceSays) {
    struct Case {
        const char* line;
        // End of the expected message, kept apart from the line because the two spell numbers
        // differently: the line is quoted as written, 1e300, while the refusal prints the value
        // read, 1e+300.
        const char* refusal;
    };
    const Case cases[] = {
        {"FRICTION_COEFF = 1e300", "FRICTION_COEFF = 1e+300 is out of [-1, 0.1]"},
        {"SCOUR_FACTOR = -5", "SCOUR_FACTOR = -5 is out of [-1, 10]"},
        {"BANK_EROD_COEFF = -0.5", "BANK_EROD_COEFF = -0.5 is out of [0, 1e+30]"},
        {"COND_WELLS_BLOCK_AV_RATIO = 7", "COND_WELLS_BLOCK_AV_RATIO = 7 is out of [0, 1]"},
        {"CURVATURE_PTS_NB = 1000000000000", "CURVATURE_PTS_NB = 1000000000000 is out of [0, 1000]"},
        {"COND_MIG_WELLS_FACTOR = 2147483647",
         "COND_MIG_WELLS_FACTOR = 2147483647 is out of [-2147483647, 10000]"},
        {"DOMAIN_ZREF = 4294967296", "DOMAIN_ZREF = 4294967296 is out of [-100000, 100000]"},
        {"DOMAIN_DX = 0", "DOMAIN_DX = 0 is out of [0.01, 100000]"},
        {"CHNL_WIDTH = 1e308", "CHNL_WIDTH = 1e+308 is out of [0, 100000]"},
        {"EROD_COEF = -1", "EROD_COEF = -1 is out of [0, 0.001]"},
    };
    for (const Case& c : cases) {
        // The literals are copied into a std::string so that the batch text can be joined with
        // '+'.
        for (const std::string force : {"0", "1"}) {
            SetUp();
            EXPECT_FALSE(load("[GLOBAL]\nFORCE_SIMU = " + force + "\nTOPO_FILE = @topo.txt\n[NEW_SEQ]\n" +
                              c.line + "\n"))
                << c.line;
            // The sections here give no stop condition, which alone is enough to fail a load.
            // Searching for the refusal is what ties the failure to the number under test.
            EXPECT_NE(log().find("Value refused in batch file " + folder() + "run.txt, line '" +
                                 std::string(c.line) + "': " + c.refusal),
                      std::string::npos)
                << log();
        }
    }
}

// prepare() must also catch gaps in a record whose fields were set by code instead of read from a
// file. One record is used throughout: it is first made valid, then broken in one place at a time,
// so each failure has a single cause.
TEST_F(BatchSequenceTest, PrepareChecksRecordsFilledElsewhere) {
    BatchSequence s(*_simulator);
    // Written straight into the field, a negative count does not mean no limit. That meaning
    // belongs to -1 in the file, which the loader turns into 2147483647.
    s._launch_it = -5;
    EXPECT_FALSE(s.prepare());
    EXPECT_TRUE(logged(ERROR, "Number of iterations not defined")) << log();
    // An upper limit without a stored type counts as type 1.
    s._launch_it = 10;
    s._zul_on = true;
    s._zul_topo = 12.0;
    EXPECT_TRUE(s.prepare()) << log();
    // The switch is on while the file name is empty and the point still has its default, so
    // neither source is defined.
    s._new_cl_on = true;
    EXPECT_FALSE(s.prepare());
    EXPECT_TRUE(logged(ERROR, "Centerline file or point not defined")) << log();
    // Switched off again so that the checks that follow do not fail because of the centerline.
    s._new_cl_on = false;
    // Each tuple holds pointers into s, so the copies made by the loop still change the record
    // itself. Building the tuples from plain arguments turns the messages into const char*, giving
    // all three the same type, which the braced list needs.
    for (auto [on, file, message] :
         {std::tuple{&s._erosive_on, &s._erosive_file, "Erosive surface file not defined"},
          std::tuple{&s._tecto_on, &s._tecto_file, "Tectonic deformation file not defined"},
          std::tuple{&s._emap_on, &s._emap_file, "Erodibility map file not defined"}}) {
        *on = true;
        // An empty name stands for a file that was never given. With its switch on, prepare() has
        // to refuse the record, and the switch is turned off afterwards so that the next input is
        // tested alone.
        file->clear();
        EXPECT_FALSE(s.prepare());
        EXPECT_TRUE(logged(ERROR, message)) << log();
        *on = false;
    }
}

}  // namespace
}  // namespace ravol
