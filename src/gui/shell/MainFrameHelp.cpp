// The window commands: a new graphic window; the Help menu: the user's guide, the citation and
// the About dialog.
#include "gui/shell/AboutDialog.h"
#include "gui/shell/HowToCiteDialog.h"
#include "gui/shell/MainFrame.h"
#include "gui/shell/UsersGuide.h"
#include "gui/widgets/DocFolder.h"

namespace ravol {

void MainFrame::on_new_graphic_window(wxCommandEvent&) {
    open_graphic_window(true);
}

void MainFrame::open_graphic_window(bool activate) {
    _gws.add_window(activate);
    if (const Network* network = get_network()) _gws.set_data_source(network);
    _gws.rebuild_all(true);
}

void MainFrame::on_users_guide(wxCommandEvent&) {
    UsersGuide::open(DocFolder::path());
}

void MainFrame::on_how_to_cite(wxCommandEvent&) {
    HowToCiteDialog dialog(this);
    dialog.ShowModal();
}

void MainFrame::on_about(wxCommandEvent&) {
    AboutDialog dialog(this);
    dialog.ShowModal();
}

}  // namespace ravol
