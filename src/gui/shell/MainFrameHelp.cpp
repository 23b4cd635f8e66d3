// The Help menu: the user's guide, the citation and the About dialog.
#include "gui/shell/MainFrame.h"

namespace ravol {

void MainFrame::on_users_guide(wxCommandEvent&) {}

void MainFrame::on_how_to_cite(wxCommandEvent&) {}

void MainFrame::on_about(wxCommandEvent&) {}

}  // namespace ravol
