/*
 * Checks that CompactCoreSet hands back cores equal to those added, and refuses a core whose
 * samples it could not rebuild. A shared sample column is stored, rebuilt by index or through a
 * visit, and compared field by field with its source. The refusal cases alter one detail of that
 * column and check that the set stays as it was.
 */
#include "kernel/wells/CompactCoreSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/foundation/facies/Facies.h"
#include "kernel/foundation/parameters/Constants.h"
#include "kernel/wells/Core.h"

namespace ravol {
namespace {

/// A column headed at (10, 20, 5): point bar, a 4 mm lag (kept 1 cm long), overbank, then a second
/// point bar merged from two deposits.
Core column(const std::string& name = "Well_at_2-3") {
    Core core(name, nullptr);
    core.setLocation(Point2D(10, 20));
    core.setZ(5);
    const auto deposit = [&core](int32_t facies, double bottom, int32_t age, uint8_t grain) {
        // The label is the facies' own abbreviation and the value is undefined; a sample with
        // another label or a value of its own is refused by the set, as the last test shows.
        EXPECT_TRUE(core.addDepositSample(facies, bottom, age, grain, Facies::info_of_code(facies)._abbrev,
                                          UNDEFINED_REAL, ""));
    };
    deposit(2, 3.5, 40, 9);
    deposit(1, 3.496, 38, 12);
    deposit(6, 1.25, 30, 0);
    deposit(2, 0.75, 12, 7);
    deposit(2, -0.5, 11, 7);
    // Joins the last two deposits, 0.5 m and 1.25 m thick, into one bed from 1.25 m down to -0.5
    // m. The first point bar stays apart because other facies lie between, so five deposits give
    // four samples.
    core.mergeConsecutiveSamples(Core::ALL_FACIES_MODE);
    return core;
}

void expectSameCore(const Core& rebuilt, const Core& original) {
    EXPECT_EQ(rebuilt.getName(), original.getName());
    EXPECT_EQ(rebuilt.toText(), original.toText());
    EXPECT_EQ(rebuilt.isStandard(), original.isStandard());
    // Stops here on a size mismatch, as the loop indexes both lists by the original's size. The
    // numbers are then compared without tolerance, so a rebuilt core must carry the same doubles.
    ASSERT_EQ(rebuilt.samples().size(), original.samples().size());
    for (size_t s = 0; s < original.samples().size(); ++s) {
        const CoreSample& a = rebuilt.samples()[s];
        const CoreSample& b = original.samples()[s];
        EXPECT_EQ(a._facies, b._facies) << s;
        EXPECT_EQ(a._grain, b._grain) << s;
        EXPECT_EQ(a._age, b._age) << s;
        EXPECT_EQ(a._bottom, b._bottom) << s;
        EXPECT_EQ(a._height, b._height) << s;
        EXPECT_EQ(a._length, b._length) << s;
        EXPECT_EQ(a._label, b._label) << s;
        EXPECT_EQ(a._attribute, b._attribute) << s;
        EXPECT_EQ(a._value, b._value) << s;
    }
}

TEST(CompactCoreSet, RebuildsEachCoreAsItWasAdded) {
    CompactCoreSet set;
    Core empty("Well_at_1-1", nullptr);
    empty.setZ(-3);
    const Core first = column();
    Core second = column("Well_at_2-4");
    second.setStandard(false);
    for (const Core* core : std::vector<const Core*>{&first, &empty, &second}) ASSERT_TRUE(set.add(*core));
    EXPECT_EQ(set.count(), 3u);
    // The empty core sits between the two columns and adds no sample, yet it keeps its own index.
    EXPECT_EQ(set.sampleCount(), 2 * first.samples().size());
    expectSameCore(set.core(0), first);
    expectSameCore(set.core(1), empty);
    expectSameCore(set.core(2), second);

    // Visited in order, each equal to the core added, until the visit stops.
    std::vector<std::string> visited;
    // The callback returns true at the first core (1 < 2) and false at the second, so the third is
    // not visited and forEach itself returns false.
    EXPECT_FALSE(set.forEach([&](const Core& core) {
        visited.push_back(core.getName());
        return visited.size() < 2;
    }));
    EXPECT_EQ(visited, (std::vector<std::string>{"Well_at_2-3", "Well_at_1-1"}));

    CompactCoreSet more;
    ASSERT_TRUE(more.add(empty));
    // Appended cores follow those already present: index 2 in `set` becomes 3 here.
    more.append(set);
    expectSameCore(more.core(3), second);
}

TEST(CompactCoreSet, RefusesSamplesItCannotRebuild) {
    // Each case spoils one property of a fresh column. Samples are numbered from the top: 0 is the
    // upper point bar, 1 the lag, 2 the overbank.
    const struct {
        const char* what;
        void (*spoil)(Core&);
    } cases[] = {
        {"a user class text", [](Core& core) { core.samples()[1]._label = "Class_1"; }},
        {"an attribute", [](Core& core) { core.samples()[0]._attribute = "sand"; }},
        {"a value of its own", [](Core& core) { core.samples()[2]._value = 0.3; }},
        {"a bottom off the column", [](Core& core) { core.samples()[2]._bottomXY = Point2D(11, 20); }},
        {"a deviated hole",
         [](Core& core) { core.addSample(2, 12, 20, -2, 1, 0, "PB", UNDEFINED_REAL, ""); }},
    };
    for (const auto& c : cases) {
        Core core = column();
        c.spoil(core);
        CompactCoreSet set;
        // A good core goes in first, so the counts below show that a refusal keeps nothing, even
        // when acceptable samples precede the spoiled one.
        ASSERT_TRUE(set.add(column()));
        EXPECT_FALSE(set.add(core)) << c.what;
        EXPECT_EQ(set.count(), 1u) << c.what;
        EXPECT_EQ(set.sampleCount(), column().samples().size()) << c.what;
    }
}

}  // namespace
}  // namespace ravol
