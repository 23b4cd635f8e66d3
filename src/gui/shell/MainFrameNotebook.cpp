// The parameter notebook of the main window.
#include <wx/notebook.h>
#include <wx/sizer.h>

#include "gui/shell/CommandIds.h"
#include "gui/shell/MainFrame.h"

namespace ravol {

void MainFrame::build_notebook() {
    _notebook = new wxNotebook(this, ID_NOTEBOOK, wxDefaultPosition, wxDefaultSize, 0, "notebook");
    _main_sizer->Add(_notebook, 1, wxEXPAND | wxALL, 5);
}

}  // namespace ravol
