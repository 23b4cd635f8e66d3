// The recent-projects list of the main window: the store's list behind File > Open Recent Project
// and the command of its entries.
#include <wx/docview.h>

#include "gui/console/RecentProjects.h"
#include "gui/shell/MainFrame.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {

void MainFrame::add_recent_project(const std::string& path) {
    RecentProjects::add(path, *get_tracer());
}

void MainFrame::remove_recent_project(const std::string& path) {
    RecentProjects::remove(path);
}

void MainFrame::rebuild_recent_menu() {
    while (_file_history->GetCount() > 0) _file_history->RemoveFileFromHistory(0);
    // Each added path goes to the top, so the newest stored path ends first.
    for (const std::string& path : RecentProjects::read()) {
        const wxString file = wxString::FromUTF8(path);
        if (!file.empty()) _file_history->AddFileToHistory(file);
    }
}

void MainFrame::on_open_recent(wxCommandEvent& event) {
    if (!is_stopped() || !confirm_discard("Confirm opening another Project?")) return;
    const int entry = event.GetId() - _file_history->GetBaseId();
    if (entry < 0 || static_cast<size_t>(entry) >= _file_history->GetCount()) return;
    const std::string path = _file_history->GetHistoryFile(entry).utf8_string();
    if (path.empty()) return;
    set_progress_text("Opening project", "");
    open_project(path);
    end_progress();
}

}  // namespace ravol
