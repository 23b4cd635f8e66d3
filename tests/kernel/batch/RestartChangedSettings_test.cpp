// A run saved at a random iteration and continued by a batch that changes what users change between
// sequences (the channel's width, depth and wavelength, the margins, the slope, the flow direction,
// the events, the seed) ends as the one batch whose next sequence changes the same: every file of
// the final state, the block and the topography byte for byte. Half the cases give expert keywords
// before the cut, after it or on both sides, with the same value or another. Grids, systems and margins as
// narrow as one channel width are drawn as in the restart property.
//
// Each case prints its seed; RAVOL_PROPERTY_SEED=<seed> RAVOL_PROPERTY_CASES=1 replays one, and
// RAVOL_PROPERTY_LONGEST_CUT sets the latest iteration a run is cut at (bench/scripts/restart-property
// draws them long).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CheckedRunner.h"
#include "interface/RunStatus.h"
#include "interface/iSimulator.h"
#include "support/PropertyCases.h"
#include "support/RestartCases.h"
#include "support/TempDir.h"

// A namespace of its own: the unity build joins this file with the other restart property's.
namespace ravol::test::changed_settings {
namespace {

using restart::Draw;
using restart::text;

/// Cases of a CI run, small grids cut up to a few hundred iterations in.
constexpr int CI_CASES = 4;
constexpr uint32_t CI_LONGEST_CUT = 400;
/// The latest cut of the cases once found.
constexpr uint32_t FOUND_LONGEST_CUT = 500;

uint32_t longestCut() {
    const char* given = std::getenv("RAVOL_PROPERTY_LONGEST_CUT");
    return given != nullptr && *given != '\0' ? static_cast<uint32_t>(std::strtoul(given, nullptr, 10))
                                              : CI_LONGEST_CUT;
}

/// One sequence of a batch: its lines and its iterations.
struct Sequence {
    std::vector<std::string> lines;
    uint32_t iterations = 0;
};

/// One case: the sequences of the run in one go, each changing keywords of the one before; the run
/// is cut before the last.
struct ChangedCase {
    uint64_t seed = 0;
    bool turbidite = false;
    std::vector<Sequence> sequences;

    std::string describe() const {
        std::string all = "seed " + std::to_string(seed) + (turbidite ? ", turbidite" : ", fluvial");
        for (size_t k = 0; k < sequences.size(); ++k) {
            all += k + 1 == sequences.size() ? "; cut, then" : k == 0 ? ";" : "; then";
            for (const std::string& line : sequences[k].lines) all += " " + line + ",";
            all += " " + std::to_string(sequences[k].iterations) + " iterations";
        }
        return all;
    }
};

/// The channel's keywords as the run holds them, so that the changes keep the wavelength at least
/// 2.5 widths: a run refuses one below two.
struct ChannelSize {
    double width = 0.0;
    double wavelength = 0.0;
    double depth = 0.0;
};

class ChangedCaseDrawing {
public:
    ChangedCaseDrawing(uint64_t seed, uint32_t longest)
        : _draw(seed), _longest(std::max<uint32_t>(1, longest)) {
        _case.seed = seed;
    }

    /// With `expert`, expert keywords are drawn too.
    ChangedCase make(bool expert) {
        _case.turbidite = _draw.chance(0.25);
        _size = _case.turbidite ? ChannelSize{800, 4000, 40} : ChannelSize{30, 375, 3};
        const uint32_t cut = static_cast<uint32_t>(_draw.integer(1, _longest));
        // Half the runs change keywords before the cut too, in a sequence of their own.
        const uint32_t first =
            cut > 1 && _draw.chance(0.5) ? static_cast<uint32_t>(_draw.integer(1, cut - 1)) : cut;
        _case.sequences.push_back({firstKeywords(), first});
        if (first < cut) _case.sequences.push_back({changes(), cut - first});
        _case.sequences.push_back({changes(), static_cast<uint32_t>(_draw.integer(10, 150))});
        // Drawn last, so that a seed gives the other settings it gave before they were drawn.
        if (expert && _draw.chance(0.5)) giveExpertKeywords(restart::drawExpertSides(_draw, false));
        return _case;
    }

private:
    /// The sequences before the cut give `sides.before`, the last one `sides.after`.
    void giveExpertKeywords(const restart::ExpertSides& sides) {
        for (size_t k = 0; k < _case.sequences.size(); ++k) {
            const std::vector<std::string>& lines =
                k + 1 < _case.sequences.size() ? sides.before : sides.after;
            _case.sequences[k].lines.insert(_case.sequences[k].lines.end(), lines.begin(), lines.end());
        }
    }

    static void add(std::vector<std::string>& lines, const std::string& name, double value) {
        lines.push_back(name + " = " + text(value));
    }

    std::vector<std::string> firstKeywords() {
        std::vector<std::string> lines;
        add(lines, "SIM_SEED", static_cast<double>(_draw.integer(1, 2147483646)));
        add(lines, "DOMAIN_NX", static_cast<double>(_draw.integer(30, 60)));
        add(lines, "DOMAIN_NY", static_cast<double>(_draw.integer(25, 50)));
        if (_draw.chance(0.7)) add(lines, "CHNL_MARGIN", margin());
        if (_draw.chance(0.5)) add(lines, "DOMAIN_SLOPE", slope());
        if (_draw.chance(0.3)) add(lines, "CHNL_FLW_DIR", _draw.typed(-360, 360, 0.1));
        if (_draw.chance(0.4)) {
            _size.width = std::round(_size.width * _draw.typed(0.7, 1.3, 0.05));
            add(lines, "CHNL_WIDTH", _size.width);
        }
        if (!_case.turbidite && _draw.chance(0.3)) events(lines);
        return lines;
    }

    /// Margins from one channel width, as narrow as users set them, half the time at most three.
    double margin() { return _draw.chance(0.5) ? _draw.typed(1, 3, 0.5) : _draw.typed(1, 24, 0.5); }

    double slope() {
        const double low = std::log(1e-4);
        const double high = std::log(_case.turbidite ? 0.05 : 0.01);
        return std::round(std::exp(_draw.real(low, high)) * 1e5) / 1e5;
    }

    void events(std::vector<std::string>& lines) {
        switch (_draw.below(3)) {
            case 0:
                add(lines, "AV_LOC_POISSON", static_cast<double>(_draw.integer(20, 120)));
                break;
            case 1:
                add(lines, "AV_REG_FREQ", 1);
                add(lines, "AV_REG_PERIOD", static_cast<double>(_draw.integer(40, 150)));
                add(lines, "CHNL_SCALE_DIST", 1);
                break;
            default:
                add(lines, "AG_OB_POISSON", static_cast<double>(_draw.integer(5, 40)));
                break;
        }
    }

    /// One to three changes, of what users change between sequences.
    std::vector<std::string> changes() {
        std::vector<std::string> lines;
        const int64_t count = _draw.integer(1, 3);
        for (int64_t k = 0; k < count; ++k) change(lines);
        return lines;
    }

    void change(std::vector<std::string>& lines) {
        switch (_draw.below(_case.turbidite ? 7 : 8)) {
            case 0:
            case 1:
                _size.width = std::round(_size.width * _draw.typed(0.5, 2, 0.05) * 2) / 2;
                add(lines, "CHNL_WIDTH", _size.width);
                keepWavelength(lines);
                break;
            case 2:
                add(lines, "CHNL_MARGIN", margin());
                break;
            case 3:
                _size.wavelength = std::round(_size.wavelength * _draw.typed(0.7, 1.5, 0.05));
                add(lines, "CHNL_WAVELENGTH", _size.wavelength);
                keepWavelength(lines);
                break;
            case 4:
                _size.depth = std::round(_size.depth * _draw.typed(0.6, 1.6, 0.05) * 10) / 10;
                add(lines, "CHNL_MAX_DEPTH", _size.depth);
                break;
            case 5:
                if (_draw.chance(0.5)) {
                    add(lines, "DOMAIN_SLOPE", slope());
                } else {
                    add(lines, "CHNL_FLW_DIR", _draw.typed(-360, 360, 0.1));
                }
                break;
            case 6:
                add(lines, "SIM_SEED", static_cast<double>(_draw.integer(1, 2147483646)));
                break;
            default:
                events(lines);
                break;
        }
    }

    void keepWavelength(std::vector<std::string>& lines) {
        if (_size.wavelength >= 2.5 * _size.width) return;
        _size.wavelength = std::round(3 * _size.width);
        add(lines, "CHNL_WAVELENGTH", _size.wavelength);
    }

    Draw _draw;
    uint32_t _longest;
    ChannelSize _size;
    ChangedCase _case;
};

/// What a batch leaves: the files of its final state, its block and its topography.
struct Outputs {
    std::map<std::string, std::string> state;
    std::string block;
    std::string topography;
};

class ChangedRun {
public:
    explicit ChangedRun(const ChangedCase& c) : _case(c) {}

    /// One batch of every sequence.
    Outputs whole() {
        std::string sequences;
        for (const Sequence& sequence : _case.sequences)
            sequences += section(sequence.lines, sequence.iterations);
        return run("whole", sequences);
    }

    /// A batch of the sequences before the cut that saves its state, then one that loads it and runs
    /// the last sequence.
    Outputs continued() {
        std::string sequences;
        for (size_t k = 0; k + 1 < _case.sequences.size(); ++k)
            sequences += section(_case.sequences[k].lines, _case.sequences[k].iterations);
        run("first", sequences);
        const Sequence& last = _case.sequences.back();
        std::vector<std::string> lines = {"SNAP_LOAD_DIR = " + _dir.file("first/state")};
        lines.insert(lines.end(), last.lines.begin(), last.lines.end());
        return run("second", section(lines, last.iterations));
    }

private:
    /// A sequence's section.
    static std::string section(const std::vector<std::string>& lines, uint32_t iterations) {
        std::string text = "[NEW_SEQ]\n";
        for (const std::string& line : lines) text += line + "\n";
        return text + "LAUNCH_IT = " + std::to_string(iterations) + "\n";
    }

    Outputs run(const std::string& name, const std::string& sequences) {
        const std::filesystem::path folder = _dir.path() / name;
        std::filesystem::create_directories(folder);
        const std::string at = folder.string() + "/";
        const std::string batch = _dir.write(
            name + "/run.txt", "[GLOBAL]\nTRACE_LEVEL = 2\nFORCE_SIMU = 1\nUSE_TURBIDITE = " +
                                   std::string(_case.turbidite ? "1" : "0") +
                                   "\nKVX_DZ = 0.5\nKVX_FACIES = 1\nKVX_AGE = 1\nKVX_FILE = " + at +
                                   "block.kvx\nTOPO_FILE = " + at + "topography.kvx\n" + sequences +
                                   "SNAP_SAVE_DIR = " + at + "state\n");
        std::unique_ptr<iSimulator> simulator(createSimulator());
        EXPECT_EQ(CheckedRunner::runBatch(*simulator, batch), RunStatusCode::SUCCESS)
            << name << ": " << simulator->getLastMessage();
        Outputs outputs;
        // A run that failed may have saved nothing: the comparison tells.
        if (!std::filesystem::is_directory(folder / "state")) return outputs;
        for (const std::string& file : TempDir::entries(folder / "state"))
            outputs.state[file] = TempDir::read((folder / "state" / file).string());
        outputs.block = TempDir::read(at + "block.kvx");
        outputs.topography = TempDir::read(at + "topography.kvx");
        return outputs;
    }

    const ChangedCase& _case;
    TempDir _dir;
};

/// Runs the case in one go and continued; false when a run failed or an output differs.
bool continuesAsTheRunInOneGo(const ChangedCase& drawn) {
    SCOPED_TRACE(drawn.describe());
    std::cout << "  case " << drawn.describe() << std::endl;
    const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
    const int failures = result.total_part_count();
    ChangedRun run(drawn);
    const Outputs whole = run.whole();
    const Outputs continued = run.continued();
    restart::expectSameStateFiles(whole.state, continued.state);
    EXPECT_FALSE(whole.block.empty());
    EXPECT_TRUE(continued.block == whole.block) << "the block differs";
    EXPECT_TRUE(continued.topography == whole.topography) << "the topography differs";
    return result.total_part_count() == failures;
}

/// The same for the case of that seed, with expert keywords drawn when `expert`.
bool continuesAsTheRunInOneGo(uint64_t seed, uint32_t longest, bool expert) {
    return continuesAsTheRunInOneGo(ChangedCaseDrawing(seed, longest).make(expert));
}

TEST(RestartChangedSettings, ARunContinuedWithChangedSettingsEndsAsTheRunInOneGo) {
    const PropertyCases cases("Restart with changed settings", CI_CASES);
    const uint32_t longest = longestCut();
    std::cout << "Cuts up to iteration " << longest << " (RAVOL_PROPERTY_LONGEST_CUT=" << longest
              << " with RAVOL_PROPERTY_SEED=<seed> RAVOL_PROPERTY_CASES=1 replays one)" << std::endl;
    std::string failed;
    for (int k = 0; k < cases.count; ++k) {
        const uint64_t seed = cases.seed + static_cast<uint64_t>(k);
        if (!continuesAsTheRunInOneGo(seed, longest, true)) failed += " " + std::to_string(seed);
    }
    std::cout << "Restart with changed settings: " << cases.count
              << " case(s) run, failed seeds:" << (failed.empty() ? " none" : failed) << std::endl;
}

// Cases the property once found, each with the latest cut it was drawn with: a channel widened at
// the cut, indexed in cells of its former width from wherever the last index began (4008); a width
// changed alone before the cut, whose margins a loaded state took from the new width (1026, 2015);
// margins changed before the cut, whose lines stayed where the former margins put them (2002).
TEST(RestartChangedSettings, CasesOnceFoundEndAsTheRunInOneGo) {
    for (const uint64_t seed : {4008, 1026, 2015, 2002})
        EXPECT_TRUE(continuesAsTheRunInOneGo(seed, FOUND_LONGEST_CUT, false)) << "seed " << seed;
}

/// A run whose later sequence narrows the margins from `margin` to `narrowed` widths and turns the
/// flow to `direction`, cut before it.
ChangedCase narrowedAndTurned(uint64_t seed, double margin, double narrowed, double direction) {
    ChangedCase c;
    c.seed = seed;
    c.sequences = {{{"SIM_SEED = " + std::to_string(seed), "DOMAIN_NX = 56", "DOMAIN_NY = 48",
                     "CHNL_MARGIN = " + text(margin)},
                    35},
                   {{"CHNL_MARGIN = " + text(narrowed), "CHNL_FLW_DIR = " + text(direction)}, 25}};
    return c;
}

// A channel left running against the flow, or beyond the lines, by a sequence that narrows the margins
// and turns the flow is abandoned and another laid: the sequence runs, in one go as continued.
TEST(RestartChangedSettings, AChannelOutsideNarrowedMarginsAndATurnedFlowIsLaidAgain) {
    EXPECT_TRUE(continuesAsTheRunInOneGo(narrowedAndTurned(1862246475, 20.5, 2, 187.2)));
    const PropertyCases cases("Narrowed margins and turned flow", 3);
    for (int k = 0; k < cases.count; ++k) {
        Draw draw(cases.seed + static_cast<uint64_t>(k));
        const auto seed = static_cast<uint64_t>(draw.integer(1, 2147483646));
        EXPECT_TRUE(continuesAsTheRunInOneGo(narrowedAndTurned(
            seed, draw.typed(12, 24, 0.5), draw.typed(1, 3, 0.5), draw.typed(150, 230, 0.1))));
    }
}

}  // namespace
}  // namespace ravol::test::changed_settings
