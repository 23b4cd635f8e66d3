#pragma once

#include <cstdint>

#include "gui/commands/ExportCommand.h"
#include "gui/commands/ExportOptions.h"

namespace ravol {

class Domain;
class iSimulator;

/// The commands of the Export menu that write the simulation's grids and centerlines, each built
/// from its options with the checks its dialog must pass. They hold the simulator (or the block)
/// by reference: a command lives no longer than the handler that built it.
namespace ExportCommands {

ExportCommand topography(iSimulator& simulator, const TopographyExportOptions& options);
ExportCommand erodibilityMap(iSimulator& simulator, const GridExportOptions& options);
ExportCommand centerline(iSimulator& simulator);
ExportCommand discreteCenterline(iSimulator& simulator);
/// The regular block of `domain`; it reports its progress through the kernel's Tracer.
ExportCommand block(Domain& domain, const BlockExportOptions& options);
ExportCommand erodibilityFromCenterline(iSimulator& simulator, const CenterlineMapExportOptions& options);
/// The horizon of the deposits of iteration `age`.
ExportCommand ageHorizon(iSimulator& simulator, uint32_t age);
/// The topography extended by `margins` cells; the modified topography when `modified`.
ExportCommand extrapolatedTopography(iSimulator& simulator, int32_t margins, bool modified);

}  // namespace ExportCommands
}  // namespace ravol
