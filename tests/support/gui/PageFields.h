#pragma once

#include <wx/defs.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/panels/MiscInput.h"
#include "gui/panels/NetworkInput.h"
#include "gui/project/ProjectGroups.h"

namespace ravol::test {

/// Texts a number field cannot read, as users type them: a decimal comma, a thousands blank, two
/// points, nothing at all.
inline const std::vector<std::string> UNREADABLE_TEXTS = {"8,5", "1 000", "1.5.2", ""};

/// The Miscellaneous page's place in the main window's notebook.
inline constexpr int MISCELLANEOUS_TAB = 8;

/// One field of a parameter page, as the page's description lists it, with a value unlike its
/// default. `run` groups the fields that one run of the window can carry together (the values of a
/// run agree with one another and keep a small run going); a field with `run` 0 is not part of a
/// run, and `why` says where it is kept instead. `value` puts the value into the page's group, as
/// the page collects it once the user typed or ticked it; `id` and `typed` name the field's own
/// control on its page and the text typed there, where it has an id of its own. A field whose page
/// shows, once a run has gone, where the run has got to rather than the value it started from is not
/// `shownAfterARun`.
struct PageFieldCase {
    const char* page;
    const char* field;
    int run;
    std::function<void(ProjectGroups&)> value;
    const char* why = nullptr;
    int id = wxID_ANY;
    const char* typed = nullptr;
    bool shownAfterARun = true;
};

/// The runs that `PAGE_FIELDS` groups its fields into.
inline constexpr int PAGE_FIELD_RUNS = 2;

// clang-format off
/// Every field of every parameter page.
inline const std::vector<PageFieldCase> PAGE_FIELDS = {
    {"Domain", "System Type", 0, nullptr, "a reset of every parameter: each system type's defaults by GroupDefaults and the batch runs of the kernel"},
    {"Domain", "Size or node counts", 0, nullptr, "a way of typing the grid: the node counts the journal holds, DomainInput tests"},
    {"Domain", "Origin X", 1, [](ProjectGroups& g) { g.domain.originX = 1000; }},
    {"Domain", "Origin Y", 1, [](ProjectGroups& g) { g.domain.originY = 2000; }},
    {"Domain", "Lag X", 2, [](ProjectGroups& g) { g.domain.lagX = 12; g.domain.length = 12 * 59; }},
    {"Domain", "Lag Y", 2, [](ProjectGroups& g) { g.domain.lagY = 11; g.domain.width = 11 * 49; }},
    {"Domain", "Grid Direction", 1, [](ProjectGroups& g) { g.domain.gridDirection = 10; }},
    {"Domain", "Z Reference Level", 2, [](ProjectGroups& g) { g.domain.zReference = 5; }},
    {"Domain", "Flattening Surface File", 0, nullptr, "an imported file: ProjectImports and MainFrameImports"},
    {"Seed", "Seed Value", 1, [](ProjectGroups& g) { g.simu.seed = 31; }, nullptr, wxID_ANY, nullptr, false},
    {"Surface", "Surface type, elevation and operation", 2, [](ProjectGroups& g) { g.surface.type = SurfaceParams::CONSTANT_SURFACE; g.surface.constantElevation = 100; }},
    {"Surface", "Filling Facies", 0, nullptr, "used only by the replace and aggrade operations, which change the topography: SurfaceInput and SurfaceParams tests"},
    {"Surface", "Surface, Erosive Surface and Tectonic Files", 0, nullptr, "imported files: ProjectImports and MainFrameImports"},
    {"Wells", "Wells and their classes", 0, nullptr, "imported files: ProjectWells and WellsInput"},
    {"Wells", "Relaxation Parameter", 1, [](ProjectGroups& g) { g.wells.relaxation = 15; }},
    {"Wells", "Closure activated and its limit", 1, [](ProjectGroups& g) { g.wells.closure_on = true; g.wells.closure = 0.2; }},
    {"Wells", "Stop simulation when all wells are honored", 0, nullptr, "stops a run at once without wells: WellsParams and ProjectWells"},
    {"Channel", "Width", 1, [](ProjectGroups& g) { g.network.width = 40; }, nullptr, NetworkInput::ID_WIDTH, "40"},
    {"Channel", "Max Depth", 1, [](ProjectGroups& g) { g.network.maxDepth = 3.5; }},
    {"Channel", "Wavelength", 1, [](ProjectGroups& g) { g.network.wavelength = 450; }, nullptr, NetworkInput::ID_WAVELENGTH, "450"},
    {"Channel", "Dimension Factor", 2, [](ProjectGroups& g) { g.network.dimensionFactor = 1.2; }},
    {"Channel", "Scale", 2, [](ProjectGroups& g) { g.network.scale.kind = 1; g.network.scale.min = 90; g.network.scale.max = 110; }},
    {"Channel", "Domain Margin", 1, [](ProjectGroups& g) { g.network.margin = 10; }},
    {"Channel", "Flow Direction", 1, [](ProjectGroups& g) { g.network.flowDirection = 80; }},
    {"Channel", "Slope Along Flow Direction", 2, [](ProjectGroups& g) { g.network.slope = 0.002; }},
    {"Channel", "Centerline file or toss point", 0, nullptr, "an imported file or a point picked on a view: MainFrameChannel and NetworkParams"},
    {"Erodibility", "Coefficient", 1, [](ProjectGroups& g) { g.erodibility.coefficient = 5e-8; }},
    {"Erodibility", "From a map, its file and offset", 0, nullptr, "an imported file: ErodibilityInput and ProjectImports"},
    {"Avulsions", "Levee breach during overbank flow", 2, [](ProjectGroups& g) { g.avulsion.leveeBreachOverbank = true; }},
    {"Avulsions", "Levee breach frequency", 1, [](ProjectGroups& g) { g.avulsion.local = {2, 280, 30}; }},
    {"Avulsions", "Regional frequency", 2, [](ProjectGroups& g) { g.avulsion.regional = {1, 300, 500}; }},
    {"Avulsions", "No splay at levee breach", 1, [](ProjectGroups& g) { g.avulsion.noSplay = true; }},
    {"Avulsions", "Probability CSI to CSII", 1, [](ProjectGroups& g) { g.avulsion.csiToCsiiProbability = 0.7; }},
    {"Avulsions", "Probability CSII to CSIII", 2, [](ProjectGroups& g) { g.avulsion.newCsChannelProbability = 0.6; }},
    {"Equilibrium Profile", "Initial Elevation", 2, [](ProjectGroups& g) { g.equilibriumProfile.initialElevation = 2; }, nullptr, wxID_ANY, nullptr, false},
    {"Equilibrium Profile", "Frequency and intensity", 2, [](ProjectGroups& g) { g.equilibriumProfile.changes = {1, 20, 100}; g.equilibriumProfile.variation.constant = 0.3; }},
    {"Aggradation", "Type", 2, [](ProjectGroups& g) { g.aggradation.type = 0; }},
    {"Aggradation", "Thickness exp. decrease", 1, [](ProjectGroups& g) { g.aggradation.thicknessDecrease = 800; }},
    {"Aggradation", "Levee width", 1, [](ProjectGroups& g) { g.aggradation.leveeWidth = 5; }},
    {"Aggradation", "Turbiditic aggradation height coefficient", 2, [](ProjectGroups& g) { g.aggradation.turbiditeHeightCoef = 2; }},
    {"Aggradation", "Randomize lambda", 1, [](ProjectGroups& g) { g.aggradation.randomizeLambda = false; }},
    {"Aggradation", "Frequency", 1, [](ProjectGroups& g) { g.aggradation.occurrence = {1, 20, 70}; }},
    {"Aggradation", "Intensity", 2, [](ProjectGroups& g) { g.aggradation.thickness.kind = 0; g.aggradation.thickness.constant = 0.15; }},
    {"Aggradation", "Peatland proportion", 1, [](ProjectGroups& g) { g.aggradation.peatlandProportion = 5; }},
    {"Aggradation", "Pelagic/Draping intensity", 2, [](ProjectGroups& g) { g.aggradation.drapingIntensity = 0.5; }},
    {"Aggradation", "Draping Facies", 2, [](ProjectGroups& g) { g.aggradation.drapingFacies = 13; }},
    {"Grain Size", "Variable grain size and its Rouse threshold", 1, [](ProjectGroups& g) { g.grainsize.pb = true; g.grainsize.rouseThreshold = 0.7; }},
    {"Grain Size", "Quick Initial Concentration", 1, [](ProjectGroups& g) { g.grainsize.quickC0 = true; }},
    {"Grain Size", "Optimized bounds", 0, nullptr, "a choice of its own among the grain-size formulas: GrainsizeInput and GrainsizeParams"},
    {"Grain Size", "Global Concentration", 1, [](ProjectGroups& g) { g.sediment.meanConcentration = 0.02; }},
    {"Grain Size", "Sediment volume of each class", 0, nullptr, "shares that must add up: SedimentInput and SedimentParams"},
    {"Grain Size", "Mass Balance and its coefficient", 2, [](ProjectGroups& g) { g.massBalance.active = true; g.massBalance.coefficient = 0.8; }},
    {"Miscellaneous", "Trace Options", 0, nullptr, "the window's own: what the Messages Window shows"},
    {"Miscellaneous", "Debug and Statistics Options", 0, nullptr, "the window's own: the statistics tables a run writes beside the project"},
    {"Miscellaneous", "Avulsion Conditioning by Wells", 1, [](ProjectGroups& g) { g.misc.condAvWells = false; }},
    {"Miscellaneous", "Expel Channel to Honor MP/HP", 2, [](ProjectGroups& g) { g.misc.condWellsAvMp = true; }},
    {"Miscellaneous", "Block Avulsion ... with Ratio", 1, [](ProjectGroups& g) { g.misc.condWellsBlockAvRatio = 0.3; }, nullptr, MiscInput::ID_COND_BLOCK_RATIO, "0.3"},
    {"Miscellaneous", "Block Avulsion to Prevent Depositing MP/HP", 2, [](ProjectGroups& g) { g.misc.condWellsBlockAv = false; }},
    {"Miscellaneous", "Migration Conditioning by Wells at Maximum Distance", 1, [](ProjectGroups& g) { g.misc.condMigWellsFactor = 10; }, nullptr, MiscInput::ID_COND_MIGRATION_FACTOR, "10"},
    {"Miscellaneous", "Migration Conditioning by Wells (clear)", 2, [](ProjectGroups& g) { g.misc.condMigWellsFactor = 2147483647; }},
    {"Miscellaneous", "Force Avulsion to Attract Channel in Sand Wells", 2, [](ProjectGroups& g) { g.misc.condWellsForceAv = false; }},
    {"Miscellaneous", "Curvature Points Lag", 1, [](ProjectGroups& g) { g.misc.curvaturePoints = 5; }, nullptr, MiscInput::ID_CURVATURE_POINTS, "5"},
    {"Miscellaneous", "Sinuosity Updating Period", 1, [](ProjectGroups& g) { g.misc.sinuosityInterval = 3; }, nullptr, MiscInput::ID_SINUOSITY_PERIOD, "3"},
    {"Miscellaneous", "Mean Local Slope Migration (clear)", 2, [](ProjectGroups& g) { g.misc.sinuosityInterval = 0; }},
    {"Miscellaneous", "Scour Factor", 1, [](ProjectGroups& g) { g.misc.scourFactor = 9; }, nullptr, MiscInput::ID_SCOUR_FACTOR, "9"},
    {"Miscellaneous", "Friction Coefficient", 2, [](ProjectGroups& g) { g.misc.frictionCoeff = 0.02; }, nullptr, MiscInput::ID_FRICTION_COEFFICIENT, "0.02"},
    {"Miscellaneous", "Bank Erodibility Coefficient", 1, [](ProjectGroups& g) { g.misc.bankErodCoeff = 0.4; }, nullptr, MiscInput::ID_BANK_ERODIBILITY_COEFFICIENT, "0.4"},
    {"Miscellaneous", "No More Filling of Abandoned Channels", 1, [](ProjectGroups& g) { g.misc.noAbandonedChannelFilling = true; }},
    {"Miscellaneous", "Old Filling of Abandoned Channels", 2, [](ProjectGroups& g) { g.misc.oldFillingAlgorithm = true; }},
};
// clang-format on

}  // namespace ravol::test
