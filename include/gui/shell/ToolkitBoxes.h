#pragma once

#include "gui/console/MessageBoxes.h"

namespace ravol {

/// The message boxes of the window: the toolkit's message box over the main window, its icon
/// chosen by the title. What an "Error!" or "Warning!" box tells is logged too, so that the Messages
/// Window holds every failure a box reported, once: the lines logged since the last such box and the
/// sentence that sends the user to the window are not logged again.
class ToolkitBoxes {
public:
    static bool present(const MessageBoxRequest& request);
    /// What `present` logs of the box.
    static void log(const MessageBoxRequest& request);
};

}  // namespace ravol
