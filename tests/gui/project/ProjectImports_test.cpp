/*
 * Checks how an open project takes in grids, centerlines and wells: which sources are copied,
 * which are converted, which are refused, and under what name the result lands in the project's
 * folders. A fixture creates the project in a temporary folder and answers the geometry dialog
 * through installed callbacks, recording what each call was asked and preset with. The tests write
 * a source text to a separate folder, call an import, then compare the returned name, the stored
 * bytes, the message boxes and the log. Boxes and dialog calls accumulate within a test, so the
 * table-driven cases count from a baseline or clear the record first.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ProjectFolderTest.h"
#include "gui/project/GridGeometryQuery.h"
#include "gui/project/Project.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/grids/GridReal.h"
#include "kernel/wells/WellFileFormat.h"

namespace ravol {
namespace {

namespace fs = std::filesystem;

using GridOperation = bool (Project::*)(const std::string&, std::string&);

// Same shape and location as smallGrid(): 3 by 2 nodes, lags 10 and 20, at (1000, 2000). The order
// here is +X +Y +Z, unlike the one conversions write, so a copy can be told from a rewritten file.
// The fourth value is the undefined marker NA.
const std::string KVX =
    "KVX_DIM 2\nKVX_VERSION 1\nKVX_LOCATION 1000 2000 0\nKVX_ROTATION 0\nKVX_ORIGIN 0 0\n"
    "KVX_NB_NODES 3 2\nKVX_LAGS 10 20\nKVX_ORDER +X +Y +Z\nKVX_NB_VARIABLES 1\nKVX_VARIABLE_1 Z Elevation\n"
    "KVX_UNDEFINED_1 NA\nKVX_VALUES \n1\n2\n3\nNA\n5\n6\n";
/// Six values, i fastest, for a 3 by 2 geometry.
const std::string GSLIB = "map\n1\nVar\n1\n2\n3\n4\n5\n6\n";
// Carries its own geometry, so importing it is expected to raise no dialog.
const std::string CPS3 =
    "FSASCI 0 1 COMPUTED 1\nFSATTR 0 0\nFSLIMI 0 10 0 20\nFSNROW 2 3\nFSXINC 10 10\n->MSMODL: Surface\n"
    "3 2 1\n6 -1 4\n";
// A header with no values. It is recognised well enough for the dialog to be asked, and the
// refusal comes only afterwards, from the conversion.
const std::string GRDECL = "SPECGRID\n3 2 1 1 F /\n";

// Ends inside the well information section on purpose: the WELL line that las() appends still
// belongs to that section.
const std::string LAS_HEAD =
    "~Version information\n VERS.   2.0 : CWLS log ASCII standard\n WRAP.   NO : one line per depth step\n"
    "~Well information\n STRT.M   0.0 : start depth\n STOP.M   3.0 : stop depth\n STEP.M   1.0 : step\n"
    " NULL.   -999.25 : null value\n";
// Four depths, 0 to 3 by 1, agreeing with the STRT, STOP and STEP items of the head.
const std::string LAS_CURVES =
    "~Curve information\n DEPT.M  : depth\n FACIES.  : facies code\n~A\n0 1\n1 2\n2 3\n3 4\n";
/// A LAS well whose WELL item holds `item`.
std::string las(const std::string& item) {
    // The item is inserted unescaped, so a test can put blanks or a path such as "../x" in it.
    return LAS_HEAD + " WELL.   " + item + " : well name\n" + LAS_CURVES;
}
/// Vertical, z 100 at measured depth 0 down to z 90 at 10.
const std::string TRAJECTORY = "MD X Y Z\n~A\n0 5 6 100\n10 5 6 90\n";

/// The 3 by 2 geometry the dialog answers, located at (1000, 2000).
GridParams smallGrid(int32_t nx = 3, int32_t ny = 2) {
    // Other sizes serve to disagree with the source: 4 by 2 needs 8 values where GSLIB holds 6,
    // while 2 by 3 fits a text of six values.
    GridParams geometry;
    geometry.set_2d(10, 20, nx, ny, 0, 0);
    geometry.set_location(1000, 2000, 0);
    return geometry;
}

/// An open project whose grid import dialog is answered here: with `_answer`, or cancelled when it
/// is unset. The Domain page presets 7 by 5 nodes.
class ProjectImports : public test::ProjectFolderTest {
protected:
    // Two callbacks are installed: the first supplies the page's geometry used as a preset, the
    // second stands for the dialog. The second captures this fixture, so it must not outlive it.
    ProjectImports() {
        GridGeometryQuery::install(
            [](GridParams& geometry) {
                // 7 by 5 differs from the answer and from the 40 by 30 domain set later, so a
                // recorded preset shows where it came from.
                geometry = smallGrid(7, 5);
                return true;
            },
            [this](const std::string& path, GridParams& geometry) {
                _asked.push_back(path);
                // Recorded before the answer overwrites it, and before a cancel returns, so a
                // cancelled dialog still leaves its preset to inspect.
                _presets.push_back(geometry);
                if (_cancel) return false;
                geometry = _answer;
                return true;
            });
    }
    // The callbacks are held outside the fixture. Left installed, they would reach into a
    // destroyed object at the next import.
    ~ProjectImports() override { GridGeometryQuery::install(nullptr, nullptr); }

    /// A source file outside the project.
    std::string source(const std::string& name, const std::string& content) {
        // The folder stands beside the project's, so a source never shares a path with its stored
        // copy. Using the same name again replaces the previous content.
        fs::create_directories(_dir.path() / "picked");
        return _dir.write("picked/" + name, content);
    }
    /// The files of a folder of the project whose name holds `fragment`.
    std::vector<std::string> filesHolding(const std::string& folder, const std::string& fragment) const {
        // Only the folder itself is listed, not its subfolders, and in no guaranteed order;
        // callers therefore compare with a list of one name. A leftover temporary holding the
        // fragment would show up as a second entry.
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().find(fragment) != std::string::npos)
                found.push_back(entry.path().filename().string());
        return found;
    }

    // Built before the constructor body runs, hence before the callbacks are installed. It is also
    // destroyed before the base class puts the working folder back.
    std::unique_ptr<Project> _study = created();
    GridParams _answer = smallGrid();
    bool _cancel = false;
    std::vector<std::string> _asked;
    std::vector<GridParams> _presets;
};

// One table covers the three outcomes: imported, refused with a box, and refused silently.
// Whichever it is, the returned name is the source's file name, so a caller must rely on the
// result and not on the name to know whether the import worked.
TEST_F(ProjectImports, GridsAreCopiedOrConvertedOrRefusedWithTheirMessage) {
    struct Case {
        const char* what;
        GridOperation operation;
        std::string file;
        std::string content;
        GridParams answer;
        // True also for some refused files: the question comes before the conversion that finds
        // the values missing or the geometry too large.
        bool asksGeometry;
        /// The box after the source path; empty for none. "!" alone: no box and no result.
        std::string box;
    };
    // Raised when the answered geometry has more nodes than the source has values, 8 against 6 in
    // the case below.
    const std::string wrongCount = "Invalid GSLIB file: the file ends before the last node";
    const Case cases[] = {
        {"KVX copy", &Project::importTopography, "topo.kvx", KVX, smallGrid(), false, ""},
        {"zero-length KVX", &Project::importTopography, "empty.kvx", "", smallGrid(), false, "!"},
        {"GSLIB map", &Project::importErodibility, "map.gslib", GSLIB, smallGrid(), true, ""},
        {"plain ASCII", &Project::importErosive, "grid.asc", "1 2\n3 4\n5 6\n", smallGrid(2, 3), true, ""},
        {"CPS-3", &Project::importTopography, "topo.cps3", CPS3, smallGrid(), false, ""},
        {"GRDECL", &Project::importTopography, "grid.grdecl", GRDECL, smallGrid(), true,
         "Error: Error while converting topo file: |GRDECL grid format is not supported while reading "
         "files!"},
        {"unknown tecto", &Project::importTectonic, "notes.txt", "some words\n", smallGrid(), false,
         "Error: Unknown tecto file format: |"},
        {"unknown emap", &Project::importErodibility, "notes.txt", "some words\n", smallGrid(), false,
         "Error: Unknown emap file format: |"},
        {"GSLIB count", &Project::importFlattening, "big.gslib", GSLIB, smallGrid(4, 2), true,
         "Error: Error while converting flattening file: |" + wrongCount},
        {"huge geometry", &Project::importTectonic, "huge.gslib", GSLIB, smallGrid(100000, 100000), true,
         "Error: Error while converting tecto file: |Wrong grid size: NX = 100000, NY = 100000, NZ = 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Boxes pile up over the loop, so each case is judged by the one it adds.
        const size_t seen = notices().size();
        _asked.clear();
        _answer = c.answer;
        const std::string path = source(c.file, c.content);
        std::string name = "before";
        const bool imported = ((*_study).*c.operation)(path, name);
        // "!" is not empty, so the silent refusal is expected to return false like the refusals
        // with a box.
        EXPECT_EQ(imported, c.box.empty());
        EXPECT_EQ(name, c.file);
        EXPECT_EQ(_asked, c.asksGeometry ? std::vector<std::string>{path} : std::vector<std::string>{});
        if (c.box.empty() || c.box == "!") {
            EXPECT_EQ(notices().size(), seen);
        } else {
            ASSERT_EQ(notices().size(), seen + 1);
            EXPECT_EQ(notices().back().title, "Warning!");
            // The bar marks where the source path goes: "Error: Unknown tecto file format: |"
            // becomes that text followed by the path. Only the start of the box is compared, so it
            // may go on after the expected text.
            const size_t bar = c.box.find('|');
            EXPECT_TRUE(
                notices().back().text.starts_with(c.box.substr(0, bar) + path + c.box.substr(bar + 1)))
                << notices().back().text;
        }
    }
}

// The KVX source keeps its own node order since its bytes are untouched, while a converted grid is
// written with +Y +X +Z. Reading the converted file back proves the values kept their places
// through that reordering.
TEST_F(ProjectImports, AKvxGridIsCopiedByteForByteAndOthersBecomeKvxInTheKernelOrder) {
    std::string name;
    ASSERT_TRUE(_study->importTopography(source("topo.kvx", KVX), name));
    EXPECT_EQ(test::TempDir::read(_study->topographyDir() + "topo.kvx"), KVX);

    ASSERT_TRUE(_study->importErodibility(source("map.gslib", GSLIB), name));
    // The name keeps the source's extension even though the content is now KVX, so the format has
    // to be detected from the content.
    EXPECT_EQ(name, "map.gslib");
    const std::string map = _study->erodibilityDir() + "map.gslib";
    EXPECT_EQ(GridReal::detect_format(map), GRID_FORMAT_KVX);
    EXPECT_NE(test::TempDir::read(map).find("KVX_ORDER +Y +X +Z\n"), std::string::npos);
    GridReal grid;
    ASSERT_TRUE(grid.read_file(map)) << grid.get_last_error();
    EXPECT_EQ(grid.get_nx(), 3);
    EXPECT_EQ(grid.get_ny(), 2);
    // The GSLIB text holds no location; this one comes from the dialog's answer.
    EXPECT_EQ(grid.get_location().get_abscissa(), 1000);
    for (int32_t j = 0; j < 2; ++j) {
        for (int32_t i = 0; i < 3; ++i) {
            double value = 0;
            EXPECT_TRUE(grid.get_value_2d(i, j, value));
            // The source runs i fastest from 1: node (2, 1) is 1 + 2 + 3 = 6, the last value. A
            // swap of i and j in the conversion would show here.
            EXPECT_EQ(value, 1 + i + 3 * j) << i << " " << j;
        }
    }
}

// The preset has two sources. Until the simulator is initialised it is the page's 7 by 5, and a
// warning is logged; afterwards it is the simulator's own domain.
TEST_F(ProjectImports, TheDialogIsPresetFromThePageBeforeTheRunAndFromTheDomainAfter) {
    std::string name;
    ASSERT_TRUE(_study->importErodibility(source("map.gslib", GSLIB), name));
    ASSERT_EQ(_presets.size(), 1u);
    EXPECT_EQ(_presets[0].get_nx(), 7);
    EXPECT_EQ(_presets[0].get_ny(), 5);
    EXPECT_TRUE(_sink.logged(test::WARNING, "Simulator not ready (call init method first)"));

    parameters().setInt("DOMAIN_NX", 40);
    parameters().setInt("DOMAIN_NY", 30);
    ASSERT_TRUE(_study->initSimulator(0, true));
    // The second import needs only its preset. Cancelling makes it return false without a box,
    // since the user chose to stop.
    _cancel = true;
    EXPECT_FALSE(_study->importErodibility(source("map.gslib", GSLIB), name));
    ASSERT_EQ(_presets.size(), 2u);
    EXPECT_EQ(_presets[1].get_nx(), 40);
    EXPECT_EQ(_presets[1].get_ny(), 30);
    EXPECT_TRUE(notices().empty());
}

// The target must hold either its previous content or the whole new one, including when source and
// target are the same file.
TEST_F(ProjectImports, AFileIsReplacedOnlyByACompleteImport) {
    std::string name;
    ASSERT_TRUE(_study->importTopography(source("topo.txt", KVX), name));
    const std::string target = _study->topographyDir() + "topo.txt";
    // Re-imported from the project's own folder: the file stays whole.
    ASSERT_TRUE(_study->importTopography(target, name));
    EXPECT_EQ(test::TempDir::read(target), KVX);
    // A conversion that fails, and an empty source, leave the previous file and no temporary.
    _answer = smallGrid(4, 2);
    // The name is still topo.txt, so this failed conversion aims at the file already stored. Six
    // values cannot fill 4 by 2 nodes.
    EXPECT_FALSE(_study->importTopography(source("topo.txt", GSLIB), name));
    EXPECT_FALSE(_study->importTopography(source("topo.txt", ""), name));
    EXPECT_EQ(test::TempDir::read(target), KVX);
    EXPECT_EQ(filesHolding(_study->topographyDir(), "topo"), std::vector<std::string>{"topo.txt"});
}

// A plain name picked again replaces its earlier import, giving identical bytes and no numbered
// second file.
TEST_F(ProjectImports, TheSameGridPickedTwiceIsConvertedAgainIntoOneFile) {
    std::string name;
    const std::string picked = source("map.gslib", GSLIB);
    ASSERT_TRUE(_study->importErodibility(picked, name));
    const std::string first = test::TempDir::read(_study->erodibilityDir() + "map.gslib");
    ASSERT_TRUE(_study->importErodibility(picked, name));
    EXPECT_EQ(_asked.size(), 2u) << "each conversion asks for the geometry";
    EXPECT_EQ(test::TempDir::read(_study->erodibilityDir() + "map.gslib"), first);
    EXPECT_EQ(filesHolding(_study->erodibilityDir(), "map"), std::vector<std::string>{"map.gslib"});
}

TEST_F(ProjectImports, AMissingFolderIsMadeAndTheCopyIsTraced) {
    // The copy is traced at debug level, so tracing is switched on before the imports whose log
    // lines are checked.
    KernelAccess::tracer()->setTraceManagement(true);
    KernelAccess::tracer()->setVerbosity(5);
    std::string name;
    // One content is copied and the other converted, and both must recreate the folder and log the
    // same line.
    for (const std::string& content : {KVX, GSLIB}) {
        fs::remove_all(_study->flatteningDir());
        const std::string path = source("flat.txt", content);
        ASSERT_TRUE(_study->importFlattening(path, name));
        EXPECT_TRUE(fs::is_regular_file(_study->flatteningDir() + "flat.txt"));
        struct stat folder {};
        ASSERT_EQ(::stat(_study->flatteningDir().c_str(), &folder), 0);
        // The mask keeps the permission bits alone: the recreated folder is open to its owner and
        // nobody else.
        EXPECT_EQ(folder.st_mode & 0777, 0700u);
        EXPECT_TRUE(_sink.logged(test::DEBUG, "   Copying flattening from " + path + " into " +
                                                  _study->flatteningDir() + "flat.txt"));
    }
    fs::remove_all(_study->centerlineDir());
    // A centerline is taken whatever its content, and its CRLF ending is kept as it is.
    ASSERT_TRUE(_study->importCenterline(source("line.txt", "any content\r\n"), name));
    EXPECT_EQ(test::TempDir::read(_study->centerlineDir() + "line.txt"), "any content\r\n");
}

// A LAS well takes its name from the WELL item, a keyword well from its file. The name is set as
// soon as it is known: the LAS file without a trajectory still returns W12, while the unrecognised
// file leaves the caller's name alone.
TEST_F(ProjectImports, WellsAreCopiedOrConvertedUnderAPlainName) {
    const std::string trajectory = source("trajectory.txt", TRAJECTORY);
    std::string crlf = las("W 12 A");
    // The inserted "\r" pushes the newline to at + 1, so the search resumes at at + 2. Resuming
    // any earlier would find the same newline again and never end.
    for (size_t at = crlf.find('\n'); at != std::string::npos; at = crlf.find('\n', at + 2))
        crlf.insert(at, "\r");
    struct Case {
        const char* what;
        std::string file;
        std::string content;
        bool withTrajectory;
        std::string name;
        /// The box after the source path; empty for none.
        std::string box;
    };
    const Case cases[] = {
        {"LAS", "w12.las", las("W12"), true, "W12", ""},
        {"LAS, CRLF lines, blanks in WELL", "crlf.las", crlf, true, "W", ""},
        {"keyword well", "north.txt", "X_WELL=10\nY_WELL=20\n~Ascii\n2 0.5\n", true, "north.txt", ""},
        {"no trajectory", "w12.las", las("W12"), false, "W12",
         "Error: Error reading well file: |\nCannot import LAS well: facies and trajectory files must be "
         "defined"},
        {"WELL item out of the folder", "up.las", las("../x"), true, ".._x", ""},
        {"no format", "notes.txt", "some words\n", true, "before",
         "Warning: Wrong format or file not found: |"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t seen = notices().size();
        const std::string path = source(c.file, c.content);
        std::string name = "before";
        EXPECT_EQ(_study->importWell(path, c.withTrajectory ? trajectory : "", name), c.box.empty());
        EXPECT_EQ(name, c.name);
        if (c.box.empty()) {
            EXPECT_EQ(notices().size(), seen) << notices().back().text;
            // Whether copied or converted, the stored well must be in the standard format.
            EXPECT_EQ(detectWellFileFormat(_study->wellsDir() + c.name), WELL_FILE_STANDARD);
        } else {
            ASSERT_EQ(notices().size(), seen + 1);
            EXPECT_EQ(notices().back().title, "Warning!");
            const size_t bar = c.box.find('|');
            EXPECT_EQ(notices().back().text, c.box.substr(0, bar) + path + c.box.substr(bar + 1));
        }
    }
    // Taken literally from a folder directly under the project's, "../x" would have put the well
    // here.
    EXPECT_FALSE(fs::exists(_dir.path() / "Study.prj" / "x"));
}

// Each kind of import meets names the journal would misread. The import succeeds under an altered
// name, which is returned to the caller, and the reason goes to the log as a warning and not to a
// box.
TEST_F(ProjectImports, AFileWhoseNameTheJournalCannotCarryIsStoredUnderOneItCarriesAndSaysWhich) {
    using Import = std::function<bool(Project&, const std::string&, std::string&)>;
    // Wraps a member function so that grids and centerlines share one signature with wells, which
    // also need a trajectory.
    const auto grid = [](GridOperation operation) {
        return Import([operation](Project& study, const std::string& path, std::string& name) {
            return (study.*operation)(path, name);
        });
    };
    const std::string trajectory = source("trajectory.txt", TRAJECTORY);
    const Import well = [trajectory](Project& study, const std::string& path, std::string& name) {
        return study.importWell(path, trajectory, name);
    };
    const std::string keywordWell = "X_WELL=10\nY_WELL=20\n~Ascii\n2 0.5\n";
    struct Case {
        const char* what;
        Import import;
        std::string file;
        std::string content;
        // Accessor of the folder the import stores into, called on the project once the case runs.
        std::string (Project::*folder)() const;
        std::string stored;
        std::string why;
    };
    // Characters are replaced where they stand, and a misread word gains an underscore before its
    // extension: "12.5" becomes "12_.5". The long name is 230 + 4 = 234 bytes; its stem is cut to
    // 196 so that with ".txt" it is exactly 200.
    const Case cases[] = {
        {"map", grid(&Project::importErodibility), "Top Reservoir.kvx", KVX, &Project::erodibilityDir,
         "Top_Reservoir.kvx", "holds a blank"},
        {"converted erosive surface", grid(&Project::importErosive), "base erosion.gslib", GSLIB,
         &Project::erosiveDir, "base_erosion.gslib", "holds a blank"},
        {"topography", grid(&Project::importTopography), "#top.kvx", KVX, &Project::topographyDir, "_top.kvx",
         "begins with \"#\""},
        {"tectonic map", grid(&Project::importTectonic), "*tecto.kvx", KVX, &Project::tectonicDir,
         "_tecto.kvx", "begins with \"*\""},
        {"flattening surface", grid(&Project::importFlattening), "none", KVX, &Project::flatteningDir,
         "none_", "is \"none\", a word the journal reads otherwise"},
        {"centerline", grid(&Project::importCenterline), "line#2.txt", "any\n", &Project::centerlineDir,
         "line_2.txt", "holds \"#\""},
        {"long centerline", grid(&Project::importCenterline), std::string(230, 'c') + ".txt", "any\n",
         &Project::centerlineDir, std::string(196, 'c') + ".txt", "is longer than 200 bytes"},
        {"keyword well", well, "12.5", keywordWell, &Project::wellsDir, "12_.5", "reads as a number"},
        {"LAS well", well, "w.las", las("none"), &Project::wellsDir, "none_",
         "is \"none\", a word the journal reads otherwise"},
        {"LAS well named as wells are", well, "f11.las", las("15/9-F-11"), &Project::wellsDir, "15_9-F-11",
         "is not a plain file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so the count of one below concerns this import alone.
        _sink.clear();
        const std::string path = source(c.file, c.content);
        std::string name = "before";
        EXPECT_TRUE(c.import(*_study, path, name));
        EXPECT_EQ(name, c.stored);
        const std::string folder = ((*_study).*c.folder)();
        EXPECT_TRUE(fs::is_regular_file(folder + c.stored));
        // Only the sources that are copied can be compared byte for byte; the GSLIB and LAS ones
        // are rewritten.
        if (c.content == KVX || c.content == keywordWell) {
            EXPECT_EQ(test::TempDir::read(folder + c.stored), c.content);
        }
        EXPECT_TRUE(notices().empty());
        EXPECT_EQ(_sink.countLogged(test::WARNING, path + " is imported as " + c.stored + " into " + folder +
                                                       ": its file name " + c.why +
                                                       ", and the journal would not give it back"),
                  1);
    }
}

// An altered name may collide with a file that has nothing to do with the source, so a number is
// added until a free name is found. A plain name picked again is different: it replaces its own
// earlier import.
TEST_F(ProjectImports, ARenamedFileNeverReplacesAnotherOfTheNameItWouldTake) {
    std::string name;
    ASSERT_TRUE(_study->importErodibility(source("Top_Reservoir.kvx", KVX), name));
    // A link left at the next name counts as taken too, and nothing is written through it.
    const std::string outside = _dir.file("outside.kvx");
    // The link's target does not exist, so a check that follows links would report the name as
    // free and the write would create the file outside the project.
    fs::create_symlink(outside, _study->erodibilityDir() + "Top_Reservoir_2.kvx");
    // One more line makes the two contents differ, so the reads below show which file ended up
    // where.
    const std::string other = KVX + "7\n";
    ASSERT_TRUE(_study->importErodibility(source("Top Reservoir.kvx", other), name));
    EXPECT_EQ(name, "Top_Reservoir_3.kvx");
    EXPECT_EQ(test::TempDir::read(_study->erodibilityDir() + "Top_Reservoir.kvx"), KVX);
    EXPECT_EQ(test::TempDir::read(_study->erodibilityDir() + "Top_Reservoir_3.kvx"), other);
    EXPECT_TRUE(fs::is_symlink(_study->erodibilityDir() + "Top_Reservoir_2.kvx"));
    EXPECT_FALSE(fs::exists(outside));
}

// The project is constructed but never created or opened. The imports return false before touching
// the caller's name and show no box, unlike a refused grid in an open project, which does set the
// name.
TEST_F(ProjectImports, NothingIsImportedIntoAProjectNotOpen) {
    const std::unique_ptr<Project> closed = project("Closed");
    const std::string path = source("topo.kvx", KVX);
    for (const GridOperation operation :
         {&Project::importCenterline, &Project::importErodibility, &Project::importErosive,
          &Project::importFlattening, &Project::importTectonic, &Project::importTopography}) {
        std::string name = "before";
        EXPECT_FALSE(((*closed).*operation)(path, name));
        EXPECT_EQ(name, "before");
    }
    std::string name = "before";
    // The empty trajectory would be a fault of its own for a LAS well; here too the refusal stays
    // silent.
    EXPECT_FALSE(closed->importWell(path, "", name));
    EXPECT_EQ(name, "before");
    EXPECT_TRUE(notices().empty());
}

}  // namespace
}  // namespace ravol
