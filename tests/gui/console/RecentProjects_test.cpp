/*
 * Checks the list of recent projects, which lives in numbered slots of the settings store with the
 * oldest path first. Tests fill the slots directly, run add and remove, then compare both the raw
 * slots and the list that read() gives. The two differ where slots are empty, since the list
 * leaves gaps out. A recording sink on the tracer shows whether an add gave a warning.
 */
#include "gui/console/RecentProjects.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "kernel/foundation/base/SettingsStore.h"
#include "kernel/foundation/base/Tracer.h"
#include "support/RecordingSink.h"
#include "support/TempConfigHome.h"

namespace ravol {
namespace {

using Slots = std::array<std::string, RecentProjects::SLOTS>;

std::string slotName(size_t slot) {
    return "LAST_PROJECT_" + std::to_string(slot);
}

class RecentProjectsTest : public testing::Test {
protected:
    RecentProjectsTest() { _sink.attach(_tracer); }

    // Empty entries are not written, so an old value in such a slot would survive. Callers clear
    // the slots first or start with an empty store.
    static void store(const Slots& slots) {
        for (size_t slot = 0; slot < slots.size(); ++slot) {
            if (!slots[slot].empty()) setRegistryValue("ravol", slotName(slot), slots[slot]);
        }
    }
    // Reads the slots as they lie, so a gap shows up as an empty string that
    // RecentProjects::read() would skip.
    static Slots stored() {
        Slots slots;
        for (size_t slot = 0; slot < slots.size(); ++slot)
            slots[slot] = getRegistryValue("ravol", slotName(slot));
        return slots;
    }

    test::TempConfigHome _config;
    Tracer _tracer;
    test::RecordingSink _sink;
};

/// One step on the list: a path added, or removed when `remove` is set.
struct Step {
    std::string path;
    bool remove = false;
};

// The before and after arrays give raw slots, with unnamed trailing ones empty; listed is what
// read() must answer after the steps.
struct Case {
    const char* name;
    Slots before;
    std::vector<Step> steps;
    Slots after;
    std::vector<std::string> listed;
};

// Holds blanks and characters of more than one byte, so any change of encoding or splitting at
// blanks would alter it.
const std::string ACCENTED = "/home/géo/Projets de bassin/Méandre Ørsted";

// An add gathers the filled slots without the added path, puts the path last and writes only as
// many slots as that takes. With "old" in slot 0 and "last" in slot 4, adding "new" writes old,
// last, new to slots 0 to 2; slot 4 is not touched, so "last" is listed twice. Re-adding A to a
// full list drops nothing, because A's earlier entry leaves first.
const Case CASES[] = {
    {"five adds fill the slots oldest first",
     {},
     {{"A"}, {"B"}, {"C"}, {"D"}, {"E"}},
     {"A", "B", "C", "D", "E"},
     {"A", "B", "C", "D", "E"}},
    {"a sixth add drops the oldest",
     {"A", "B", "C", "D", "E"},
     {{"F"}},
     {"B", "C", "D", "E", "F"},
     {"B", "C", "D", "E", "F"}},
    {"a listed path moves to the newest end", {"A", "B", "C"}, {{"A"}}, {"B", "C", "A"}, {"B", "C", "A"}},
    {"a full list re-adding its oldest keeps the others",
     {"A", "B", "C", "D", "E"},
     {{"A"}},
     {"B", "C", "D", "E", "A"},
     {"B", "C", "D", "E", "A"}},
    {"a removal leaves a gap",
     {"A", "B", "C", "D", "E"},
     {{"C", true}},
     {"A", "B", "", "D", "E"},
     {"A", "B", "D", "E"}},
    {"the next add closes the gap",
     {"A", "B", "", "D", "E"},
     {{"F"}},
     {"A", "B", "D", "E", "F"},
     {"A", "B", "D", "E", "F"}},
    {"slots above the rewritten ones keep their value",
     {"old", "", "", "", "last"},
     {{"new"}},
     {"old", "last", "new", "", "last"},
     {"old", "last", "new", "last"}},
    {"a removal frees every slot holding the path",
     {"A", "B", "", "", "A"},
     {{"A", true}},
     {"", "B", "", "", ""},
     {"B"}},
    {"removing an unlisted path changes nothing", {"A", "B"}, {{"a", true}}, {"A", "B"}, {"A", "B"}},
    {"letter case makes different paths",
     {},
     {{"/data/Delta"}, {"/data/delta"}, {"/data/Delta"}},
     {"/data/delta", "/data/Delta"},
     {"/data/delta", "/data/Delta"}},
    {"blanks and accents are kept byte for byte",
     {"A"},
     {{ACCENTED}, {"B"}, {ACCENTED}},
     {"A", "B", ACCENTED},
     {"A", "B", ACCENTED}},
    {"an empty path is ignored", {"A"}, {{""}}, {"A"}, {"A"}},
};

TEST_F(RecentProjectsTest, StepsGiveTheSlotsAndTheListOfEachCase) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        // All cases share one store, and store() does not write empty entries, so each slot is
        // deleted before the next case is laid out.
        for (size_t slot = 0; slot < RecentProjects::SLOTS; ++slot)
            deleteRegistryValue("ravol", slotName(slot));
        store(c.before);
        for (const Step& step : c.steps) {
            step.remove ? RecentProjects::remove(step.path) : RecentProjects::add(step.path, _tracer);
        }
        EXPECT_EQ(stored(), c.after);
        EXPECT_EQ(RecentProjects::read(), c.listed);
    }
    // None of the ordinary steps may log anything, not even removing an unlisted path or adding an
    // empty one.
    EXPECT_TRUE(_sink.messages().empty());
}

TEST_F(RecentProjectsTest, EveryAddDeletesTheOlderSchemeValues) {
    for (const char* name : {"PROJECT_DIR", "PROJECT_NAME"}) setRegistryValue("ravol", name, "/data/old");
    RecentProjects::add("/data/p", _tracer);
    EXPECT_EQ(getRegistryValue("ravol", "PROJECT_DIR"), "");
    EXPECT_EQ(getRegistryValue("ravol", "PROJECT_NAME"), "");
}

TEST_F(RecentProjectsTest, APathTheStoreCouldNotGiveBackIsRefusedWithAWarning) {
    // One slash and MAX_PATH_LENGTH - 2 letters make MAX_PATH_LENGTH - 1 characters, the 1023 that
    // the warning names as the limit. One more letter gives the refused 1024.
    const std::string longest = "/" + std::string(RecentProjects::MAX_PATH_LENGTH - 2, 'p');
    const std::string tooLong = longest + "q";
    store({"A"});
    RecentProjects::add(tooLong, _tracer);
    EXPECT_EQ(RecentProjects::read(), std::vector<std::string>{"A"});
    ASSERT_EQ(_sink.logged(test::WARNING).size(), 1u);
    // rfind with position 0 can match only at the start, so a result of 0 means the message begins
    // with this text; the rest of the long path is left unchecked.
    EXPECT_EQ(
        _sink.logged(test::WARNING)[0].rfind("Project path not kept in the recent projects, it has 1024 "
                                             "characters (at most 1023): /pppp",
                                             0),
        0u);
    RecentProjects::add(longest, _tracer);
    EXPECT_EQ(RecentProjects::read(), (std::vector<std::string>{"A", longest}));
}

}  // namespace
}  // namespace ravol
