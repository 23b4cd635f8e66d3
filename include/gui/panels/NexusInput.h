#pragma once

#include <array>
#include <functional>

#include "gui/panels/BasePanel.h"

class wxButton;
class wxCheckBox;
class wxCommandEvent;

namespace ravol {

class NumericControl;
struct NexusParameters;

/// The non-expert box of the Initialization tab: the channel maximum depth [m], the sand-body
/// extension index [-] and the net to gross [%] from which the kernel infers the expert
/// parameters on Apply. Its values are kept neither in the project nor in the journal; only the
/// adapt-grid choice of the last Apply is remembered.
class NexusInput : public BasePanel {
public:
    /// Control ids of the box: rows and buttons in order from `ID_FIRST`, a range of its own so
    /// that no id meets one of the main window's buttons (Launch is 6). Its clicks end in its own
    /// handlers.
    enum ControlId : int {
        ID_FIRST = 1000,
        ID_MAX_DEPTH = ID_FIRST,
        ID_INDEX,
        ID_INDEX_RIBBON,
        ID_INDEX_STD,
        ID_INDEX_SHEET,
        ID_NET_TO_GROSS,
        ID_NTG_LOW,
        ID_NTG_MEDIUM,
        ID_NTG_HIGH,
        ID_ADAPT_GRID,
        ID_APPLY,
    };

    /// Runs the inference on the box's targets; false when it refused them.
    using ApplyHook = std::function<bool(const NexusParameters&)>;

    /// `applyTargets` receives the targets of a confirmed Apply; none on its own.
    explicit NexusInput(wxWindow* parent, ApplyHook applyTargets = {});

    /// The check box is cleared and disabled once the simulation has left iteration 0; before, it
    /// shows the choice of the last Apply.
    void updateEnabling(bool started);
    /// The fields and preset buttons from the kernel's defaults and presets of the current system
    /// type.
    void resetDefaults();

    /// A preset button: fills its field, applies nothing.
    void on_click(wxCommandEvent& event);
    void onApply(wxCommandEvent& event);
    /// Refuses a target it cannot read, in a box naming the field and its text; otherwise asks for
    /// confirmation, then has the main window infer the parameters from the three targets.
    void apply();

    void enableWidgets(bool started) override;
    /// None: the targets serve Apply alone, never a run.
    void refusals(std::vector<std::string>& /*refusals*/) override {}

private:
    NumericControl* _maxDepth = nullptr;
    NumericControl* _index = nullptr;
    NumericControl* _netToGross = nullptr;
    std::array<wxButton*, 3> _indexButtons{};
    std::array<wxButton*, 3> _netToGrossButtons{};
    wxCheckBox* _adaptGrid = nullptr;
    bool _lastAdaptGrid = true;
    ApplyHook _applyTargets;
};

}  // namespace ravol
