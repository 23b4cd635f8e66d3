/*
 * Gives panels a shared base that holds the project pointer and answers 0, with nothing unknown,
 * for automatic values.
 */
#include "gui/panels/BasePanel.h"

namespace ravol {

BasePanel::BasePanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel") {}

void BasePanel::setProject(Project* project) {
    _project = project;
}

double BasePanel::autoValue(int) {
    return 0.0;
}

std::string BasePanel::autoValueUnknown(int) const {
    return {};
}

}  // namespace ravol
