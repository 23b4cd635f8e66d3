/*
 * Saves a simulator's state into a folder and loads it into another simulator, then checks that
 * the second one holds the same bytes and can run on. The other half of the tests damages one
 * file, swaps the folder during a load or stops a save at a chosen step, and expects either one
 * whole state or a refusal that names the file. The fixture's `simulator` does the saving and
 * `other` most of the loading; each has its own sink, so a message can be traced to the side that
 * sent it. Tests that edit a file write the saved bytes back before the next case, because the
 * cases of a test share one folder.
 */
#include "kernel/engine/StateFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "SimulatorProbe.h"
#include "StateTestSupport.h"
#include "kernel/channel/Channel.h"
#include "kernel/channel/Network.h"
#include "kernel/deposition/DepositionSet.h"
#include "kernel/deposition/Domain.h"
#include "kernel/foundation/grids/CellOrder.h"
#include "kernel/foundation/grids/GridFormat.h"
#include "kernel/foundation/grids/Topo.h"
#include "support/NonRegularFiles.h"

namespace ravol::test {
namespace {

// Gives bare names in a set, so that two folders compare equal whatever order the system lists
// them in. Subfolders are named but not entered.
std::set<std::string> filesOf(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename());
    return names;
}

// Meant for failure messages: the two sizes and the offset where the contents part. "abc" against
// "abd" gives "3 3 at 2"; when one file is the start of the other, the offset is the shorter size.
std::string firstDifference(const std::string& a, const std::string& b) {
    const std::string x = TempDir::read(a), y = TempDir::read(b);
    size_t k = 0;
    while (k < x.size() && k < y.size() && x[k] == y[k]) ++k;
    return std::to_string(x.size()) + " " + std::to_string(y.size()) + " at " + std::to_string(k);
}

/// `text` with the first line that is `line` replaced by `by`.
std::string replaced(std::string text, const std::string& line, const std::string& by) {
    // The newlines on both sides make this a match of a whole line: "DOMAIN_NX=40" is not found
    // inside "DOMAIN_NX=400". The very first line of a text has no newline before it and is
    // therefore never matched.
    const size_t at = text.find("\n" + line + "\n");
    EXPECT_NE(at, std::string::npos) << line;
    // A line that is not found is reported above and the text comes back unchanged, since replace
    // with npos would throw.
    if (at != std::string::npos) text.replace(at + 1, line.size(), by);
    return text;
}

// Adds a second simulator to the base fixture, prepared but not initialised, so that a load has to
// build everything from the folder.
class StateFolderTest : public SimulationFixture {
protected:
    void SetUp() override {
        SimulationFixture::SetUp();
        prepare(other, otherSink);
    }

    Simulator other;
    RecordingSink otherSink;
};

// The refusal comes before any file is made, and the warning is the one entry in the log.
TEST_F(StateFolderTest, NothingIsSavedBeforeInit) {
    EXPECT_FALSE(simulator.save(folder()));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    EXPECT_EQ(sink.logged(),
              (std::vector<Logged>{{WARNING, "Simulator not ready (call init method first)"}}));
}

// Makes the round trip twice: folder to `other`, then `other` to a second folder. Comparing the
// two folders byte for byte shows what a load loses without having to look into the simulator.
TEST_F(StateFolderTest, SavedStateLoadsSavesTheSameBytesAndGoesOn) {
    runFor(simulator, 500);
    ASSERT_NE(simulator.getChannel(), nullptr);
    ASSERT_TRUE(simulator.save(folder()));
    // The list for a state with a channel and without any of the optional surfaces.
    const std::set<std::string> expected = {"params.txt", "wells.txt",      "simu.dat",
                                            "emap.txt",   "centerline.txt", "dyparams.txt"};
    EXPECT_EQ(filesOf(dir.path()), expected);

    ASSERT_TRUE(other.load(folder())) << other.getLastMessage();
    EXPECT_EQ(other.getIteration(), 500u);
    EXPECT_EQ(other.getSeed(), simulator.getSeed());
    EXPECT_NE(other.getChannel(), nullptr);
    TempDir again;
    ASSERT_TRUE(other.save(again.path().string()));
    EXPECT_EQ(filesOf(again.path()), expected);
    // centerline.txt has to be there but is not among the files compared byte for byte. The
    // comparison is made inside EXPECT_TRUE, so a mismatch prints the short note of
    // firstDifference and not two whole files.
    for (const char* name : {"params.txt", "wells.txt", "simu.dat", "emap.txt", "dyparams.txt"})
        EXPECT_TRUE(bytes(again.file(name)) == bytes(file(name)))
            << name << " " << firstDifference(again.file(name), file(name));

    // Equal files are not enough: the loaded simulator must also be able to run, from 500 on to
    // 600.
    runFor(other, 100);
    EXPECT_EQ(other.getIteration(), 600u);
}

TEST_F(StateFolderTest, StateWithoutChannelHasNoCenterline) {
    runFor(simulator, 30);
    // Takes the channel away after a run that had one, so the state is saved with deposits but no
    // centreline to write.
    ASSERT_TRUE(simulator.abandonChannel());
    ASSERT_TRUE(simulator.save(folder())) << ::testing::PrintToString(sink.texts());
    EXPECT_FALSE(std::filesystem::exists(file("centerline.txt")));
    ASSERT_TRUE(other.load(folder()));
    EXPECT_EQ(other.getChannel(), nullptr);
}

TEST_F(StateFolderTest, GhostChannelStopsTheSaveAtTheBlock) {
    runFor(simulator, 20);
    Network& network = (*SimulatorProbe::network(simulator));
    // Puts a copy of the current channel in place as the ghost, the one condition under which the
    // block refuses to be written.
    network.setGhost(std::make_unique<Channel>(simulator.getMeanderCalculator(), *network.channel(), true));
    EXPECT_FALSE(simulator.save(folder()));
    // The files written before the refusal went to a folder that was never swapped in.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    EXPECT_TRUE(sink.contains("Cannot save simulation while the option 'Ghost Migration' is active."));
    // The folder part of the path is not checked, because the block was being written to a folder
    // with a name of its own beside the target; the last check covers the file name.
    EXPECT_TRUE(sink.contains("Cannot save simulation block into file "));
    EXPECT_TRUE(sink.contains("/simu.dat"));
}

TEST_F(StateFolderTest, MissingParametersLeaveTheSimulatorAsItWas) {
    // The width of 44 is a mark. The folder is empty, so the load must fail before it resets or
    // overwrites any parameter.
    other.getParameters()->setDouble("CHNL_WIDTH", 44.0);
    EXPECT_FALSE(other.load(folder()));
    EXPECT_FALSE(other.isReady(false));
    EXPECT_DOUBLE_EQ(other.getParameters()->getDouble("CHNL_WIDTH"), 44.0);
}

TEST_F(StateFolderTest, ShortBlockEndsTheLoadBeforeTheOtherFiles) {
    runFor(simulator, 60);
    ASSERT_TRUE(simulator.save(folder()));
    const std::string block = bytes(file("simu.dat"));
    // Half the block is left while the other files stay whole, so the refusal can only come from
    // the block.
    dir.write("simu.dat", block.substr(0, block.size() / 2));
    EXPECT_FALSE(other.load(folder()));
    EXPECT_TRUE(otherSink.contains("Cannot load simulation block from file " + file("simu.dat")));
    EXPECT_EQ(other.getIteration(), 0u);
    // No well message may appear: the load stops at the block and does not go on to the files
    // after it.
    EXPECT_FALSE(otherSink.contains("Load well"));
}

TEST_F(StateFolderTest, GridBeyondTheNodeLimitIsNotBuilt) {
    // 5000 x 5001 is 25005000 nodes, just over the limit of 25000000. No other file exists, so the
    // refusal rests on the parameters alone.
    dir.write("params.txt", "DOMAIN_NX=5000\nDOMAIN_NY=5001\n");
    EXPECT_FALSE(other.load(folder()));
    EXPECT_FALSE(other.isReady(false));
    EXPECT_TRUE(otherSink.contains("Grid of 5000 x 5001 nodes in " + file("params.txt") +
                                   " is outside 1 to 25000000 nodes"));
}

TEST_F(StateFolderTest, AGridTheBlockIsTooShortForIsRefusedBeforeItIsBuilt) {
    runFor(simulator, 60);
    ASSERT_TRUE(simulator.save(folder()));
    const std::string params = bytes(file("params.txt"));
    const auto size = static_cast<int64_t>(std::filesystem::file_size(file("simu.dat")));
    // The smallest number of rows for which the block is too short. The division gives the rows
    // that the file could hold at the minimum record size, and one more cannot fit: if a record
    // took 8 bytes, a file of 10000 bytes would give 10000 / 320 = 31, so 32 rows, which need
    // 10240.
    const int32_t longer = static_cast<int32_t>(size / (NX * DepositionSet::MIN_RECORD_BYTES)) + 1;
    // Room for the small grids only: a grid that were built first would be refused for its memory.
    other.setAvailableMemorySource([] { return Domain::estimateMemory(NX, NY) * 100; });
    struct Case {
        int32_t nx, ny;
    };
    // The first grid has exactly 25000000 nodes and so passes the node limit; the second exceeds
    // the file by less than one row of columns. Both must be stopped by the size of the block.
    for (const Case& c : {Case{5000, 5000}, Case{NX, longer}}) {
        const std::string grid = std::to_string(c.nx) + " x " + std::to_string(c.ny);
        dir.write("params.txt",
                  replaced(replaced(params, "DOMAIN_NX=40", "DOMAIN_NX=" + std::to_string(c.nx)),
                           "DOMAIN_NY=30", "DOMAIN_NY=" + std::to_string(c.ny)));
        // The sink keeps what earlier cases logged, so without this a message of the first case
        // could satisfy the second.
        otherSink.clear();
        EXPECT_FALSE(other.load(folder())) << grid;
        EXPECT_FALSE(other.isReady(false)) << grid;
        // The first factor is widened so that the whole product is worked out in 64 bits.
        const int64_t needed = int64_t{c.nx} * c.ny * int64_t{DepositionSet::MIN_RECORD_BYTES};
        EXPECT_TRUE(otherSink.logged(ERROR, "Simulation block " + file("simu.dat") + " holds " +
                                                std::to_string(size) + " bytes, fewer than the " +
                                                std::to_string(needed) + " that " + grid + " columns need"))
            << grid;
    }
    // With the saved parameters back, the same folder loads: it was the grid that was refused and
    // nothing else in it.
    dir.write("params.txt", params);
    EXPECT_TRUE(other.load(folder()));
}

TEST_F(StateFolderTest, AWholeNumberOfItsParametersWrittenOtherwiseRefusesTheState) {
    runFor(simulator, 30);
    ASSERT_TRUE(simulator.save(folder()));
    const std::string params = bytes(file("params.txt"));
    struct Case {
        const char* line;
        const char* edited;
    };
    // The second case writes 30 as 3e1, the same value in another form, and is refused as well:
    // what counts is that the text is a plain whole number, so nothing is rounded or cut.
    for (const Case& c : {Case{"DOMAIN_NX=40", "DOMAIN_NX=40.9"}, Case{"DOMAIN_NY=30", "DOMAIN_NY=3e1"},
                          Case{"AG_TYPE=2", "AG_TYPE=2.7"}}) {
        SCOPED_TRACE(c.edited);
        dir.write("params.txt", replaced(params, c.line, c.edited));
        otherSink.clear();
        EXPECT_FALSE(other.load(folder()));
        EXPECT_FALSE(other.isReady(false));
        // Splits the line at its equals sign: "DOMAIN_NX=40.9" gives the key "DOMAIN_NX" and, one
        // past the sign, the value "40.9". Both appear in the expected message.
        const std::string key = std::string(c.line).substr(0, std::string(c.line).find('='));
        const std::string value = std::string(c.edited).substr(key.size() + 1);
        EXPECT_TRUE(otherSink.logged(ERROR, "No parameter set by the line '" + std::string(c.edited) +
                                                "' in parameter file " + file("params.txt") + ": " + key +
                                                " takes a whole number, not '" + value + "'"));
    }
    dir.write("params.txt", params);
    EXPECT_TRUE(other.load(folder()));
}

TEST_F(StateFolderTest, SurfacesInUseTravelWithTheStateAndAMissingOneIsLeftOut) {
    runFor(simulator, 30);
    // A surface handed to the simulator is laid out on the grid of its own domain, so the run that
    // creates the domain has to come first.
    Topo surface((*SimulatorProbe::domain(simulator)).getGridParams());
    surface.fill(simulator.getParameters()->getDouble("DOMAIN_ZREF") - 50.0);
    ASSERT_TRUE(simulator.loadErosiveSurface(surface));
    Topo flattening((*SimulatorProbe::domain(simulator)).getGridParams());
    // The values rise with i from 0 to 0.39, so a flattening read back in another order would
    // change the saved bytes.
    for (int32_t j = 0; j < NY; ++j)
        for (int32_t i = 0; i < NX; ++i) flattening.set_value(i, j, 0, 0.01 * i);
    ASSERT_TRUE(simulator.loadFlattening(flattening));
    ASSERT_TRUE(simulator.save(folder()));
    EXPECT_TRUE(std::filesystem::exists(file("erosive.txt")));
    EXPECT_TRUE(std::filesystem::exists(file("flattening.txt")));

    ASSERT_TRUE(other.load(folder())) << other.getLastMessage();
    TempDir again;
    ASSERT_TRUE(other.save(again.path().string()));
    // Compares with the first folder itself, so a surface that the load dropped, or one that the
    // second save added, would show.
    EXPECT_EQ(filesOf(again.path()), filesOf(dir.path()));
    for (const char* name : {"simu.dat", "erosive.txt", "flattening.txt", "dyparams.txt"})
        EXPECT_TRUE(bytes(again.file(name)) == bytes(file(name))) << name;

    // An erosive surface is optional and its loss is accepted: the load goes on, and the next save
    // no longer writes it. The centreline is treated otherwise, see
    // AStateThatLostItsCenterlineIsRefusedAndOneSavedWithoutAChannelLoads.
    std::filesystem::remove(file("erosive.txt"));
    Simulator third;
    RecordingSink thirdSink;
    prepare(third, thirdSink);
    ASSERT_TRUE(third.load(folder()));
    TempDir last;
    ASSERT_TRUE(third.save(last.path().string()));
    EXPECT_FALSE(std::filesystem::exists(last.file("erosive.txt")));
    EXPECT_TRUE(std::filesystem::exists(last.file("flattening.txt")));
}

/// `text` with each line given to `edit`, which returns the line to keep, or nothing to drop it.
std::string eachLine(const std::string& text,
                     const std::function<std::optional<std::string>(int, const std::string&)>& edit) {
    std::istringstream lines(text);
    std::string kept;
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        // Lines are numbered from 1 and each kept one gets a newline, even if the text did not end
        // with one. An edited line may hold newlines itself; that is how withRowRepeated adds
        // rows.
        if (const std::optional<std::string> edited = edit(++number, line)) kept += *edited + "\n";
    }
    return kept;
}

// The upper limit's file (a header of 12 lines, then one value a line) damaged, removed or holding no
// value, as earlier versions, other tools or a slip leave it: a state whose limit does not fit its
// grid is refused, naming the file and why; one whose columns hold no limit goes on without one,
// saying so, as a state of an earlier version without the file does: never stopped at once.
TEST_F(StateFolderTest, AnUpperLimitThatDoesNotFitIsRefusedAndOneThatHoldsNoneGoesOnWithout) {
    ASSERT_EQ(simulator.init(false), RunStatusCode::SUCCESS);
    // A constant limit of type 1; it is this 1 that the warning further down quotes from
    // params.txt.
    ASSERT_TRUE(simulator.loadUpperLimitFromCst(5.0, 1));
    runFor(simulator, 30);
    ASSERT_TRUE(simulator.save(folder()));
    const std::string limit = bytes(file("upperlimit.txt"));
    const std::string dyparams = bytes(file("dyparams.txt"));
    // Without the keys earlier versions did not write.
    const std::string earlierDyparams = eachLine(dyparams, [](int, const std::string& l) {
        // Tells the later keys by a piece of their name, as the start or the middle. A line that
        // matches none of the four patterns is kept.
        const bool later = l.find("_SHIFT") != std::string::npos || l.starts_with("CHANNEL_") ||
                           l.starts_with("MB_") || l.find("_GEN_") != std::string::npos;
        return later ? std::nullopt : std::optional(l);
    });
    const auto valueAt = [&](int at, const char* value) {
        return eachLine(limit, [=](int n, const std::string& l) { return n == at ? value : l; });
    };
    // A case without `limit` has no file at all. `disagrees` picks which opening the error must
    // have: that of a grid at odds with params.txt, or that of a file that cannot be read.
    const struct {
        const char* name;
        std::optional<std::string> limit;
        /// Empty when the state goes on without a limit.
        std::string refusal;
        /// A grid that disagrees with the grid of params.txt, refused as such.
        bool disagrees = false;
        bool earlierDynamicParameters = false;
    } cases[] = {
        // A whole grid of one row less: its values after the header's 12 lines.
        {"another node count",
         eachLine(limit,
                  [](int n, const std::string& l) -> std::optional<std::string> {
                      // Keeps 12 header lines and 40 x 29 = 1160 values, so the lines from 1173 on
                      // go. The header is changed to match, which makes the file sound in itself
                      // and wrong only beside params.txt.
                      if (n > 12 + 40 * 29) return std::nullopt;
                      return l == "KVX_NB_NODES 40 30" ? "KVX_NB_NODES 40 29" : l;
                  }),
         "upperlimit.txt holds a grid of 40 x 29 nodes", true},
        {"a word", valueAt(20, "abc"), "Wrong value 'abc' at line 20"},
        {"a decimal comma", valueAt(20, "4,5"), "Wrong value '4,5' at line 20"},
        {"not a number", valueAt(20, "nan"), "Wrong value 'nan' at line 20"},
        {"beyond a double", valueAt(20, "1e400"), "Wrong value '1e400' at line 20"},
        {"a value short",
         eachLine(limit,
                  [](int n, const std::string& l) { return n == 13 ? std::nullopt : std::optional(l); }),
         "Wrong number of values"},
        {"removed", std::nullopt, ""},
        {"removed, from an earlier version", std::nullopt, "", false, true},
        {"NA only", eachLine(limit, [](int n, const std::string& l) { return n > 12 ? "NA" : l; }), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed for the cases without a file, which would otherwise find the one of the case
        // before. Removing a file that is not there does no harm: the call returns false.
        std::filesystem::remove(file("upperlimit.txt"));
        if (c.limit) dir.write("upperlimit.txt", *c.limit);
        dir.write("dyparams.txt", c.earlierDynamicParameters ? earlierDyparams : dyparams);
        Simulator loaded;
        RecordingSink loadedSink;
        prepare(loaded, loadedSink);
        if (!c.refusal.empty()) {
            EXPECT_FALSE(loaded.load(folder()));
            // One error, naming the file and why.
            const std::vector<std::string> errors = loadedSink.logged(ERROR);
            // ASSERT and not EXPECT, because errors[0] is read next.
            ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
            const std::string start = c.disagrees
                                          ? "The files of the state in " + folder() + " disagree: "
                                          : "Cannot load upper limit from " + file("upperlimit.txt") + ":\n";
            EXPECT_EQ(errors[0].rfind(start, 0), 0u) << errors[0];
            EXPECT_NE(errors[0].find(c.refusal), std::string::npos) << errors[0];
            continue;
        }
        ASSERT_TRUE(loaded.load(folder())) << loaded.getLastMessage();
        EXPECT_TRUE(
            loadedSink.logged(WARNING, "The state in " + folder() +
                                           " holds no upper limit (upperlimit.txt missing, or with no "
                                           "value): it goes on without one, ZUL_TYPE = 1 of its params.txt "
                                           "taken as 0"))
            << ::testing::PrintToString(loadedSink.texts());
        // The type is set to 0 in the loaded parameters, so the new sequence below does not ask
        // for a limit that the state could not give.
        EXPECT_EQ(loaded.getParameters()->getInt("ZUL_TYPE"), 0);
        ASSERT_EQ(loaded.newSequence(), RunStatusCode::SUCCESS);
        EXPECT_EQ(loaded.run(20), RunStatusCode::SUCCESS) << loaded.getLastMessage();
        // 30 iterations from the saved run and 20 more.
        EXPECT_EQ(loaded.getIteration(), 50u);
    }
}

/// One optional part of a state: how to switch it on, off, and whether a simulator holds it.
struct OptionalPart {
    // `held` asks the simulator and not the folder, so the tests can tell a part that is in use
    // from a file that merely exists. Both switches return whether they worked.
    const char* file;
    std::function<bool(Simulator&)> switchOn;
    std::function<bool(Simulator&)> switchOff;
    std::function<bool(const Simulator&)> held;
};

// The domain is dereferenced without a check, so the simulator must have been initialised before
// this is called.
Topo flatSurface(Simulator& sim, double elevation) {
    Topo surface((*SimulatorProbe::domain(sim)).getGridParams());
    surface.fill(elevation);
    return surface;
}

// The centreline has nothing to switch on, as a run brings its channel with it; the test still
// asserts that it is held. The other rows load a flat surface and reset it again.
const OptionalPart OPTIONAL_PARTS[] = {
    {"centerline.txt", [](Simulator&) { return true; }, [](Simulator& s) { return s.abandonChannel(); },
     [](const Simulator& s) { return s.getChannel() != nullptr; }},
    {"erosive.txt",
     [](Simulator& s) {
         return s.loadErosiveSurface(flatSurface(s, s.getParameters()->getDouble("DOMAIN_ZREF") - 50.0));
     },
     [](Simulator& s) { return s.resetErosiveSurface(); }, SimulatorProbe::erosiveOn},
    {"tecto.txt", [](Simulator& s) { return s.loadTectoMap(flatSurface(s, 0.001)); },
     [](Simulator& s) { return s.resetTectoMap(); }, SimulatorProbe::tectoOn},
    {"flattening.txt", [](Simulator& s) { return s.loadFlattening(flatSurface(s, 0.5)); },
     [](Simulator& s) { return s.resetFlattening(); }, SimulatorProbe::flatteningOn},
};

// Saves twice into the same folder, with the part and then without it. A save that merely wrote
// over the files it needs would leave the old one behind, and the next load would bring the part
// back.
TEST_F(StateFolderTest, PartSwitchedOffBetweenTwoSavesDoesNotComeBack) {
    for (const OptionalPart& part : OPTIONAL_PARTS) {
        SCOPED_TRACE(part.file);
        // New simulators and a new folder for each part, so that no part is still in use when the
        // next one is tried.
        Simulator first, loaded;
        RecordingSink firstSink, loadedSink;
        prepare(first, firstSink);
        prepare(loaded, loadedSink);
        TempDir state;
        runFor(first, 30);
        ASSERT_TRUE(part.switchOn(first));
        ASSERT_TRUE(part.held(first));
        // The file must exist after this first save, otherwise its absence after the second would
        // prove nothing.
        ASSERT_TRUE(first.save(state.path().string()));
        ASSERT_TRUE(std::filesystem::exists(state.file(part.file)));

        ASSERT_TRUE(part.switchOff(first));
        ASSERT_FALSE(part.held(first));
        ASSERT_TRUE(first.save(state.path().string()));
        EXPECT_FALSE(std::filesystem::exists(state.file(part.file)));
        ASSERT_TRUE(loaded.load(state.path().string())) << loaded.getLastMessage();
        EXPECT_FALSE(part.held(loaded));
    }
}

TEST_F(StateFolderTest, StateFileThatIsNotARegularFileIsRefusedByName) {
    runFor(simulator, 30);
    ASSERT_TRUE(simulator.save(folder()));
    const NonRegularFiles nonRegular;
    for (const char* name :
         {"params.txt", "wells.txt", "simu.dat", "emap.txt", "centerline.txt", "dyparams.txt"}) {
        // Kept in memory, because the file is removed to make room for the links and written back
        // once all kinds have been tried.
        const std::string saved = bytes(file(name));
        for (const NonRegularFiles::Entry& entry : nonRegular.entries()) {
            SCOPED_TRACE(std::string(name) + " as a " + entry.kind);
            // Takes away the regular file in the first round and the previous link in the later
            // ones. Removing a link leaves its target alone, so the shared entries last for all
            // the files.
            std::filesystem::remove(file(name));
            std::filesystem::create_symlink(entry.path, file(name));
            otherSink.clear();
            EXPECT_FALSE(other.load(folder()));
            // The message must name the path inside the state folder, which the user knows, and
            // the kind of thing found there.
            EXPECT_TRUE(otherSink.contains(file(name) + " is a " + entry.kind + ", not a regular file"));
        }
        std::filesystem::remove(file(name));
        dir.write(name, saved);
    }
    // The load may look at what the links lead to but not alter it.
    EXPECT_TRUE(nonRegular.untouched());
}

TEST_F(StateFolderTest, StateFileOperationsRefuseNonRegularFilesByName) {
    runFor(simulator, 30);
    const GridFormat kvx = GRID_FORMAT_KVX;
    const std::string order = CellOrder::KERNEL;
    // The same refusal is asked of the single operations, called directly on the path and without
    // a state folder around it. Savers and loaders are mixed on purpose, as both must look at the
    // target before they open it.
    const struct {
        const char* name;
        std::function<bool(const std::string&)> run;
    } operations[] = {
        {"save block", [&](const std::string& p) { return simulator.saveDomain(p); }},
        {"load block", [&](const std::string& p) { return simulator.loadDomain(p); }},
        {"save parameters", [&](const std::string& p) { return simulator.saveParameters(p); }},
        {"save dynamic parameters", [&](const std::string& p) { return simulator.saveDynamicParameters(p); }},
        {"save erodibility map", [&](const std::string& p) { return simulator.saveEMap(p, kvx, order); }},
        {"load erodibility map", [&](const std::string& p) { return simulator.loadEMapFromFile(p, false); }},
    };
    const NonRegularFiles nonRegular;
    for (const auto& operation : operations) {
        for (const NonRegularFiles::Entry& entry : nonRegular.entries()) {
            SCOPED_TRACE(std::string(operation.name) + " on a " + entry.kind);
            sink.clear();
            EXPECT_FALSE(operation.run(entry.path));
            EXPECT_TRUE(sink.contains(entry.refusal()));
        }
    }
    EXPECT_TRUE(nonRegular.untouched());
}

// Each grid a state holds lies on the grid of its params.txt: a file edited by hand, or written by a run
// whose later sequence changed the grid in the record alone, disagrees with the others and is refused,
// naming both files, before anything is read into the domain.
TEST_F(StateFolderTest, FilesOfAStateThatDisagreeAreRefusedNamingBoth) {
    runFor(simulator, 30);
    ASSERT_TRUE(simulator.save(folder()));
    const std::string params = bytes(file("params.txt"));
    const std::string emap = bytes(file("emap.txt"));
    // An erodibility map turned by 30 degrees. It also serves as the content of the four surface
    // files below, which this state does not hold: what matters there is a grid header that
    // differs from the parameters.
    const std::string turned = replaced(emap, "KVX_ROTATION 0", "KVX_ROTATION 30");
    const auto size = static_cast<int64_t>(std::filesystem::file_size(file("simu.dat")));
    const int32_t longer = static_cast<int32_t>(size / (NX * DepositionSet::MIN_RECORD_BYTES)) + 1;
    // `file` is the one edited and `disagreement` names the one reported. They differ for the
    // params.txt rows: the parameters set the grid, so a change there shows up in the map or the
    // block. The 30 x 40 row keeps the count at 1200 nodes, which shows that the sides are
    // compared and not the number of values.
    const struct {
        const char* file;
        std::string content;
        std::string disagreement;
    } cases[] = {
        {"params.txt", replaced(params, "DOMAIN_DX=10", "DOMAIN_DX=5"), "emap.txt holds a grid of"},
        {"params.txt", replaced(params, "DOMAIN_OY=0", "DOMAIN_OY=1000"), "emap.txt holds a grid of"},
        {"params.txt", replaced(params, "DOMAIN_GRID_DIR=0", "DOMAIN_GRID_DIR=90"),
         "emap.txt holds a grid of"},
        {"params.txt", replaced(params, "DOMAIN_NX=40", "DOMAIN_NX=39"), "emap.txt holds a grid of"},
        {"params.txt", replaced(params, "DOMAIN_NY=30", "DOMAIN_NY=" + std::to_string(longer)),
         "simu.dat is too short for the grid of"},
        {"emap.txt", replaced(emap, "KVX_LAGS 10 10", "KVX_LAGS 10 5"), "emap.txt holds a grid of"},
        {"emap.txt", replaced(emap, "KVX_NB_NODES 40 30", "KVX_NB_NODES 30 40"), "emap.txt holds a grid of"},
        {"erosive.txt", turned, "erosive.txt holds a grid of"},
        {"tecto.txt", turned, "tecto.txt holds a grid of"},
        {"flattening.txt", turned, "flattening.txt holds a grid of"},
        {"upperlimit.txt", turned, "upperlimit.txt holds a grid of"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.file + (" " + row.disagreement));
        // An empty string stands for "was not there" and decides below whether the file is written
        // back or removed.
        const std::string kept = std::filesystem::exists(file(row.file)) ? bytes(file(row.file)) : "";
        dir.write(row.file, row.content);
        otherSink.clear();
        EXPECT_FALSE(other.load(folder()));
        EXPECT_TRUE(otherSink.loggedStartingWith(
            ERROR,
            "The files of the state in " + folder() + " disagree: " + folder() + "/" + row.disagreement));
        // The opening of the message names the file that disagrees; this asks for the one it
        // disagrees with.
        EXPECT_TRUE(otherSink.contains(file("params.txt")));
        if (kept.empty()) {
            std::filesystem::remove(file(row.file));
        } else {
            dir.write(row.file, kept);
        }
    }
    // Proves that the folder was put back after every case, and so that each refusal came from its
    // own edit.
    ASSERT_TRUE(other.load(folder())) << other.getLastMessage();
    EXPECT_EQ(other.getIteration(), 30u);
}

TEST_F(StateFolderTest, AnErodibilityMapWithoutADefinedValueRefusesTheStateNamingIt) {
    runFor(simulator, 30);
    ASSERT_TRUE(simulator.save(folder()));
    const std::string emap = bytes(file("emap.txt"));
    std::istringstream in(emap);
    std::string undefined;
    // Copies the header up to and including the KVX_VALUES line and stops there; 40 x 30 = 1200
    // undefined values then take the place of the real ones. Grid and count stay right, so the
    // values alone can be the cause.
    for (std::string line; std::getline(in, line);) {
        undefined += line + "\n";
        if (line.starts_with("KVX_VALUES")) break;
    }
    for (int node = 0; node < NX * NY; ++node) undefined += "NA\n";
    dir.write("emap.txt", undefined);
    EXPECT_FALSE(other.load(folder()));
    EXPECT_TRUE(otherSink.logged(ERROR, "Cannot read erodibility map from file " + file("emap.txt") +
                                            ":\nEvery value of the grid is undefined: it gives no column an "
                                            "erodibility"));
    dir.write("emap.txt", emap);
    ASSERT_TRUE(other.load(folder())) << other.getLastMessage();
}

/// Two saves of one run into one folder, at iterations 30 and 60, each also kept whole in a folder of its
/// own; the state folder holds the first.
class LoadWhileSavedTest : public StateFolderTest {
protected:
    // After this, `simulator` stands at iteration 60 and is not run again. Any later save of it
    // writes the state kept in `second`, which is why expectOneSaveWhole can compare with that
    // folder.
    void SetUp() override {
        StateFolderTest::SetUp();
        runFor(simulator, 30);
        ASSERT_TRUE(simulator.save(first.path().string()));
        runFor(simulator, 30);
        ASSERT_TRUE(simulator.save(second.path().string()));
    }

    /// The state folder back to the first save.
    void holdFirst() {
        // The names are gathered before the first removal, so no directory iterator is walking the
        // folder while it changes. Emptying it first keeps files of the second save from staying
        // among those of the first.
        for (const std::string& name : filesOf(dir.path())) std::filesystem::remove(file(name));
        for (const std::string& name : filesOf(first.path())) dir.write(name, bytes(first.file(name)));
    }

    /// The state `loaded` holds, saved again, is one of the two saves, whole.
    void expectOneSaveWhole(Simulator& loaded) {
        // The iteration picks the save to compare with: 30 means the first, anything else the
        // second. A mixture fails whichever is picked, because some of its files then differ from
        // that save.
        TempDir again;
        ASSERT_TRUE(loaded.save(again.path().string()));
        const TempDir& save = loaded.getIteration() == 30u ? first : second;
        EXPECT_EQ(filesOf(again.path()), filesOf(save.path()));
        for (const char* name : {"params.txt", "wells.txt", "simu.dat", "emap.txt", "dyparams.txt"})
            EXPECT_TRUE(bytes(again.file(name)) == bytes(save.file(name)))
                << name << " " << loaded.getIteration();
    }

    TempDir first;
    TempDir second;
};

// The second save swaps its folder in between any two of the load's takes: the load reads one save,
// whole, never the block of one and the channel of the other.
TEST_F(LoadWhileSavedTest, ASaveSwappedInBetweenTwoFilesLeavesOneSaveReadWhole) {
    // A first load records the order in which the files are taken, through the hook that is called
    // with each name. The loop below then repeats the load once for each place in that order.
    std::vector<std::string> taken;
    ASSERT_TRUE(StateFolder::load(other, first.path().string(),
                                  [&](const std::string& name) { taken.push_back(name); }));
    // If the hook were called for fewer names, some gaps between two takes would go untested.
    ASSERT_EQ(taken.size(), std::size(StateFolder::FILES));
    for (size_t k = 0; k < taken.size(); ++k) {
        SCOPED_TRACE("a save after " + taken[k]);
        holdFirst();
        Simulator loaded;
        RecordingSink loadedSink;
        prepare(loaded, loadedSink);
        bool saved = false;
        const auto saveOnce = [&](const std::string& name) {
            // Saves once, after the k-th take. The load notices the change and takes the files
            // again, passing the same name a second time; without the flag every attempt would be
            // disturbed and the load refused, as in the next test.
            if (name != taken[k] || saved) return;
            saved = true;
            ASSERT_TRUE(simulator.save(folder()));
        };
        ASSERT_TRUE(StateFolder::load(loaded, folder(), saveOnce))
            << ::testing::PrintToString(loadedSink.texts());
        // Guards against a hook that was never reached, in which case the load would have passed
        // undisturbed.
        EXPECT_TRUE(saved);
        expectOneSaveWhole(loaded);
    }
}

// A folder that changes between two takes at every attempt, or loses a file of the state, is refused in
// words naming the folder.
TEST_F(LoadWhileSavedTest, AFolderChangedWhileItIsTakenIsRefusedNamingTheFolder) {
    holdFirst();
    EXPECT_FALSE(StateFolder::load(other, folder(), [&](const std::string& name) {
        // Saves at every attempt. From the second save on the bytes are the same as before, yet it
        // still counts as a change, because the folder itself has been swapped. After three
        // attempts the load gives up.
        if (name == "simu.dat") {
            ASSERT_TRUE(simulator.save(folder()));
        }
    }));
    EXPECT_TRUE(
        otherSink.logged(ERROR, "Cannot load state from folder " + folder() +
                                    ": it changed while it was read, 3 times (another run saving into it?)"));
    // The saves above left the second state in the folder, so the first one is put back for the
    // next case.
    holdFirst();
    otherSink.clear();
    EXPECT_FALSE(StateFolder::load(other, folder(), [&](const std::string& name) {
        // Here the folder stays in place and loses one file. The answer names the missing file and
        // does not speak of a change, since trying again cannot bring it back.
        if (name == "dyparams.txt") std::filesystem::remove(file("simu.dat"));
    }));
    EXPECT_TRUE(
        otherSink.logged(ERROR, "Cannot load state from folder " + folder() + ": it holds no simu.dat"));
}

/// A state saved at iteration 30, and the same simulation run on to iteration 60 for the next save.
class InterruptedSaveTest : public StateFolderTest {
protected:
    void SetUp() override {
        StateFolderTest::SetUp();
        runFor(simulator, 30);
        ASSERT_TRUE(simulator.save(folder()));
        // Taken right after the save, while folder and simulator agree; from the next line on the
        // simulator moves ahead and the folder holds the older state.
        for (const std::string& name : filesOf(dir.path())) oldBytes[name] = bytes(file(name));
        runFor(simulator, 30);
        // The list of actions that a save performs, one after another, each given a path to write
        // to. With these flags there are six, as many as the files of this state, and the tests
        // exchange one of them for a step that fails.
        steps = StateFolder::saveSteps(simulator, {true, false, false, false});
    }

    // Checks the bytes first and then loads the folder, so that the old state is proved to be both
    // unchanged and usable.
    void expectOldState() {
        std::map<std::string, std::string> found;
        for (const std::string& name : filesOf(dir.path())) found[name] = bytes(file(name));
        EXPECT_TRUE(found == oldBytes);
        Simulator loaded;
        RecordingSink loadedSink;
        prepare(loaded, loadedSink);
        ASSERT_TRUE(loaded.load(folder())) << loaded.getLastMessage();
        EXPECT_EQ(loaded.getIteration(), 30u);
    }

    /// Folders and files beside the state folder that carry its name.
    std::set<std::string> siblings() const {
        // A save in progress works in a folder beside the target, named with a leading dot, the
        // target's name and another dot. Looking for that prefix in the parent folder finds what a
        // broken save left.
        const std::string prefix = "." + dir.path().filename().string() + ".";
        std::set<std::string> found;
        for (const std::string& name : filesOf(dir.path().parent_path()))
            if (name.starts_with(prefix)) found.insert(name);
        return found;
    }

    std::map<std::string, std::string> oldBytes;
    std::vector<StateFolder::Step> steps;
};

// Step k is replaced by one that reports failure, while the steps before it do their real work. A
// failure at the last step therefore leaves five written files to be cleared away, and none of
// them may show in the state folder or beside it.
TEST_F(InterruptedSaveTest, FailureAtAnyStepLeavesTheOldStateAndNoLeftover) {
    ASSERT_EQ(steps.size(), 6u);
    for (size_t k = 0; k < steps.size(); ++k) {
        SCOPED_TRACE(k);
        std::vector<StateFolder::Step> failing = steps;
        failing[k] = [](const std::string&) { return false; };
        EXPECT_FALSE(StateFolder::write(folder(), failing, *simulator.getTracer()));
        expectOldState();
        EXPECT_TRUE(siblings().empty());
    }
}

TEST_F(InterruptedSaveTest, ProcessKilledAtAnyStepLeavesTheOldStateAndTheNextSaveCleansUp) {
    // Forked as it stands, so that the killed save writes beside this test's own folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    for (size_t k = 0; k < steps.size(); ++k) {
        SCOPED_TRACE(k);
        std::vector<StateFolder::Step> killed = steps;
        // _Exit ends the process at once, without destructors or exit handlers, so no cleanup in
        // the saving code can run. The return type is spelled out because the body returns
        // nothing.
        killed[k] = [](const std::string&) -> bool { std::_Exit(3); };
        // The save runs in a forked child; the test's own process lives on and looks at the
        // folders the child left.
        EXPECT_EXIT(StateFolder::write(folder(), killed, *simulator.getTracer()),
                    ::testing::ExitedWithCode(3), "");
        expectOldState();
        // One leftover and not k + 1: each new save clears away what the killed one before it had
        // left, then leaves its own.
        EXPECT_EQ(siblings().size(), 1u);
    }
    // The first save that is allowed to finish. It must remove the last leftover and put the state
    // of iteration 60 in place.
    ASSERT_TRUE(simulator.save(folder()));
    EXPECT_TRUE(siblings().empty());
    ASSERT_TRUE(other.load(folder())) << other.getLastMessage();
    EXPECT_EQ(other.getIteration(), 60u);
}

TEST_F(InterruptedSaveTest, LinksPlantedInAndBesideTheFolderAreNotFollowed) {
    TempDir elsewhere;
    // The file that all the planted links lead to, directly or through its folder. Following a
    // link while writing or while clearing up would change or delete it.
    const std::string victim = elsewhere.write("victim", "precious");
    // Named as the leftovers of a killed save, which the next save removes.
    const char* planted[] = {"params.txt.0123456789abcdef.part",     "wells.txt.0123456789abcdef.part",
                             "simu.dat.0123456789abcdef.part",       "emap.txt.0123456789abcdef.part",
                             "centerline.txt.0123456789abcdef.part", "dyparams.txt.0123456789abcdef.part"};
    for (const char* name : planted) std::filesystem::create_symlink(victim, file(name));
    // Named as a leftover of a killed save, which the next save removes.
    const std::filesystem::path beside =
        dir.path().parent_path() / ("." + dir.path().filename().string() + ".0123456789abcdef.saving");
    // A link to a folder, where a killed save would have left a real folder. Clearing it away must
    // remove the link and not empty the folder behind it.
    std::filesystem::create_directory_symlink(elsewhere.path(), beside);
    ASSERT_TRUE(simulator.save(folder()));
    EXPECT_EQ(bytes(victim), "precious");
    // symlink_status looks at the link itself. A plain exists would follow it and report on the
    // target instead.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(beside)));
    for (const std::string& name : filesOf(dir.path()))
        EXPECT_FALSE(std::filesystem::is_symlink(file(name))) << name;
    ASSERT_TRUE(other.load(folder())) << other.getLastMessage();
    EXPECT_EQ(other.getIteration(), 60u);
}

TEST_F(InterruptedSaveTest, AFolderHoldingWhatNoSaveWritesIsLeftWholeAndOneHoldingASaveIsReplaced) {
    namespace fs = std::filesystem;
    // `replaced` is the expected result of the save: true when everything in the folder could have
    // come from a save. `wells` sets the list of wells, so the same W1.dat is a stranger with an
    // empty list and part of the state when the list names W1.
    const struct {
        const char* name;
        bool folder;
        bool replaced;
        const char* wells = "NB_WELLS=0\n";  // the list of the state in the folder
    } cases[] = {
        {"notes.txt", false, false},
        {"params", false, false},
        {"W1.dat", false, false},  // no well of the saved list
        {"W2.dat", false, false, "NB_WELLS=1\nWELL_1=W1\n"},
        {"simu.dat", true, false},
        {"simu.dat.old", true, false},
        {"params.txt.bak", false, false},  // named after a state file, yet the user's
        {"params.txt.0123456789abcdef", false, false},
        {"params.txt.0123456789abcdef.part", false, true},   // a killed write's leftover
        {"W1.dat", false, true, "NB_WELLS=1\nWELL_1=W1\n"},  // the file of a well of the saved list
    };
    // The order of the rows matters. A save that goes through leaves iteration 60 in the folder,
    // which no longer matches oldBytes, so the rows that expect it stand after those that compare
    // with the old files.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name + std::string(" beside ") + row.wells);
        const std::string stranger = file(row.name);
        dir.write("wells.txt", row.wells);
        std::map<std::string, std::string> kept = oldBytes;
        kept["wells.txt"] = row.wells;
        if (row.folder) {
            // Two rows put a folder under a name of their own; for simu.dat the state's file has
            // to make way first. The file inside shows later whether the folder was left whole.
            fs::remove(stranger);
            fs::create_directory(stranger);
            dir.write(std::string(row.name) + "/user.txt", "the user's");
        } else {
            kept[row.name] = "the user's";
            dir.write(row.name, "the user's");
        }
        sink.clear();
        EXPECT_EQ(simulator.save(folder()), row.replaced) << simulator.getLastMessage();
        if (row.replaced) {
            EXPECT_FALSE(fs::exists(stranger));
            continue;
        }
        EXPECT_TRUE(sink.contains("Cannot save state into folder " + folder() + ": it holds " + row.name +
                                  ", which no saved state holds"));
        for (const auto& [name, content] : kept) {
            // Where a folder has taken the place of a state file, there are no bytes to compare
            // under that name; its content is checked separately below.
            if (!row.folder || name != row.name) {
                EXPECT_EQ(bytes(file(name)), content) << name;
            }
        }
        if (row.folder) {
            EXPECT_EQ(bytes(stranger + "/user.txt"), "the user's");
        }
        fs::remove_all(stranger);
        // remove_all took the folder that stood in for simu.dat, so the old block is written back
        // before the next row.
        if (row.folder && oldBytes.contains(row.name)) dir.write(row.name, oldBytes[row.name]);
    }
}

/// The centreline `text` with its data row `row` (from 0, after "~Ascii") written `times` more times,
/// and N_POINTS raised to match.
std::string withRowRepeated(const std::string& text, int row, int times) {
    // `at` counts data rows and is -1 while the header is being read. The "~Ascii" line raises it
    // to 0 without matching a row, so row 0 is the line right after it.
    int count = 0;
    int at = -1;
    const std::string repeated =
        eachLine(text, [&](int, const std::string& line) -> std::optional<std::string> {
            // The number starts after the nine characters of "N_POINTS=". With one repeat,
            // N_POINTS=100 becomes N_POINTS=101.
            if (line.starts_with("N_POINTS=")) count = std::stoi(line.substr(9));
            if (line.starts_with("N_POINTS=")) return "N_POINTS=" + std::to_string(count + times);
            if (at < 0 && line != "~Ascii") return line;
            std::string kept = line;
            // Compares first and counts afterwards, so the number tested is that of the line in
            // hand. The copies are joined with newlines into one edited line.
            if (at++ == row)
                for (int k = 0; k < times; ++k) kept += "\n" + line;
            return kept;
        });
    return repeated;
}

/// Runs `sim` on for `iterations` and gives its block as it would save it.
std::string blockAfter(Simulator& sim, uint32_t iterations, const TempDir& dir) {
    // Uses EXPECT throughout, because a function that returns a value cannot use ASSERT; a failed
    // step is reported and the block is read all the same.
    EXPECT_EQ(sim.newSequence(), RunStatusCode::SUCCESS);
    EXPECT_EQ(sim.run(iterations), RunStatusCode::SUCCESS);
    EXPECT_EQ(sim.endRun(), RunStatusCode::SUCCESS);
    EXPECT_TRUE(sim.saveDomain(dir.file("after.dat")));
    return TempDir::read(dir.file("after.dat"));
}

// A centreline edited by hand that holds a point twice in a row (the first, a middle or the last row
// written again, N_POINTS raised) lays the channel the run saved: each repeat is set aside, one warning
// names the file, and the run goes on as it does from the state as saved.
TEST_F(StateFolderTest, APointTwiceInARowIsSetAsideWithOneWarningAndTheRunGoesOnAsSaved) {
    runFor(simulator, 100);
    ASSERT_TRUE(simulator.save(folder()));
    const std::string saved = bytes(file("centerline.txt"));
    const int points = simulator.getChannel()->pointCount();
    ASSERT_TRUE(other.load(folder())) << other.getLastMessage();
    // The reference comes from a load of the unedited folder and not from the saving simulator, so
    // both sides of the comparison have been through a load. The file after.dat lands in the state
    // folder itself; later loads pass over it, and this test does not save there again.
    const std::string expected = blockAfter(other, 30, dir);
    const struct {
        int row;
        int times;
    } cases[] = {{0, 1}, {points / 2, 1}, {points - 1, 1}, {points - 1, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row) + " written " + std::to_string(c.times) + " more times");
        dir.write("centerline.txt", withRowRepeated(saved, c.row, c.times));
        Simulator loaded;
        RecordingSink loadedSink;
        prepare(loaded, loadedSink);
        ASSERT_TRUE(loaded.load(folder())) << loaded.getLastMessage();
        const std::vector<std::string> warnings = loadedSink.logged(WARNING);
        const std::string count = std::to_string(c.times) + (c.times == 1 ? " point" : " points");
        // Counts the warnings about the file: three repeats in a row still give one warning, which
        // states their number.
        EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                                [](const std::string& w) { return w.starts_with("Centerline file "); }),
                  1);
        // Rows count from 0 and points from 1, and the repeat follows its original: repeating row
        // 0 makes the second point the first one set aside, hence row + 2. The total is that of
        // the edited file.
        EXPECT_TRUE(loadedSink.contains(
            "Centerline file " + file("centerline.txt") + " holds " + count +
            " where the point before it lies (first at point " + std::to_string(c.row + 2) + " of " +
            std::to_string(points + c.times) + "): set aside, the channel is laid on the other " +
            std::to_string(points) + " points"))
            << ::testing::PrintToString(warnings);
        // Equal blocks 30 iterations later show that the repeats left no trace in the channel,
        // since even a slight difference would have changed the deposits by then.
        EXPECT_TRUE(blockAfter(loaded, 30, dir) == expected);
        EXPECT_EQ(loadedSink.logged(ERROR), std::vector<std::string>{});
    }
}

// A state that lost its centreline (removed, or a dangling link in its place) is refused, naming the
// folder and the file, before the simulator is touched; one saved while the run had no channel (its
// deposits eroded down to a limit of type 2, as its dyparams.txt records) loads without one.
TEST_F(StateFolderTest, AStateThatLostItsCenterlineIsRefusedAndOneSavedWithoutAChannelLoads) {
    runFor(simulator, 30);
    ASSERT_TRUE(simulator.save(folder()));
    for (const bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "a dangling link" : "removed");
        // Works on a copy, so that the complete state in the folder stays as it is for the second
        // round.
        TempDir state;
        for (const std::string& name : TempDir::entries(dir.path()))
            std::filesystem::copy(dir.path() / name, state.path() / name);
        std::filesystem::remove(state.file("centerline.txt"));
        // The link's target does not exist, so the name is listed in the folder but leads nowhere.
        // It must get the same answer as a file that is gone.
        if (dangling)
            std::filesystem::create_symlink(state.file("nowhere.txt"), state.file("centerline.txt"));
        otherSink.clear();
        EXPECT_FALSE(other.load(state.path().string()));
        EXPECT_EQ(otherSink.logged(ERROR),
                  std::vector<std::string>{"Cannot load state from folder " + state.path().string() +
                                           ": it holds no centerline.txt"});
        EXPECT_FALSE(other.isReady(false));
    }

    Simulator eroded;
    RecordingSink erodedSink;
    prepare(eroded, erodedSink);
    ASSERT_EQ(eroded.init(false), RunStatusCode::SUCCESS);
    ASSERT_TRUE(eroded.loadUpperLimitFromCst(-5.0, 2));
    ASSERT_EQ(eroded.newSequence(), RunStatusCode::SUCCESS);
    // The status of the run is not checked. What this part needs is the state it leaves, and the
    // two assertions after the save make sure of that: no centreline file and ZUL_ERODED=1.
    eroded.run(10);
    ASSERT_EQ(eroded.endRun(), RunStatusCode::SUCCESS);
    TempDir limit;
    ASSERT_TRUE(eroded.save(limit.path().string()));
    ASSERT_FALSE(std::filesystem::exists(limit.file("centerline.txt")));
    ASSERT_NE(bytes(limit.file("dyparams.txt")).find("\nZUL_ERODED=1\n"), std::string::npos);
    EXPECT_TRUE(other.load(limit.path().string())) << other.getLastMessage();
    EXPECT_EQ(other.getChannel(), nullptr);
}

// A block cut where the size check lets it through (each column holds at least its smallest record)
// but before its last record ends: the reader cannot read it whole, and the state is refused, naming
// the block.
TEST_F(StateFolderTest, ABlockCutWhereItsSizePassesButNotWholeIsRefused) {
    runFor(simulator, 60);
    ASSERT_TRUE(simulator.save(folder()));
    const std::string block = bytes(file("simu.dat"));
    // What the size check asks of the block: 40 x 30 columns at the smallest record. A file of
    // this length or more passes it.
    const size_t smallest = static_cast<size_t>(NX) * NY * DepositionSet::MIN_RECORD_BYTES;
    // Without this the cut lengths below would not be shorter than the block, and nothing would be
    // cut.
    ASSERT_LT(smallest, block.size());
    // From the shortest length that passes the size check, over the middle, to a block that lacks
    // its last byte.
    for (const size_t length : {smallest, (smallest + block.size()) / 2, block.size() - 1}) {
        SCOPED_TRACE("cut at " + std::to_string(length) + " of " + std::to_string(block.size()) + " bytes");
        dir.write("simu.dat", block.substr(0, length));
        otherSink.clear();
        EXPECT_FALSE(other.load(folder()));
        EXPECT_TRUE(otherSink.contains(file("simu.dat") +
                                       " does not hold the 40 x 30 columns of the grid of " +
                                       file("params.txt") + " whole"))
            << ::testing::PrintToString(otherSink.texts());
    }
}

// A value of dyparams.txt that the part taking it refuses refuses the state, naming the file, the key
// and the value: a friction of 0, which the channel refuses, or an age below the block's newest deposits,
// beneath which the run would lay its own. The edges the takers accept load, and the run goes on
// without an error (one iteration at the least friction, whose flow runs fast and slows the run).
TEST_F(StateFolderTest, ADynamicValueItsTakerRefusesRefusesTheStateAndItsEdgesGoOn) {
    runFor(simulator, 60);
    ASSERT_TRUE(simulator.save(folder()));
    const std::string saved = bytes(file("dyparams.txt"));
    const uint32_t newest = SimulatorProbe::domain(simulator)->getMaxAge();
    // One case uses newest - 1, which in an unsigned type would wrap round to a huge age if newest
    // were 0.
    ASSERT_GT(newest, 0u);
    const std::string refused = "Value refused in dynamic parameter file " + file("dyparams.txt") + ": ";
    // Both ends of the range [1e-06, 10] belong to it, and the values just outside are tried
    // beside them. For the age the edge is `newest` itself: it loads, and one less is refused
    // because the block already holds deposits of that iteration.
    const struct {
        const char* key;
        std::string value;
        /// Empty when the state loads and goes on.
        std::string refusal;
        uint32_t iterations = 20;
    } cases[] = {
        {"CHANNEL_CF", "0", refused + "CHANNEL_CF = 0 is out of [1e-06, 10]"},
        {"CHANNEL_CF", "-0.01", refused + "CHANNEL_CF = -0.01 is out of [1e-06, 10]"},
        {"CHANNEL_CF", "9.9e-07", refused + "CHANNEL_CF = 9.9e-07 is out of [1e-06, 10]"},
        {"CHANNEL_CF", "1e-06", "", 1},
        {"CHANNEL_CF", "10", ""},
        {"CHANNEL_CF", "10.5", refused + "CHANNEL_CF = 10.5 is out of [1e-06, 10]"},
        {"AGE", std::to_string(newest), ""},
        {"AGE", std::to_string(newest - 1),
         "The files of the state in " + folder() + " disagree: " + file("dyparams.txt") +
             " gives AGE = " + std::to_string(newest - 1) + ", but " + file("simu.dat") +
             " holds deposits of iteration " + std::to_string(newest)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // The equals sign is part of the match, so AGE does not touch another key that merely
        // begins with those letters. The other lines stay as saved.
        dir.write("dyparams.txt", eachLine(saved, [&](int, const std::string& line) {
                      return line.starts_with(std::string(c.key) + "=") ? std::string(c.key) + "=" + c.value
                                                                        : line;
                  }));
        Simulator loaded;
        RecordingSink loadedSink;
        prepare(loaded, loadedSink);
        if (!c.refusal.empty()) {
            EXPECT_FALSE(loaded.load(folder()));
            // The list must hold this one error and no other, so a refused value is not followed
            // by further complaints from later stages.
            EXPECT_EQ(loadedSink.logged(ERROR), std::vector<std::string>{c.refusal});
            continue;
        }
        ASSERT_TRUE(loaded.load(folder())) << loaded.getLastMessage();
        // The run goes on from the edited value, which shows that an accepted edge can be used and
        // not just read.
        runFor(loaded, c.iterations);
        EXPECT_EQ(loadedSink.logged(ERROR), std::vector<std::string>{});
    }
}

TEST_F(StateFolderTest, FolderThatCannotBeReplacedIsRefusedWithItsName) {
    runFor(simulator, 5);
    const std::string missing = file("missing");
    EXPECT_FALSE(simulator.save(missing));
    EXPECT_TRUE(sink.contains("Cannot save state into folder " + missing + ": " + missing +
                              " is not a folder that can be replaced"));
    // The missing folder would lie inside this one, and so would a working folder beside it. An
    // empty listing means that the save made neither.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace ravol::test
