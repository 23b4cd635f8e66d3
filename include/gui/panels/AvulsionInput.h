#pragma once

#include "gui/panels/BasePanel.h"

namespace ravol {

/// The "Avulsion" box of the Avulsions tab: local and regional avulsions.
class AvulsionInput : public BasePanel {
public:
    explicit AvulsionInput(wxWindow* parent);
};

}  // namespace ravol
