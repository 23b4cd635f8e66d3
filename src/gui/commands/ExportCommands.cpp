/*
 * Turns the options of each export into an ExportCommand: the messages of the checks that failed,
 * plus an action that writes to a path given later. The checks run once, while the command is
 * built, and the action does not repeat them, so the messages must be looked at before it is run.
 * Options are copied into the action, but the simulator or domain is held by reference and must
 * outlive the command.
 */
#include "gui/commands/ExportCommands.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "interface/iSimulator.h"
#include "kernel/deposition/Domain.h"
#include "kernel/foundation/grids/CellOrder.h"

namespace ravol::ExportCommands {
namespace {

/// The topography as it stands, not at a past iteration.
constexpr int32_t CURRENT_TOPOGRAPHY = INT32_MAX;

// A true flag means the option is bad, so conditions are written as the error, not as the
// requirement.
struct Check {
    bool failed;
    const char* message;
};

/// The messages of the failed checks, in order.
std::vector<std::string> failed(std::initializer_list<Check> checks) {
    std::vector<std::string> messages;
    // The conditions were already evaluated when the list was built, so all problems are reported
    // together and no condition may rely on an earlier one having passed.
    for (const Check& check : checks) {
        if (check.failed) messages.emplace_back(check.message);
    }
    return messages;
}

bool invalidOrder(const std::string& order) {
    return !is_valid_cell_order(order);
}

}  // namespace

ExportCommand topography(iSimulator& simulator, const TopographyExportOptions& options) {
    // Without useIteration the iteration field is ignored, its zero test included, and the marker
    // for the current topography goes to saveTopo instead.
    const int32_t iteration =
        options.useIteration ? static_cast<int32_t>(options.iteration) : CURRENT_TOPOGRAPHY;
    return {failed({{invalidOrder(options.cellOrder), "Order string is not valid!"},
                    {options.useIteration && options.iteration == 0,
                     "Iteration value cannot be negative or null!"}}),
            [&simulator, options, iteration](const std::string& path) {
                return simulator.saveTopo(path, options.format, options.cellOrder, options.includeWaterDepth,
                                          iteration);
            }};
}

ExportCommand erodibilityMap(iSimulator& simulator, const GridExportOptions& options) {
    return {failed({{invalidOrder(options.cellOrder), "Order string is not valid !!!"}}),
            [&simulator, options](const std::string& path) {
                return simulator.saveEMap(path, options.format, options.cellOrder);
            }};
}

// There are no options to check, so the message list is empty.
ExportCommand centerline(iSimulator& simulator) {
    return {{}, [&simulator](const std::string& path) { return simulator.saveCenterline(path); }};
}

ExportCommand discreteCenterline(iSimulator& simulator) {
    return {{}, [&simulator](const std::string& path) { return simulator.saveCenterlineDisc(path, 1.0); }};
}

// Indices run from 0 to count - 1 and each maximum must exceed its minimum: with nx = 50, 0 to 49
// passes, while 10 to 10 and 0 to 50 both give the maximum X message. Equal elevations are
// accepted, and !(zStep > 0) refuses NaN as well. The limits are read from the domain now, so a
// command built before a resize would hold outdated checks.
ExportCommand block(Domain& domain, const BlockExportOptions& o) {
    const int32_t nx = domain.getNx();
    const int32_t ny = domain.getNy();
    const auto outside = [](int32_t index, int32_t count) { return index < 0 || index >= count; };
    return {failed({
                {outside(o.xMin, nx), "Minimum X index invalid value !!!"},
                {outside(o.xMax, nx) || o.xMin >= o.xMax, "Maximum X index invalid value !!!"},
                {outside(o.yMin, ny), "Minimum Y index invalid value !!!"},
                {outside(o.yMax, ny) || o.yMin >= o.yMax, "Maximum Y index invalid value !!!"},
                {o.zMin > o.zMax, "Maximum vertical elevation must be greater than minimum"},
                {invalidOrder(o.cellOrder), "Order string is not valid !!!"},
                {!(o.zStep > 0), "Vertical discretization step cannot be negative or null!"},
                {!o.facies && !o.grainSize && !o.age, "At least one variable should be selected!"},
            }),
            [&domain, o](const std::string& path) {
                return domain.saveSimu(path, o.format, o.zStep, o.xMin, o.xMax, o.yMin, o.yMax, o.facies,
                                       o.grainSize, o.age, o.zMin, o.zMax, o.cellOrder, o.undefinedText);
            }};
}

ExportCommand erodibilityFromCenterline(iSimulator& simulator, const CenterlineMapExportOptions& o) {
    // Empty fields would reach the map builder as the undefined value.
    const auto empty = [](double value) { return value == GridExportOptions::UNSET_REAL; };
    return {failed({{empty(o.mean), "Mean of the generated map cannot be empty!"},
                    {empty(o.extensionX), "Extension along X cannot be empty!"},
                    {empty(o.extensionY), "Extension along Y cannot be empty!"}}),
            [&simulator, o](const std::string& path) {
                return simulator.saveEMapFromCenterline(path, o.mean, o.extensionX, o.extensionY, o.format,
                                                        o.cellOrder);
            }};
}

ExportCommand ageHorizon(iSimulator& simulator, uint32_t age) {
    return {failed({{age == 0, "Age value cannot be negative or null!"}}),
            [&simulator, age](const std::string& path) {
                return simulator.saveAgeHorizon(path, static_cast<int32_t>(age));
            }};
}

ExportCommand extrapolatedTopography(iSimulator& simulator, int32_t margins, bool modified) {
    return {failed({{margins == GridExportOptions::UNSET_INT, "Number of margins is not valid!"}}),
            [&simulator, margins, modified](const std::string& path) {
                // saveExtrapolatedTopo is given the opposite flag: modified true is passed as
                // false.
                return simulator.saveExtrapolatedTopo(path, margins, !modified);
            }};
}

}  // namespace ravol::ExportCommands
