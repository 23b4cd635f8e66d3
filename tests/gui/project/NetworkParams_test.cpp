/*
 * Checks the channel record in the journal, in older journal layouts and through the kernel. The
 * journal is read line by line in a fixed order, with one line that holds either the toss keyword,
 * followed by a point, or the name of a centerline file. Since older layouts lack some lines, the
 * tests compare the values, the logged messages and the place where the reading ends. channel()
 * and withFile() build the records for the two forms of that line, and expectSame compares what is
 * read with what was written.
 */
#include "gui/project/NetworkParams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProjectTest.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {
namespace {

using NetworkParamsTest = test::ProjectTest;

/// A turbiditic channel tossed from a point, with a uniform scale.
NetworkParams channel() {
    NetworkParams group;
    group.dimensionFactor = 1.5;
    group.tossCenterline = true;
    group.tossX = 1234.5;
    group.tossY = 678.25;
    group.width = 812.345678;
    group.maxDepth = 40.0;
    group.wavelength = 4000.0;
    // The kind, then constant, minimum, maximum, two more values, and the two of the lognormal
    // form. Kind 1 is written as "uniform" with its 80 and 120 alone, so the other values do not
    // reach the journal.
    group.scale = {1, 100.0, 80.0, 120.0, 100.0, 20.0, 100.0, 20.0};
    group.margin = 10.0;
    group.flowDirection = -45.0;
    group.slope = 0.005;
    return group;
}

NetworkParams withFile(const std::string& file) {
    // The toss is switched off because it shares its journal line with the file name.
    NetworkParams group = channel();
    group.tossCenterline = false;
    group.useCenterlineFile = true;
    group.centerlineFile = file;
    return group;
}

void expectSame(const NetworkParams& read, const NetworkParams& written) {
    // Goes over pointers to members, so a new double field is checked once its pointer is added to
    // this list.
    for (double NetworkParams::*value :
         {&NetworkParams::width, &NetworkParams::maxDepth, &NetworkParams::margin, &NetworkParams::wavelength,
          &NetworkParams::slope, &NetworkParams::flowDirection, &NetworkParams::dimensionFactor}) {
        EXPECT_TRUE(test::sameAsWritten(read.*value, written.*value)) << read.*value << " " << written.*value;
    }
    // The point is in the journal only for a tossed centerline. Otherwise the record read keeps
    // its own values, which need not match.
    if (written.tossCenterline) {
        EXPECT_EQ(read.tossX, written.tossX);
        EXPECT_EQ(read.tossY, written.tossY);
    }
    EXPECT_EQ(read.useCenterlineFile, written.useCenterlineFile);
    EXPECT_EQ(read.centerlineFile, written.centerlineFile);
    EXPECT_EQ(read.tossCenterline, written.tossCenterline);
    test::expectSameDistribution(read.scale, written.scale);
}

TEST_F(NetworkParamsTest, WritesTheItemsOfTheChannelSectionWithTheTossPoint) {
    channel().writeJournal(writer());
    EXPECT_EQ(written(),
              "            1.5 # Channel / Dimension Factor\n"
              "toss_from_point # Channel / Centerline Toss From Point\n"
              "         1234.5 # Channel / Toss point abscissa\n"
              "         678.25 # Channel / Toss point ordinate\n"
              "     812.345678 # Channel / Width (m)\n"
              "             40 # Channel / Max Depth (m)\n"
              "           4000 # Channel / Wavelength (m)\n"
              "        uniform # Channel / Scale / Distribution type\n"
              "             80 # Channel / Scale / Uniform distribution / Minimum value\n"
              "            120 # Channel / Scale / Uniform distribution / Maximum value\n"
              "             10 # Channel / Domain Margin (multiple of channel width)\n"
              "            -45 # Channel / Flow Direction (degrees)\n"
              "          0.005 # Channel / Slope along flow direction\n");
}

TEST_F(NetworkParamsTest, WritesTheCenterlineLineByTheFileFlagAndTheExactName) {
    struct Case {
        NetworkParams group;
        std::string line;
    };
    NetworkParams none = channel();
    none.tossCenterline = false;
    const std::vector<Case> cases = {
        {withFile("my centerline.txt"), "my centerline.txt # Channel / Centerline file\n"},
        {withFile("None"), "None            # Channel / Centerline file\n"},
        {withFile("none"), "none            # Channel / Centerline file\n"},
        {withFile(""), "none            # Channel / Centerline file\n"},
        {none, "none            # Channel / Centerline file\n"},
    };
    for (const Case& c : cases) {
        JournalWriter& out = writer();
        // An integer item first turns the writer to left alignment, so the expected lines can
        // begin with the value itself.
        out.writeInt("Before", 0);
        c.group.writeJournal(out);
        const std::string lines = written();
        // Offset of the third line: the first is "Before", the second the dimension factor and the
        // third the centerline. The search skips two line ends and steps one past the second.
        const size_t third = lines.find('\n', lines.find('\n') + 1) + 1;
        EXPECT_EQ(lines.substr(third, lines.find('\n', third) + 1 - third), c.line) << c.group.centerlineFile;
    }
}

TEST_F(NetworkParamsTest, ReadsItsOwnOutputBackInTheStaticPartAndInASequence) {
    NetworkParams none = channel();
    none.tossCenterline = false;
    // An empty name and "none" are written just like no file at all, so they cannot come back as
    // they were. They are compared with the record without a centerline, while "None" is a file
    // name like any other.
    NetworkParams emptyName = withFile("");
    NetworkParams lowerNone = withFile("none");
    for (const NetworkParams& group : {channel(), withFile("my centerline.txt"), withFile("None"), none}) {
        group.writeJournal(writer());
        group.writeJournal(_writer);
        JournalReader& in = reader();
        for (int32_t part = 0; part < 2; ++part) {
            NetworkParams read;
            // The record starts with a file of its own, so reading "none" or a toss has to clear
            // both the flag and the name.
            read.useCenterlineFile = true;
            read.centerlineFile = "old.txt";
            EXPECT_FALSE(read.readJournal(in));
            expectSame(read, group);
        }
    }
    for (const NetworkParams& group : {emptyName, lowerNone}) {
        group.writeJournal(writer());
        NetworkParams read;
        EXPECT_FALSE(read.readJournal(reader()));
        expectSame(read, none);
    }
    EXPECT_TRUE(_sink.logged().empty());
}

TEST_F(NetworkParamsTest, ReadsOldLayoutsAndStopsAtTheFirstFailure) {
    // The nine lines after the centerline: width, depth, wavelength, the uniform scale with its
    // two bounds, margin, flow direction and slope.
    const std::string tail = "812.345678\n40\n4000\nuniform\n80\n120\n10\n-45\n0.005\n";
    // Here "old_scale" stands where the distribution type would be, and the margin line is absent:
    // after it come the flow direction and the slope.
    const std::string noMargin = "812.345678\n40\n4000\nold_scale\n-45\n0.005\n";
    struct Case {
        const char* name;
        std::string journal;
        bool fails;
        std::vector<test::Logged> messages;
        double dimensionFactor;  // from 3
        double margin;           // from 7
        double slope;            // from 0.5
        std::string file;        // from "old.txt", the file flag set
    };
    const test::Logged pre86{test::WARNING,
                             "Old journal detected < 8.6. Dimension factor is set to default value"};
    const test::Logged pre5701{test::WARNING,
                               "Old journal detected < 5.701. Domain margin is set to default value"};
    const test::Logged unknownScale{test::ERROR, "Unknown distribution option in input journal"};
    const std::vector<Case> cases = {
        {"Current", "1.5\nline.txt\n" + tail, false, {}, 1.5, 10.0, 0.005, "line.txt"},
        {"WithoutDimensionFactor", "line.txt\n" + tail, false, {pre86}, 1.0, 10.0, 0.005, "line.txt"},
        {"WithoutMargin", "1.5\nnone\n" + noMargin, false, {unknownScale, pre5701}, 1.5, 12.0, 0.005, ""},
        {"WithoutEither", "none\n" + noMargin, false, {pre86, unknownScale, pre5701}, 1.0, 12.0, 0.005, ""},
        {"KeepSignOnTheDimensionFactor", "  * # kept\nline.txt\n" + tail, true, {pre86}, 1.0, 7.0, 0.5, ""},
        {"KeepSignOnTheCenterline", "1.5\n*\n" + tail, false, {}, 1.5, 10.0, 0.005, "old.txt"},
        {"EmptyCenterline", "1.5\n\n" + tail, false, {}, 1.5, 10.0, 0.005, ""},
        {"EndsInTheMiddle",
         "1.5\nline.txt\n812\n40\n",
         true,
         {unknownScale, pre5701},
         1.5,
         12.0,
         0.5,
         "line.txt"},
        {"Empty", "", true, {pre86}, 1.0, 7.0, 0.5, ""},
    };
    // Take "WithoutDimensionFactor": "line.txt" is no number, so the factor becomes 1 with a
    // warning and the same line is then read as the centerline. In "EndsInTheMiddle" the lines run
    // out after the depth, yet the margin still becomes 12 while the slope stays at 0.5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _sink.clear();
        NetworkParams read;
        // These starting values differ from all those a journal or a default gives, so a 3, 7 or
        // 0.5 afterwards means that the field was not touched.
        read.dimensionFactor = 3.0;
        read.margin = 7.0;
        read.slope = 0.5;
        read.useCenterlineFile = true;
        read.centerlineFile = "old.txt";
        EXPECT_EQ(read.readJournal(readerOn(c.journal)), c.fails);
        // Compares level, text and order of the messages, not just their number.
        EXPECT_EQ(_sink.logged(), c.messages);
        EXPECT_EQ(read.dimensionFactor, c.dimensionFactor);
        EXPECT_EQ(read.margin, c.margin);
        EXPECT_EQ(read.slope, c.slope);
        EXPECT_EQ(read.centerlineFile, c.file);
        // The flag follows the name: it is set exactly when the name is not empty.
        EXPECT_EQ(read.useCenterlineFile, !c.file.empty());
    }
}

TEST_F(NetworkParamsTest, GivesTheMarginOfOlderLayoutsWhateverTheSystemTypeAndLandsOnTheNextSection) {
    for (const bool fluvial : {true, false}) {
        // The turbidite pass comes second because nothing sets the type back within the test.
        if (!fluvial) parameters().setTurbidite();
        JournalReader& in = readerOn("none\n812\n40\n4000\nold_scale\n-45\n0.005\n99 # next group\n");
        NetworkParams read;
        EXPECT_FALSE(read.readJournal(in));
        EXPECT_EQ(read.margin, 12.0) << "the default is " << NetworkParams().margin;
        EXPECT_EQ(read.flowDirection, -45.0);
        int32_t next = 0;
        // The seven lines of the section must all be taken and no more, or this would not read 99.
        EXPECT_FALSE(in.readInt(next));
        EXPECT_EQ(next, 99);
    }
}

TEST_F(NetworkParamsTest, CarriesTheChannelBetweenTheKernelAndTheRecordAndKeepsTheCenterline) {
    NetworkParams group = channel();
    // All the values differ from one another, so two parameters swapped on the way to the kernel
    // would show.
    group.scale = {3, 101.0, 81.0, 121.0, 102.0, 21.0, 103.0, 22.0};
    EXPECT_FALSE(group.applyToKernel(false));
    EXPECT_EQ(parameters().getDouble(kw::CHNL_WIDTH), 812.345678);
    EXPECT_EQ(parameters().getDouble(kw::DOMAIN_SLOPE), 0.005);
    EXPECT_EQ(parameters().getInt(kw::CHNL_SCALE_DIST), 3);
    EXPECT_EQ(parameters().getDouble(kw::CHNL_SCALE_MIN), 81.0);
    EXPECT_EQ(parameters().getDouble(kw::CHNL_SCALE_LOGNORM_STDEV), 22.0);
    // Starts with a centerline file to show that fromKernel() fills in the channel but leaves the
    // file flag and the name alone.
    NetworkParams back = withFile("kept.txt");
    back.fromKernel();
    EXPECT_EQ(back.width, group.width);
    EXPECT_EQ(back.flowDirection, group.flowDirection);
    EXPECT_EQ(back.scale.logMean, 103.0);
    // The constant comes back although the kind is 3, so the kernel carries values beyond those of
    // the chosen kind, unlike the journal.
    EXPECT_EQ(back.scale.constant, 101.0);
    EXPECT_TRUE(back.useCenterlineFile);
    EXPECT_EQ(back.centerlineFile, "kept.txt");
}

}  // namespace
}  // namespace ravol
