// A run cut at random iterations and continued from its saved state, once or several times, ends as
// the run made in one go: every file of the saved state, the block and the topography byte for byte,
// the mean sand-body extension index its end reports, and the statistics lines of the parts together
// are the lines of the whole run. The settings are drawn from the parameter table within the ranges
// users set: the system, the grid and its place in the world, slopes, margins, flow and grid directions,
// upper limits of every type, half of them low enough to be reached before the first cut, and kept,
// removed or raised by the parts that go on (the run in one go then changes them in a sequence of its
// own at each cut), statistics, conditioning wells, the events of a run, and expert keywords given
// before the cut, after it or on both sides, with the same value or another.
//
// Each case prints its seed; case k of a run has the run's first seed + k, and a case is its seed and
// its smallest margin. Environment:
// RAVOL_RESTART_SEED reruns the case of that seed alone, RAVOL_RESTART_CASES sets how many cases run
// and RAVOL_RESTART_FIRST_SEED their first seed (bench/scripts/restart-property runs many), and
// RAVOL_RESTART_MIN_MARGIN is the smallest CHNL_MARGIN drawn, and RAVOL_RESTART_KEEP names a folder where
// each case's batch files and outputs are kept.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "CheckedRunner.h"
#include "interface/RunStatus.h"
#include "interface/iSimulator.h"
#include "support/RestartCases.h"
#include "support/TempDir.h"

namespace ravol::test {
namespace {

/// Cases of a CI run: small grids and a few hundred iterations each.
constexpr uint64_t CI_CASES = 12;
/// Margins from 1 cell width, as narrow as users set them.
constexpr double CI_MIN_MARGIN = 1.0;

std::optional<uint64_t> environmentNumber(const char* name) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return std::nullopt;
    return std::strtoull(text, nullptr, 10);
}

using restart::Draw;
using restart::text;

/// One case: the lines of its batch files and where the run is cut.
struct Case {
    uint64_t seed = 0;
    std::vector<std::string> global;
    /// The keywords of the first sequence, which the saved states carry to the later ones.
    std::vector<std::string> keywords;
    /// Statistics asked for by every part, or only by the parts after the first cut.
    std::vector<std::string> statistics;
    bool firstPartWithoutStatistics = false;
    /// The content of the upper-limit surface file, when the limit is a surface.
    std::string limitSurface;
    /// The keywords every part after the first gives: the upper limit removed or raised.
    std::vector<std::string> continued;
    /// The expert keywords of the first part and of every part after it.
    restart::ExpertSides expert;
    uint32_t iterations = 0;
    std::vector<uint32_t> cuts;

    std::string describe() const {
        std::string all =
            "seed " + std::to_string(seed) + ", " + std::to_string(iterations) + " iterations cut at";
        for (const uint32_t cut : cuts) all += " " + std::to_string(cut);
        for (const std::string& line : global) {
            if (line.starts_with("USE_TURBIDITE") || line.starts_with("WELL_NAME")) all += "; " + line;
        }
        for (const std::string& line : keywords) all += "; " + line;
        if (!limitSurface.empty()) all += "; ZUL_FILE = a limit surface";
        for (const std::string& line : continued) all += "; then " + line;
        for (const std::string& line : expert.before) all += "; first " + line;
        for (const std::string& line : expert.after) all += "; after a cut " + line;
        for (const std::string& line : statistics) all += "; " + line;
        if (firstPartWithoutStatistics) all += " (not in the first part)";
        return all;
    }
};

class CaseDrawing {
public:
    CaseDrawing(uint64_t seed, double minMargin) : _draw(seed), _minMargin(minMargin) { _case.seed = seed; }

    /// With `expert`, expert keywords are drawn after the rest: without them, a seed gives the case it
    /// gave before they were drawn.
    Case make(bool expert) {
        const bool turbidite = _draw.chance(0.25);
        const bool wells = !turbidite && _draw.chance(0.2);
        _case.global.push_back("USE_TURBIDITE = " + std::string(turbidite ? "1" : "0"));
        keyword("SIM_SEED", static_cast<double>(_draw.integer(1, 2147483646)));
        if (wells) {
            conditioningWells();
        } else {
            grid(turbidite);
        }
        channel(turbidite);
        if (!turbidite) events();
        upperLimit();
        statistics();
        cuts();
        if (expert && _draw.chance(0.5)) _case.expert = restart::drawExpertSides(_draw, wells);
        return _case;
    }

private:
    void keyword(const std::string& name, double value) {
        _case.keywords.push_back(name + " = " + text(value));
    }

    /// The grid under the two example wells (x 1200 and 1600 m, y 1000 and 900 m).
    void conditioningWells() {
        for (const char* well : {"W1", "W2"}) {
            _case.global.push_back("WELL_FILE = " + std::string(RAVOL_EXAMPLES_DIR) + "/wells/" + well +
                                   ".txt");
            _case.global.push_back("WELL_NAME = " + std::string(well));
        }
        keyword("DOMAIN_OX", 1000);
        keyword("DOMAIN_OY", 750);
        keyword("DOMAIN_NX", 70);
        keyword("DOMAIN_NY", 50);
    }

    void grid(bool turbidite) {
        keyword("DOMAIN_NX", static_cast<double>(_draw.integer(30, 60)));
        keyword("DOMAIN_NY", static_cast<double>(_draw.integer(25, 50)));
        const double lag = turbidite ? 200.0 : 10.0;
        if (_draw.chance(0.4)) keyword("DOMAIN_DX", lag * _draw.typed(0.8, 1.5, 0.05));
        if (_draw.chance(0.4)) keyword("DOMAIN_DY", lag * _draw.typed(0.8, 1.5, 0.05));
        if (_draw.chance(0.4)) {
            keyword("DOMAIN_OX", _draw.typed(-5e6, 5e6, 0.01));
            keyword("DOMAIN_OY", _draw.typed(-5e6, 5e6, 0.01));
        }
        if (_draw.chance(0.4)) keyword("DOMAIN_GRID_DIR", _draw.typed(-180, 180, 0.1));
        if (_draw.chance(0.3)) keyword("DOMAIN_ZREF", _draw.typed(-500, 500, 0.01));
    }

    void channel(bool turbidite) {
        if (_draw.chance(0.6)) keyword("CHNL_FLW_DIR", _draw.typed(-360, 360, 0.1));
        if (_draw.chance(0.5)) {
            const double low = std::log(1e-4);
            const double high = std::log(turbidite ? 0.05 : 0.01);
            keyword("DOMAIN_SLOPE", std::round(std::exp(_draw.real(low, high)) * 1e5) / 1e5);
        }
        if (_draw.chance(0.6)) keyword("CHNL_MARGIN", _draw.typed(_minMargin, 24, 0.5));
    }

    void events() {
        if (_draw.chance(0.3)) {
            keyword("AV_REG_FREQ", 1);
            keyword("AV_REG_PERIOD", static_cast<double>(_draw.integer(40, 150)));
            keyword("CHNL_SCALE_DIST", 1);
        }
        if (_draw.chance(0.3)) keyword("AV_LOC_POISSON", static_cast<double>(_draw.integer(20, 120)));
        if (_draw.chance(0.2)) {
            keyword("AG_TYPE", 1);
            keyword("AG_OB_PERIOD", static_cast<double>(_draw.integer(3, 30)));
        } else if (_draw.chance(0.15)) {
            keyword("AG_TYPE", 4);
        }
        if (_draw.chance(0.2)) keyword("MASS_BAL_ACTIVE", 1);
    }

    /// A limit a few metres above the reference elevation: some runs reach it, some do not, half of
    /// them a few centimetres above it, which most runs reach early. The parts after the first cut keep
    /// it, remove it or raise it.
    void upperLimit() {
        if (!_draw.chance(0.4)) return;
        keyword("ZUL_TYPE", static_cast<double>(_draw.integer(1, 3)));
        const double reference = zReference();
        const bool low = _draw.chance(0.5);
        double top = 0.0;
        if (_draw.chance(0.5)) {
            top = reference + (low ? _draw.typed(0.02, 0.3, 0.01) : _draw.typed(-0.5, 3, 0.01));
            _case.keywords.push_back("ZUL_TOPO = " + text(top));
        } else {
            // Values in file order, whichever axis runs fastest: a surface rising across the domain.
            const double base = reference + (low ? _draw.typed(0.02, 0.2, 0.01) : _draw.typed(-0.5, 2, 0.01));
            const double rise = _draw.typed(0, 2e-5, 1e-6);
            std::string values;
            for (int32_t k = 0; k < 200 * 200; ++k) values += text(base + rise * k) + "\n";
            _case.limitSurface = values;
            top = base + rise * (200 * 200 - 1);
        }
        const int64_t next = _draw.integer(0, 2);
        if (next == 1) _case.continued = {"ZUL_TYPE = 0"};
        if (next == 2) {
            _case.continued = {"ZUL_TYPE = " + std::to_string(_draw.integer(1, 3)),
                               "ZUL_TOPO = " + text(top + _draw.typed(0.05, 2, 0.01))};
        }
    }

    double zReference() const {
        for (const std::string& line : _case.keywords) {
            if (line.starts_with("DOMAIN_ZREF = ")) return std::stod(line.substr(14));
        }
        return 0.0;
    }

    void statistics() {
        if (!_draw.chance(0.6)) return;
        if (_draw.chance(0.2)) {
            _case.statistics.push_back("STATS_AV = 1");
        } else {
            _case.statistics.push_back("STATS_IT = " + std::to_string(_draw.integer(1, 60)));
        }
        if (_draw.chance(0.3)) _case.statistics.push_back("STATS_PROPS = 1");
        if (_draw.chance(0.3)) _case.statistics.push_back("STATS_CL = 1");
        _case.firstPartWithoutStatistics = _draw.chance(0.3);
    }

    void cuts() {
        _case.iterations = static_cast<uint32_t>(_draw.integer(120, 300));
        const int64_t count = _draw.integer(1, 3);
        uint32_t last = 0;
        for (int64_t k = 0; k < count && last + 1 < _case.iterations; ++k) {
            const int64_t room = _case.iterations - last - 1;
            last += static_cast<uint32_t>(_draw.integer(1, std::max<int64_t>(1, room / (count - k))));
            _case.cuts.push_back(last);
        }
    }

    Draw _draw;
    double _minMargin;
    Case _case;
};

/// The outputs of one batch run: its final state, block, topography and statistics tables.
struct Outputs {
    std::map<std::string, std::string> state;
    std::string block;
    std::string topography;
    std::string statistics;
    std::string centerlineStatistics;
    /// The mean sand-body extension index the run's end reports, over the indices since it began.
    int32_t meanIndex = -1;
    uint32_t iteration = 0;
};

class CaseRun {
public:
    explicit CaseRun(const Case& c) : _case(c) {}
    /// With RAVOL_RESTART_KEEP set, the case's batch files and outputs are copied there.
    ~CaseRun() {
        const char* keep = std::getenv("RAVOL_RESTART_KEEP");
        if (keep == nullptr || *keep == '\0') return;
        std::error_code ignored;
        std::filesystem::copy(_dir.path(), std::filesystem::path(keep) / std::to_string(_case.seed),
                              std::filesystem::copy_options::recursive, ignored);
    }

    /// The run in one go, after the cut run: one sequence, or one sequence per part when the parts
    /// after the first change keywords, expert ones included, or a part stopped before its cut (at the upper
    /// limit: a limit of type 2 ends the sequence with the erosion down to it, after which the next sequence
    /// draws its events anew).
    Outputs whole() {
        const bool sequences =
            !_case.continued.empty() || _stoppedBeforeACut || _case.expert.before != _case.expert.after;
        return run("whole", 0, sequences ? partLengths() : std::vector{_case.iterations}, "", true);
    }

    /// The run cut at each cut, each part a batch of its own that goes on from the state the part
    /// before saved; the statistics tables of the parts joined.
    Outputs cut() {
        Outputs joined;
        std::string loaded;
        uint32_t done = 0;
        const std::vector<uint32_t> lengths = partLengths();
        for (size_t k = 0; k < lengths.size(); ++k) {
            const std::string name = "part" + std::to_string(k);
            const bool withStatistics = k > 0 || !_case.firstPartWithoutStatistics;
            const uint32_t start = k == 0 ? 0 : joined.iteration;
            Outputs part = run(name, done, {lengths[k]}, loaded, withStatistics);
            if (k == 0) _firstPartEnd = part.iteration;
            if (k + 1 < lengths.size() && part.iteration < start + lengths[k]) _stoppedBeforeACut = true;
            joined.iteration = part.iteration;
            joined.state = part.state;
            joined.block = part.block;
            joined.topography = part.topography;
            joined.meanIndex = part.meanIndex;
            join(joined.statistics, part.statistics);
            join(joined.centerlineStatistics, part.centerlineStatistics);
            loaded = _dir.file(name + "/state");
            done += lengths[k];
        }
        return joined;
    }

    /// The iteration at which the first part of the cut run ended: before its cut when it reached
    /// the upper limit.
    uint32_t firstPartEnd() const { return _firstPartEnd; }

    /// The lines of a statistics table after iteration `iteration` (the first field).
    static std::string after(const std::string& table, uint32_t iteration) {
        std::istringstream lines(table);
        std::string kept;
        std::string line;
        std::getline(lines, line);
        while (std::getline(lines, line)) {
            if (std::stoul(line.substr(0, line.find(';'))) > iteration) kept += line + "\n";
        }
        return kept;
    }

private:
    /// Appends the lines of a table; its header too when none came before.
    static void join(std::string& joined, const std::string& table) {
        const size_t end = table.find('\n');
        joined += joined.empty() || end == std::string::npos ? table : table.substr(end + 1);
    }

    /// The iterations each part asks for.
    std::vector<uint32_t> partLengths() const {
        std::vector<uint32_t> lengths;
        uint32_t done = 0;
        for (const uint32_t end : _case.cuts) {
            lengths.push_back(end - done);
            done = end;
        }
        lengths.push_back(_case.iterations - done);
        return lengths;
    }

    Outputs run(const std::string& name, uint32_t from, const std::vector<uint32_t>& lengths,
                const std::string& loaded, bool withStatistics) {
        const std::filesystem::path folder = _dir.path() / name;
        std::filesystem::create_directories(folder / "state");
        const std::string batch =
            _dir.write(name + "/run.txt", batchText(name, lengths, loaded, withStatistics));
        std::unique_ptr<iSimulator> simulator(createSimulator());
        const RunStatus status = CheckedRunner::runBatch(*simulator, batch);
        EXPECT_EQ(status, RunStatusCode::SUCCESS)
            << name << " from iteration " << from << ": " << simulator->getLastMessage();
        Outputs outputs;
        for (const std::string& file : TempDir::entries(folder / "state"))
            outputs.state[file] = TempDir::read((folder / "state" / file).string());
        outputs.block = TempDir::read((folder / "block.kvx").string());
        outputs.topography = TempDir::read((folder / "topography.kvx").string());
        outputs.statistics = TempDir::read((folder / "stats.csv").string());
        outputs.centerlineStatistics = TempDir::read((folder / "centerline.csv").string());
        outputs.meanIndex = simulator->getMeanSandBodyExtensionIndex();
        outputs.iteration = simulator->getIteration();
        return outputs;
    }

    /// A batch of one sequence per length: the first sets the case's keywords and the expert ones of
    /// the first part, or loads `loaded`; each one that goes on from a state, loaded or not, gives the
    /// keywords and the expert ones of the parts after the first cut.
    std::string batchText(const std::string& name, const std::vector<uint32_t>& lengths,
                          const std::string& loaded, bool withStatistics) {
        const std::string folder = _dir.file(name) + "/";
        std::string text = "[GLOBAL]\nTRACE_LEVEL = 2\nFORCE_SIMU = 1\n";
        for (const std::string& line : _case.global) {
            // A batch that starts from a state takes the wells the state brings.
            if (loaded.empty() || !line.starts_with("WELL_")) text += line + "\n";
        }
        text +=
            "KVX_DZ = 0.5\nKVX_FACIES = 1\nKVX_GRAIN = 1\nKVX_AGE = 1\nKVX_FILE = " + folder + "block.kvx\n";
        text += "TOPO_FILE = " + folder + "topography.kvx\n";
        if (withStatistics && !_case.statistics.empty()) {
            for (const std::string& line : _case.statistics) text += line + "\n";
            text += "STATS_FILE = " + folder + "stats.csv\nSTATS_CL_FILE = " + folder + "centerline.csv\n";
        }
        for (size_t k = 0; k < lengths.size(); ++k) {
            text += "[NEW_SEQ]\n";
            if (k == 0 && loaded.empty()) {
                for (const std::string& line : _case.keywords) text += line + "\n";
                for (const std::string& line : _case.expert.before) text += line + "\n";
                if (!_case.limitSurface.empty()) text += "ZUL_FILE = " + limitFile() + "\n";
            } else {
                if (k == 0) text += "SNAP_LOAD_DIR = " + loaded + "\n";
                for (const std::string& line : _case.continued) text += line + "\n";
                for (const std::string& line : _case.expert.after) text += line + "\n";
            }
            text += "LAUNCH_IT = " + std::to_string(lengths[k]) + "\n";
        }
        return text + "SNAP_SAVE_DIR = " + folder + "state\n";
    }

    /// The limit surface on a grid that covers every domain drawn, wherever it lies.
    std::string limitFile() {
        const std::string path = _dir.file("limit.kvx");
        if (std::filesystem::exists(path)) return path;
        const std::string header =
            "KVX_DIM 2\nKVX_VERSION 1\nKVX_LOCATION -6000000 -6000000 0\nKVX_ROTATION 0\nKVX_ORIGIN 0 0\n"
            "KVX_NB_NODES 200 200\nKVX_LAGS 60000 60000\nKVX_ORDER +Y +X +Z\nKVX_NB_VARIABLES 1\n"
            "KVX_VARIABLE_1 Limit\nKVX_UNDEFINED_1 NA\nKVX_VALUES\n";
        return _dir.write("limit.kvx", header + _case.limitSurface);
    }

    const Case& _case;
    TempDir _dir;
    uint32_t _firstPartEnd = 0;
    bool _stoppedBeforeACut = false;
};

/// `firstPartEnd`: the iteration the first part of the cut run ended at.
void expectSameOutputs(const Case& c, const Outputs& whole, const Outputs& cut, uint32_t firstPartEnd) {
    restart::expectSameStateFiles(whole.state, cut.state);
    EXPECT_FALSE(whole.block.empty());
    EXPECT_TRUE(cut.block == whole.block) << "the block differs";
    EXPECT_TRUE(cut.topography == whole.topography) << "the topography differs";
    EXPECT_EQ(cut.meanIndex, whole.meanIndex) << "the mean sand-body extension index differs";
    if (c.statistics.empty()) return;
    if (c.firstPartWithoutStatistics) {
        // Asked for after a load, the lines start at the next iteration that is due.
        EXPECT_EQ(CaseRun::after(cut.statistics, 0), CaseRun::after(whole.statistics, firstPartEnd));
        EXPECT_EQ(CaseRun::after(cut.centerlineStatistics, 0),
                  CaseRun::after(whole.centerlineStatistics, firstPartEnd));
    } else {
        EXPECT_EQ(cut.statistics, whole.statistics);
        EXPECT_EQ(cut.centerlineStatistics, whole.centerlineStatistics);
    }
}

int failureCount() {
    return testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

/// Runs the case of that seed whole and cut, with expert keywords drawn when `expert`; false when an
/// output differs.
bool endsAsTheRunInOneGo(uint64_t seed, double minMargin, bool expert) {
    const Case drawn = CaseDrawing(seed, minMargin).make(expert);
    SCOPED_TRACE(drawn.describe());
    std::cout << "  case " << drawn.describe() << std::endl;
    const int failures = failureCount();
    CaseRun run(drawn);
    const Outputs cut = run.cut();
    const Outputs whole = run.whole();
    if (run.firstPartEnd() < drawn.cuts.front())
        std::cout << "  the first part stopped at iteration " << run.firstPartEnd() << std::endl;
    expectSameOutputs(drawn, whole, cut, run.firstPartEnd());
    return failureCount() == failures;
}

TEST(RestartProperty, ARunCutAnywhereAndContinuedEndsAsTheRunInOneGo) {
    const std::optional<uint64_t> only = environmentNumber("RAVOL_RESTART_SEED");
    const uint64_t cases = only ? 1 : environmentNumber("RAVOL_RESTART_CASES").value_or(CI_CASES);
    const double minMargin =
        static_cast<double>(environmentNumber("RAVOL_RESTART_MIN_MARGIN").value_or(CI_MIN_MARGIN));
    const uint64_t first =
        only ? *only : environmentNumber("RAVOL_RESTART_FIRST_SEED").value_or(std::random_device()());
    std::cout << "Restart property: " << cases << " case(s) from seed " << first << ", margins from "
              << minMargin << " (RAVOL_RESTART_SEED=<seed> RAVOL_RESTART_MIN_MARGIN=" << minMargin
              << " reruns one)" << std::endl;
    std::string failed;
    for (uint64_t k = 0; k < cases; ++k) {
        if (!endsAsTheRunInOneGo(first + k, minMargin, true)) failed += " " + std::to_string(first + k);
    }
    std::cout << "Restart property: " << cases
              << " case(s) run, failed seeds:" << (failed.empty() ? " none" : failed) << std::endl;
}

// Cases the property once found, as seed and smallest margin: elevations beyond the grid bounded by
// border ranges taken at another time than the run's, a flow direction that is not a whole degree
// taken for a change at the start of a sequence that goes on, and base levels an incision lowered that
// a sequence going on set back to the profile's.
TEST(RestartProperty, CasesOnceFoundEndAsTheRunInOneGo) {
    const struct {
        uint64_t seed;
        double minMargin;
    } cases[] = {{1492, 1.0}, {1913, 1.0}, {9049, 1.0}, {1538, 1.0}, {2271, 1.0}};
    for (const auto& c : cases)
        EXPECT_TRUE(endsAsTheRunInOneGo(c.seed, c.minMargin, false)) << "seed " << c.seed;
}

/// A run that reaches a flat upper limit of `type` 0.1 m above the reference elevation before its cut,
/// the parts after the cut giving `continued`.
Case reachedLimitCase(uint64_t seed, bool turbidite, int type, std::vector<std::string> continued) {
    Case c;
    c.seed = seed;
    c.global = {"USE_TURBIDITE = " + std::string(turbidite ? "1" : "0")};
    c.keywords = {"SIM_SEED = 7", turbidite ? "DOMAIN_NX = 40" : "DOMAIN_NX = 50",
                  turbidite ? "DOMAIN_NY = 30" : "DOMAIN_NY = 40", "ZUL_TYPE = " + std::to_string(type),
                  "ZUL_TOPO = 0.1"};
    c.statistics = {"STATS_IT = 10"};
    c.continued = std::move(continued);
    c.cuts = {turbidite ? 20u : 45u};
    c.iterations = c.cuts.front() + 30;
    return c;
}

// Fill up to a limit, go on without it or under a higher one: the state saved where the limit stopped
// the run (after the erosion down to it, for the type 2) goes on as the run in one go does, a sequence
// of its own at the cut changing the limit.
TEST(ReachedLimitRestart, ARunContinuedPastAReachedLimitKeptRemovedOrRaisedEndsAsTheRunInOneGo) {
    const std::vector<std::string> kept;
    const std::vector<std::string> removed = {"ZUL_TYPE = 0"};
    uint64_t row = 0;
    for (const bool turbidite : {false, true}) {
        for (const int type : {1, 2, 3}) {
            const std::vector<std::string> raised = {"ZUL_TYPE = " + std::to_string(type), "ZUL_TOPO = 0.2"};
            for (const std::vector<std::string>& continued : {kept, removed, raised}) {
                const Case c = reachedLimitCase(++row, turbidite, type, continued);
                SCOPED_TRACE(c.describe());
                CaseRun run(c);
                const Outputs cut = run.cut();
                const Outputs whole = run.whole();
                EXPECT_LT(run.firstPartEnd(), c.cuts.front()) << "the limit is reached before the cut";
                expectSameOutputs(c, whole, cut, run.firstPartEnd());
            }
        }
    }
}

/// A run of 60 x 50 nodes cut once, whose parts give `before` and `after` as their expert keywords,
/// with a statistics line at every iteration.
Case expertCase(uint64_t seed, bool turbidite, std::vector<std::string> before,
                std::vector<std::string> after) {
    Case c;
    c.seed = seed;
    c.global = {"USE_TURBIDITE = " + std::string(turbidite ? "1" : "0")};
    c.keywords = {"SIM_SEED = " + std::to_string(seed), "DOMAIN_NX = 60", "DOMAIN_NY = 50"};
    c.statistics = {"STATS_IT = 1"};
    c.expert = {std::move(before), std::move(after)};
    c.cuts = {60};
    c.iterations = 100;
    return c;
}

// The channel's flow set up under the expert settings of the run, its curvatures over the run's number
// of points, its points as the run resampled them and their flows as its last mean-flow update left
// them, iterations before the cut under a sinuosity interval: a state loaded by a batch that gives the
// same expert keywords, or others, goes on as the run in one go, whose next sequence gives them.
TEST(ExpertRestart, ExpertKeywordsGivenOnBothSidesOfACutEndAsTheRunInOneGo) {
    const std::vector<std::string> scour = {"SCOUR_FACTOR = 10"};
    const std::vector<std::string> friction = {"FRICTION_COEFF = 0.02"};
    const std::vector<std::string> curvature = {"CURVATURE_PTS_NB = 5"};
    const struct {
        uint64_t seed;
        bool turbidite;
        std::vector<std::string> before;
        std::vector<std::string> after;
    } cases[] = {
        {4242, false, scour, scour},
        {7, false, friction, friction},
        {4242, false, curvature, curvature},
        {4242, true, scour, scour},
        {7, false, {"SCOUR_FACTOR = 8"}, scour},
        {4242, false, {"FRICTION_COEFF = 0.01", "CURVATURE_PTS_NB = 5"}, {"FRICTION_COEFF = 0.03"}},
        {13, false, {"SINUOSITY_INTERVAL = 17"}, {"SINUOSITY_INTERVAL = 17"}},
    };
    for (const auto& row : cases) {
        const Case c = expertCase(row.seed, row.turbidite, row.before, row.after);
        SCOPED_TRACE(c.describe());
        CaseRun run(c);
        const Outputs cut = run.cut();
        const Outputs whole = run.whole();
        expectSameOutputs(c, whole, cut, run.firstPartEnd());
    }
}

}  // namespace
}  // namespace ravol::test
