/*
 * Checks the histogram of sand bed thicknesses computed from pseudo-wells and written to a text
 * file. Cores are built in memory and passed through checkSizes and then compute; the tests read
 * back the rows of the file, or the single message left in the recording sink when the request is
 * refused. Either a class size or a class count is enough, the other following from the thickest
 * bed.
 */
#include "kernel/engine/SandBedHistogram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/facies/Facies.h"
#include "kernel/foundation/parameters/Constants.h"
#include "kernel/wells/Core.h"
#include "support/RecordingSink.h"
#include "support/TempDir.h"

namespace ravol {
namespace {

/// A core of samples given as (code, thickness) from the top down, without gaps.
Core core(const std::vector<std::pair<int, double>>& samples) {
    // The top is set at 100 and each sample is added by its bottom elevation. The first core of
    // sample() goes 99, 97.8, 95.8, 95.3, 94.9.
    Core result("W", nullptr);
    result.setZ(100);
    double bottom = 100;
    for (const auto& [code, thickness] : samples) {
        bottom -= thickness;
        EXPECT_TRUE(result.addDepositSample(code, bottom, 0, 0, Facies::info_of_code(code)._abbrev,
                                            UNDEFINED_REAL, ""));
    }
    return result;
}

/// Two pseudo-wells: sand beds of 3.2 m (CL 1.2 over PB 2.0, merged), 0.4 m and 1.1 m.
std::vector<Core> sample() {
    // Codes 7 and 8 are not sand: the 0.5 of code 8 keeps the 0.4 bed apart from the 3.2 m one
    // above it.
    return {core({{8, 1.0}, {1, 1.2}, {2, 2.0}, {8, 0.5}, {3, 0.4}}), core({{4, 1.1}, {7, 2.0}})};
}

// Drops blank lines and "#" lines but keeps the column titles, which therefore count as a row.
std::vector<std::string> dataRows(const std::string& text) {
    std::vector<std::string> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') rows.push_back(line);
    return rows;
}

class SandBedHistogramTest : public ::testing::Test {
protected:
    void SetUp() override { sink.attach(tracer); }

    // The sink is emptied first so that messages belong to this run alone. When checkSizes
    // refuses, compute is not called, and one refusal leaves one message.
    bool run(std::vector<Core> cores, double size, int32_t count) {
        sink.clear();
        return SandBedHistogram::checkSizes(size, count, tracer) &&
               SandBedHistogram::compute(cores, size, count, path, tracer);
    }

    test::TempDir dir;
    // Uses dir in its initialiser, so it must stay declared after it.
    std::string path = dir.file("histo.txt");
    Tracer tracer;
    test::RecordingSink sink;
};

TEST_F(SandBedHistogramTest, ClassCountFollowsFromTheClassSize) {
    ASSERT_TRUE(run(sample(), 0.5, UNDEFINED_INT));
    // Beds of 0.4, 1.1 and 3.2 m in ceil(3.2 / 0.5) = 7 classes: the share reaching each upper bound.
    const std::vector<std::string> expected = {
        "         MIN ,          MAX ,           PB ,         Sand ",
        "       0.000 ,        0.500 ,   0.66666667 ,   0.66666667 ",
        "       0.500 ,        1.000 ,   0.66666667 ,   0.66666667 ",
        "       1.000 ,        1.500 ,   0.33333333 ,   0.33333333 ",
        "       1.500 ,        2.000 ,   0.33333333 ,   0.33333333 ",
        "       2.000 ,        2.500 ,   0.33333333 ,   0.33333333 ",
        "       2.500 ,        3.000 ,   0.33333333 ,   0.33333333 ",
        "       3.000 ,        3.500 ,   0.00000000 ,   0.00000000 ",
    };
    // Of the three beds, 1.1 and 3.2 go beyond 0.5, giving 2 / 3; only 3.2 goes beyond 1.5, giving
    // 1 / 3; none reaches 3.5, giving 0.
    EXPECT_EQ(dataRows(test::TempDir::read(path)), expected);
    EXPECT_TRUE(sink.messages().empty());
}

TEST_F(SandBedHistogramTest, ClassSizeFollowsFromTheClassCount) {
    ASSERT_TRUE(run(sample(), UNDEFINED_REAL, 4));
    // Four classes and the row of titles.
    EXPECT_EQ(dataRows(test::TempDir::read(path)).size(), 5u);
}

TEST_F(SandBedHistogramTest, RefusesSizesThatCannotMakeClasses) {
    struct Case {
        double size;
        int32_t count;
        const char* message;
    };
    // The size is judged before the count: 1e-7 with a valid count of 5 is reported as a wrong
    // size, while 0.5 with a count of 0 is reported as a wrong count. A size of 4.0 passes the
    // first check and is refused in compute, since it exceeds the thickest bed of 3.2 m.
    const Case cases[] = {
        {0.0, UNDEFINED_INT, "Wrong class size for histogram calculation"},
        {1e-7, 5, "Wrong class size for histogram calculation"},
        {std::nan(""), UNDEFINED_INT, "Wrong class size for histogram calculation"},
        {-1.0, UNDEFINED_INT, "Wrong class size for histogram calculation"},
        {UNDEFINED_REAL, UNDEFINED_INT,
         "Either class size or number of levels is required for histogram calculation"},
        {UNDEFINED_REAL, -3, "Wrong number of levels for histogram calculation"},
        {UNDEFINED_REAL, 0, "Wrong number of levels for histogram calculation"},
        {0.5, 0, "Wrong number of levels for histogram calculation"},
        {UNDEFINED_REAL, 100001, "Wrong number of levels for histogram calculation"},
        {4.0, UNDEFINED_INT, "Class size for histogram calculation is too high!"},
        // 3.2 m / 1e-6 m makes more classes than a histogram holds.
        {1e-6, UNDEFINED_INT, "Wrong number of levels for histogram calculation"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(run(sample(), c.size, c.count)) << c.size << " " << c.count;
        EXPECT_TRUE(sink.contains(c.message)) << c.size << " " << c.count;
        EXPECT_EQ(sink.messages().size(), 1u) << c.size << " " << c.count;
    }
    // The cases share one path, so this shows that no refusal left a file behind.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SandBedHistogramTest, WithoutSandItSaysThereIsNoSandBedWhateverTheClassSize) {
    for (const std::vector<Core>& cores :
         {std::vector<Core>{}, std::vector<Core>{core({{8, 2.0}, {7, 1.0}})}}) {
        // These sizes and counts are acceptable in themselves. With no bed at all, 0.5 would also
        // be larger than the thickest one, but the message must name the missing sand and not the
        // class size.
        for (const auto& [size, count] :
             {std::pair<double, int32_t>{0.5, UNDEFINED_INT}, {UNDEFINED_REAL, 1}, {1e-3, 2}}) {
            EXPECT_FALSE(run(cores, size, count));
            EXPECT_EQ(sink.messages().size(), 1u);
            EXPECT_TRUE(
                sink.contains("No histogram of the sand beds: the block holds no sand bed (channel lag, "
                              "point bar, sand plug or crevasse splay I) to count"));
        }
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace ravol
