// The main window's answers to the project's grid imports: the Domain page's geometry as a preset,
// and the grid import dialog for a file that holds no geometry of its own.
#include "gui/panels/ImportGridFileDialog.h"
#include "gui/project/DomainParams.h"
#include "gui/project/GridGeometryQuery.h"
#include "gui/shell/MainFrame.h"

namespace ravol {

void MainFrame::install_grid_geometry_query() {
    GridGeometryQuery::install(
        [this](GridParams& geometry) {
            DomainParams domain;
            get_domain_panel_params(domain);
            geometry = domain.toGridParams();
            return true;
        },
        [this](const std::string& path, GridParams& geometry) {
            ImportGridFileDialog dialog(path, this, geometry);
            if (dialog.ShowModal() != wxID_OK) return false;
            geometry = dialog.getGridParams();
            return true;
        });
}

void MainFrame::uninstall_grid_geometry_query() {
    GridGeometryQuery::install(nullptr, nullptr);
}

}  // namespace ravol
