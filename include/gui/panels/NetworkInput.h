#pragma once

#include "gui/panels/BasePanel.h"
#include "gui/panels/PageRecord.h"
#include "gui/project/NetworkParams.h"

namespace ravol {

/// The "Channel" box of the Channel tab: the channel's dimensions and migration.
class NetworkInput : public BasePanel, public PageRecord<NetworkParams> {
public:
    explicit NetworkInput(wxWindow* parent);
    /// Writes the page's paragraph on the Summary tab.
    void summary(wxStaticText* label) const;
};

}  // namespace ravol
