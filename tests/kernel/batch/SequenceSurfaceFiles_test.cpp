// Every surface file a sequence reads, whatever program wrote it, whatever share of its nodes is
// undefined and however far its values lie beyond its keyword's range, is refused naming the file
// before anything is applied, or runs with no error.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "SurfaceSequences.h"
#include "interface/RunStatus.h"
#include "kernel/foundation/base/NumberText.h"
#include "support/PropertyCases.h"

namespace ravol {
namespace {

using test::ERROR;

constexpr int SURFACE_NODES = 40;

/// The value of node (i, j) of the test domain; none for an undefined node.
using NodeValue = std::function<std::optional<double>(int, int)>;

/// `value` as a printf format writes it.
std::string printed(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

/// The KVX file Ravol writes: one value a line, x fastest, "NA" for an undefined node.
std::string ravolKvx(const NodeValue& value) {
    return test::kvxGrid("0 0", [&](int i, int j) {
        const std::optional<double> v = value(i, j);
        return v ? NumberText::roundTrip(*v) : std::string("NA");
    });
}

/// A KVX file of another tool: lines ending in CR LF, the header in another order, y fastest, values
/// with nine significant digits, an undefined text of its own and a second variable.
std::string otherKvx(const NodeValue& value) {
    std::string text =
        "KVX_VERSION 1\r\nKVX_DIM 2\r\nKVX_NB_NODES 40 40\r\nKVX_LAGS 10.0 10.0\r\n"
        "KVX_LOCATION 0.0 0.0 0.0\r\nKVX_ORIGIN 0.0 0.0\r\nKVX_ROTATION 0.0\r\n"
        "KVX_ORDER +Y +X +Z\r\nKVX_NB_VARIABLES 2\r\nKVX_VARIABLE_1 depth\r\n"
        "KVX_UNDEFINED_1 -999.25\r\nKVX_VARIABLE_2 quality\r\nKVX_UNDEFINED_2 -999.25\r\n"
        "KVX_VALUES\r\n";
    for (int i = 0; i < SURFACE_NODES; ++i) {
        for (int j = 0; j < SURFACE_NODES; ++j) {
            const std::optional<double> v = value(i, j);
            text += (v ? printed("%.9g", *v) : std::string("-999.25")) + " 1\r\n";
        }
    }
    return text;
}

/// A GSLIB file: title, count of variables, names, one value a line, x fastest, "NA" undefined.
std::string gslibFile(const NodeValue& value) {
    std::string text = "surface exported 40x40x1\n1\nZ\n";
    for (int j = 0; j < SURFACE_NODES; ++j) {
        for (int i = 0; i < SURFACE_NODES; ++i) {
            const std::optional<double> v = value(i, j);
            text += (v ? printed("%.6f", *v) : std::string("NA")) + "\n";
        }
    }
    return text;
}

/// A CPS-3 file: its geometry in the header, rows from the north down, five values a line, 1E+30
/// for an undefined node.
std::string cps3File(const NodeValue& value) {
    std::string text =
        "FSASCI 0 1 COMPUTED 0 1E+30\nFSATTR 0 0\nFSLIMI 0 390 0 390 -1 1\nFSNROW 40 40\n"
        "FSXINC 10 10\n->MSMODL surface\n";
    int column = 0;
    for (int j = SURFACE_NODES - 1; j >= 0; --j) {
        for (int i = 0; i < SURFACE_NODES; ++i) {
            const std::optional<double> v = value(i, j);
            text += (v ? printed("%.7E", *v) : std::string("1E+30")) + (++column % 5 == 0 ? "\n" : " ");
        }
    }
    return text;
}

/// Plain values, y fastest, eight a line; an undefined node has no number to be written as.
std::string plainAscii(const NodeValue& value) {
    std::string text;
    int column = 0;
    for (int i = 0; i < SURFACE_NODES; ++i) {
        for (int j = 0; j < SURFACE_NODES; ++j) {
            const std::optional<double> v = value(i, j);
            text += (v ? printed("%.8g", *v) : std::string("NA")) + (++column % 8 == 0 ? "\n" : "\t");
        }
    }
    return text;
}

struct GridWriter {
    const char* name;
    std::string (*write)(const NodeValue&);
};

const GridWriter WRITERS[] = {{"KVX as Ravol writes it", ravolKvx},
                              {"KVX of another tool", otherKvx},
                              {"GSLIB", gslibFile},
                              {"CPS-3", cps3File},
                              {"plain ASCII", plainAscii}};

/// A surface keyword, the range of values a run takes, and how far beyond it a drawn value goes.
struct SurfaceKind {
    const char* keyword;
    const char* file;
    /// Lines the keyword needs beside it.
    const char* beside;
    double low;
    double high;
    /// Values beyond the range are drawn within [low - reach, high + reach].
    double reach;
};

// Elevations are taken within +-1e5 m; an erodibility from 0 to 2e-7; a tectonic rate has no bound.
const SurfaceKind KINDS[] = {
    {"EMAP_FILE", "emap.grid", "", 1e-8, 1.5e-7, 1e-5},
    {"EROSIVE_FILE", "erosive.grid", "", -10.0, -1.0, 3e5},
    {"TECTO_FILE", "tecto.grid", "", -1e-4, 1e-4, 10.0},
    {"NEW_TOPO", "topo_new.grid", "NEW_TOPO_MODE = 1\n", -2.0, 2.0, 3e5},
    {"ZUL_FILE", "limit.grid", "", 50.0, 100.0, 3e5},
};

/// What a drawn file holds: how many nodes are undefined and how many beyond the range.
enum class Share { NONE, SOME, ALL };

struct DrawnFile {
    const SurfaceKind* kind;
    const GridWriter* writer;
    Share undefined;
    Share beyond;
    uint64_t seed;

    std::string describe() const {
        const char* shares[] = {"none", "some", "all"};
        return std::string(kind->keyword) + " as " + writer->name +
               ", undefined: " + shares[static_cast<int>(undefined)] +
               ", beyond the range: " + shares[static_cast<int>(beyond)];
    }

    /// The node values: a share of them undefined, of the others a share beyond the range.
    NodeValue values() const {
        return [this](int i, int j) -> std::optional<double> {
            std::mt19937_64 node(seed + static_cast<uint64_t>(j * SURFACE_NODES + i));
            std::uniform_real_distribution<double> unit(0.0, 1.0);
            if (isDrawn(undefined, unit(node))) return std::nullopt;
            if (!isDrawn(beyond, unit(node))) return kind->low + unit(node) * (kind->high - kind->low);
            const double past = unit(node) * kind->reach;
            return unit(node) < 0.5 ? kind->low - past : kind->high + past;
        };
    }

    /// A node in a share `share` of the nodes; `some` takes about a third.
    static bool isDrawn(Share share, double draw) {
        return share == Share::ALL || (share == Share::SOME && draw < 1.0 / 3.0);
    }
};

Share drawShare(std::mt19937_64& random) {
    return static_cast<Share>(std::uniform_int_distribution<int>(0, 2)(random));
}

class SequenceSurfaceFilesTest : public test::SurfaceSequences {};

TEST_F(SequenceSurfaceFilesTest, ASurfaceFileOfAnyToolAndAnyValuesIsRefusedNamingItOrRunsWithoutError) {
    const test::PropertyCases cases("ASurfaceFileOfAnyToolAndAnyValuesIsRefusedNamingItOrRunsWithoutError",
                                    40);
    std::mt19937_64 random(cases.seed);
    for (int n = 0; n < cases.count; ++n) {
        // One to all of the kinds, each in a file of its own.
        std::vector<DrawnFile> files;
        while (files.empty()) {
            for (const SurfaceKind& kind : KINDS) {
                if (std::bernoulli_distribution(0.4)(random)) {
                    const GridWriter* writer = &WRITERS[std::uniform_int_distribution<size_t>(0, 4)(random)];
                    files.push_back({&kind, writer, drawShare(random), drawShare(random), random()});
                }
            }
        }
        std::string lines;
        std::string described;
        bool anyWithoutValue = false;
        for (const DrawnFile& file : files) {
            write(file.kind->file, file.writer->write(file.values()));
            lines += std::string(file.kind->keyword) + " = @" + file.kind->file + "\n" + file.kind->beside;
            described += "\n" + file.describe();
            anyWithoutValue = anyWithoutValue || file.undefined == Share::ALL;
        }
        SCOPED_TRACE("case " + std::to_string(n) + ":" + described);
        const std::string tag = std::to_string(n);
        const int code = runAfterSaved(lines, tag);
        if (code == RunStatusCode::SUCCESS) {
            EXPECT_FALSE(anyWithoutValue) << log();
            EXPECT_EQ(countLevel(ERROR), 0) << log();
            continue;
        }
        // Values taken may leave a new channel no route down the flow (a topography drawn node by node
        // holds pits): the run stops at its first iteration, saying so.
        if (code == RunStatusCode::NO_ROUTE) {
            EXPECT_FALSE(anyWithoutValue) << log();
            EXPECT_EQ(countHolding(ERROR, "Cannot construct initial route for the channel"), 1) << log();
            continue;
        }
        EXPECT_EQ(code, RunStatusCode::INIT_FAILED) << log();
        int naming = 0;
        for (const DrawnFile& file : files) naming += countHolding(ERROR, folder() + file.kind->file);
        EXPECT_GE(naming, 1) << log();
        EXPECT_TRUE(isAsSaved(tag));
    }
}

// The import gives an undefined node the value of a neighbour or the map's mean, takes a negative value
// as 0 and one above the largest erodibility as that largest: a map with no defined value has no mean
// to give, and is refused whatever program wrote it.
TEST_F(SequenceSurfaceFilesTest, AnErodibilityMapWithoutADefinedValueIsRefusedNamingIt) {
    const NodeValue none = [](int, int) { return std::nullopt; };
    int n = 0;
    for (const GridWriter& writer : {WRITERS[0], WRITERS[1], WRITERS[2], WRITERS[3]}) {
        SCOPED_TRACE(writer.name);
        write("emap.grid", writer.write(none));
        expectRefusedAsFound("EMAP_FILE = @emap.grid\n",
                             "Cannot read erodibility map from input file: " + folder() +
                                 "emap.grid:\nEvery value of the grid is undefined",
                             "none" + std::to_string(n++));
    }
    // Some nodes undefined, the others beyond the range on both sides: the map is taken.
    write("emap.grid", ravolKvx([](int i, int j) -> std::optional<double> {
              if (i < 20) return std::nullopt;
              return j < 20 ? -1e-7 : 5e-7;
          }));
    EXPECT_EQ(runAfterSaved("EMAP_FILE = @emap.grid\n", "some", "TRACE_LEVEL = 5\n"), 0) << log();
    EXPECT_GE(countHolding(test::DEBUG, "is undefined and has been set to emap mean value"), 1) << log();
    EXPECT_GE(countHolding(test::DEBUG, "is > to maximal value and has been set to 2e-07"), 1) << log();
}

}  // namespace
}  // namespace ravol
