/*
 * Exercises a store of booleans, integers, reals and texts addressed by keyword: typed access,
 * resets, parameter files, checks, listings and the sediment load. The setters store a value
 * without judging it, and two separate checks then compare it with a usual range and with hard
 * limits. Reading a file first resets the store, then applies the lines in order and stops at the
 * first one refused. The fixture gives each test a new store whose tracer feeds a recording sink,
 * so a test can compare the messages logged as well as the values. Order matters around resets,
 * because the system type in force at that moment decides which defaults are installed.
 */
#include "kernel/foundation/parameters/Parameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "kernel/foundation/base/BaseDataFile.h"
#include "kernel/foundation/base/Tracer.h"
#include "support/RecordingSink.h"
#include "support/TempDir.h"

namespace ravol {
namespace {

using test::ERROR;
using test::Logged;
using test::WARNING;

class ParametersTest : public ::testing::Test {
protected:
    // Runs after the members are constructed, so anything the Parameters constructor logs is not
    // recorded. The tests can therefore expect an empty sink at their start.
    void SetUp() override { _sink.attach(_tracer); }

    // Must stay declared before _parameters, which is constructed from it. Members are built in
    // declaration order and destroyed in reverse, so the tracer also outlives the store.
    Tracer _tracer;
    test::RecordingSink _sink;
    Parameters _parameters{_tracer};
    test::TempDir _dir;
};

// ---- Typed access by keyword ----

TEST_F(ParametersTest, GetValueReadsRealIntegerAndBooleanKeywordsOnly) {
    // Every supported type comes back as a double: an integer is widened and a boolean becomes 1.0
    // or 0.0. A text keyword such as SIM_TYPE gives the same 1e30 as a keyword that does not
    // exist.
    EXPECT_EQ(_parameters.getValue("DOMAIN_NX"), 251.0);
    EXPECT_EQ(_parameters.getValue("CHNL_WIDTH"), 30.0);
    EXPECT_EQ(_parameters.getValue("AG_RAND_LAMBDA"), 1.0);
    EXPECT_EQ(_parameters.getValue("GR_PB"), 0.0);
    EXPECT_EQ(_parameters.getValue("SIM_TYPE"), 1e30);
    EXPECT_EQ(_parameters.getValue("NO_SUCH_KEYWORD"), 1e30);
}

TEST_F(ParametersTest, TypedSettersAcceptOnlyKeywordsOfTheirType) {
    // A typed setter does not convert. On a keyword of another type it returns false and the old
    // value stays, here 30.
    EXPECT_FALSE(_parameters.setInt("CHNL_WIDTH", 40));
    EXPECT_EQ(_parameters.getDouble("CHNL_WIDTH"), 30.0);
    EXPECT_FALSE(_parameters.setString("CHNL_WIDTH", "40"));
    EXPECT_FALSE(_parameters.setBool("DOMAIN_NX", true));
    EXPECT_FALSE(_parameters.setDouble("DOMAIN_NX", 40.0));
    // SED_LOAD_VOL_0 exists but holds an integer, so the setter for reals refuses it just like an
    // unknown keyword.
    EXPECT_FALSE(_parameters.setIndexedDouble("SED_LOAD_VOL", 0, 40.0));
    // Keywords are case sensitive.
    EXPECT_FALSE(_parameters.setInt("chnl_width", 40));
    // setValue is the setter that looks up the type of the keyword itself, so the integer literal
    // 40 reaches a real parameter here, where setInt was refused above.
    EXPECT_TRUE(_parameters.setValue("CHNL_WIDTH", 40));
    EXPECT_EQ(_parameters.getDouble("CHNL_WIDTH"), 40.0);
}

// Conversion to an integer cuts towards zero, so 2.9 gives 2 and -2.9 gives -2 rather than -3. For
// a boolean the test is "differs from zero": 0.5 gives true, and so does NaN, because NaN compares
// unequal to everything.
TEST_F(ParametersTest, SetValueTruncatesForIntegersAndTestsNonZeroForBooleans) {
    struct Case {
        const char* keyword;
        double value;
        bool accepted;
        // What getValue returns afterwards, which is 1e30 for a keyword that getValue cannot read.
        double stored;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"AG_TYPE", 2.9, true, 2},
        {"AG_TYPE", -2.9, true, -2},
        {"AG_RAND_LAMBDA", 0.0, true, 0},
        {"AG_RAND_LAMBDA", 0.5, true, 1},
        {"GR_PB", nan, true, 1},
        {"SIM_TYPE", 1.0, false, 1e30},
        {"NO_SUCH_KEYWORD", 1.0, false, 1e30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + " " + std::to_string(c.value));
        EXPECT_EQ(_parameters.setValue(c.keyword, c.value), c.accepted);
        EXPECT_EQ(_parameters.getValue(c.keyword), c.stored);
    }
    // Refusing a text or unknown keyword is silent. The caller learns of it from the return value
    // alone, unlike the integer overflow tested next.
    EXPECT_TRUE(_sink.messages().empty());
}

// Converting a double outside the int32 range is undefined behaviour in C++, so the value has to
// be tested before the cast. The finite cases 2147483648 and -2147483649 lie one step beyond
// either end of the range.
TEST_F(ParametersTest, SetValueRefusesARealThatIsNoInt32ForAnIntegerKeyword) {
    const double inf = std::numeric_limits<double>::infinity();
    for (double value :
         {std::numeric_limits<double>::quiet_NaN(), inf, -inf, 2147483648.0, -2147483649.0, 1e30}) {
        SCOPED_TRACE(value);
        // Cleared on each pass so that the count of one message below belongs to this value alone.
        _sink.clear();
        EXPECT_FALSE(_parameters.setValue("SIM_SEED", value));
        EXPECT_EQ(_parameters.getInt("SIM_SEED"), 165426111);
        ASSERT_EQ(_sink.messages().size(), 1u);
        EXPECT_TRUE(_sink.loggedStartingWith(ERROR, "Value "));
        EXPECT_TRUE(_sink.contains("of integer parameter SIM_SEED is not a 32-bit integer -> Refused\n"));
    }
    // The fraction is cut before the limit counts: 2147483647.5 becomes 2147483647, the largest
    // int32, and is accepted although the real itself is larger than that.
    EXPECT_TRUE(_parameters.setValue("SIM_SEED", 2147483647.5));
    EXPECT_EQ(_parameters.getInt("SIM_SEED"), 2147483647);
}

TEST_F(ParametersTest, UnknownKeywordsGiveTheUndefinedValueOfTheirType) {
    // The classes are numbered 0 to 14, so index 15 composes a keyword just past the last one, and
    // the index -1 used below composes one that does not exist either.
    EXPECT_EQ(_parameters.getIndexedInt("SED_LOAD_VOL", 15), INT_MAX);
    EXPECT_EQ(_parameters.getIndexedIntDefault("SED_LOAD_VOL", -1), INT_MAX);
    EXPECT_EQ(_parameters.getIndexedIntMin("SED_LOAD_VOL", 15), INT_MAX);
    EXPECT_EQ(_parameters.getIndexedIntMax("SED_LOAD_VOL", 15), INT_MAX);
    EXPECT_EQ(_parameters.getIntMin("NO_SUCH_KEYWORD"), INT_MAX);
    EXPECT_EQ(_parameters.getIntMax("NO_SUCH_KEYWORD"), INT_MAX);
    EXPECT_EQ(_parameters.getInt("NO_SUCH_KEYWORD"), INT_MAX);
    EXPECT_EQ(_parameters.getDoubleMax("NO_SUCH_KEYWORD"), 1e30);
    EXPECT_EQ(_parameters.getDoubleMin("NO_SUCH_KEYWORD"), 1e30);
    EXPECT_EQ(_parameters.getDoubleDefault("NO_SUCH_KEYWORD"), 1e30);
    // Index 0 is valid, but the entry is an integer. Asking for it as a real counts as unknown,
    // and the limits and the default behave the same way.
    EXPECT_EQ(_parameters.getIndexedDouble("SED_LOAD_VOL", 0), 1e30);
    EXPECT_EQ(_parameters.getIndexedDoubleDefault("SED_LOAD_VOL", 0), 1e30);
    EXPECT_EQ(_parameters.getIndexedDoubleMin("SED_LOAD_VOL", 0), 1e30);
    EXPECT_EQ(_parameters.getIndexedDoubleMax("SED_LOAD_VOL", 0), 1e30);
    EXPECT_EQ(_parameters.getString("sim_type"), "??");
    // CHNL_WIDTH exists as a real, so asking for its text default gives the marker for texts, not
    // "30".
    EXPECT_EQ(_parameters.getStringDefault("CHNL_WIDTH"), "??");
    EXPECT_FALSE(_parameters.getBool("NO_SUCH_KEYWORD"));
    EXPECT_FALSE(_parameters.getBoolDefault("NO_SUCH_KEYWORD"));
    EXPECT_FALSE(_parameters.setIndexedInt("SED_LOAD_VOL", -1, 3));
    EXPECT_TRUE(_sink.messages().empty());
}

// The keyword is the prefix, an underscore and the index in plain decimal without padding: index
// 10 reaches SED_LOAD_VOL_10. Indexed and plain access therefore share one entry.
TEST_F(ParametersTest, IndexedOperationsComposeTheKeyword) {
    EXPECT_EQ(_parameters.getIndexedInt("SED_LOAD_VOL", 8), 27);
    EXPECT_TRUE(_parameters.setIndexedInt("SED_LOAD_VOL", 10, 44));
    EXPECT_EQ(_parameters.getInt("SED_LOAD_VOL_10"), 44);
    // The default is still 10 after the value became 44.
    EXPECT_EQ(_parameters.getIndexedIntDefault("SED_LOAD_VOL", 10), 10);
}

// A setter does not clamp: -5 is stored although the usual minimum is 5. Judging the value is left
// to checkRanges and checkHardLimits, so a caller that skips them may work with such a value.
TEST_F(ParametersTest, SettersStoreOutOfRangeValuesAndLeaveDefaults) {
    EXPECT_TRUE(_parameters.setDouble("CHNL_WIDTH", -5));
    EXPECT_EQ(_parameters.getDouble("CHNL_WIDTH"), -5);
    EXPECT_EQ(_parameters.getDoubleDefault("CHNL_WIDTH"), 30);
    EXPECT_EQ(_parameters.getDoubleMin("CHNL_WIDTH"), 5);
}

// ---- Reset and system type ----

TEST_F(ParametersTest, OnlyAFullResetRedefinesTheDomainGrid) {
    _parameters.setInt("DOMAIN_NX", 300);
    _parameters.setDouble("CHNL_WIDTH", 45);
    // The argument says whether the domain grid is redefined too. With false, DOMAIN_NX keeps 300
    // while CHNL_WIDTH returns to its default.
    _parameters.reset(false);
    EXPECT_EQ(_parameters.getInt("DOMAIN_NX"), 300);
    EXPECT_EQ(_parameters.getDouble("CHNL_WIDTH"), 30);
    _parameters.reset(true);
    EXPECT_EQ(_parameters.getInt("DOMAIN_NX"), 251);
}

TEST_F(ParametersTest, APartialTurbiditeResetKeepsTheFluvialDomainGrid) {
    // setString changes the text alone. The Turbidite definitions come into force with the next
    // reset, which reads the type from this parameter.
    _parameters.setString("SIM_TYPE", "Turbidite");
    _parameters.setDouble("DOMAIN_DX", 55);
    _parameters.reset(false);
    EXPECT_EQ(_parameters.getDouble("DOMAIN_DX"), 55);
    // A partial reset skips the whole definition of the grid entry, not just its value, so the
    // default is still the Fluvial 10. The channel width, outside the grid, already has its
    // Turbidite value of 800.
    EXPECT_EQ(_parameters.getDoubleDefault("DOMAIN_DX"), 10);
    EXPECT_EQ(_parameters.getDouble("CHNL_WIDTH"), 800);
    _parameters.reset(true);
    EXPECT_EQ(_parameters.getDouble("DOMAIN_DX"), 200);
    _parameters.setDouble("DOMAIN_DX", 55);
    _parameters.setInt("DOMAIN_NX", 77);
    // Once a full reset has installed the Turbidite grid, a partial one still leaves the edited
    // grid values alone.
    _parameters.reset(false);
    EXPECT_EQ(_parameters.getDouble("DOMAIN_DX"), 55);
    EXPECT_EQ(_parameters.getInt("DOMAIN_NX"), 77);
}

TEST_F(ParametersTest, SwitchingBackToFluvialRestoresEveryFluvialDefinition) {
    // The full listing shows values and defaults, with limits for numbers, so comparing two
    // listings compares these definitions at once, and a definition left over from the other type
    // would show up.
    const std::string fresh = _parameters.print("", true);
    _parameters.setTurbidite();
    EXPECT_EQ(_parameters.getString("SIM_TYPE"), "Turbidite");
    // The default of SIM_TYPE does not follow the switch: it stays Fluvial under either type.
    EXPECT_EQ(_parameters.getStringDefault("SIM_TYPE"), "Fluvial");
    EXPECT_NE(_parameters.print("", true), fresh);
    _parameters.setFluvial();
    EXPECT_EQ(_parameters.print("", true), fresh);
}

TEST_F(ParametersTest, TypeTestsMatchTheWholeTextAndSetStringDoesNotReset) {
    EXPECT_TRUE(_parameters.isFluvial());
    _parameters.setString("SIM_TYPE", "Lobes");
    EXPECT_TRUE(_parameters.isLobe());
    EXPECT_TRUE(_parameters.isTurbiditeOrLobe());
    EXPECT_FALSE(_parameters.isTurbidite());
    EXPECT_FALSE(_parameters.isFluvial());
    // The type now reads Lobes, but no reset has run, so the channel width keeps its Fluvial
    // default.
    EXPECT_EQ(_parameters.getDoubleDefault("CHNL_WIDTH"), 30);
    // The comparison is exact. A missing final letter, another case, a trailing blank or an empty
    // text matches none of the types, so all the type tests can be false at the same time.
    for (const char* text : {"Lobe", "turbidite", "Fluvial ", ""}) {
        _parameters.setString("SIM_TYPE", text);
        EXPECT_FALSE(_parameters.isFluvial() || _parameters.isTurbidite() || _parameters.isLobe()) << text;
        EXPECT_FALSE(_parameters.isTurbiditeOrLobe());
    }
}

TEST_F(ParametersTest, VersionTextsAndTitle) {
    EXPECT_EQ(_parameters.getVersionNumber(), 8.7);
    // The text form has three decimals, so 8.7 is written 8.700, and the title is built with that
    // form.
    EXPECT_EQ(_parameters.getVersionString(), "8.700");
    EXPECT_EQ(_parameters.getReleaseDate(), "2026-06-25");
    EXPECT_EQ(_parameters.getTitle(), "Ravol 8.700");
}

// ---- Parameter files ----

TEST_F(ParametersTest, FluvialDefaultsGiveTheSortedParameterFile) {
    const std::string path = _dir.file("params.txt");
    ASSERT_TRUE(_parameters.writeFile(path));
    const std::string text = test::TempDir::read(path);
    // rfind with position 0 can match at the very start only, so this is a test for a prefix.
    EXPECT_EQ(text.rfind("AG_DRAP=12\nAG_EP_CONST=0.1\nAG_EP_DIST=0\n", 0), 0u);
    EXPECT_NE(text.find("\nEROD_COEF=4e-08\n"), std::string::npos);
    // Lines are sorted as text, not by index, so SED_LOAD_VOL_10 follows SED_LOAD_VOL_1 and
    // SED_LOAD_VOL_2 comes after SED_LOAD_VOL_14. The leading newline in the searched text ties
    // the match to the start of a line.
    EXPECT_NE(text.find("\nSED_LOAD_VOL_1=0\nSED_LOAD_VOL_10=10\nSED_LOAD_VOL_11=8\n"), std::string::npos);
    EXPECT_NE(text.find("\nSED_LOAD_VOL_14=0\nSED_LOAD_VOL_2=0\n"), std::string::npos);
    EXPECT_NE(text.find("\nAG_RAND_LAMBDA=1\n"), std::string::npos);
    EXPECT_NE(text.find("\nAG_EXP_DEC_THICK=919\n"), std::string::npos);
    EXPECT_NE(text.find("\nDOMAIN_SLOPE=0.001\n"), std::string::npos);
    EXPECT_NE(text.find("\nSIM_TYPE=Fluvial\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("\nZUL_TYPE=0\n"));
    // One line for each keyword, the last one ended by a newline too. The full listing further
    // down relies on the same 99, so adding a parameter changes both counts.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 99);
    // Line ends are a bare newline on every platform, which requires that the file is not written
    // in a text mode that adds carriage returns.
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.find(' '), std::string::npos);

    std::string joined;
    // exportLines yields the same lines in the same order as the file, which lets the round trip
    // test compare two stores through it.
    for (const auto& [keyword, line] : _parameters.exportLines()) joined += line + "\n";
    EXPECT_EQ(text, joined);
    // No file with the suffix .tmp may remain beside the result after a successful write.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(ParametersTest, WritingThenReadingRestoresEveryValue) {
    // Nine significant digits: written with the usual six, this would come back as 123.457.
    _parameters.setDouble("CHNL_WIDTH", 123.456789);
    _parameters.setDouble("EROD_COEF", 3.15576e-8);
    // Past the range check, within the hard limits.
    _parameters.setDouble("AG_EP_INIT_ELEV", -99999.5);
    _parameters.setInt("SIM_SEED", -7);
    // Below the usual minimum of 20 but not below the hard minimum of 2. Reading enforces the hard
    // limits alone, so the value survives.
    _parameters.setInt("DOMAIN_NX", 3);
    // Both booleans are set to the opposite of their defaults, otherwise the reset at the start of
    // the read could produce the expected values by itself.
    _parameters.setBool("AV_LV_OB", true);
    _parameters.setBool("AG_RAND_LAMBDA", false);
    _parameters.setIndexedInt("SED_LOAD_VOL", 14, 99);
    const std::string path = _dir.file("params.txt");
    ASSERT_TRUE(_parameters.writeFile(path));

    Tracer tracer;
    // A second store with its own tracer, so the file is the only path by which the values can
    // arrive.
    Parameters reread(tracer);
    ASSERT_TRUE(reread.readFile(path));
    EXPECT_EQ(reread.exportLines(), _parameters.exportLines());
    EXPECT_EQ(reread.getDouble("CHNL_WIDTH"), 123.456789);
    EXPECT_EQ(reread.getDouble("AG_EP_INIT_ELEV"), -99999.5);
    EXPECT_EQ(reread.getInt("SIM_SEED"), -7);
    EXPECT_EQ(reread.getInt("DOMAIN_NX"), 3);
    EXPECT_TRUE(reread.getBool("AV_LV_OB"));
    EXPECT_FALSE(reread.getBool("AG_RAND_LAMBDA"));
    EXPECT_EQ(reread.getIndexedInt("SED_LOAD_VOL", 14), 99);
}

TEST_F(ParametersTest, WriteFileReplacesAnExistingFileAndFailsWithoutAFolder) {
    const std::string path = _dir.write("params.txt", "OLD CONTENT\n");
    ASSERT_TRUE(_parameters.writeFile(path));
    EXPECT_EQ(test::TempDir::read(path).rfind("AG_DRAP=12\n", 0), 0u);
    // The folder is not created on demand: the write fails and leaves nothing at that path.
    const std::string missing = _dir.file("no-folder/params.txt");
    EXPECT_FALSE(_parameters.writeFile(missing));
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(ParametersTest, ReadFileLines) {
    struct Case {
        const char* name;
        const char* content;
        bool result;
        // The parameter looked at after the read, which need not be the one on the refused line.
        const char* keyword;
        double value;
    };
    // Some rows need a closer look. "CHNL_WIDTH=45=46" is split at the last separator, so its
    // keyword becomes "CHNL_WIDTH=45", which is unknown. A boolean is read as a number, so "true"
    // is refused while 2 counts as true and reads back as 1. A line without a separator is skipped
    // rather than refused, and a last line without a newline is still read.
    const Case cases[] = {
        {"trimmed keyword and value", "CHNL_WIDTH = 45 \n", true, "CHNL_WIDTH", 45},
        // A real is the whole value: its leading characters are no number.
        {"trailing letters", "CHNL_WIDTH=45m\n", false, "CHNL_WIDTH", 30},
        {"decimal comma", "CHNL_WIDTH=45,5\n", false, "CHNL_WIDTH", 30},
        {"two numbers", "CHNL_WIDTH=45 46\n", false, "CHNL_WIDTH", 30},
        {"not a number", "CHNL_WIDTH=nan\n", false, "CHNL_WIDTH", 30},
        {"infinite", "CHNL_WIDTH=inf\n", false, "CHNL_WIDTH", 30},
        {"beyond a double", "CHNL_WIDTH=1e400\n", false, "CHNL_WIDTH", 30},
        {"split at the last separator", "CHNL_WIDTH=45=46\n", false, "CHNL_WIDTH", 30},
        {"boolean written true", "AV_LV_OB=true\n", false, "AV_LV_OB", 0},
        {"boolean written 2", "AV_LV_OB=2\n", true, "AV_LV_OB", 1},
        {"integer from a real", "DOMAIN_NX=60.9\n", false, "DOMAIN_NX", 251},
        {"real from an integer", "CHNL_WIDTH=7\n", true, "CHNL_WIDTH", 7},
        {"empty value", "CHNL_WIDTH=\n", false, "CHNL_WIDTH", 30},
        {"line without separator skipped", "CHNL_WIDTH=50\nnothing here\nCHNL_MARGIN=20\n", true,
         "CHNL_MARGIN", 20},
        {"stops at the first failure", "CHNL_WIDTH=50\nUNKNOWN=1\nCHNL_MARGIN=20\n", false, "CHNL_MARGIN",
         12},
        {"keeps what it set", "CHNL_WIDTH=50\nUNKNOWN=1\nCHNL_MARGIN=20\n", false, "CHNL_WIDTH", 50},
        {"carriage returns", "CHNL_WIDTH=45\r\nCHNL_MARGIN=20\r\n", true, "CHNL_MARGIN", 20},
        {"comments and blank lines", "# CHNL_MARGIN=1\n\n   \nCHNL_MARGIN=20", true, "CHNL_MARGIN", 20},
        {"no data line", "", true, "CHNL_WIDTH", 30},
        {"integer too large", "AG_TYPE=1e10\n", false, "AG_TYPE", 2},
        {"integer not a number", "AG_TYPE=nan\n", false, "AG_TYPE", 2},
        {"keyword in lower case", "chnl_width=45\n", false, "CHNL_WIDTH", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tracer tracer;
        Parameters parameters(tracer);
        // Set to 99 so that the reset shows. A refused CHNL_WIDTH line must leave the default 30;
        // without the reset 99 would remain.
        parameters.setDouble("CHNL_WIDTH", 99);
        EXPECT_EQ(parameters.readFile(_dir.write("case.txt", c.content)), c.result);
        EXPECT_EQ(parameters.getValue(c.keyword), c.value);
    }
}

TEST_F(ParametersTest, ReadFileRefusesNumbersBeyondTheHardLimitsByFileKeywordAndValue) {
    struct Case {
        const char* line;
        const char* refusal;
    };
    // The message quotes the line as written but prints the value in its own format, so -1e300
    // appears as -1e+300. SIM_SEED = 2147483648 is recognised as a whole number although it does
    // not fit an int32, and is then refused by the limits. A boolean has limits as well, which is
    // why 1e300 is refused for AV_LV_OB.
    const Case cases[] = {
        {"DOMAIN_ZREF=4294967296", "DOMAIN_ZREF = 4294967296 is out of [-100000, 100000]"},
        {"DOMAIN_OX=-1e300", "DOMAIN_OX = -1e+300 is out of [-100000000, 100000000]"},
        {"DOMAIN_DY=1e-300", "DOMAIN_DY = 1e-300 is out of [0.01, 100000]"},
        {"DOMAIN_GRID_DIR=1e308", "DOMAIN_GRID_DIR = 1e+308 is out of [-360, 360]"},
        {"DOMAIN_NX=1", "DOMAIN_NX = 1 is out of [2, 100000]"},
        {"AG_EP_INIT_ELEV=-1e308", "AG_EP_INIT_ELEV = -1e+308 is out of [-100000, 100000]"},
        {"AV_LOC_PERIOD=0", "AV_LOC_PERIOD = 0 is out of [1, 2147483647]"},
        {"SED_LOAD_VOL_3=101", "SED_LOAD_VOL_3 = 101 is out of [0, 100]"},
        {"AV_LV_OB=1e300", "AV_LV_OB = 1e+300 is out of [-2147483647, 2147483647]"},
        {"SIM_SEED=2147483648", "SIM_SEED = 2147483648 is out of [-2147483647, 2147483647]"},
        {"CHNL_WIDTH=100000.5", "CHNL_WIDTH = 100000.5 is out of [0, 100000]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        _sink.clear();
        const std::string path = _dir.write("params.txt", std::string(c.line) + "\n");
        const std::string keyword = std::string(c.line).substr(0, std::string(c.line).find('='));
        // Comparable with the value after the read, although reading resets the store: every row
        // is refused, so the store is still at its defaults when the next row starts.
        const double before = _parameters.getValue(keyword);
        EXPECT_FALSE(_parameters.readFile(path));
        EXPECT_TRUE(_sink.contains("No parameter set by the line '" + std::string(c.line) +
                                   "' in parameter file " + path + ": " + c.refusal))
            << c.refusal;
        EXPECT_EQ(_parameters.getValue(keyword), before);
    }
}

TEST_F(ParametersTest, ReadFileTakesEachNumberWholeOrRefusesItNamingTheFileTheKeyAndTheValue) {
    struct Case {
        const char* line;
        double value;        // the value read, when taken
        const char* reason;  // why the line sets nothing, when refused
    };
    // An integer must be written as one: "60.0" and "1e3" are refused although their values are
    // whole. A plus sign, surrounding blanks and a trailing comment after # are accepted.
    // 2147483648 is still understood and fails on the limits, while a number of twenty nines is
    // too long to be taken as a whole number at all.
    const Case cases[] = {
        {"DOMAIN_NX=2.7", 0, "DOMAIN_NX takes a whole number, not '2.7'"},
        {"DOMAIN_NX=60.9", 0, "DOMAIN_NX takes a whole number, not '60.9'"},
        {"DOMAIN_NX=60.0", 0, "DOMAIN_NX takes a whole number, not '60.0'"},
        {"DOMAIN_NX=1e3", 0, "DOMAIN_NX takes a whole number, not '1e3'"},
        {"DOMAIN_NX= 12 ", 12, ""},
        {"DOMAIN_NX=+12", 12, ""},
        {"DOMAIN_NX=60 # nodes", 60, ""},
        {"DOMAIN_NX=12abc", 0, "DOMAIN_NX takes a whole number, not '12abc'"},
        {"DOMAIN_NX=", 0, "DOMAIN_NX takes a whole number, not ''"},
        {"DOMAIN_NX=1", 0, "DOMAIN_NX = 1 is out of [2, 100000]"},
        {"AG_TYPE=2.7", 0, "AG_TYPE takes a whole number, not '2.7'"},
        {"SIM_SEED=2147483648", 0, "SIM_SEED = 2147483648 is out of [-2147483647, 2147483647]"},
        {"SIM_SEED=99999999999999999999", 0, "SIM_SEED takes a whole number, not '99999999999999999999'"},
        {"SED_LOAD_VOL_3=20.5", 0, "SED_LOAD_VOL_3 takes a whole number, not '20.5'"},
        {"CHNL_WIDTH=2.7", 2.7, ""},
        {"CHNL_WIDTH=60.9", 60.9, ""},
        {"CHNL_WIDTH=1e3", 1000, ""},
        {"CHNL_WIDTH= 12 ", 12, ""},
        {"CHNL_WIDTH=12abc", 0, "CHNL_WIDTH takes a finite number, not '12abc'"},
        {"CHNL_WIDTH=", 0, "CHNL_WIDTH takes a finite number, not ''"},
        {"CHNL_WIDTH=nan", 0, "CHNL_WIDTH takes a finite number, not 'nan'"},
        {"AV_LV_OB=12abc", 0, "AV_LV_OB takes a finite number, not '12abc'"},
        {"CHNL_WDTH=45", 0, "unknown key 'CHNL_WDTH'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        _sink.clear();
        const std::string line(c.line);
        const std::string keyword = line.substr(0, line.find('='));
        const std::string path = _dir.write("params.txt", line + "\n");
        // An empty reason marks a row whose line is accepted.
        const bool taken = *c.reason == '\0';
        EXPECT_EQ(_parameters.readFile(path), taken);
        if (taken) {
            EXPECT_EQ(_parameters.getValue(keyword), c.value);
            EXPECT_TRUE(_sink.messages().empty());
            continue;
        }
        // Refused: the defaults the read began with stay, and one error says why, once.
        EXPECT_EQ(_parameters.getValue(keyword), Parameters(_tracer).getValue(keyword));
        const std::string trimmed = line.substr(0, line.find_last_not_of(' ') + 1);
        // Comparing the whole log also proves that nothing else was reported, which a search for
        // the text would not.
        EXPECT_EQ(
            _sink.logged(),
            (std::vector<test::Logged>{{test::ERROR, "No parameter set by the line '" + trimmed +
                                                         "' in parameter file " + path + ": " + c.reason}}));
    }
}

TEST_F(ParametersTest, ReadFileResetsFirstAndKeepsTheDefaultsOfTheTypeInForce) {
    // The scour factor is not reached by keyword here, yet the reset restores it as well, to -1.
    _parameters.setScourFactor(2);
    _parameters.setDouble("CHNL_WIDTH", 99);
    ASSERT_TRUE(_parameters.readFile(_dir.write("p.txt", "SIM_TYPE=Turbidite\nCHNL_MARGIN=20\n")));
    EXPECT_EQ(_parameters.getScourFactor(), -1);
    // The reset ran while the type was still Fluvial, so the width is 30 and not the 800 of
    // Turbidite. The SIM_TYPE line then changes the text without a second reset.
    EXPECT_EQ(_parameters.getDouble("CHNL_WIDTH"), 30);
    EXPECT_TRUE(_parameters.isTurbidite());
    EXPECT_EQ(_parameters.getDoubleDefault("CHNL_WIDTH"), 30);
}

TEST_F(ParametersTest, ReadFileRefusalsSayWhy) {
    struct Case {
        std::string name;
        std::string content;
        std::string message;  // "@" stands for the path
    };
    // The last row is one character over the limit and has no separator. It would be skipped as an
    // ordinary line, so its refusal can come only from the length.
    const Case cases[] = {
        {"unknown keyword", "CHNL_WIDTH=50\nUNKNOWN=1\n",
         "No parameter set by the line 'UNKNOWN=1' in parameter file @: unknown key 'UNKNOWN'"},
        {"text for an integer", "AG_TYPE=nan\n",
         "No parameter set by the line 'AG_TYPE=nan' in parameter file @: AG_TYPE takes a whole number, not "
         "'nan'"},
        {"one endless line", std::string(MAX_LINE_LENGTH + 1, 'C'),
         "Error: line longer than 1048576 characters in file @"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tracer tracer;
        test::RecordingSink sink;
        sink.attach(tracer);
        Parameters parameters(tracer);
        const std::string path = _dir.write("case.txt", c.content);
        EXPECT_FALSE(parameters.readFile(path));
        std::string expected = c.message;
        // Every message in the table must contain an @. Without one, find returns npos and replace
        // throws std::out_of_range.
        expected.replace(expected.find('@'), 1, path);
        EXPECT_TRUE(sink.contains(expected)) << (sink.messages().empty() ? "" : sink.messages().back().text);
    }
    Tracer tracer;
    test::RecordingSink sink;
    sink.attach(tracer);
    EXPECT_FALSE(Parameters(tracer).readFile(_dir.file("missing.txt")));
    EXPECT_TRUE(
        sink.contains("Cannot read parameter file " + _dir.file("missing.txt") + ": cannot be opened"));
}

TEST_F(ParametersTest, ReadFileThatCannotBeOpenedChangesNothing) {
    _parameters.setDouble("CHNL_WIDTH", 99);
    // The file is opened before the reset, so a failure to open leaves the edited 99 in place. A
    // file that opens but holds a bad line has already lost such edits.
    EXPECT_FALSE(_parameters.readFile(_dir.file("missing.txt")));
    // A folder counts as a file that cannot be opened.
    EXPECT_FALSE(_parameters.readFile(_dir.path().string()));
    EXPECT_EQ(_parameters.getDouble("CHNL_WIDTH"), 99);
}

// ---- Range check ----

TEST_F(ParametersTest, RangeReportNamesEachValueInForceOutOfRange) {
    // Filled with old text to show that the check overwrites the report even when it finds
    // nothing.
    std::string report = "stale";
    EXPECT_FALSE(_parameters.checkRanges(report));
    EXPECT_EQ(report, "");

    _parameters.setDouble("CHNL_WIDTH", 600);
    EXPECT_TRUE(_parameters.checkRanges(report));
    EXPECT_EQ(report, "Following parameters are out of range:\n  - CHNL_WIDTH = 600 out of [5, 500]");

    // Set after CHNL_WIDTH but reported before it: the report lists integers first, then reals,
    // each group in keyword order, whatever the order of the calls.
    _parameters.setInt("SIM_SEED", 0);
    _parameters.setDouble("EROD_COEF", 3e-7);
    EXPECT_TRUE(_parameters.checkRanges(report));
    EXPECT_EQ(report,
              "Following parameters are out of range:\n"
              "  - SIM_SEED = 0 out of [1, 2147483647]\n"
              "  - CHNL_WIDTH = 600 out of [5, 500]\n"
              "  - EROD_COEF = 3e-07 out of [0, 2e-07]");
    // At the initial verbosity the report goes to the caller and nothing is logged.
    EXPECT_TRUE(_sink.messages().empty());
}

TEST_F(ParametersTest, RangeReportsGiveTheValueAndTheLimitsInFullAndSayWhyItIsRefused) {
    struct Case {
        const char* keyword;
        double value;
        const char* range;  // the line of the range check, "" when inside
        const char* hard;   // the line of the hard limits, "" when inside
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Limits are inclusive, so 20 and 500 pass. Values are printed in full: with six digits
    // 4.9999999 would read as 5 and the message would contradict itself. The markers 1e30 and
    // 2147483647 are reported as "not set" when they are out of range, while their neighbours are
    // shown as numbers. For SIM_SEED, 2147483647 is inside the range and so raises no report.
    const Case cases[] = {
        {"DOMAIN_NX", 20, "", ""},
        {"DOMAIN_NX", 1, "DOMAIN_NX = 1 out of [20, 5000]", "DOMAIN_NX = 1 is out of [2, 100000]"},
        {"DOMAIN_NX", 5001, "DOMAIN_NX = 5001 out of [20, 5000]", ""},
        {"DOMAIN_NX", 100001, "DOMAIN_NX = 100001 out of [20, 5000]",
         "DOMAIN_NX = 100001 is out of [2, 100000]"},
        {"SIM_SEED", 2147483647, "", ""},
        {"SIM_SEED", -2147483648.0, "SIM_SEED = -2147483648 out of [1, 2147483647]",
         "SIM_SEED = -2147483648 is out of [-2147483647, 2147483647]"},
        {"CHNL_WIDTH", 500, "", ""},
        {"CHNL_WIDTH", 4.9999999, "CHNL_WIDTH = 4.9999999 out of [5, 500]", ""},
        {"CHNL_WIDTH", 500.0000001, "CHNL_WIDTH = 500.0000001 out of [5, 500]", ""},
        {"CHNL_WIDTH", 100000.25, "CHNL_WIDTH = 100000.25 out of [5, 500]",
         "CHNL_WIDTH = 100000.25 is out of [0, 100000]"},
        {"CHNL_WIDTH", nan, "", "CHNL_WIDTH = nan is not a finite number within [0, 100000]"},
        {"EROD_COEF", 2.0000001e-7, "EROD_COEF = 2.0000001e-07 out of [0, 2e-07]", ""},
        {"EROD_COEF", -1e-9, "EROD_COEF = -1e-09 out of [0, 2e-07]",
         "EROD_COEF = -1e-09 is out of [0, 0.001]"},
        // The values an empty field of the window leaves, and their neighbours.
        {"CHNL_WIDTH", 1e30, "CHNL_WIDTH is not set (a value in [5, 500] is needed)",
         "CHNL_WIDTH is not set (a value in [0, 100000] is needed)"},
        {"CHNL_WIDTH", 1e29, "CHNL_WIDTH = 1e+29 out of [5, 500]",
         "CHNL_WIDTH = 1e+29 is out of [0, 100000]"},
        {"DOMAIN_NX", 2147483647, "DOMAIN_NX is not set (a value in [20, 5000] is needed)",
         "DOMAIN_NX is not set (a value in [2, 100000] is needed)"},
        {"DOMAIN_NX", 2147483646, "DOMAIN_NX = 2147483646 out of [20, 5000]",
         "DOMAIN_NX = 2147483646 is out of [2, 100000]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + " = " + std::to_string(c.value));
        // Has to be a full reset, because a partial one would carry DOMAIN_NX over from the
        // previous row.
        _parameters.reset(true);
        // Picks the setter by type: getDoubleMax gives UNDEFINED_REAL for an integer keyword, as
        // for an unknown one. A real whose own maximum is 1e30, such as AG_EXP_DEC_THICK, would be
        // taken for an integer, so it does not fit this table.
        ASSERT_TRUE(_parameters.getDoubleMax(c.keyword) != UNDEFINED_REAL
                        ? _parameters.setDouble(c.keyword, c.value)
                        : _parameters.setInt(c.keyword, static_cast<int32_t>(c.value)));
        std::string report;
        EXPECT_EQ(_parameters.checkRanges(report), *c.range != '\0');
        EXPECT_EQ(report,
                  *c.range ? "Following parameters are out of range:\n  - " + std::string(c.range) : "");
        EXPECT_EQ(_parameters.checkHardLimits(report), *c.hard != '\0');
        EXPECT_EQ(
            report,
            *c.hard ? "Following parameters are beyond their hard limits:\n  - " + std::string(c.hard) : "");
    }
}

TEST_F(ParametersTest, RangeCheckTestsOnlyEntriesWhoseConditionHolds) {
    std::string report;
    // 10 is below the minimum of 50, but the entry is not in force while CHNL_SCALE_DIST has its
    // default. Setting that to 1 brings the unchanged value into the report.
    _parameters.setDouble("CHNL_SCALE_MIN", 10);
    EXPECT_FALSE(_parameters.checkRanges(report));
    _parameters.setInt("CHNL_SCALE_DIST", 1);
    EXPECT_TRUE(_parameters.checkRanges(report));
    EXPECT_EQ(report, "Following parameters are out of range:\n  - CHNL_SCALE_MIN = 10 out of [50, 100]");
}

TEST_F(ParametersTest, RangeCheckNeverReportsNaN) {
    std::string report;
    // NaN is neither below 5 nor above 500, since both comparisons are false. A caller that must
    // catch it needs checkHardLimits, which reports it as not finite.
    _parameters.setDouble("CHNL_WIDTH", std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(_parameters.checkRanges(report));
    EXPECT_EQ(report, "");
}

TEST_F(ParametersTest, HardLimitReportNamesEachValueInForceBeyondItsLimitsWhateverTheVerbosity) {
    std::string report = "stale";
    EXPECT_FALSE(_parameters.checkHardLimits(report));
    EXPECT_EQ(report, "");
    // Out of the usual range but within the hard limits: for the range check only.
    _parameters.setDouble("CHNL_WIDTH", 600);
    EXPECT_FALSE(_parameters.checkHardLimits(report));

    // At this level checkRanges would log its findings and return false. The hard limits must
    // still be returned to the caller.
    _tracer.setVerbosity(6);
    _parameters.setDouble("DOMAIN_DX", 1e-300);
    _parameters.setInt("DOMAIN_NX", 1);
    _parameters.setDouble("CHNL_WIDTH", std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(_parameters.checkHardLimits(report));
    EXPECT_EQ(report,
              "Following parameters are beyond their hard limits:\n"
              "  - DOMAIN_NX = 1 is out of [2, 100000]\n"
              "  - CHNL_WIDTH = nan is not a finite number within [0, 100000]\n"
              "  - DOMAIN_DX = 1e-300 is out of [0.01, 100000]");
    // An entry whose condition does not hold is not in force, nor an unset coefficient of a mass
    // balance that is off.
    _parameters.reset(true);
    _parameters.setBool("MASS_BAL_ACTIVE", false);
    // 1e30 is the marker for a real that is not set. It is refused only once MASS_BAL_ACTIVE is
    // on.
    _parameters.setDouble("MASS_BAL_COEF", 1e30);
    EXPECT_FALSE(_parameters.checkHardLimits(report)) << report;
    _parameters.setBool("MASS_BAL_ACTIVE", true);
    EXPECT_TRUE(_parameters.checkHardLimits(report));
    // Brings the coefficient back within its limits, so that the results below depend on
    // CHNL_SCALE_MIN alone.
    _parameters.setDouble("MASS_BAL_COEF", 0.5);
    _parameters.setDouble("CHNL_SCALE_MIN", 1e308);
    EXPECT_FALSE(_parameters.checkHardLimits(report)) << report;
    _parameters.setInt("CHNL_SCALE_DIST", 1);
    EXPECT_TRUE(_parameters.checkHardLimits(report));
}

// From verbosity 5 the finding goes to the log instead of the caller: the report is empty and the
// result is false. At that level false does not mean that the values are in range.
TEST_F(ParametersTest, RangeReportIsLoggedAsAWarningFromVerbosityFive) {
    _parameters.setDouble("CHNL_WIDTH", 600);
    std::string report;
    _tracer.setVerbosity(3);
    EXPECT_TRUE(_parameters.checkRanges(report));
    EXPECT_TRUE(_sink.messages().empty());
    _tracer.setVerbosity(5);
    EXPECT_FALSE(_parameters.checkRanges(report));
    EXPECT_EQ(report, "");
    ASSERT_EQ(_sink.messages().size(), 1u);
    EXPECT_EQ(
        _sink.logged()[0],
        (Logged{WARNING, "Following parameters are out of range:\n  - CHNL_WIDTH = 600 out of [5, 500]"}));
}

// ---- Listing ----

TEST_F(ParametersTest, ShortListingHasTheTenMainKeywords) {
    _parameters.setDouble("CHNL_WIDTH", 45);
    // Each line gives the value, the default in parentheses and the limits in brackets, so the
    // edited width reads 45 (30). Integers come before reals, and each group is in keyword order.
    EXPECT_EQ(_parameters.print("> ", false),
              "> AG_OB_POISSON = 70 (70) [1, 2147483647]\n"
              "> AV_LOC_POISSON = 280 (280) [1, 2147483647]\n"
              "> AV_REG_POISSON = 500 (500) [1, 2147483647]\n"
              "> AG_EXP_DEC_THICK = 919 (919) [5, 1e+30]\n"
              "> AG_OB_NORM_MEAN = 0.1 (0.1) [0, 1e+30]\n"
              "> CHNL_FLW_DIR = 90 (90) [-360, 360]\n"
              "> CHNL_MAX_DEPTH = 3 (3) [0.5, 15]\n"
              "> CHNL_WAVELENGTH = 375 (375) [10, 10000]\n"
              "> CHNL_WIDTH = 45 (30) [5, 500]\n"
              "> EROD_COEF = 4e-08 (4e-08) [0, 2e-07]\n");
}

TEST_F(ParametersTest, FullListingGoesMapByMapThenExpertSettings) {
    _parameters.setBool("AV_LV_OB", true);
    const std::string text = _parameters.print("* ", true);
    // 99 keywords plus 11 lines of expert settings, which follow the parameters and have no
    // keyword.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 99 + 11);
    // Texts and booleans are listed without limits. The changed boolean shows its value 1 beside
    // its default 0.
    EXPECT_EQ(text.rfind("* SIM_TYPE = Fluvial (Fluvial)\n* AG_RAND_LAMBDA = 1 (1)\n* AV_LV_OB = 1 (0)\n", 0),
              0u);
    // AG_DRAP opens the integers and AG_EP_CONST the reals, so their positions mark where one
    // group ends and the next begins.
    const auto boolsEnd = text.find("* AG_DRAP = 12 (12) [-2147483647, 2147483647]\n");
    const auto realsStart = text.find("* AG_EP_CONST = 0.1 (0.1) [-1e+30, 1e+30]\n");
    EXPECT_LT(text.find("* MASS_BAL_ACTIVE = 0 (0)\n"), boolsEnd);
    EXPECT_LT(boolsEnd, text.find("* ZUL_TYPE = 0 (0) [-2147483647, 2147483647]\n"));
    EXPECT_LT(text.find("* ZUL_TYPE"), realsStart);
    EXPECT_LT(realsStart, text.find("* Real Sinuosity Computation Interval         = 1\n"));
    EXPECT_TRUE(text.ends_with("\n* Friction Coefficient                        = Not used\n"));
}

// ---- Grain size and sediment load ----

TEST_F(ParametersTest, GrainSizeSwitchesNeedTheMainSwitch) {
    // Both dependent switches are stored as on, yet their tests answer false until GR_PB is on as
    // well. The stored values are kept, so turning GR_PB on is enough to make them count.
    _parameters.setBool("GR_PB_OPTIM", true);
    _parameters.setBool("GR_PB_PROXY", true);
    EXPECT_FALSE(_parameters.isGrPb());
    EXPECT_FALSE(_parameters.isGrPbOptim());
    EXPECT_FALSE(_parameters.isGrPbProxy());
    _parameters.setBool("GR_PB", true);
    EXPECT_TRUE(_parameters.isGrPbOptim());
    EXPECT_TRUE(_parameters.isGrPbProxy());
    _parameters.setBool("GR_PB_PROXY", false);
    EXPECT_FALSE(_parameters.isGrPbProxy());
}

TEST_F(ParametersTest, SedimentLoadPercentagesFractionsAndMedianClass) {
    EXPECT_EQ(_parameters.getSedLoadVol(),
              (std::vector<int32_t>{0, 0, 0, 0, 2, 3, 6, 13, 27, 26, 10, 8, 5, 0, 0}));
    const std::vector<double> fractions = _parameters.getSedLoadFractions();
    ASSERT_EQ(fractions.size(), 15u);
    EXPECT_DOUBLE_EQ(fractions[8], 0.27);
    // The result is the number, counted from 1, of the first class at which the running total
    // exceeds 50. Here the total is 24 after index 7 and 24 + 27 = 51 at index 8, which gives 9.
    EXPECT_EQ(_parameters.getMedianGrainClass(), 9);
    _parameters.setTurbidite();
    EXPECT_EQ(_parameters.getMedianGrainClass(), 8);

    struct Case {
        std::vector<int32_t> percentages;
        int32_t median;
    };
    // Exactly 50 is not enough: with 50 first, one more percent at index 13 makes 51 and gives 14.
    // The result is 0 when the total first exceeds 50 in the last class, and also when it never
    // does, as with negative values. With INT_MAX everywhere the first class already decides.
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100}, 0},
        {{51, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 49}, 1},
        {{50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 50}, 0},
        {{50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 49}, 14},
        {std::vector<int32_t>(15, INT_MAX), 1},
        {std::vector<int32_t>(15, -1000), 0},
    };
    for (const Case& c : cases) {
        // The percentages are stored as given: neither their sum nor their range is checked, and
        // nothing is logged.
        _parameters.setSedLoadVol(c.percentages);
        EXPECT_EQ(_parameters.getSedLoadVol(), c.percentages);
        EXPECT_EQ(_parameters.getMedianGrainClass(), c.median);
    }
    EXPECT_TRUE(_sink.messages().empty());
}

TEST_F(ParametersTest, SedimentLoadOfTheWrongSizeIsRefused) {
    const std::vector<int32_t> before = _parameters.getSedLoadVol();
    // An empty list, one class too few and one too many. The load is replaced as a whole or not at
    // all, so no prefix of a wrong list is stored.
    for (std::size_t size : {0u, 14u, 16u}) {
        _sink.clear();
        _parameters.setSedLoadVol(std::vector<int32_t>(size, 5));
        EXPECT_EQ(_parameters.getSedLoadVol(), before);
        ASSERT_EQ(_sink.logged(), (std::vector<Logged>{{ERROR, "Wrong number of grain size class"}}));
        EXPECT_EQ(_sink.messages()[0].level, 2);
    }
}

}  // namespace
}  // namespace ravol
