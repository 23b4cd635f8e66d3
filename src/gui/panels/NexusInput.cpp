/*
 * Lets a user set the channel from three targets, maximum depth, sand body index and net to gross,
 * typed or picked from preset buttons. The fields and button captions stay empty until
 * resetDefaults fills them from the kernel's MeanderCalculator. Applying checks the fields,
 * gathers the targets, asks for confirmation and passes them to the hook given to the constructor,
 * which does the actual update. The grid box is offered only before a run has started, and its
 * last applied state is remembered meanwhile.
 */
#include "gui/panels/NexusInput.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <string>
#include <utility>
#include <vector>

#include "gui/console/KernelAccess.h"
#include "gui/console/MessageBoxes.h"
#include "gui/panels/PageLayout.h"
#include "gui/widgets/NumericControl.h"
#include "gui/widgets/WindowLayout.h"
#include "kernel/channel/MeanderCalculator.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/NumericCast.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/inference/NexusParameters.h"

namespace ravol {
namespace {

constexpr int PRESET_WIDTH = 100;
// The order matters: entry k is the caption of calculator preset k + 1, so "Ribbon" is preset 1
// and "Sheet" preset 3.
constexpr std::array<const char*, 3> INDEX_PRESET_NAMES = {"Ribbon", "Std", "Sheet"};

/// A positive field, empty until the defaults show.
NumericControl* newNexusField(const PageLayout& layout, int id, bool real) {
    // UNSET_REAL makes PageLayout::field skip setValue, which leaves the text empty.
    return layout.field({.real = real, .positive = true}, NumericControl::UNSET_REAL, id);
}

/// The field after its label, then three preset buttons of consecutive ids, unlabelled until the
/// defaults show.
void presetRow(const PageLayout& layout, const wxString& label, NumericControl* field, int firstId,
               std::array<wxButton*, 3>& buttons) {
    std::vector<wxWindow*> items = {layout.label(label), field};
    for (size_t k = 0; k < buttons.size(); ++k) {
        // The id carries the preset's position, which on_click recovers by subtracting the first
        // id.
        buttons[k] = new wxButton(layout.box(), firstId + static_cast<int>(k), wxString(), wxDefaultPosition,
                                  wxSize(PRESET_WIDTH, -1));
        items.push_back(buttons[k]);
    }
    layout.row(items);
}

}  // namespace

NexusInput::NexusInput(wxWindow* parent, ApplyHook applyTargets)
    : BasePanel(parent), _applyTargets(std::move(applyTargets)) {
    auto* column = new wxStaticBoxSizer(wxVERTICAL, this, "Non-Expert User");
    wxStaticBox* box = column->GetStaticBox();
    const PageLayout layout(box, column);
    _maxDepth = newNexusField(layout, ID_MAX_DEPTH, true);
    layout.row("Channel Maximum Depth (m):", {_maxDepth});
    _index = newNexusField(layout, ID_INDEX, false);
    presetRow(layout, "Sand Bodies Extension Index:", _index, ID_INDEX_RIBBON, _indexButtons);
    _netToGross = newNexusField(layout, ID_NET_TO_GROSS, true);
    presetRow(layout, "Net to Gross (%):", _netToGross, ID_NTG_LOW, _netToGrossButtons);
    _adaptGrid = new wxCheckBox(box, ID_ADAPT_GRID, "Adapt Grid Size when Apply");
    _adaptGrid->SetValue(true);
    layout.row({_adaptGrid, new wxButton(box, ID_APPLY, "Apply Non-Expert Parameters")});
    SetSizer(column);
    // Each range includes both ends, so the three ids of a preset row must stay consecutive and no
    // other button may take an id between them.
    Bind(wxEVT_BUTTON, &NexusInput::on_click, this, ID_INDEX_RIBBON, ID_INDEX_SHEET);
    Bind(wxEVT_BUTTON, &NexusInput::on_click, this, ID_NTG_LOW, ID_NTG_HIGH);
    Bind(wxEVT_BUTTON, &NexusInput::onApply, this, ID_APPLY);
}

// A started run clears and disables the box without touching _lastAdaptGrid, so when started is
// false again the remembered choice comes back.
void NexusInput::updateEnabling(bool started) {
    _adaptGrid->SetValue(!started && _lastAdaptGrid);
    _adaptGrid->Enable(!started);
}

void NexusInput::resetDefaults() {
    const MeanderCalculator* calculator = KernelAccess::meanderCalculator();
    if (calculator == nullptr) return;
    _maxDepth->setValue(calculator->defaultMaxDepth());
    // Preset 0 is the default value and has no button; the buttons stand for presets 1 to 3.
    _index->setValue(calculator->sandBodyIndexPreset(0));
    _netToGross->setValue(calculator->netToGrossPreset(0));
    for (size_t k = 0; k < INDEX_PRESET_NAMES.size(); ++k) {
        const auto preset = static_cast<int32_t>(k + 1);
        _indexButtons[k]->SetLabel(std::string(INDEX_PRESET_NAMES[k]) + " (" +
                                   NumberText::integer(calculator->sandBodyIndexPreset(preset)) + ")");
        _netToGrossButtons[k]->SetLabel(NumberText::general(calculator->netToGrossPreset(preset)) + "%");
    }
}

void NexusInput::on_click(wxCommandEvent& event) {
    const MeanderCalculator* calculator = KernelAccess::meanderCalculator();
    if (calculator == nullptr) return;
    const int id = event.GetId();
    if (id >= ID_INDEX_RIBBON && id <= ID_INDEX_SHEET) {
        // The first button gives 0 + 1, preset 1, and the third 2 + 1, preset 3; preset 0 stays
        // reserved for the default.
        _index->setValue(calculator->sandBodyIndexPreset(id - ID_INDEX_RIBBON + 1));
    } else if (id >= ID_NTG_LOW && id <= ID_NTG_HIGH) {
        _netToGross->setValue(calculator->netToGrossPreset(id - ID_NTG_LOW + 1));
    } else if (Tracer* tracer = KernelAccess::tracer()) {
        // Reached only if a button outside both ranges is bound to this handler.
        tracer->fatal("NexusInput::on_click: ??");
    }
}

void NexusInput::onApply(wxCommandEvent&) {
    apply();
}

void NexusInput::apply() {
    std::vector<std::string> refused;
    // The walk of the box's fields that the run leaves out.
    ParameterPage::refusals(refused);
    // One bad field stops everything before any target is read, and the message lists all the
    // refusals together. Disabled or hidden fields are not examined by the walk.
    if (!refused.empty()) {
        std::string text = "Error: Cannot apply the non-expert parameters: mend these fields.";
        for (const std::string& refusal : refused) text += "\n" + refusal;
        MessageBoxes::show(text, "Error!");
        return;
    }
    NexusParameters targets;
    targets.MaxDepth = _maxDepth->getDouble();
    // The control returns a double even for a whole number field, hence the explicit conversion to
    // a 32-bit integer.
    targets.SandBodyIndex = NumericCast::saturateToInt32(_index->getDouble());
    targets.NetToGross = _netToGross->getDouble();
    targets.adapt_grid = _adaptGrid->GetValue();
    // Recorded before the question, so the choice is remembered even when the user declines.
    _lastAdaptGrid = targets.adapt_grid;
    if (!MessageBoxes::ask("You are about to update some parameters\nDo you want to continue ?")) return;
    if (_applyTargets) _applyTargets(targets);
}

void NexusInput::enableWidgets(bool started) {
    updateEnabling(started);
}

}  // namespace ravol
