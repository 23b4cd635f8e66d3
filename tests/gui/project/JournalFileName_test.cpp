/*
 * Checks which names of imported files the journal can carry unchanged, and what is put in place
 * of the others. The fixture lists seven section items that hold such a name, each with a function
 * that writes names to a journal and reads them back. One test sends the names that
 * JournalFileName::refusal accepts through that round trip, another pins the refusal texts and
 * shows that refused names do come back changed, and the last does the same round trip with the
 * substitutes from JournalFileName::carried. The field kind, WORD or LINE, links the two sides: it
 * selects the rules and must match how the item's section reads its name.
 */
#include "gui/project/JournalFileName.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "ProjectTest.h"
#include "gui/project/DomainParams.h"
#include "gui/project/ErodibilityParams.h"
#include "gui/project/NetworkParams.h"
#include "gui/project/SurfaceParams.h"
#include "gui/project/WellsParams.h"

namespace ravol {
namespace {

using Field = JournalFileName::Field;

/// Every item of a group section that records the name of an imported file: one section per name
/// written in a row, then read back in a row by fresh records.
class JournalFileNames : public test::ProjectTest {
protected:
    using Names = std::vector<std::string>;
    // Pairs an item with the rules its names follow and with the way to send names through its
    // section, so that the tests can loop over items without knowing the record types.
    struct Item {
        const char* what;
        Field field;
        // The fixture is passed in because the lambdas capture nothing. They reach the writer, the
        // reader and through() by way of this argument.
        std::function<Names(JournalFileNames&, const Names&)> roundTrip;
    };

    // The record comes by value and serves as a template: what the caller set on it, such as a
    // mode, goes into each section written, and only the name member that `file` points to changes
    // from one section to the next.
    template <typename Group>
    Names through(Group written, std::string Group::*file, const Names& names) {
        // One writer is kept for the whole row, so the sections follow one another in a single
        // journal.
        JournalWriter& out = writer();
        for (const std::string& name : names) {
            written.*file = name;
            // DomainParams takes a second argument when writing and reading. With `if constexpr`
            // the branch not chosen is discarded for the Group at hand, so records without that
            // parameter still compile.
            if constexpr (std::is_same_v<Group, DomainParams>)
                written.writeJournal(out, true);
            else
                written.writeJournal(out);
        }
        // The reader is asked for only after the last section is written, as it has to find the
        // whole row.
        JournalReader& in = reader();
        Names read;
        // As many sections are read as were written, so the result has the length of `names` even
        // if the reading goes astray. An error then shows as a wrong name, not as a missing one.
        for (size_t i = 0; i < names.size(); ++i) {
            // A new record for each section: if its name is not read, the result shows the default
            // of the record and not the name left by the section before.
            Group group;
            if constexpr (std::is_same_v<Group, DomainParams>)
                group.readJournal(in, true);
            else
                group.readJournal(in);
            read.push_back(group.*file);
        }
        return read;
    }

    // The Field given with an item decides which names the tests send through it. An item listed
    // with the wrong kind would let in names that its section cuts, such as one with a blank for a
    // WORD.
    std::vector<Item> items() {
        return {
            {"erodibility map", Field::WORD,
             [](JournalFileNames& t, const Names& names) {
                 ErodibilityParams map;
                 // Set on the template record, so that through() writes this mode in every section
                 // along with the map name.
                 map.mode = ErodibilityParams::ABSOLUTE_MAP;
                 return t.through(map, &ErodibilityParams::mapFile, names);
             }},
            {"erosive surface", Field::WORD,
             [](JournalFileNames& t, const Names& names) {
                 return t.through(SurfaceParams{}, &SurfaceParams::erosiveFile, names);
             }},
            {"tectonic map", Field::LINE,
             [](JournalFileNames& t, const Names& names) {
                 return t.through(SurfaceParams{}, &SurfaceParams::tectonicFile, names);
             }},
            {"surface", Field::LINE,
             [](JournalFileNames& t, const Names& names) {
                 SurfaceParams surface;
                 surface.type = 2;
                 return t.through(surface, &SurfaceParams::surfaceFile, names);
             }},
            {"flattening surface", Field::LINE,
             [](JournalFileNames& t, const Names& names) {
                 return t.through(DomainParams{}, &DomainParams::flatteningFile, names);
             }},
            {"centerline", Field::LINE,
             [](JournalFileNames& t, const Names& names) {
                 NetworkParams network;
                 network.useCenterlineFile = true;
                 return t.through(network, &NetworkParams::centerlineFile, names);
             }},
            {"well", Field::LINE,
             [](JournalFileNames& t, const Names& names) {
                 WellsParams wells;
                 // Unlike the other items, the wells put all the names into one section. The count
                 // is set together with the list so that the two agree.
                 wells.n_wells = static_cast<int32_t>(names.size());
                 wells.well_names = names;
                 wells.writeJournal(t.writer(), true);
                 // A default record has no well names, so what is returned can only come from the
                 // journal.
                 WellsParams read;
                 read.readJournal(t.reader(), true);
                 return read.well_names;
             }},
        };
    }
    /// The name that comes back for one name written.
    static std::string roundTrip(JournalFileNames& t, const Item& item, const std::string& name) {
        const Names read = item.roundTrip(t, {name});
        // The wells item returns the list it read, which may be empty, and front() must not be
        // called on an empty vector. The bracketed text then differs from the names tried here.
        return read.empty() ? std::string("(nothing)") : read.front();
    }
};

/// Names with each byte a file name may hold (any but "/" and NUL) alone, first, inside and last.
std::vector<std::string> namesWithEveryByte() {
    // The loop leaves out NUL by starting at 1 and "/" by skipping it. That leaves 254 bytes in
    // four positions, 1016 names.
    std::vector<std::string> names;
    for (int byte = 1; byte < 256; ++byte) {
        if (byte == '/') continue;
        const std::string c(1, static_cast<char>(byte));
        // For the byte "a" the four names are "a", "amap.grd", "maap.grd" and "map.grda". The
        // position matters, as some rules look only at the beginning or the end of a name.
        for (const std::string& name : {c, c + "map.grd", "ma" + c + "p.grd", "map.grd" + c})
            names.push_back(name);
    }
    return names;
}

// Guards against rules that are too loose: a name that is accepted but changed by the journal
// fails here.
TEST_F(JournalFileNames, EveryNameAcceptedReadsBackExactly) {
    std::vector<std::string> names = namesWithEveryByte();
    for (const std::string& name :
         {std::string("levee.grd"), std::string("1e3.grd"), std::string("carte érodabilité.grd"),
          std::string("地形.grd"), std::string("Ωmega"), std::string("a b  c.txt"), std::string("x*y"),
          std::string("x#y"), std::string("  "), std::string("none.txt"), std::string("-"),
          std::string(".hidden"), std::string(200, 'n'), std::string(201, 'n'), std::string("\xff\xfe"),
          std::string("\xc3\x28")})
        names.push_back(name);
    // The accepted names are chosen anew for each item, since the two field kinds accept different
    // ones. The lower bound of 720 names keeps the test from passing with rules so strict that
    // hardly a name is left to try.
    for (const Item& item : items()) {
        Names accepted;
        for (const std::string& name : names)
            if (JournalFileName::refusal(name, item.field).empty()) accepted.push_back(name);
        // Letters, digits, marks and every byte above 127 stay open to names.
        EXPECT_GT(accepted.size(), 4u * 180u) << item.what;
        const Names read = item.roundTrip(*this, accepted);
        // Stops the test on a different count, because the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(read.size(), accepted.size()) << item.what;
        for (size_t i = 0; i < accepted.size(); ++i) EXPECT_EQ(read[i], accepted[i]) << item.what;
    }
}

TEST_F(JournalFileNames, RefusesWhatTheJournalWouldChangeAndSaysWhy) {
    struct Case {
        const char* name;
        Field field;
        // Empty when the name is accepted, otherwise the exact reason expected.
        const char* refusal;
    };
    // Several names appear under both kinds to show where the rules part: "tecto#2.grd" is refused
    // for a LINE but accepted for a WORD, while "my map.grd" is the other way round. "12.5" reads
    // as a number and is refused, "12.5.grd" does not and is accepted.
    const std::vector<Case> cases = {
        {"my map.grd", Field::WORD, "holds a blank"},
        {" map.grd", Field::WORD, "holds a blank"},
        {"my map.grd", Field::LINE, ""},
        {"tecto#2.grd", Field::LINE, "holds \"#\""},
        {"tecto#2.grd", Field::WORD, ""},
        {"#tecto.grd", Field::WORD, "begins with \"#\""},
        {" tecto.grd", Field::LINE, "begins or ends with a blank"},
        {"tecto.grd ", Field::LINE, "begins or ends with a blank"},
        {"*", Field::LINE, "begins with \"*\""},
        {"*", Field::WORD, "begins with \"*\""},
        {"none", Field::WORD, "is \"none\", a word the journal reads otherwise"},
        {"None", Field::LINE, "is \"None\", a word the journal reads otherwise"},
        {"toss_from_point", Field::LINE, "is \"toss_from_point\", a word the journal reads otherwise"},
        {"levee", Field::WORD, "is \"levee\", a word the journal reads otherwise"},
        {"12.5", Field::LINE, "reads as a number"},
        {"1e3", Field::WORD, "reads as a number"},
        {"12.5.grd", Field::LINE, ""},
        {"tab\tname", Field::LINE, "is not a plain file name"},
        {"back\\slash", Field::WORD, "is not a plain file name"},
        {"..", Field::LINE, "is not a plain file name"},
        {"", Field::WORD, "is not a plain file name"},
    };
    for (const Case& c : cases) EXPECT_EQ(JournalFileName::refusal(c.name, c.field), c.refusal) << c.name;
    // One byte over the limit. The test before includes names of 200 and 201 bytes, so an accepted
    // one must also survive the round trip.
    EXPECT_EQ(JournalFileName::refusal(std::string(201, 'n'), Field::LINE), "is longer than 200 bytes");
    // What each refusal prevents: the name written does not come back.
    for (const Item& item : items()) {
        for (const char* refused : {"#x", "*x"})
            EXPECT_NE(roundTrip(*this, item, refused), refused) << item.what;
        // Picks a name that the item's own kind refuses: the blank ends a word, and "#" inside a
        // line begins the comment. The other choice could come back intact.
        const char* cut = item.field == Field::WORD ? "my map.grd" : "tecto#2.grd";
        EXPECT_NE(roundTrip(*this, item, cut), cut) << item.what;
    }
}

TEST_F(JournalFileNames, StandsANameTheJournalReadsBackForEveryOtherName) {
    struct Case {
        std::string name;
        Field field;
        // Number of the copy: 1 adds nothing to the name, a higher one adds "_" and the number
        // before the extension, as in "Top_Reservoir_2.kvx".
        int32_t copy;
        std::string carried;
    };
    // With ".grd" this makes 234 bytes, beyond the 200 a LINE may hold, while a WORD carries it
    // whole.
    const std::string longStem(230, 'n');
    // A long name loses the end of its stem and keeps its extension: 196 + 4 bytes make 200, and
    // for copy 12 the suffix "_12" takes three more, so 193 + 3 + 4. For the "é" case the stem has
    // room for 196 bytes, which would keep only the first byte of the two, so the cut moves back
    // to 195. "levee" as copy 3 gets one "_" for being a reserved word and then "_3", hence
    // "levee__3".
    const std::vector<Case> cases = {
        {"Top Reservoir.kvx", Field::WORD, 1, "Top_Reservoir.kvx"},
        {"Top Reservoir.kvx", Field::LINE, 1, "Top Reservoir.kvx"},
        {"Top Reservoir.kvx", Field::WORD, 2, "Top_Reservoir_2.kvx"},
        {" top.grd ", Field::LINE, 1, "_top.grd_"},
        {"tecto#2.grd", Field::LINE, 1, "tecto_2.grd"},
        {"tecto#2.grd", Field::WORD, 1, "tecto#2.grd"},
        {"#x", Field::WORD, 1, "_x"},
        {"*", Field::LINE, 1, "_"},
        {"x*y", Field::LINE, 1, "x*y"},
        {"none", Field::LINE, 1, "none_"},
        {"levee", Field::WORD, 3, "levee__3"},
        {"12.5", Field::LINE, 1, "12_.5"},
        {"1e3", Field::WORD, 1, "1e3_"},
        {"tab\tname", Field::LINE, 1, "tab_name"},
        {"back\\slash", Field::WORD, 1, "back_slash"},
        {".hidden map", Field::WORD, 1, ".hidden_map"},
        {longStem + ".grd", Field::LINE, 1, std::string(196, 'n') + ".grd"},
        {longStem + ".grd", Field::LINE, 12, std::string(193, 'n') + "_12.grd"},
        {longStem + ".grd", Field::WORD, 1, longStem + ".grd"},
        // The cut falls inside the two bytes of an "é".
        {std::string(195, 'n') + "\xc3\xa9" + std::string(10, 'n') + ".grd", Field::LINE, 1,
         std::string(195, 'n') + ".grd"},
        {"", Field::LINE, 1, ""},
        {".", Field::WORD, 1, ""},
        {"..", Field::LINE, 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JournalFileName::carried(c.name, c.field, c.copy), c.carried) << c.name << " " << c.copy;
    // Whatever the name, what stands for it comes back from the journal as it was written.
    std::vector<std::string> names = namesWithEveryByte();
    for (const Case& c : cases) names.push_back(c.name);
    for (const Item& item : items()) {
        Names carried;
        for (const std::string& name : names) {
            // No copy number is passed here, so the default argument of carried() applies.
            const std::string stands = JournalFileName::carried(name, item.field);
            // Only the empty name, "." and ".." have no substitute. They are left out of the round
            // trip, and any other name must yield something to write.
            EXPECT_EQ(stands.empty(), name.empty() || name == "." || name == "..")
                << item.what << " " << name;
            if (!stands.empty()) carried.push_back(stands);
        }
        EXPECT_EQ(item.roundTrip(*this, carried), carried) << item.what;
    }
}

}  // namespace
}  // namespace ravol
