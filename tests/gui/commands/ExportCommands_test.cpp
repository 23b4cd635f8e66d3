// The Export menu's commands without a window: the checks each set of options must pass, with the
// window's texts in order, and a block written from a small domain.
#include "gui/commands/ExportCommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kernel/deposition/Domain.h"
#include "kernel/engine/Simulator.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/parameters/Parameters.h"
#include "support/TempDir.h"

namespace ravol {
namespace {

using Refusals = std::vector<std::string>;

/// A 4 x 3 block of empty columns: enough for the block's index checks and an empty block file.
class BlockExport : public testing::Test {
protected:
    // Options that pass each check, from which a case then spoils what it needs. The maximum
    // indices are inclusive: 4 columns end at 3 and 3 rows end at 2. The minimum indices keep the
    // defaults of BlockExportOptions.
    static BlockExportOptions wholeBlock() {
        BlockExportOptions o;
        o.cellOrder = "+x +y +z";
        o.xMax = 3;
        o.yMax = 2;
        o.zMin = -10.0;
        o.zMax = 0.0;
        o.zStep = 1.0;
        o.facies = true;
        return o;
    }

    // The order of these members matters: the parameters are built from the tracer and the domain
    // from both, and they are destroyed in reverse.
    Tracer _tracer;
    Parameters _parameters{_tracer};
    Domain _domain{&_tracer, &_parameters, 10.0, 10.0, 4, 3, Point2D(0, 0), 0.0, 0.0};
};

// A failed check does not stop the later ones. The refusals pile up in a fixed order and are
// compared as a whole list, so a swapped, missing or extra text fails the case.
TEST_F(BlockExport, EachFailedCheckGivesItsAlertInTheDialogsOrder) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*change)(BlockExportOptions&);
        Refusals refusals;
    };
    // The maximum index must be strictly above the minimum, so a block with xMin and xMax both 2
    // is refused, and it must stay inside the domain, so xMax 4 is refused with 4 columns. Either
    // way the alert names the maximum.
    const std::vector<Case> cases = {
        {"the whole block", [](BlockExportOptions&) {}, {}},
        {"one column wide",
         [](BlockExportOptions& o) { o.xMin = o.xMax = 2; },
         {"Maximum X index invalid value !!!"}},
        {"beyond the last column",
         [](BlockExportOptions& o) { o.xMax = 4; },
         {"Maximum X index invalid value !!!"}},
        {"a negative first row",
         [](BlockExportOptions& o) { o.yMin = -1; },
         {"Minimum Y index invalid value !!!"}},
        {"rows reversed",
         [](BlockExportOptions& o) { o.yMin = 2, o.yMax = 1; },
         {"Maximum Y index invalid value !!!"}},
        {"elevations reversed",
         [](BlockExportOptions& o) { o.zMin = 1.0; },
         {"Maximum vertical elevation must be greater than minimum"}},
        {"an unknown order",
         [](BlockExportOptions& o) { o.cellOrder = "+x +x +z"; },
         {"Order string is not valid !!!"}},
        {"no step",
         [](BlockExportOptions& o) { o.zStep = 0.0; },
         {"Vertical discretization step cannot be negative or null!"}},
        {"no variable",
         [](BlockExportOptions& o) { o.facies = false; },
         {"At least one variable should be selected!"}},
        {"everything wrong",
         [](BlockExportOptions& o) {
             // Going back to the defaults is enough to fail the order, step and variable checks,
             // since nothing below sets them. The indices and the elevation then bring the other
             // five refusals: yMin 5, for instance, lies past the last row, 2, and is also above
             // yMax.
             o = BlockExportOptions();
             o.xMin = -1;
             o.xMax = 4;
             o.yMin = 5;
             o.zMin = 1.0;
         },
         {"Minimum X index invalid value !!!", "Maximum X index invalid value !!!",
          "Minimum Y index invalid value !!!", "Maximum Y index invalid value !!!",
          "Maximum vertical elevation must be greater than minimum", "Order string is not valid !!!",
          "Vertical discretization step cannot be negative or null!",
          "At least one variable should be selected!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy for each case, so no change carries over to the next.
        BlockExportOptions options = wholeBlock();
        c.change(options);
        const ExportCommand command = ExportCommands::block(_domain, options);
        EXPECT_EQ(command.refusals, c.refusals);
        // A command passes exactly when its list of refusals is empty.
        EXPECT_EQ(command.passes(), c.refusals.empty());
    }
}

// Columns without deposits still give a file with some content. The two ASSERTs guard the last
// line, because file_size throws when the file does not exist.
TEST_F(BlockExport, APassingCommandWritesTheBlockFile) {
    const test::TempDir dir;
    const std::string path = (dir.path() / "block.kvx").string();
    const ExportCommand command = ExportCommands::block(_domain, wholeBlock());
    ASSERT_TRUE(command.passes());
    ASSERT_TRUE(command.write(path));
    EXPECT_GT(std::filesystem::file_size(path), 0u);
}

/// The grid exports check what their dialogs hold before any file is asked for; the simulator is
/// only reached by `write`.
TEST(GridExports, RefuseWhatTheirDialogsWouldRefuse) {
    Simulator simulator;
    TopographyExportOptions topography;
    topography.cellOrder = "+x +y +z";
    CenterlineMapExportOptions centerlineMap;
    centerlineMap.cellOrder = "+x +y +z";
    // Changes a copy of the base options and returns just the refusals, since nothing is written
    // in this test. The iteration is unsigned, so 0 is the lowest value it can hold, and it counts
    // only when useIteration is set: the first case passes with 0.
    const auto topographyWith = [&](const char* order, bool useIteration, uint32_t iteration) {
        TopographyExportOptions o = topography;
        o.cellOrder = order;
        o.useIteration = useIteration;
        o.iteration = iteration;
        return ExportCommands::topography(simulator, o).refusals;
    };
    // The mean and the two extensions are checked one by one, so three empty values give three
    // refusals and a missing Y extension gives its own alone.
    const auto mapWith = [&](double mean, double x, double y) {
        CenterlineMapExportOptions o = centerlineMap;
        o.mean = mean;
        o.extensionX = x;
        o.extensionY = y;
        return ExportCommands::erodibilityFromCenterline(simulator, o).refusals;
    };
    // The order string is the one option set here; the others keep their defaults.
    const auto erodibilityIn = [&](const char* order) {
        GridExportOptions o;
        o.cellOrder = order;
        return ExportCommands::erodibilityMap(simulator, o).refusals;
    };
    // Stands for a real field left empty in the dialog.
    constexpr double unset = GridExportOptions::UNSET_REAL;
    // Unlike the block cases, these hold refusals already computed: the commands run while the
    // table is being filled, and the loop below only compares.
    struct Case {
        const char* what;
        Refusals refusals;
        Refusals expected;
    };
    // The texts are compared to the letter, and they differ between commands: an invalid order
    // ends in "not valid!" for the topography but in "not valid !!!" for the erodibility map. A
    // leading minus and a different axis order are both accepted, while "xyz" and an empty string
    // are not.
    const std::vector<Case> cases = {
        {"topography as it stands", topographyWith("+y +x +z", false, 0), {}},
        {"topography at iteration 0",
         topographyWith("+x +y +z", true, 0),
         {"Iteration value cannot be negative or null!"}},
        {"topography in no order at iteration 0",
         topographyWith("xyz", true, 0),
         {"Order string is not valid!", "Iteration value cannot be negative or null!"}},
        {"erodibility map", erodibilityIn("-x +y +z"), {}},
        {"erodibility map in no order", erodibilityIn(""), {"Order string is not valid !!!"}},
        {"map from the centerline", mapWith(0.5, 100.0, 200.0), {}},
        {"map from the centerline, empty",
         mapWith(unset, unset, unset),
         {"Mean of the generated map cannot be empty!", "Extension along X cannot be empty!",
          "Extension along Y cannot be empty!"}},
        {"map from the centerline, no Y extension",
         mapWith(0.5, 100.0, unset),
         {"Extension along Y cannot be empty!"}},
        {"age horizon", ExportCommands::ageHorizon(simulator, 12).refusals, {}},
        {"age horizon 0",
         ExportCommands::ageHorizon(simulator, 0).refusals,
         {"Age value cannot be negative or null!"}},
        {"extrapolated topography", ExportCommands::extrapolatedTopography(simulator, 3, false).refusals, {}},
        {"extrapolated topography, no margins",
         ExportCommands::extrapolatedTopography(simulator, GridExportOptions::UNSET_INT, false).refusals,
         {"Number of margins is not valid!"}},
        {"centerline", ExportCommands::centerline(simulator).refusals, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.refusals, c.expected);
    }
}

}  // namespace
}  // namespace ravol
