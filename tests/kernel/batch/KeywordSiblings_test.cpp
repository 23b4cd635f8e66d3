// A keyword that acts only beside another one is refused at its line when none stands in the file, and
// runs when one does or when it is set to what asks for nothing.
#include "kernel/batch/KeywordSiblings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "BatchLoading.h"
#include "interface/RunStatus.h"

namespace ravol {
namespace {

using test::ERROR;

// Where a keyword stands beside this text decides its section: placed between GLOBAL and SEQUENCE
// it belongs to [GLOBAL], placed after SEQUENCE it belongs to that [NEW_SEQ]. The closing newline
// matters, since a keyword appended without it would run into the LAUNCH_IT value. Using SEQUENCE
// twice gives two sequences.
const std::string SEQUENCE = "[NEW_SEQ]\nDOMAIN_NX = 20\nDOMAIN_NY = 20\nLAUNCH_IT = 2\n";
const std::string GLOBAL = "[GLOBAL]\nTOPO_FILE = @topo.txt\n";

// One row of the table: a whole batch file and the outcome expected of its load. The name only
// labels failures.
struct Case {
    const char* name;
    std::string text;     // "@" stands for the folder
    // Starts with the offending line itself, whose closing quote is the one before the colon, so a
    // row also pins which line is blamed. It is compared as a prefix: some rows spell out the
    // whole message, while others stop once the keyword and its purpose are told apart.
    std::string refused;  // the refusal after "Value refused in batch file <run.txt>, line '"; empty: loads
};

class KeywordSiblingsTest : public test::BatchLoading {};

TEST_F(KeywordSiblingsTest, AKeywordWithoutItsSiblingIsRefusedAtItsLine) {
    // The rows that are refused come first, then those that load. A sibling's reach differs by
    // keyword: EMAP_FILE in an earlier sequence does not serve a later EMAP_CONVERT, whereas
    // ZUL_TOPO in an earlier sequence does serve a later ZUL_TYPE. Zero is not neutral everywhere
    // either: EMAP_CONVERT = 0 loads alone, but EMAP_OFFSET = 0 and NEXUS_GRID = 0 are refused,
    // and STATS_IT = 0 does not count as a sibling for STATS_FILE. With two of three targets
    // given, as NEQSUS_SAND then NEQSUS_HMAX, the single refusal falls on the NEQSUS_HMAX line
    // although it comes second.
    const Case cases[] = {
        {"erodibility conversion without a map", GLOBAL + SEQUENCE + "EMAP_CONVERT = 1\n",
         "EMAP_CONVERT = 1': EMAP_CONVERT asks for the conversion of an erodibility map, which EMAP_FILE "
         "gives in the same section, and no EMAP_FILE is given: it would act on nothing; add EMAP_FILE or "
         "remove the line"},
        {"older conversion keyword without a map", GLOBAL + SEQUENCE + "EMAP_OFFSET = 0\n",
         "EMAP_OFFSET = 0': EMAP_OFFSET asks for the conversion"},
        {"map in another sequence",
         GLOBAL + SEQUENCE + "EMAP_FILE = @map.txt\n" + SEQUENCE + "EMAP_CONVERT = 1\n",
         "EMAP_CONVERT = 1': EMAP_CONVERT asks for"},
        {"user class type without a well", GLOBAL + "USER_CLASS_TYPE = 2\n" + SEQUENCE,
         "USER_CLASS_TYPE = 2': USER_CLASS_TYPE asks for user classes, which describe the facies of well "
         "files, and no WELL_FILE is given: it would act on nothing; add WELL_FILE or remove the line"},
        {"user class attribute without a well", GLOBAL + "USER_CLASS_ATT = sand\n" + SEQUENCE,
         "USER_CLASS_ATT = sand': USER_CLASS_ATT asks for user classes"},
        {"user class facies without a well", GLOBAL + "USER_CLASS_FAC_ID = 2\n" + SEQUENCE,
         "USER_CLASS_FAC_ID = 2': USER_CLASS_FAC_ID asks for user classes"},
        {"block variable without a cell height", GLOBAL + "KVX_FACIES = 1\n" + SEQUENCE,
         "KVX_FACIES = 1': KVX_FACIES asks for a 3-D block, whose cell height KVX_DZ gives, and no KVX_DZ "
         "is given"},
        {"histogram file without classes", GLOBAL + "HISTO_FILE = @h.csv\n" + SEQUENCE,
         "HISTO_FILE = @h.csv': HISTO_FILE asks for a histogram of the sand beds, and no HISTO_DZ or "
         "HISTO_NZ is given: it would act on nothing; add one of HISTO_DZ or HISTO_NZ or remove the line"},
        {"all proportions without statistics", GLOBAL + "STATS_PROPS = 1\n" + SEQUENCE,
         "STATS_PROPS = 1': STATS_PROPS asks for statistics tables"},
        {"statistics file beside a period of 0", GLOBAL + "STATS_IT = 0\nSTATS_FILE = @s.csv\n" + SEQUENCE,
         "STATS_FILE = @s.csv': STATS_FILE asks for statistics tables"},
        {"conditioning statistics without a well", GLOBAL + "STATS_COND_FILE = @c.csv\n" + SEQUENCE,
         "STATS_COND_FILE = @c.csv': STATS_COND_FILE asks for statistics of the conditioning wells"},
        {"slice file without elevation", GLOBAL + "SLICE_FILE = @s.kvx\n" + SEQUENCE,
         "SLICE_FILE = @s.kvx': SLICE_FILE asks for a horizontal slice"},
        {"well name without a file", GLOBAL + "WELL_NAME = W1\n" + SEQUENCE,
         "WELL_NAME = W1': WELL_NAME asks for a conditioning well"},
        {"basement facies without a basement", GLOBAL + "BASEMENT_FACIES = 2\n" + SEQUENCE,
         "BASEMENT_FACIES = 2': BASEMENT_FACIES asks for the facies of a basement topography"},
        {"topography mode without a topography", GLOBAL + SEQUENCE + "NEW_TOPO_MODE = 2\n",
         "NEW_TOPO_MODE = 2': NEW_TOPO_MODE asks for a new topography"},
        {"upper limit type without a limit", GLOBAL + SEQUENCE + "ZUL_TYPE = 2\n",
         "ZUL_TYPE = 2': ZUL_TYPE asks for an upper limit"},
        {"stop at the wells without a well", GLOBAL + SEQUENCE + "COND_WELL_STOP_HONORED = 1\n",
         "COND_WELL_STOP_HONORED = 1': COND_WELL_STOP_HONORED asks for a stop once the wells are honoured, "
         "which WELL_FILE gives in the [GLOBAL] section, and no WELL_FILE is given"},
        {"maximum depth without the other targets", GLOBAL + SEQUENCE + "NEXUS_HMAX = 3\n",
         "NEXUS_HMAX = 3': NEXUS_HMAX asks for parameters inferred from a maximum depth, a sand-body "
         "extension index and a net to gross, which NEXUS_HMAX, NEXUS_ISBX and NEXUS_SAND give together, "
         "and NEXUS_ISBX and NEXUS_SAND are not given: add NEXUS_ISBX and NEXUS_SAND or remove the line"},
        {"grid switch without targets", GLOBAL + SEQUENCE + "NEXUS_GRID = 0\n",
         "NEXUS_GRID = 0': NEXUS_GRID asks for parameters inferred"},
        {"one target missing", GLOBAL + SEQUENCE + "NEQSUS_SAND = 40\nNEQSUS_HMAX = 3\n",
         "NEQSUS_HMAX = 3': NEQSUS_HMAX asks for parameters inferred from a maximum depth, a sand-body "
         "extension index and a net to gross, which NEQSUS_HMAX, NEQSUS_ISBX and NEQSUS_SAND give together, "
         "and NEQSUS_ISBX is not given: add NEQSUS_ISBX or remove the line"},
        {"limit type after the limit's sequence",
         GLOBAL + SEQUENCE + "ZUL_TOPO = 500\n" + SEQUENCE + "ZUL_TYPE = 3\n", ""},
        {"stop at the wells beside a loaded state",
         GLOBAL + SEQUENCE + "COND_WELL_STOP_HONORED = 1\nSNAP_LOAD_DIR = @state\n", ""},
        {"statistics of the wells of a loaded state",
         GLOBAL + "STATS_COND_FILE = @c.csv\n" + SEQUENCE + "SNAP_LOAD_DIR = @state\n", ""},
        {"all three targets", GLOBAL + SEQUENCE + "NEXUS_HMAX = 3\nNEXUS_SAND = 50\nNEXUS_ISBX = 80\n", ""},
        // Set to what asks for nothing, or beside a sibling.
        {"conversion off", GLOBAL + SEQUENCE + "EMAP_CONVERT = 0\n", ""},
        {"standard classes", GLOBAL + "USER_CLASS_TYPE = 1\n" + SEQUENCE, ""},
        {"block variable off", GLOBAL + "KVX_GRAIN = 0\n" + SEQUENCE, ""},
        {"proportions off", GLOBAL + "STATS_PROPS = 0\n" + SEQUENCE, ""},
        // Settings that every exported file holds, wells or none.
        {"avulsions at the wells", GLOBAL + SEQUENCE + "COND_AV_WELLS = 1\n", ""},
        {"migration factor", GLOBAL + SEQUENCE + "COND_MIG_WELLS_FACTOR = 15\n", ""},
        {"standard classes as exported", GLOBAL + "USER_CLASS_TYPE = 0\n" + SEQUENCE, ""},
        {"no upper limit", GLOBAL + SEQUENCE + "ZUL_TYPE = 0\n", ""},
        {"block variable beside its height", GLOBAL + "KVX_DZ = 1\nKVX_FACIES = 1\n" + SEQUENCE, ""},
        {"proportions beside a period",
         GLOBAL + "STATS_PROPS = 1\nSTATS_IT = 1\nSTATS_FILE = @s.csv\n" + SEQUENCE, ""},
        {"conversion beside its map", GLOBAL + SEQUENCE + "EMAP_FILE = @map.txt\nEMAP_CONVERT = 1\n", ""},
    };
    // Written once for all the rows, while SetUp runs again for each of them: a SetUp that emptied
    // the folder would take this file and the state away from the rows that name them.
    write("map.txt", "1 2\n");
    // A state's parameters are all that the load reads of it; its limit and wells are known once loaded.
    std::filesystem::create_directory(folder() + "state");
    // The state names neither a well nor a limit, so the two rows with SNAP_LOAD_DIR show that
    // loading a state is enough by itself for the keywords about wells to be accepted.
    write("state/params.txt", "SIM_TYPE=Fluvial\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest calls SetUp once for the whole test, not once per row, so it is called again
        // here to start each row from what it prepares.
        SetUp();
        // Without this, the refusals of earlier rows would still be counted: the second refused
        // row would find two errors where one is expected. Clearing after SetUp also drops
        // whatever SetUp may have logged.
        _sink.clear();
        const bool loaded = load(c.text);
        if (c.refused.empty()) {
            // A row that loads is judged by the result alone; the log is printed only on failure,
            // to show which refusal stopped it.
            EXPECT_TRUE(loaded) << log();
            continue;
        }
        EXPECT_FALSE(loaded);
        // Exactly one error is wanted, so a keyword refused at its line must not set off further
        // errors about the same file.
        EXPECT_EQ(countLevel(ERROR), 1) << log();
        const std::string start = "Value refused in batch file " + _dir.file("run.txt") + ", line '";
        // The expected text goes through inFolder because a refusal quotes the line with its real
        // path: HISTO_FILE = @h.csv in the table has to match the folder's own path in the log.
        // What follows the prefix is left free, so for EMAP_OFFSET the wording after "asks for the
        // conversion" can change without failing this row.
        EXPECT_TRUE(_sink.loggedStartingWith(ERROR, start + inFolder(c.refused))) << log();
    }
}

}  // namespace
}  // namespace ravol
