#pragma once

#include "gui/panels/BasePanel.h"

namespace ravol {

/// The Miscellaneous tab: trace, debug, conditioning, migration and deposit options, written
/// straight to the kernel.
class MiscInput : public BasePanel {
public:
    explicit MiscInput(wxWindow* parent);
};

}  // namespace ravol
