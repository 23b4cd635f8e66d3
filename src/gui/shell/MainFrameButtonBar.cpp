// The button rows and the status panel under the notebook.
#include <wx/sizer.h>

#include "gui/shell/MainFrame.h"

namespace ravol {

void MainFrame::build_button_bar() {
    SetSizer(_main_sizer);
    _main_sizer->SetSizeHints(this);
}

}  // namespace ravol
