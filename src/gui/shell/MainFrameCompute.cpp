// The Compute menu: vertical proportion curves, the proportion matrix and the bed-thickness
// histograms of the simulated block or of the project's wells, each in a viewer of its own, and
// the comparison of the wells with the simulated columns they lie in.
#include <wx/app.h>

#include "gui/analysis/HistogramCanvas.h"
#include "gui/analysis/VPCCanvas.h"
#include "gui/analysis/WellStatDialog.h"
#include "gui/console/KernelAccess.h"
#include "gui/console/MessageBoxes.h"
#include "gui/project/Project.h"
#include "gui/project/WellsParams.h"
#include "gui/shell/MainFrame.h"
#include "gui/widgets/FileDialogs.h"
#include "interface/iSimulator.h"
#include "kernel/channel/Network.h"
#include "kernel/deposition/Domain.h"

namespace ravol {
namespace {

// The source of a viewer's data. The canvases receive these values as plain integers, so a change
// of numbering here has to be matched by the canvas classes.
constexpr int SIMULATION = 0;
constexpr int WELLS = 1;

}  // namespace

void MainFrame::on_sim_vpc(wxCommandEvent&) {
    open_vpc_view(SIMULATION, false);
}

void MainFrame::on_sim_proportion_matrix(wxCommandEvent&) {
    open_vpc_view(SIMULATION, true);
}

void MainFrame::on_sim_facies_histogram(wxCommandEvent&) {
    open_histogram_view(SIMULATION, false);
}

void MainFrame::on_sim_sand_histogram(wxCommandEvent&) {
    open_histogram_view(SIMULATION, true);
}

void MainFrame::on_wells_vpc(wxCommandEvent&) {
    open_vpc_view(WELLS, false);
}

void MainFrame::on_wells_facies_histogram(wxCommandEvent&) {
    open_histogram_view(WELLS, false);
}

void MainFrame::on_wells_sand_histogram(wxCommandEvent&) {
    open_histogram_view(WELLS, true);
}

// Serves the curves and the matrix alike: matrix is handed to the canvas, and source picks the
// data, the classes and the progress text. The panels are collected before the wells are counted,
// even when the request is then refused for want of a well.
void MainFrame::open_vpc_view(int source, bool matrix) {
    if (!_project) return;
    collect_panels();
    if (source == WELLS && _project->getNbWells() <= 0) {
        MessageBoxes::show("Vertical Proportion Curves can't be computed because there is no well",
                           "Warning!");
        return;
    }
    // The canvas takes two maps: the facies colours of the window, whatever the source, and the
    // classes to count by, which for wells come from the project's own user classes.
    const FaciesColorMap classes = source == WELLS ? wells_color_map() : _facies_colors;
    set_progress_text(source == WELLS ? "Computing VPC on wells" : "Computing VPC on the simulation", "");
    // The canvas computes while it is constructed, which is why the progress text is set just
    // before and ended just after. The main window is its parent, and show_proportion_view then
    // either shows it or destroys it.
    auto* view = new VPCCanvas(_project.get(), 100, _facies_colors, classes, matrix, source, this);
    end_progress();
    show_proportion_view(view, "Vertical Proportion Curves can't be computed!");
}

// Follows the same steps as open_vpc_view. The sand-crossing commands pass cumulative as true,
// which changes the canvas's second argument from 10 to 1000 and its last from 2 to 0; the two
// 1e30 arguments stay the same in both cases.
void MainFrame::open_histogram_view(int source, bool cumulative) {
    if (!_project) return;
    collect_panels();
    if (source == WELLS && _project->getNbWells() <= 0) {
        MessageBoxes::show("Histograms can't be computed because there is no well", "Warning!");
        return;
    }
    const FaciesColorMap classes = source == WELLS ? wells_color_map() : _facies_colors;
    set_progress_text(
        source == WELLS ? "Computing Histogram on wells" : "Computing Histogram on the simulation", "");
    auto* view = new HistogramCanvas(_project.get(), cumulative ? 1000 : 10, _facies_colors, classes, source,
                                     this, cumulative, 1e30, 1e30, cumulative ? 0 : 2);
    end_progress();
    show_proportion_view(view, "Histogram can't be computed!");
}

void MainFrame::on_conditioning_statistics(wxCommandEvent&) {
    if (!_project) return;
    iSimulator* simulator = KernelAccess::simulator();
    // The checks form one chain, so the user sees a single message, for the first condition that
    // fails: a simulation that is not ready is reported before a missing start, and that before
    // missing wells.
    const char* refusal = nullptr;
    if (!simulator->isReady(true)) {
        refusal = "Statistics can't be computed because the simulation is not ready";
    } else if (simulator->getIteration() == 0) {
        refusal = "Statistics can't be computed because the simulation is not started";
    } else if (_project->getNbWells() <= 0) {
        refusal = "Statistics can't be computed because there is no well";
    }
    if (refusal != nullptr) {
        MessageBoxes::show(refusal, "Warning!");
        return;
    }
    const Domain* domain = get_network()->domain();
    WellStat total;
    std::vector<WellStat> perWell;
    if (!domain->computeGlobalConditioningStats(total, perWell)) {
        MessageBoxes::show("Error when computing statistics on conditioning", "Warning!");
        return;
    }
    end_progress();
    WellStatDialog dialog(total, perWell, this);
    // OK in the statistics dialog means save. The file is written from the same total and perWell
    // that the dialog was given, without computing them again.
    if (dialog.ShowModal() != wxID_OK) return;
    const wxString path = FileDialogs::saveFile(this, "Save statistics in file");
    if (!path.empty() && !domain->writeConditioningStats(path.utf8_string(), total, perWell))
        MessageBoxes::show("Error when saving statistics on conditioning", "Warning!");
}

// Needs an open project; both callers return early without one. The map is made afresh from the
// wells parameters at each call, so a viewer opened later follows the classes as they are then.
FaciesColorMap MainFrame::wells_color_map() const {
    WellsParams wells;
    _project->getWellsParams(wells);
    return wells.user_classes.makeColorMap();
}

void MainFrame::show_proportion_view(ProportionCanvas* view, const std::string& failure) {
    if (!view->hasData()) {
        MessageBoxes::show(failure, "Error!");
        // A view without data was never shown, so nobody could close it; it has to be destroyed
        // here and must not be touched afterwards.
        view->Destroy();
        return;
    }
    // The first parameters are asked for while the view is still hidden. wxWidgets defers the
    // deletion of a destroyed top-level window, so the pointer can still be looked up in the list
    // of pending deletions below.
    view->changeParameters(true);
    // A Cancel in the first parameters closes the view.
    if (!wxTheApp->IsScheduledForDestruction(view)) view->Show();
}

}  // namespace ravol
