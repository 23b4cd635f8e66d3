// What the main window says about the run: the status labels under the buttons, the forecasts
// line and the title.
#include <wx/stattext.h>

#include <climits>
#include <optional>

#include "gui/project/Project.h"
#include "gui/shell/MainFrame.h"
#include "interface/iDomain.h"
#include "interface/iParameters.h"
#include "interface/iSimulator.h"

namespace ravol {

void MainFrame::set_label(wxStaticText* label, const wxString& text) {
    label->SetLabel(text);
    // A text longer than the label's place widens it rather than being cut.
    const int needed = label->GetBestSize().GetWidth();
    if (needed > label->GetMinSize().GetWidth()) {
        label->SetMinSize(wxSize(needed, -1));
        label->GetParent()->Layout();
    }
    // Repainted at once: the next chunk keeps the interface busy.
    label->Refresh();
    label->Update();
}

void MainFrame::update_status(bool rebuild_range) {
    _gws.rebuild_all(rebuild_range);
    wxString sequence;
    if (_project != nullptr && _project->batchRunning()) {
        const Project::BatchProgress batch = _project->batchProgress();
        sequence.Printf("Batch sequence %zu/%zu", batch.sequence, batch.sequences);
        if (batch.iterations)
            sequence += wxString::Format(": %lld", static_cast<long long>(*batch.iterations));
    } else if (_project != nullptr && _project->isJournalActive()) {
        sequence.Printf("Sequence %u/%u: %d", _project->getSequenceIndex() + 1, _project->getNbSequences(),
                        _project->getSequenceIterations());
    }
    set_label(_sequence_label, sequence);
    set_label(_iteration_label,
              wxString::Format("Iteration: %u", _project != nullptr ? _sim->getIteration() : 0U));
    update_indicator_labels();
    update_forecasts();
    update_title();
}

void MainFrame::update_indicator_labels() {
    const double wavelength = _sim->getChannelWavelength();
    set_label(_wavelength_label, wavelength > 0 ? wxString::Format("Wavelength: %.0fm", wavelength)
                                                : wxString("Wavelength: NA"));
    const double sinuosity = _sim->getChannelSinuosity();
    set_label(_sinuosity_label,
              sinuosity > 0 ? wxString::Format("Sinuosity: %4.2f", sinuosity) : wxString("Sinuosity: NA"));
    const int cutoffs = _sim->getNbCutoffs();
    set_label(_cutoffs_label,
              cutoffs > 0 ? wxString::Format("Nb Cutoffs: %d", cutoffs) : wxString("Nb Cutoffs: NA"));
    const int room = _sim->getUpperLimitRoom();
    wxString surface = " ";
    // Only a limit the simulation holds has a fill: a stop set without one finds no room below it.
    if (room != INT_MAX && _project != nullptr && _project->upperLimitLoaded())
        surface = wxString::Format(" Upper Limit: %d%%", 100 - room);
    else if (const iDomain* domain = _sim->getDomain())
        surface = wxString::Format(" Mean Topo: %4.2fm", domain->getMeanTopGeo(true));
    set_label(_surface_label, surface);
}

void MainFrame::update_state_label() {
    const iParameters* parameters = get_parameters();
    const wxString type = parameters->isFluvial() ? "Fluvial" : parameters->isTurbidite() ? "Turbidite" : "";
    wxString state = is_stopped() ? "Ready." : "Simulating...";
    if (!is_stopped() && _project != nullptr && _project->batchRunning()) {
        const std::optional<int> percent = _project->batchProgress().percent;
        if (_run.running()) {
            state = "Running batch file..." + (percent ? wxString::Format(" %d%%", *percent) : wxString());
        } else {
            state = "Batch file paused" + (percent ? wxString::Format(" at %d%%", *percent) : wxString());
        }
    }
    set_label(_state_label, type + " - " + state);
}

void MainFrame::show_chunk() {
    // A batch file's first sequence makes the domain the views draw; the locked pages show the
    // values of the sequence that runs.
    if (_project != nullptr && _project->batchRunning()) {
        _gws.set_data_source(get_network());
        const size_t sequence = _project->batchProgress().sequence;
        if (sequence != _batch_sequence_shown) load_panels();
        _batch_sequence_shown = sequence;
        update_state_label();
    }
    update_status(true);
}

void MainFrame::update_forecasts() {
    // The forecasts of the model in view, from the parameters it runs or ran with; none without one.
    if (_project == nullptr || !_sim->isReady(false)) {
        set_label(_forecasts_label, "");
        return;
    }
    set_label(_forecasts_label,
              wxString::Format("Forecasts: N/G: %.0f%%      AggRate: %.2fm/10000it      MigRate: %.2fm/it",
                               _sim->forecastNetToGross() * 100, _sim->forecastAggradationRate() * 10000,
                               _sim->forecastMigrationRate()));
}

void MainFrame::update_title() {
    wxString title = GetTitle().BeforeFirst('(');
    title += "(" + wxString::FromUTF8(get_parameters()->getVersionString()) + ")  ";
    if (_project != nullptr) {
        title += "[Project: " + wxString::FromUTF8(_project->getName());
        if (!_project->isSaved()) title += " (Modified)";
        title += " ]";
    } else {
        title += "[No Project Defined]";
    }
    SetTitle(title);
}

}  // namespace ravol
