/*
 * Checks how scanning keyword well files fills a list of user classes. The tests put a shared
 * header, the keys that choose the type and a few rows into a small file, then scan it into a
 * UserClassList of their own. That list carries state from one scan to the next: new classes are
 * added to it, its type must agree with the next file, and its message says why a scan failed. A
 * failed scan has to leave the classes as they were.
 */
#include "kernel/wells/WellFileScanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/foundation/base/InDataFile.h"
#include "kernel/foundation/facies/FaciesColorMap.h"
#include "kernel/foundation/facies/FaciesRegistry.h"
#include "kernel/wells/UserClassList.h"
#include "support/TempDir.h"

namespace ravol {
namespace {

// DEPTH_COLUMN=2 makes the second value of a row its depth, so the keys added by a test must put
// the attribute or facies in another column.
const std::string HEAD = "X_WELL=1\nY_WELL=2\nZ_BOTTOM=7\nZ_TOP=10\nDEPTH_COLUMN=2\n";
// STANDARD_FACIES=0 is needed here: with 1 the file would be of the standard type whatever
// DISCRETE_ATTRIBUTE says.
const std::string DISCRETE = "ATTRIBUTE_COLUMN=1\nDISCRETE_ATTRIBUTE=1\nSTANDARD_FACIES=0\n";
const std::string CONTINUOUS = "ATTRIBUTE_COLUMN=1\nDISCRETE_ATTRIBUTE=0\nSTANDARD_FACIES=0\n";
const std::string NOT_HOMOGENEOUS =
    "Well files are not homogeneous (mixing standard, discrete and continuous attribute description)";

class WellFileScannerTest : public ::testing::Test {
protected:
    // Overwrites the same well.txt on each call and leaves its path in _path, from which tests
    // build the expected messages afterwards. The ~Ascii line is put in here, so a file without it
    // has to be written by hand.
    bool scan(const std::string& keys, const std::string& rows, UserClassList& target) {
        _path = _dir.write("well.txt", HEAD + keys + "~Ascii\n" + rows);
        InDataFile file(_path);
        return WellFileScanner::scan(file, target, _colors);
    }

    // Keeps the list's order, so comparing the result also checks the order and the absence of
    // duplicates.
    static std::vector<std::string> names(const UserClassList& list) {
        std::vector<std::string> result;
        for (int32_t i = 0; i < list.count(); ++i) result.push_back(list.getClass(i)._name);
        return result;
    }

    test::TempDir _dir;
    std::string _path;
    FaciesColorMap _colors;
};

TEST_F(WellFileScannerTest, DiscreteWordsBecomeClassesInOrderOfAppearance) {
    // These three values are exact in binary, so the colours can be compared with EXPECT_EQ.
    _colors.faciesColor(0) = RGBColor(0.25, 0.5, 0.75);
    UserClassList target;
    ASSERT_TRUE(scan(DISCRETE, "SAND 1\nSHALE 2\nSAND 3\n", target)) << target.getMessage();
    EXPECT_EQ(target.getType(), UserClassList::DISCRETE);
    EXPECT_EQ(names(target), (std::vector<std::string>{"SAND", "SHALE"}));
    // Both new classes start on facies 0 and take the colour the map holds for it.
    for (int32_t i = 0; i < 2; ++i) {
        const UserClass c = target.getClass(i);
        EXPECT_EQ(c._attribute, c._name);
        EXPECT_EQ(c._facies, 0);
        EXPECT_TRUE(c._userDefined);
        EXPECT_EQ(c._color._red, 0.25);
        EXPECT_EQ(c._color._blue, 0.75);
    }
    // A second file brings its new words only.
    ASSERT_TRUE(scan(DISCRETE, "SILT 1\nSAND 2\n", target)) << target.getMessage();
    EXPECT_EQ(names(target), (std::vector<std::string>{"SAND", "SHALE", "SILT"}));
}

TEST_F(WellFileScannerTest, ContinuousValuesGiveOneTotalClass) {
    UserClassList target;
    // The bounds are the smallest and largest attribute, not the first and last: 0.2, 0.7, 0.5
    // gives 0.2 to 0.7.
    ASSERT_TRUE(scan(CONTINUOUS, "0.2 1\n0.7 2\n0.5 3\n", target)) << target.getMessage();
    EXPECT_EQ(target.getType(), UserClassList::CONTINUOUS);
    ASSERT_EQ(target.count(), 1);
    const UserClass total = target.getClass(0);
    EXPECT_EQ(total._name, "total");
    EXPECT_EQ(total._attribute, "total");
    EXPECT_EQ(total._min, 0.2);
    EXPECT_EQ(total._max, 0.7);
    EXPECT_FALSE(total._userDefined);
    // A second file widens the interval.
    ASSERT_TRUE(scan(CONTINUOUS, "0.1 1\n", target)) << target.getMessage();
    // The new file holds only 0.1, so the lower bound moves and the upper one stays from the first
    // file.
    EXPECT_EQ(target.getClass(0)._min, 0.1);
    EXPECT_EQ(target.getClass(0)._max, 0.7);
}

TEST_F(WellFileScannerTest, AContinuousFileWithoutRowsMakesNoClass) {
    UserClassList target;
    // The scan succeeds and sets the type, yet leaves a message, so a message alone does not mean
    // failure.
    EXPECT_TRUE(scan(CONTINUOUS, "", target));
    EXPECT_EQ(target.getType(), UserClassList::CONTINUOUS);
    EXPECT_EQ(target.count(), 0);
    EXPECT_FALSE(target.getMessage().empty());
}

TEST_F(WellFileScannerTest, TheHeaderGivesTheType) {
    struct Case {
        std::string keys;
        UserClassType type;
    };
    // The second and third rows differ only in DISCRETE_ATTRIBUTE and are both standard, so
    // STANDARD_FACIES=1 outranks it.
    const Case cases[] = {
        {"FACIES_COLUMN=1\n", UserClassList::STANDARD},
        {"ATTRIBUTE_COLUMN=1\nDISCRETE_ATTRIBUTE=0\nSTANDARD_FACIES=1\n", UserClassList::STANDARD},
        {"ATTRIBUTE_COLUMN=1\nDISCRETE_ATTRIBUTE=1\nSTANDARD_FACIES=1\n", UserClassList::STANDARD},
        {DISCRETE, UserClassList::DISCRETE},
        {CONTINUOUS, UserClassList::CONTINUOUS},
    };
    for (const Case& c : cases) {
        UserClassList target;
        // The row "3 1" suits all three types: 3 serves as facies id, as word and as number.
        EXPECT_TRUE(scan(c.keys, "3 1\n", target)) << c.keys << target.getMessage();
        EXPECT_EQ(target.getType(), c.type) << c.keys;
        // A standard file sets the type but adds no class; the others add one, "3" or "total".
        EXPECT_EQ(target.count(), c.type == UserClassList::STANDARD ? 0 : 1) << c.keys;
    }
}

TEST_F(WellFileScannerTest, FailuresLeaveTheTargetClassesAndGiveTheirMessage) {
    struct Case {
        std::string keys;
        std::string rows;
        std::string message;  // "<path>" stands for the path
    };
    const std::string read = "Error when reading well in file <path>";
    // Several cases put a good row before the bad one, so the scan has already accepted data when
    // it fails. The message quotes the bad row without its outer blanks: "  high 2 " becomes "high
    // 2". An id of -1 is an integer and so is reported as unknown, unlike "PB".
    const Case cases[] = {
        {"DEPTH=1\n", "", "Error when parsing ATTRIBUTE_COLUMN keyword in file <path>"},
        {"ATTRIBUTE_COLUMN=1\nDISCRETE_ATTRIBUTE=1\n", "",
         "Error when parsing DISCRETE_ATTRIBUTE or STANDARD_FACIES keyword in file <path>"},
        {CONTINUOUS, "0.5 1\n  high 2 \n",
         "Error when reading well in file  <path>\nValue is not a number\nhigh 2"},
        {"ATTRIBUTE_COLUMN=3\nDISCRETE_ATTRIBUTE=1\nSTANDARD_FACIES=0\n", "1 2 SAND\n1 2\n",
         read + "\nAttribute is empty\n1 2"},
        {"FACIES_COLUMN=1\n", "PB 1\n", read + "\nFacies is not an integer\nPB 1"},
        {"FACIES_COLUMN=1\n", "2 1\n14 2\n",
         read + "\n\nUnknown facies id:\n14 2\n\nAvailable facies are:\n\n" +
             FaciesRegistry::instance().listText()},
        {"FACIES_COLUMN=1\n", "-1 2\n",
         read + "\n\nUnknown facies id:\n-1 2\n\nAvailable facies are:\n\n" +
             FaciesRegistry::instance().listText()},
    };
    for (const Case& c : cases) {
        UserClassList target;
        // A class present beforehand shows that a failure neither clears the list nor adds classes
        // from the rows read so far, such as SAND in the empty-attribute case.
        ASSERT_TRUE(target.addClass(UserClass(2, "KEPT")));
        const bool scanned = scan(c.keys, c.rows, target);
        EXPECT_FALSE(scanned) << c.keys;
        std::string expected = c.message;
        // Filled in only now because scan() sets _path; the 6 is the length of "<path>".
        expected.replace(expected.find("<path>"), 6, _path);
        EXPECT_EQ(target.getMessage(), expected) << c.keys;
        EXPECT_EQ(names(target), (std::vector<std::string>{"KEPT"})) << c.keys;
    }
    UserClassList target;
    _path = _dir.write("well.txt", HEAD + "FACIES_COLUMN=1\n2 1\n");
    InDataFile file(_path);
    EXPECT_FALSE(WellFileScanner::scan(file, target, _colors));
    EXPECT_EQ(target.getMessage(),
              "Error when parsing input file. Ascii section was not found in file " + _path);
}

TEST_F(WellFileScannerTest, FilesOfAnotherTypeAreRefused) {
    UserClassList target;
    ASSERT_TRUE(scan(CONTINUOUS, "0.2 1\n", target));
    EXPECT_FALSE(scan(DISCRETE, "SAND 1\n", target));
    EXPECT_EQ(target.getMessage(), NOT_HOMOGENEOUS);
    EXPECT_EQ(names(target), (std::vector<std::string>{"total"}));

    UserClassList standard;
    ASSERT_TRUE(scan("FACIES_COLUMN=1\n", "2 1\n", standard));
    EXPECT_EQ(standard.getType(), UserClassList::STANDARD);
    // This list has no classes, so the refusal rests on the type kept from the first file.
    EXPECT_FALSE(scan(DISCRETE, "SAND 1\n", standard));
    EXPECT_EQ(standard.getMessage(), NOT_HOMOGENEOUS);
    // A refusal does not spoil the list: the next file of its own type is still read.
    EXPECT_TRUE(scan("FACIES_COLUMN=1\n", "3 1\n", standard)) << standard.getMessage();
}

}  // namespace
}  // namespace ravol
