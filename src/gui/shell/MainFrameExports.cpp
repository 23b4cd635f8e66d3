// The Export menu: a pseudo-well at the crossing of the main graphic window's sections, the
// topography, the erodibility maps, the centerlines, the regular 3-D block, an age horizon and the
// extrapolated topography. Each handler builds its export command from the options in its dialog,
// showing the dialog again until they pass the command's checks, then asks for the file; the
// command has the kernel write it.
#include <wx/string.h>

#include <cstdint>
#include <string>

#include "gui/commands/ExportCommands.h"
#include "gui/console/MessageBoxes.h"
#include "gui/panels/ExportAgeHorizonInputDialog.h"
#include "gui/panels/ExportEmapFromCenterlineInputDialog.h"
#include "gui/panels/ExportEmapInputDialog.h"
#include "gui/panels/ExportExtraTopoInputDialog.h"
#include "gui/panels/ExportSimuInputDialog.h"
#include "gui/panels/ExportTopoInputDialog.h"
#include "gui/shell/MainFrame.h"
#include "gui/views/GraphicWindow.h"
#include "gui/views/InterfaceCanvas.h"
#include "gui/widgets/FileDialogs.h"
#include "gui/widgets/NumericControl.h"
#include "interface/iSimulator.h"
#include "kernel/channel/Network.h"
#include "kernel/deposition/Domain.h"
#include "kernel/engine/Simulator.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/wells/Core.h"

namespace ravol {
namespace {

/// One "Alert" per failed check, in order; true when all passed.
bool passes(const ExportCommand& command) {
    // The loop does not stop at the first refusal, so a user with three wrong fields gets three
    // messages before the dialog comes back, not one per attempt.
    for (const std::string& refusal : command.refusals) MessageBoxes::show(refusal, "Alert");
    return command.passes();
}

/// Shows the dialog, with the values typed, until the command built from them passes its checks;
/// false on Cancel.
template <typename Build>
bool confirmed(wxDialog& dialog, ExportCommand& command, const Build& build) {
    // The same dialog object is shown again, which is what keeps the typed values. After a Cancel,
    // command may still hold the last refused build, so a caller must return on false and not use
    // it.
    while (dialog.ShowModal() == wxID_OK) {
        // Built anew after each OK, because build reads the dialog's fields at the moment it is
        // called.
        command = build();
        if (passes(command)) return true;
    }
    return false;
}

/// The file format and cell order every grid export dialog asks for.
template <typename Options>
Options gridOptions(const ExportDialog& dialog) {
    // Works for any options type with format and cellOrder members; the caller fills in the rest.
    // The dialog's format number is cast, not mapped, so its choices must be numbered in the order
    // of GridFormat.
    Options options;
    options.format = static_cast<GridFormat>(dialog.getFormat());
    options.cellOrder = dialog.getCellsOrder().utf8_string();
    return options;
}

// Copies the fields without judging them. A field left empty arrives as the unset value of
// NumericControl, which the assertions below tie to the one the export commands test for; range
// checks belong to the command's refusals.
BlockExportOptions blockOptions(const ExportSimuInputDialog& d) {
    auto options = gridOptions<BlockExportOptions>(d);
    options.xMin = d.getXMin();
    options.xMax = d.getXMax();
    options.yMin = d.getYMin();
    options.yMax = d.getYMax();
    options.zMin = d.getZMin();
    options.zMax = d.getZMax();
    options.zStep = d.getZStep();
    options.facies = d.getDumpFacies();
    options.grainSize = d.getDumpGrainSize();
    options.age = d.getDumpAge();
    options.undefinedText = d.getUndefinedText().utf8_string();
    return options;
}

// The commands read an empty field as the dialogs give it.
static_assert(GridExportOptions::UNSET_REAL == NumericControl::UNSET_REAL);
static_assert(GridExportOptions::UNSET_INT == NumericControl::UNSET_INT);

}  // namespace

// Shows the refusal itself, so a handler only has to return on false. It is asked before a dialog
// is created, and the handlers that pass on its text use the same words when the write fails.
bool MainFrame::ready_to_export(const char* refusal) const {
    if (_sim->isReady(true)) return true;
    MessageBoxes::show(refusal, "Warning!");
    return false;
}

// The last step of the exports that go through an ExportCommand. A Cancel in the file dialog ends
// it silently; write runs at most once, with a UTF-8 path that is not empty, and its false result
// is the one thing reported here.
void MainFrame::export_to_file(const wxString& title, const std::function<bool(const std::string&)>& write,
                               const char* failure, const char* failure_title) {
    const wxString path = FileDialogs::saveFile(this, title);
    if (path.empty()) return;
    if (!write(path.utf8_string())) MessageBoxes::show(failure, failure_title);
}

void MainFrame::on_export_well(wxCommandEvent&) {
    // The core is extracted through the concrete Simulator class, not through iSimulator. With
    // another implementation the cast gives null and the export is refused below.
    auto* simulator = dynamic_cast<Simulator*>(_sim);
    const GraphicWindow* window = _gws.main_child();
    const InterfaceCanvas* canvas = window != nullptr ? window->_canvas : nullptr;
    // After a batch file, a new project or a journal no graphic window shows the sections.
    if (simulator == nullptr || simulator->getNetwork() == nullptr || canvas == nullptr) {
        MessageBoxes::show("Cannot export well", "Warning!");
        return;
    }
    // The file is asked for before the core is extracted, so a Cancel costs no extraction.
    const wxString path = FileDialogs::saveFile(this, "Save Well");
    if (path.empty()) return;
    // The section positions are shifted by one for the simulator: a section value of 0 becomes
    // index 1. The header text below carries the shifted numbers, so it agrees with the
    // extraction.
    const int32_t i = canvas->state()._xsect._value + 1;
    const int32_t j = canvas->state()._ysect._value + 1;
    Core core = simulator->extractCoreAtIndices(i, j, NumericControl::UNSET_REAL, NumericControl::UNSET_REAL);
    const std::string header = "Vertical well extracted from Ravol simulation (ix=" + NumberText::integer(i) +
                               ",iy=" + NumberText::integer(j) + ")";
    // A core without samples is never written, so it leaves no file behind. Both failures, no
    // samples and a failed write, fall through to the message, which adds the core's own
    // explanation.
    if (!core.samples().empty() && core.writeWellFile(path.utf8_string(), header)) return;
    MessageBoxes::show("Error when saving well:" + core.getMessage(), "Alert");
}

void MainFrame::on_export_topography(wxCommandEvent&) {
    const char* failure = "Cannot export topography";
    if (!ready_to_export(failure)) return;
    // The dialog is given the current iteration, and the options it returns say whether to use an
    // iteration at all and which one.
    ExportTopoInputDialog dialog(_sim->getIteration(), this);
    ExportCommand command;
    // The lambda captures by reference and is called within confirmed only, while the dialog is
    // alive. This pattern returns in the other handlers that have a dialog.
    if (!confirmed(dialog, command, [&] {
            auto options = gridOptions<TopographyExportOptions>(dialog);
            options.useIteration = dialog.getUseIteration();
            options.iteration = dialog.getIteration();
            options.includeWaterDepth = dialog.getIncludeWaterDepth();
            return ExportCommands::topography(*_sim, options);
        }))
        return;
    export_to_file("Save Topography File", command.write, failure);
}

void MainFrame::on_export_erodibility_map(wxCommandEvent&) {
    const char* failure = "Cannot export emap";
    if (!ready_to_export(failure)) return;
    ExportEmapInputDialog dialog(this);
    ExportCommand command;
    if (!confirmed(dialog, command, [&] {
            // This export has no options beyond the shared format and cell order, so the base
            // options type is enough.
            return ExportCommands::erodibilityMap(*_sim, gridOptions<GridExportOptions>(dialog));
        }))
        return;
    export_to_file("Save Erodibility Map in a File", command.write, failure);
}

void MainFrame::on_export_centerline(wxCommandEvent&) {
    const char* failure = "Cannot export centerline";
    if (!ready_to_export(failure)) return;
    // There are no options to ask for, so the command goes straight to the file dialog. The
    // temporary command lives until export_to_file returns, which keeps its write usable for the
    // whole call.
    export_to_file("Save Centerline in Ascii File", ExportCommands::centerline(*_sim).write, failure);
}

void MainFrame::on_export_discrete_centerline(wxCommandEvent&) {
    const char* failure = "Cannot export discrete centerline";
    if (!ready_to_export(failure)) return;
    export_to_file("Save Discrete Centerline in Ascii File", ExportCommands::discreteCenterline(*_sim).write,
                   failure);
}

void MainFrame::on_export_block(wxCommandEvent&) {
    if (!ready_to_export("Cannot export simulation")) return;
    // A simulator can be ready and still be at iteration 0, so this is a check of its own, made
    // before the network and the domain are looked up.
    if (_sim->getIteration() == 0) {
        MessageBoxes::show("Simulation block can't be saved because the simulation is not started",
                           "Warning!");
        return;
    }
    const Network* network = get_network();
    // A missing network and a network without a domain both end as a null domain, so one test
    // below covers the two.
    Domain* domain = network != nullptr ? network->domain() : nullptr;
    if (domain == nullptr) {
        MessageBoxes::show("Cannot export simulation", "Warning!");
        return;
    }
    // The dialog gets the last index on each horizontal axis, counted from 0, and not the number
    // of nodes: 200 nodes along x give 199. The vertical limits are the lowest bottom and the
    // highest top that the domain reports.
    ExportSimuInputDialog d(domain->getNx() - 1, domain->getNy() - 1, domain->getBottomMinGeo(),
                            domain->getTopMaxGeo(), this);
    ExportCommand command;
    if (!confirmed(d, command, [&] { return ExportCommands::block(*domain, blockOptions(d)); })) return;
    // Writing is wrapped so that the progress text appears only once a file has been chosen. The
    // result is kept in a local so that end_progress runs after a failed write too, before the
    // failure message is shown.
    export_to_file(
        "Save 3D Block",
        [&](const std::string& path) {
            set_progress_text("Saving Simulation in file", "");
            const bool saved = command.write(path);
            end_progress();
            return saved;
        },
        "Error when saving simulation", "Alert");
}

void MainFrame::on_export_erodibility_from_centerline(wxCommandEvent&) {
    const char* failure = "Cannot export emap";
    if (!ready_to_export(failure)) return;
    ExportEmapFromCenterlineInputDialog d(this);
    ExportCommand command;
    // The shared grid options are taken first, then the three that belong to this export: the mean
    // and the extensions along x and y.
    if (!confirmed(d, command, [&] {
            auto options = gridOptions<CenterlineMapExportOptions>(d);
            options.mean = d.getMean();
            options.extensionX = d.getExtensionX();
            options.extensionY = d.getExtensionY();
            return ExportCommands::erodibilityFromCenterline(*_sim, options);
        }))
        return;
    export_to_file("Save Emap build from centerline", command.write, failure);
}

void MainFrame::on_export_age_horizon(wxCommandEvent&) {
    const char* failure = "Cannot export age horizon";
    if (!ready_to_export(failure)) return;
    ExportAgeHorizonInputDialog dialog(_sim->getIteration(), this);
    ExportCommand command;
    // The age is the single option, so it is passed directly instead of through an options
    // structure.
    if (!confirmed(dialog, command, [&] { return ExportCommands::ageHorizon(*_sim, dialog.getAge()); }))
        return;
    export_to_file("Save Age Horizon File", command.write, failure);
}

void MainFrame::on_export_extrapolated_topography(wxCommandEvent&) {
    // The menu lists this command only when the debug level is enabled as the menus are built.
    if (!ready_to_export("Cannot export extra topography")) return;
    ExportExtraTopoInputDialog dialog(this);
    ExportCommand command;
    if (!confirmed(dialog, command, [&] {
            return ExportCommands::extrapolatedTopography(*_sim, dialog.getMarginCount(),
                                                          dialog.getDumpModified());
        }))
        return;
    export_to_file("Export Extrapolated Topography", command.write, "Cannot export extrapolated topography");
}

}  // namespace ravol
