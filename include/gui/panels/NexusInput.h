#pragma once

#include "gui/panels/BasePanel.h"

namespace ravol {

/// The non-expert box of the Initialization tab: infers the main channel parameters from a few
/// target values.
class NexusInput : public BasePanel {
public:
    explicit NexusInput(wxWindow* parent);
    /// Enables the fields that the page's own choices and the started simulation leave in use.
    void updateEnabling(bool /*started*/) {}
    /// Back to the default targets.
    void resetDefaults() {}
};

}  // namespace ravol
