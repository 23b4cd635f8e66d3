#pragma once

#include "gui/panels/BasePanel.h"

namespace ravol {

/// The "Channel" box of the Channel tab: the channel's dimensions and migration.
class NetworkInput : public BasePanel {
public:
    explicit NetworkInput(wxWindow* parent);
};

}  // namespace ravol
