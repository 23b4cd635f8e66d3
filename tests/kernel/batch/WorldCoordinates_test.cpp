// A domain placed at world coordinates, as geologists place it (a UTM easting and northing, a
// rotated grid, a lag with many digits), through every writer whose file is read back: each
// header and each value read back is the very double that was written.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BatchRunning.h"
#include "interface/RunStatus.h"
#include "interface/iParameters.h"
#include "kernel/batch/BatchSources.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/geometry/Centerline.h"
#include "kernel/foundation/grids/GridFormat.h"
#include "kernel/foundation/grids/GridReal.h"
#include "kernel/foundation/grids/Topo.h"
#include "kernel/wells/Core.h"

namespace ravol {
namespace {

// The coordinates need more digits than a stream prints by default: at six significant digits OX
// would become 500123 and OY 4.00012e+06, so a writer that drops digits is caught. SetUp repeats
// these numbers as batch text, and the two must be changed together.
constexpr double OX = 500123.37;
constexpr double OY = 4000123.51;
constexpr double ROTATION = 17.3;
constexpr double LAG = 24.9876543;
constexpr int32_t NODES = 40;

/// One value as written and as read back.
struct Reread {
    std::string what;
    double written;
    double read;
};
using Rereads = std::vector<Reread>;

/// The first pair that differs, or the first pair when none does: one line per writer on failure.
Reread firstDifference(const Rereads& pairs) {
    for (const Reread& pair : pairs) {
        // The comparison is exact, with no tolerance: a difference in the last bit counts.
        if (pair.read != pair.written) return pair;
    }
    // An empty list gives a pair of 0 and 1, which differ, so comparing nothing fails in the
    // caller instead of passing.
    return pairs.empty() ? Reread{"nothing read", 0.0, 1.0} : pairs.front();
}

/// The geometry of a grid file's header against the values it was written from.
Rereads header(const GridReal& read, const Point3D& location, double dz) {
    // A 2-D grid has no z geometry to compare, so its z entries set the written value against
    // itself and can't fail.
    return {{"location x", location.get_abscissa(), read.get_location().get_abscissa()},
            {"location y", location.get_ordinate(), read.get_location().get_ordinate()},
            {"location z", location.get_z(), read.is_3d() ? read.get_location().get_z() : location.get_z()},
            {"rotation", ROTATION, read.get_rotation()},
            {"lag x", LAG, read.get_dx()},
            {"lag y", LAG, read.get_dy()},
            {"lag z", dz, read.is_3d() ? read.get_dz() : dz}};
}

/// Every node of a 2-D grid against the same node of another.
Reread sameValues(const GridReal& written, const GridReal& read) {
    Rereads pairs;
    for (int32_t j = 0; j < written.get_ny(); ++j) {
        for (int32_t i = 0; i < written.get_nx(); ++i) {
            double w = 0.0;
            // The two variables start from different values, so a node for which neither call
            // stores anything is still reported as a difference.
            double r = UNDEFINED_REAL;
            written.get_value_2d(i, j, w);
            read.get_value_2d(i, j, r);
            pairs.push_back({"node " + std::to_string(i) + "," + std::to_string(j), w, r});
        }
    }
    return firstDifference(pairs);
}

/// The head and every sample bottom of a core against another's.
Reread samePoints(const Core& written, const Core& read) {
    Rereads pairs = {{"head x", written.getLocation().get_abscissa(), read.getLocation().get_abscissa()},
                     {"head y", written.getLocation().get_ordinate(), read.getLocation().get_ordinate()},
                     {"head z", written.getZ(), read.getZ()},
                     {"samples", static_cast<double>(written.samples().size()),
                      static_cast<double>(read.samples().size())}};
    // Stops at the shorter core to stay within both lists. A difference in length still shows,
    // because the sample counts are compared in the pairs above.
    for (size_t k = 0; k < written.samples().size() && k < read.samples().size(); ++k) {
        const CoreSample& w = written.samples()[k];
        const CoreSample& r = read.samples()[k];
        const std::string sample = "sample " + std::to_string(k) + " bottom ";
        pairs.push_back({sample + "x", w._bottomXY.get_abscissa(), r._bottomXY.get_abscissa()});
        pairs.push_back({sample + "y", w._bottomXY.get_ordinate(), r._bottomXY.get_ordinate()});
        pairs.push_back({sample + "z", w._bottom, r._bottom});
    }
    return firstDifference(pairs);
}

/// A keyword's value in a keyword text ("KEY=value" lines), read as the batch reader reads it.
double keywordValue(const std::string& text, const std::string& keyword) {
    // The newline in front ties the keyword to the start of a line, so it isn't found inside a
    // longer name. A keyword on the very first line of the text would not be found either.
    const size_t start = text.find("\n" + keyword + "=");
    double value = UNDEFINED_REAL;
    if (start == std::string::npos) return value;
    // The 2 skips the newline and the equals sign: DOMAIN_OX has 9 characters, so a match at 100
    // puts the value at 111. On a last line without a newline, substr cuts the oversized count at
    // the end of the text.
    const size_t from = start + keyword.size() + 2;
    NumberText::parseDoubleExact(text.substr(from, text.find('\n', from) - from), value);
    return value;
}

/// A short fluvial run on a domain at world coordinates.
class WorldCoordinates : public test::BatchRunning {
protected:
    void SetUp() override {
        BatchRunning::SetUp();
        const std::string n = std::to_string(NODES);
        // A fatal failure here keeps the test body from running, so no writer is tried on a
        // simulator whose run failed.
        ASSERT_EQ(
            loadAndRun("[GLOBAL]\nTOPO_FILE = @topo.txt\n[NEW_SEQ]\nDOMAIN_NX = " + n + "\nDOMAIN_NY = " + n +
                       "\nSIM_SEED = 4321\nDOMAIN_OX = 500123.37\nDOMAIN_OY = 4000123.51\n"
                       "DOMAIN_GRID_DIR = 17.3\nDOMAIN_DX = 24.9876543\nDOMAIN_DY = 24.9876543\n"
                       "LAUNCH_IT = 20\n"),
            RunStatusCode::SUCCESS)
            << log();
    }

    /// A 2-D grid on the domain's nodes holding the northing of each node.
    GridReal northings() {
        GridReal grid;
        grid.init_2d(LAG, LAG, NODES, NODES, 0.0, 0.0, 0.0);
        grid.set_location(OX, OY, 0.0);
        grid.set_rotation(ROTATION);
        // Northings on a rotated grid change with both i and j and carry many digits, so swapped
        // axes, shifted nodes and lost digits all show up as differing values.
        for (int32_t j = 0; j < NODES; ++j)
            for (int32_t i = 0; i < NODES; ++i)
                grid.set_value_2d(i, j, domain().indexToGeo(i, j).get_ordinate());
        return grid;
    }

    /// The northings written in a format without geometry and read back into the same geometry.
    Rereads valuesThrough(GridFormat format, const std::string& name) {
        GridReal written = northings();
        if (!written.write_file(folder() + name, &tracer(), format, "+X +Y +Z")) return {};
        // The file carries no geometry, so the grid that reads it must already have the size,
        // lags, origin and rotation of the written one.
        GridReal read = northings();
        // Wipes the values that came with the geometry. Otherwise a reader that stored nothing
        // would still match the written grid.
        for (int32_t j = 0; j < NODES; ++j)
            for (int32_t i = 0; i < NODES; ++i) read.set_value_2d(i, j, UNDEFINED_REAL);
        if (!read.read_file(folder() + name)) return {};
        return {sameValues(written, read)};
    }

    // Saves the topography and compares the file with the Topo that the same simulator hands over
    // in memory. Both calls take the same last two arguments, so that they describe the same
    // surface.
    Rereads topography() {
        if (!_simulator->saveTopo(folder() + "topo.kvx", GRID_FORMAT_KVX, "+X +Y +Z", false, INT_MAX))
            return {};
        Topo written;
        Topo read;
        if (!_simulator->getTopo(written, false, INT_MAX) || !read.read_file(folder() + "topo.kvx"))
            return {};
        Rereads pairs = header(read, Point3D(OX, OY, 0.0), 0.0);
        pairs.push_back(sameValues(written, read));
        return pairs;
    }

    // Saves 20 layers of 0.1 m, 2 m in all, from the domain's lowest bottom upwards. Just the
    // header is compared here, not the cell contents.
    Rereads block() {
        const double bottom = domain().getBottomMinGeo();
        const double dz = 0.1;
        if (!domain().saveSimu(folder() + "block.kvx", dz, true, true, false, bottom, bottom + 20 * dz,
                               "+X +Y +Z")) {
            return {};
        }
        GridReal read;
        if (!read.read_file(folder() + "block.kvx")) return {};
        // The expected z is the centre of the lowest layer, 0.05 m above the bottom, not the
        // bottom itself.
        return header(read, Point3D(OX, OY, bottom + dz / 2.0), dz);
    }

    // Reads a header composed here by hand, with its numbers in round-trip text. The limits span 2
    // lags in x and 1 in y, which fits 2 rows of 3 nodes and the six values at the end.
    Rereads cps3() {
        using NumberText::roundTrip;
        const std::string text = "FSASCI 0 1 COMPUTED 0 1e30\nFSATTR 0 0\nFSLIMI " + roundTrip(OX) + " " +
                                 roundTrip(OX + 2 * LAG) + " " + roundTrip(OY) + " " + roundTrip(OY + LAG) +
                                 " 0 5\nFSNROW 2 3\nFSXINC " + roundTrip(LAG) + " " + roundTrip(LAG) +
                                 "\n->MSMODL\n0 1 2\n3 4 5\n";
        GridReal read;
        // The text holds no rotation, so it is set beforehand, and the header check then shows
        // that reading leaves it alone.
        read.set_rotation(ROTATION);
        if (!read.read_file(write("grid.cps", text))) return {};
        return header(read, Point3D(OX, OY, 0.0), 0.0);
    }

    // Compares the saved centerline with the one the simulator returns, point by point. The point
    // counts come first in the list, so a difference in length is reported ahead of any
    // coordinate.
    Rereads centerline() {
        Centerline written;
        Centerline read;
        if (!_simulator->saveCenterline(folder() + "centerline.txt") || !_simulator->getCenterline(written) ||
            !read.read(folder() + "centerline.txt")) {
            return {};
        }
        Rereads pairs = {{"points", static_cast<double>(written.size()), static_cast<double>(read.size())}};
        for (int k = 0; k < written.size(); ++k) {
            const Point3D w = written.getPoint(k);
            const Point3D r = read.getPoint(k);
            pairs.push_back({"point " + std::to_string(k) + " x", w.get_abscissa(), r.get_abscissa()});
            pairs.push_back({"point " + std::to_string(k) + " y", w.get_ordinate(), r.get_ordinate()});
            pairs.push_back({"point " + std::to_string(k) + " z", w.get_z(), r.get_z()});
        }
        return {firstDifference(pairs)};
    }

    /// A core written as a keyword well file and read back.
    Rereads wellFile(Core written) {
        Core read("W", nullptr);
        if (written.samples().empty() || !written.writeWellFile(folder() + "well.txt", "world well") ||
            !read.readWellFile(folder() + "well.txt")) {
            // Reports the messages of both cores, since the empty list returned below tells the
            // test just that something failed, not why.
            ADD_FAILURE() << written.getMessage() << read.getMessage();
            return {};
        }
        return {samePoints(written, read)};
    }

    /// A vertical well at a node of the rotated grid, as the window extracts one from the block.
    Rereads verticalWell() {
        Core core("W", nullptr);
        const Point2D head = domain().indexToGeo(7, 5);
        core.setLocation(head);
        core.setZ(12.3456789);
        // Both samples get the head's x and y, which makes the well vertical. Their bottoms,
        // 11.1111111 and then 9.87654321, are elevations going down from the head at 12.3456789,
        // not depths.
        const double x = head.get_abscissa();
        const double y = head.get_ordinate();
        const uint8_t grain = 3;
        if (!core.addSample(8, x, y, 11.1111111, 17, grain, "OB", UNDEFINED_REAL, "") ||
            !core.addSample(2, x, y, 9.87654321, 5, grain, "PB", UNDEFINED_REAL, "")) {
            return {};
        }
        return wellFile(core);
    }

    /// A LAS log along a deviated trajectory at world coordinates, as the project imports it.
    Rereads lasWell() {
        const std::string las =
            "~Version information\n VERS.   2.0 : CWLS log ASCII standard\n WRAP.   NO : one line\n"
            "~Well information\n STRT.M   0.0 : start\n STOP.M   3.0 : stop\n STEP.M   1.0 : step\n"
            " NULL.   -999.25 : null\n WELL.   W-12 : name\n~Curve information\n DEPT.M  : depth\n"
            " FACIES.  : code\n~A  DEPT  FACIES\n0 10\n1 20\n2 30\n3 40\n";
        // The log's depths 0 to 3 lie between the stations at 0 and 10, and x, y and z all change
        // between those, so the sample positions are not simply copies of numbers in the file.
        const std::string trajectory =
            "MD X Y Z\n~A\n0 500123.37 4000123.51 100.3\n10 500126.71 4000120.13 90.1\n";
        Core imported("W", nullptr);
        if (!imported.readLasWell(write("well.las", las), write("trajectory.txt", trajectory))) return {};
        // The imported core is the reference: what is checked is the well file written from it,
        // not the import itself.
        return wellFile(imported);
    }

    // Reads the saved parameters into a second simulator that has run nothing, so a value can
    // match only if it came through the file and not from the run in SetUp.
    Rereads parameterFile() {
        const std::unique_ptr<iSimulator> other(createSimulator());
        if (!_simulator->saveParameters(folder() + "params.txt") ||
            !other->getParameters()->readFile(folder() + "params.txt")) {
            return {};
        }
        // The reference points into the second simulator and is valid only as long as that object
        // lives, which is until this method returns.
        const iParameters& read = *other->getParameters();
        return {{"DOMAIN_OX", OX, read.getDouble("DOMAIN_OX")},
                {"DOMAIN_OY", OY, read.getDouble("DOMAIN_OY")},
                {"DOMAIN_GRID_DIR", ROTATION, read.getDouble("DOMAIN_GRID_DIR")},
                {"DOMAIN_DX", LAG, read.getDouble("DOMAIN_DX")}};
    }

    // Compares the exported text itself, one keyword at a time, without loading it into a
    // simulator. KVX_ZBOT has no constant here, so the domain's own lowest bottom is the expected
    // value.
    Rereads exportedBatch() {
        if (!BatchRunner::exportBatch(folder() + "export.txt", _simulator.get(), BatchSources())) return {};
        const std::string text = content("export.txt");
        return {{"DOMAIN_OX", OX, keywordValue(text, "DOMAIN_OX")},
                {"DOMAIN_OY", OY, keywordValue(text, "DOMAIN_OY")},
                {"DOMAIN_GRID_DIR", ROTATION, keywordValue(text, "DOMAIN_GRID_DIR")},
                {"DOMAIN_DX", LAG, keywordValue(text, "DOMAIN_DX")},
                {"KVX_ZBOT", domain().getBottomMinGeo(), keywordValue(text, "KVX_ZBOT")}};
    }
};

TEST_F(WorldCoordinates, EveryFileReadsBackTheDoublesWritten) {
    // All the entries share the fixture's single run, and each gets its own file name in the
    // folder, so one writer's file can't be taken for another's.
    const std::vector<std::pair<std::string, std::function<Rereads()>>> writers = {
        {"KVX topography", [this] { return topography(); }},
        {"KVX block", [this] { return block(); }},
        {"GSLIB values", [this] { return valuesThrough(GRID_FORMAT_GSLIB, "grid.gslib"); }},
        {"ASCII values", [this] { return valuesThrough(GRID_FORMAT_ASCII, "grid.txt"); }},
        {"CPS-3 header", [this] { return cps3(); }},
        {"centerline", [this] { return centerline(); }},
        {"vertical well", [this] { return verticalWell(); }},
        {"LAS well and trajectory", [this] { return lasWell(); }},
        {"params.txt", [this] { return parameterFile(); }},
        {"exported batch file", [this] { return exportedBatch(); }},
    };
    for (const auto& [name, writeAndRead] : writers) {
        SCOPED_TRACE(name);
        const Rereads pairs = writeAndRead();
        // An empty list means that a write or a read returned false. Without this check the loop
        // below would have nothing to compare and the writer would pass.
        EXPECT_FALSE(pairs.empty()) << "written and read back";
        for (const Reread& pair : pairs) {
            // The message uses round-trip text because two doubles that differ only in their last
            // digits would look the same at the usual precision.
            EXPECT_EQ(pair.read, pair.written) << pair.what << ": " << NumberText::roundTrip(pair.written)
                                               << " read back as " << NumberText::roundTrip(pair.read);
        }
    }
}

}  // namespace
}  // namespace ravol
