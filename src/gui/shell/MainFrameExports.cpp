// The Export menu: a pseudo-well at the crossing of the main graphic window's sections, the
// topography, the erodibility maps, the centerlines, the regular 3-D block, an age horizon and the
// extrapolated topography. Each command checks its options in its dialog, asking again until they
// pass, before it asks for the file; the kernel writes it.
#include <wx/string.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "gui/panels/ExportAgeHorizonInputDialog.h"
#include "gui/panels/ExportEmapFromCenterlineInputDialog.h"
#include "gui/panels/ExportEmapInputDialog.h"
#include "gui/panels/ExportExtraTopoInputDialog.h"
#include "gui/panels/ExportSimuInputDialog.h"
#include "gui/panels/ExportTopoInputDialog.h"
#include "gui/panels/NumericControl.h"
#include "gui/shell/FileDialogs.h"
#include "gui/shell/MainFrame.h"
#include "gui/shell/MessageBoxes.h"
#include "gui/views/GraphicWindow.h"
#include "gui/views/InterfaceCanvas.h"
#include "interface/iSimulator.h"
#include "kernel/channel/Network.h"
#include "kernel/deposition/Domain.h"
#include "kernel/engine/Simulator.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/grids/CellOrder.h"
#include "kernel/wells/Core.h"

namespace ravol {
namespace {

/// The topography as it stands, not at a past iteration.
constexpr int32_t CURRENT_TOPOGRAPHY = INT32_MAX;

struct Check {
    bool failed;
    const char* message;
};

/// One "Alert" per failed check, in order; true when all passed.
bool passes(std::initializer_list<Check> checks) {
    bool passed = true;
    for (const Check& check : checks) {
        if (!check.failed) continue;
        MessageBoxes::show(check.message, "Alert");
        passed = false;
    }
    return passed;
}

/// Shows the dialog, with the values typed, until its checks pass; false on Cancel.
template <typename Checks>
bool confirmed(wxDialog& dialog, const Checks& checks) {
    while (dialog.ShowModal() == wxID_OK) {
        if (checks()) return true;
    }
    return false;
}

bool invalidOrder(const wxString& order) {
    return !is_valid_cell_order(order.utf8_string());
}

bool blockOptionsPass(const ExportSimuInputDialog& d, int32_t nx, int32_t ny) {
    const auto outside = [](int32_t index, int32_t count) { return index < 0 || index >= count; };
    return passes({
        {outside(d.getXMin(), nx), "Minimum X index invalid value !!!"},
        {outside(d.getXMax(), nx) || d.getXMin() >= d.getXMax(), "Maximum X index invalid value !!!"},
        {outside(d.getYMin(), ny), "Minimum Y index invalid value !!!"},
        {outside(d.getYMax(), ny) || d.getYMin() >= d.getYMax(), "Maximum Y index invalid value !!!"},
        {d.getZMin() > d.getZMax(), "Maximum vertical elevation must be greater than minimum"},
        {invalidOrder(d.getCellsOrder()), "Order string is not valid !!!"},
        {!(d.getZStep() > 0), "Vertical discretization step cannot be negative or null!"},
        {!d.getDumpFacies() && !d.getDumpGrainSize() && !d.getDumpAge(),
         "At least one variable should be selected!"},
    });
}

}  // namespace

bool MainFrame::ready_to_export(const char* refusal) const {
    if (_sim->isReady(true)) return true;
    MessageBoxes::show(refusal, "Warning!");
    return false;
}

void MainFrame::export_to_file(const wxString& title, const std::function<bool(const std::string&)>& write,
                               const char* failure, const char* failure_title) {
    const wxString path = FileDialogs::saveFile(this, title);
    if (path.empty()) return;
    if (!write(path.utf8_string())) MessageBoxes::show(failure, failure_title);
}

void MainFrame::on_export_well(wxCommandEvent&) {
    auto* simulator = dynamic_cast<Simulator*>(_sim);
    const GraphicWindow* window = _gws.main_child();
    const InterfaceCanvas* canvas = window != nullptr ? window->_canvas : nullptr;
    // After a batch file, a new project or a journal no graphic window shows the sections.
    if (simulator == nullptr || simulator->getNetwork() == nullptr || canvas == nullptr) {
        MessageBoxes::show("Cannot export well", "Warning!");
        return;
    }
    const wxString path = FileDialogs::saveFile(this, "Save Well");
    if (path.empty()) return;
    const int32_t i = canvas->state()._xsect._value + 1;
    const int32_t j = canvas->state()._ysect._value + 1;
    Core core = simulator->extractCoreAtIndices(i, j, NumericControl::UNSET_REAL, NumericControl::UNSET_REAL);
    const std::string header = "Vertical well extracted from Ravol simulation (ix=" + NumberText::integer(i) +
                               ",iy=" + NumberText::integer(j) + ")";
    if (!core.samples().empty() && core.writeWellFile(path.utf8_string(), header)) return;
    MessageBoxes::show("Error when saving well:" + core.getMessage(), "Alert");
}

void MainFrame::on_export_topography(wxCommandEvent&) {
    const char* failure = "Cannot export topography";
    if (!ready_to_export(failure)) return;
    ExportTopoInputDialog dialog(_sim->getIteration(), this);
    const bool ok = confirmed(dialog, [&] {
        return passes({{invalidOrder(dialog.getCellsOrder()), "Order string is not valid!"},
                       {dialog.getUseIteration() && dialog.getIteration() == 0,
                        "Iteration value cannot be negative or null!"}});
    });
    if (!ok) return;
    const int32_t iteration =
        dialog.getUseIteration() ? static_cast<int32_t>(dialog.getIteration()) : CURRENT_TOPOGRAPHY;
    export_to_file(
        "Save Topography File",
        [&](const std::string& path) {
            return _sim->saveTopo(path, dialog.getFormat(), dialog.getCellsOrder().utf8_string(),
                                  dialog.getIncludeWaterDepth(), iteration);
        },
        failure);
}

void MainFrame::on_export_erodibility_map(wxCommandEvent&) {
    const char* failure = "Cannot export emap";
    if (!ready_to_export(failure)) return;
    ExportEmapInputDialog dialog(this);
    if (!confirmed(dialog, [&] {
            return passes({{invalidOrder(dialog.getCellsOrder()), "Order string is not valid !!!"}});
        }))
        return;
    export_to_file(
        "Save Erodibility Map in a File",
        [&](const std::string& path) {
            return _sim->saveEMap(path, dialog.getFormat(), dialog.getCellsOrder().utf8_string());
        },
        failure);
}

void MainFrame::on_export_centerline(wxCommandEvent&) {
    const char* failure = "Cannot export centerline";
    if (!ready_to_export(failure)) return;
    export_to_file(
        "Save Centerline in Ascii File", [&](const std::string& path) { return _sim->saveCenterline(path); },
        failure);
}

void MainFrame::on_export_discrete_centerline(wxCommandEvent&) {
    const char* failure = "Cannot export discrete centerline";
    if (!ready_to_export(failure)) return;
    export_to_file(
        "Save Discrete Centerline in Ascii File",
        [&](const std::string& path) { return _sim->saveCenterlineDisc(path, 1.0); }, failure);
}

void MainFrame::on_export_block(wxCommandEvent&) {
    if (!ready_to_export("Cannot export simulation")) return;
    if (_sim->getIteration() == 0) {
        MessageBoxes::show("Simulation block can't be saved because the simulation is not started",
                           "Warning!");
        return;
    }
    const Network* network = get_network();
    Domain* domain = network != nullptr ? network->domain() : nullptr;
    if (domain == nullptr) {
        MessageBoxes::show("Cannot export simulation", "Warning!");
        return;
    }
    const int32_t nx = domain->getNx();
    const int32_t ny = domain->getNy();
    ExportSimuInputDialog d(nx - 1, ny - 1, domain->getBottomMinGeo(), domain->getTopMaxGeo(), this);
    if (!confirmed(d, [&] { return blockOptionsPass(d, nx, ny); })) return;
    export_to_file(
        "Save 3D Block",
        [&](const std::string& path) {
            set_progress_text("Saving Simulation in file", "");
            const bool saved = domain->saveSimu(
                path, d.getFormat(), d.getZStep(), d.getXMin(), d.getXMax(), d.getYMin(), d.getYMax(),
                d.getDumpFacies(), d.getDumpGrainSize(), d.getDumpAge(), d.getZMin(), d.getZMax(),
                d.getCellsOrder().utf8_string(), d.getUndefinedText().utf8_string());
            end_progress();
            return saved;
        },
        "Error when saving simulation", "Alert");
}

void MainFrame::on_export_erodibility_from_centerline(wxCommandEvent&) {
    const char* failure = "Cannot export emap";
    if (!ready_to_export(failure)) return;
    ExportEmapFromCenterlineInputDialog d(this);
    // Empty fields would reach the map builder as the undefined value.
    const auto empty = [](double value) { return value == NumericControl::UNSET_REAL; };
    const bool ok = confirmed(d, [&] {
        return passes({{empty(d.getMean()), "Mean of the generated map cannot be empty!"},
                       {empty(d.getExtensionX()), "Extension along X cannot be empty!"},
                       {empty(d.getExtensionY()), "Extension along Y cannot be empty!"}});
    });
    if (!ok) return;
    export_to_file(
        "Save Emap build from centerline",
        [&](const std::string& path) {
            return _sim->saveEMapFromCenterline(path, d.getMean(), d.getExtensionX(), d.getExtensionY(),
                                                d.getFormat(), d.getCellsOrder().utf8_string());
        },
        failure);
}

void MainFrame::on_export_age_horizon(wxCommandEvent&) {
    const char* failure = "Cannot export age horizon";
    if (!ready_to_export(failure)) return;
    ExportAgeHorizonInputDialog dialog(_sim->getIteration(), this);
    if (!confirmed(dialog, [&] {
            return passes({{dialog.getAge() == 0, "Age value cannot be negative or null!"}});
        }))
        return;
    export_to_file(
        "Save Age Horizon File",
        [&](const std::string& path) {
            return _sim->saveAgeHorizon(path, static_cast<int32_t>(dialog.getAge()));
        },
        failure);
}

void MainFrame::on_export_extrapolated_topography(wxCommandEvent&) {
    if (!ready_to_export("Cannot export extra topography")) return;
    ExportExtraTopoInputDialog dialog(this);
    const bool ok = confirmed(dialog, [&] {
        return passes(
            {{dialog.getMarginCount() == NumericControl::UNSET_INT, "Number of margins is not valid!"}});
    });
    if (!ok) return;
    export_to_file(
        "Export Extrapolated Topography",
        [&](const std::string& path) {
            return _sim->saveExtrapolatedTopo(path, dialog.getMarginCount(), !dialog.getDumpModified());
        },
        "Cannot export extrapolated topography");
}

}  // namespace ravol
