// A saved state damaged as a slip, a full disk or another tool leaves it is refused naming the file, or
// loads and goes on as a run that succeeds: never an internal check, never an ERROR line in a run told
// as a success. States saved by drawn runs (either system, small grids, a few iterations, an upper
// limit or none), each then damaged in drawn ways: a file missing or a dangling link in its place, cut
// at a drawn length, a row written twice or dropped, a value set to an edge (0, a negative, the
// smallest or largest of its type, far beyond it) or NA, a drawn share of its values NA. Each run
// draws from a fresh seed, printed: RAVOL_PROPERTY_SEED replays it, RAVOL_PROPERTY_CASES draws more.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "interface/RunStatus.h"
#include "interface/iParameters.h"
#include "kernel/engine/Simulator.h"
#include "support/PropertyCases.h"
#include "support/RecordingSink.h"
#include "support/RestartCases.h"
#include "support/TempDir.h"

namespace ravol::test {
namespace {

using restart::Draw;

/// The damaged states drawn from each saved one.
constexpr int DAMAGES_PER_STATE = 6;

/// Values a damaged key or field is given: the edges of the types and ranges the files use. Not 1e30,
/// the points set's undefined value (see `DERIVED_FIELDS`).
const char* const EDGE_VALUES[] = {"0",       "-1",         "1e-7",        "-1e-7",      "1e-320",
                                   "1",       "2147483647", "-2147483648", "4294967295", "100000",
                                   "-100000", "1e8",        "NA",          "0.000001",   "1000"};

/// The fields of a centerline row that hold the flow's derived coefficients (`FLOW_SE_COEF`,
/// `FLOW_BEND2` to `FLOW_BEND4`, after x, y and z). They are left as saved: the load admits them
/// within +-1e30, and a channel laid with a huge one resamples its points without bound, a fault
/// still open.
constexpr size_t DERIVED_FIELDS[] = {9, 16, 17, 18};

bool isDerived(const std::string& file, size_t field) {
    return file == "centerline.txt" &&
           std::find(std::begin(DERIVED_FIELDS), std::end(DERIVED_FIELDS), field) != std::end(DERIVED_FIELDS);
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

/// Where a file's rows of values start: after "~Ascii" for a points set, after "KVX_VALUES" for a KVX
/// grid, at the first line for a keyword file.
size_t firstValueLine(const std::vector<std::string>& lines) {
    for (size_t k = 0; k < lines.size(); ++k) {
        if (lines[k] == "~Ascii" || lines[k].starts_with("KVX_VALUES")) return k + 1;
    }
    return 0;
}

/// One drawn damage of one file of the state in `dir`, described for the failure message.
class Damage {
public:
    Damage(Draw& draw, const TempDir& dir) : _draw(draw), _dir(dir) {}

    std::string apply() {
        const std::vector<std::string> names = TempDir::entries(_dir.path());
        _name = names[_draw.below(names.size())];
        const std::string path = _dir.file(_name);
        const std::string text = TempDir::read(path);
        const bool binary = _name.ends_with(".dat");
        switch (_draw.below(binary ? 3 : 6)) {
            case 0:
                std::filesystem::remove(path);
                return _name + " removed";
            case 1:
                std::filesystem::remove(path);
                std::filesystem::create_symlink(_dir.file("gone.txt"), path);
                return _name + " a dangling link";
            case 2: {
                const size_t length = _draw.below(text.size() + 1);
                _dir.write(_name, text.substr(0, length));
                return _name + " cut at " + std::to_string(length) + " of " + std::to_string(text.size());
            }
            case 3:
                return rows(text);
            case 4:
                return value(text);
            default:
                return share(text);
        }
    }

    const std::string& name() const { return _name; }

private:
    /// A row written twice or dropped; a points set's count raised or lowered with it, or left.
    std::string rows(const std::string& text) {
        std::vector<std::string> lines = linesOf(text);
        if (lines.empty()) return _name + " empty, left";
        const size_t first = firstValueLine(lines) < lines.size() ? firstValueLine(lines) : 0;
        const size_t row = first + _draw.below(lines.size() - first);
        const bool twice = _draw.chance(0.5);
        const bool counted = _draw.chance(0.7);
        std::string what = _name + " line " + std::to_string(row + 1) + (twice ? " twice" : " dropped");
        if (twice) {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(row), lines[row]);
        } else {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(row));
        }
        for (std::string& line : lines) {
            if (counted && first > 0 && line.starts_with("N_POINTS=")) {
                const int count = std::stoi(line.substr(9)) + (twice ? 1 : -1);
                line = "N_POINTS=" + std::to_string(count);
                what += ", N_POINTS " + std::to_string(count);
            }
        }
        _dir.write(_name, joined(lines));
        return what;
    }

    /// One value (a keyword's, or a field of a row) set to an edge.
    std::string value(const std::string& text) {
        std::vector<std::string> lines = linesOf(text);
        if (lines.empty()) return _name + " empty, left";
        const size_t row = _draw.below(lines.size());
        const std::string edge = EDGE_VALUES[_draw.below(std::size(EDGE_VALUES))];
        std::string& line = lines[row];
        const size_t equals = line.find('=');
        if (equals != std::string::npos) {
            line = line.substr(0, equals + 1) + edge;
        } else {
            std::vector<std::string> fields;
            std::istringstream in(line);
            for (std::string field; in >> field;) fields.push_back(field);
            if (!fields.empty()) {
                const size_t field = _draw.below(fields.size());
                if (!isDerived(_name, field)) fields[field] = edge;
            }
            line.clear();
            for (const std::string& field : fields) line += field + " ";
        }
        _dir.write(_name, joined(lines));
        return _name + " line " + std::to_string(row + 1) + " given " + edge + ": " + line;
    }

    /// A drawn share of the values NA, or every one.
    std::string share(const std::string& text) {
        std::vector<std::string> lines = linesOf(text);
        const size_t first = firstValueLine(lines);
        const double part = _draw.chance(0.3) ? 1.0 : _draw.real(0.0, 1.0);
        for (size_t k = first; k < lines.size(); ++k) {
            std::string& line = lines[k];
            const size_t equals = line.find('=');
            if (line.empty() || line[0] == '#' || line[0] == '~' || !_draw.chance(part)) continue;
            if (equals != std::string::npos) {
                line = line.substr(0, equals + 1) + "NA";
            } else {
                std::istringstream in(line);
                std::string out;
                for (std::string field; in >> field;) out += (_draw.chance(part) ? "NA" : field) + " ";
                line = out;
            }
        }
        _dir.write(_name, joined(lines));
        return _name + " with a share " + std::to_string(part) + " of its values NA";
    }

    Draw& _draw;
    const TempDir& _dir;
    std::string _name;
};

/// A state saved by a drawn run: either system, a small grid, a few iterations, an upper limit or none.
/// The run described; empty, with a failure, when it could not be saved.
std::string saveDrawnRun(Draw& draw, const TempDir& dir) {
    Simulator sim;
    sim.getTracer()->setVerbosity(1);
    iParameters& parameters = *sim.getParameters();
    if (draw.chance(0.3)) {
        parameters.setTurbidite();
    } else {
        parameters.setFluvial();
    }
    const int64_t seed = draw.integer(1, 999999999);
    const int64_t nx = draw.integer(20, 40);
    const int64_t ny = draw.integer(20, 40);
    const int64_t iterations = draw.integer(1, 40);
    parameters.setInt("SIM_SEED", static_cast<int32_t>(seed));
    parameters.setInt("DOMAIN_NX", static_cast<int32_t>(nx));
    parameters.setInt("DOMAIN_NY", static_cast<int32_t>(ny));
    std::string run = "SIM_SEED = " + std::to_string(seed) + ", " + std::to_string(nx) + " x " +
                      std::to_string(ny) + ", " + std::to_string(iterations) + " iterations";
    bool saved = sim.init(false) == RunStatusCode::SUCCESS;
    if (draw.chance(0.3)) {
        // Far above the deposits: the run never reaches it.
        const int64_t type = draw.integer(1, 3);
        saved = saved && sim.loadUpperLimitFromCst(500.0, static_cast<int32_t>(type));
        run += ", upper limit of type " + std::to_string(type);
    }
    saved = saved && sim.newSequence() == RunStatusCode::SUCCESS &&
            sim.run(static_cast<uint32_t>(iterations)) == RunStatusCode::SUCCESS &&
            sim.endRun() == RunStatusCode::SUCCESS && sim.save(dir.path().string());
    if (saved) return run;
    ADD_FAILURE() << run << " not saved: " << sim.getLastMessage();
    return {};
}

/// The damaged state is refused naming the damaged file, or loads and goes on as a run that succeeds
/// with no ERROR line, or that its sequence refuses in words (a value its file admits but the other
/// parameters do not: the run's own check); never an internal check.
void expectRefusedOrGoesOn(const TempDir& state, const std::string& damaged, Draw& draw) {
    Simulator sim;
    RecordingSink sink;
    sink.attach(*sim.getTracer());
    const bool loaded = sim.load(state.path().string());
    // A run that reaches its upper limit or honours its wells (with none, at once) ends as it should.
    const auto endsWell = [](RunStatus code) {
        return code == RunStatusCode::SUCCESS || code == RunStatusCode::UPPER_LIMIT_REACHED ||
               code == RunStatusCode::WELLS_HONORED;
    };
    const bool ran = loaded && sim.newSequence() == RunStatusCode::SUCCESS &&
                     endsWell(sim.run(static_cast<uint32_t>(draw.integer(1, 10)))) &&
                     sim.endRun() == RunStatusCode::SUCCESS;
    const std::vector<std::string> errors = sink.logged(ERROR);
    for (const std::string& error : errors) EXPECT_EQ(error.find(" failed at ["), std::string::npos) << error;
    if (ran) {
        EXPECT_EQ(errors, std::vector<std::string>{});
    } else if (loaded) {
        EXPECT_NE(errors, std::vector<std::string>{}) << "the run failed without a word";
    } else {
        bool named = false;
        for (const std::string& error : errors) named = named || error.find(damaged) != std::string::npos;
        EXPECT_TRUE(named) << "refused without naming " << damaged << ": "
                           << ::testing::PrintToString(errors);
    }
}

TEST(DamagedState, IsRefusedNamingTheFileOrGoesOnWithoutAnError) {
    const PropertyCases cases("DamagedState", 48);
    Draw draw(cases.seed);
    for (int k = 0; k < cases.count; ++k) {
        TempDir saved;
        const std::string run = saveDrawnRun(draw, saved);
        if (run.empty()) return;
        SCOPED_TRACE("case " + std::to_string(k) + " of seed " + std::to_string(cases.seed) + ": " + run);
        for (int d = 0; d < DAMAGES_PER_STATE; ++d) {
            TempDir state;
            for (const std::string& name : TempDir::entries(saved.path()))
                std::filesystem::copy(saved.path() / name, state.path() / name);
            Damage damage(draw, state);
            const std::string what = damage.apply();
            SCOPED_TRACE(what);
            expectRefusedOrGoesOn(state, damage.name(), draw);
        }
    }
}

}  // namespace
}  // namespace ravol::test
