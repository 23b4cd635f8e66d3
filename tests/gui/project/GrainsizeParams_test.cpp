/*
 * Checks the grain size record, whose journal section grows with its flags. The first three items
 * are always written. Two more flags follow if the third is set, and the class bounds and the
 * power value follow those if the optimization flag is set as well. A reader leaves alone whatever
 * was not written, so the previous content of the record shows through. The caller reads the first
 * item itself and passes it in. The kernel, in contrast, receives all values whatever the flags
 * say.
 */
#include "gui/project/GrainsizeParams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProjectTest.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {
namespace {

using GrainsizeParamsTest = test::ProjectTest;

// The flags vary between tests; the other values are fixed and easy to recognise in the text. The
// quick flag is always set here, so a false one afterwards comes from the caller's argument.
GrainsizeParams grainsize(bool pb, bool proxy, bool optim) {
    GrainsizeParams group;
    group.quickC0 = true;
    group.rouseThreshold = 0.7654321;
    group.pb = pb;
    group.pbProxy = proxy;
    group.pbOptim = optim;
    group.optimMinClass = 6;
    group.optimMaxClass = 13;
    group.optimAlpha = 0.25;
    return group;
}

/// The section read the way the project reads it: the caller takes the first item.
bool readSection(JournalReader& reader, GrainsizeParams& group) {
    bool quickC0 = false;
    // The order matters: the first item must be consumed before the group reads the rest. If that
    // read fails, the group is not read at all and true is returned.
    return reader.readBool(quickC0) || group.readJournal(reader, quickC0);
}

TEST_F(GrainsizeParamsTest, WritesTheItemsOfTheFlagsThatAreSet) {
    const std::string three =
        "           true # Grain Size / Calculate initial concentration quickly\n"
        "      0.7654321 # Grain Size / Threshold for Rouse profile\n";
    // Proxy and optimization are set but have no effect on the text, because the flag they depend
    // on is off.
    grainsize(false, true, true).writeJournal(writer());
    EXPECT_EQ(written(), three + "          false # Grain Size / Activate variable grain size in PB\n");
    // With the proxy off and the optimization on, all eight items are written, the longest form of
    // the section.
    grainsize(true, false, true).writeJournal(writer());
    EXPECT_EQ(written(),
              three +
                  "           true # Grain Size / Activate variable grain size in PB\n"
                  "          false # Grain Size / Activate proxy of variable grain size in PB\n"
                  "           true # Grain Size / Activate optimization of variable grain size in PB\n"
                  "6               # Grain Size / Minimum grain size class in PB\n"
                  "13              # Grain Size / Maximum grain size class in PB\n"
                  "0.25            # Grain Size / Power value for optimized grain size formula\n");
}

TEST_F(GrainsizeParamsTest, ReadsItsOwnOutputBackAndLeavesTheItemsNotWrittenAsTheyWere) {
    struct Case {
        GrainsizeParams group;
        GrainsizeParams read;  // from pb, proxy and optim set, classes 1 and 2, alpha 0.5
    };
    // Everything the section can hold differs here from what the helper writes, except flags that
    // are set in both. A value still equal to this record after a read was therefore not touched.
    GrainsizeParams previous = grainsize(true, true, true);
    previous.quickC0 = false;
    previous.rouseThreshold = 0.1;
    previous.optimMinClass = 1;
    previous.optimMaxClass = 2;
    previous.optimAlpha = 0.5;
    // Builds the result from the previous record. The quick flag and the threshold are replaced in
    // every case, the bounds and the power value only if the journal held them.
    const auto expected = [&](bool pb, bool proxy, bool optim, bool bounds) {
        GrainsizeParams read = previous;
        read.quickC0 = true;
        read.rouseThreshold = 0.7654321;
        read.pb = pb;
        read.pbProxy = proxy;
        read.pbOptim = optim;
        if (bounds) {
            read.optimMinClass = 6;
            read.optimMaxClass = 13;
            read.optimAlpha = 0.25;
        }
        return read;
    };
    // In the first case the journal ends its section after the third item, so proxy and
    // optimization stay true from the previous record, although the written group had the proxy
    // off.
    const std::vector<Case> cases = {
        {grainsize(false, false, true), expected(false, true, true, false)},
        {grainsize(true, false, false), expected(true, false, false, false)},
        {grainsize(true, true, false), expected(true, true, false, false)},
        {grainsize(true, false, true), expected(true, false, true, true)},
    };
    for (const Case& c : cases) {
        c.group.writeJournal(writer());
        // Sections of different length follow one another without a separator, so the second read
        // works only if the first took exactly the lines its flags call for.
        c.group.writeJournal(_writer);  // a sequence writes the same section again
        JournalReader& in = reader();
        for (int32_t part = 0; part < 2; ++part) {
            GrainsizeParams read = previous;
            EXPECT_FALSE(readSection(in, read));
            EXPECT_EQ(read.quickC0, c.read.quickC0);
            EXPECT_TRUE(test::sameAsWritten(read.rouseThreshold, c.read.rouseThreshold));
            EXPECT_EQ(read.pb, c.read.pb);
            EXPECT_EQ(read.pbProxy, c.read.pbProxy);
            EXPECT_EQ(read.pbOptim, c.read.pbOptim);
            EXPECT_EQ(read.optimMinClass, c.read.optimMinClass);
            EXPECT_EQ(read.optimMaxClass, c.read.optimMaxClass);
            EXPECT_EQ(read.optimAlpha, c.read.optimAlpha);
        }
    }
}

TEST_F(GrainsizeParamsTest, StopsAtTheFirstFailedRead) {
    struct Case {
        const char* name;
        std::string journal;  // after the first item
        bool fails;
        bool pbOptim;      // from false
        int32_t minClass;  // from 1
    };
    // "*" keeps the threshold but is refused in place of a boolean, as is "yes". When the proxy
    // line fails, the "true" after it is not read and the optimization flag stays false. In the
    // last case that flag has been read, so it is true although the missing class makes the read
    // fail.
    const std::vector<Case> cases = {
        {"KeptThreshold", "*\ntrue\nfalse\ntrue\n7\n8\n0.3\n", false, true, 7},
        {"KeepSignInPlaceOfABool", "0.75\ntrue\n*\ntrue\n7\n", true, false, 1},
        {"WordInPlaceOfABool", "0.75\ntrue\nfalse\nyes\n7\n", true, false, 1},
        {"EndsInTheMiddle", "0.75\ntrue\nfalse\ntrue\n", true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GrainsizeParams read = grainsize(false, false, false);
        read.optimMinClass = 1;
        EXPECT_EQ(read.readJournal(readerOn(c.journal), false), c.fails);
        // The helper set this flag to true; the argument false replaces it, even when a later item
        // fails.
        EXPECT_FALSE(read.quickC0);
        EXPECT_EQ(read.pbOptim, c.pbOptim);
        EXPECT_EQ(read.optimMinClass, c.minClass);
    }
}

TEST_F(GrainsizeParamsTest, AppliesEveryKeywordWhateverTheFlags) {
    // The leading flag is off, which would keep the last five items out of a journal. The kernel
    // must receive them all the same.
    GrainsizeParams group = grainsize(false, true, true);
    group.optimMinClass = 3;
    EXPECT_FALSE(group.applyToKernel(true));
    EXPECT_TRUE(parameters().getBool(kw::GR_QUICK_C0));
    EXPECT_EQ(parameters().getDouble(kw::GR_THRESHOLD), 0.7654321);
    EXPECT_FALSE(parameters().getBool(kw::GR_PB));
    EXPECT_TRUE(parameters().getBool(kw::GR_PB_PROXY));
    EXPECT_TRUE(parameters().getBool(kw::GR_PB_OPTIM));
    EXPECT_EQ(parameters().getInt(kw::GR_PB_OPTIM_MIN), 3);
    EXPECT_EQ(parameters().getInt(kw::GR_PB_OPTIM_MAX), 13);
    EXPECT_EQ(parameters().getDouble(kw::GR_PB_OPTIM_ALPHA), 0.25);
    // Starts from a default record, so the values below come from the kernel, including a class
    // bound that the flags make unused.
    GrainsizeParams back;
    back.fromKernel();
    EXPECT_TRUE(back.quickC0);
    EXPECT_FALSE(back.pb);
    EXPECT_TRUE(back.pbProxy);
    EXPECT_EQ(back.optimMinClass, 3);
    EXPECT_EQ(back.rouseThreshold, 0.7654321);
}

}  // namespace
}  // namespace ravol
