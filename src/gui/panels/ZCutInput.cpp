/*
 * Lets the user pick a topography file and an elevation offset for the graphical ZCut option. A
 * chosen file is read once against the grid geometry, to accept or refuse it; the surface is then
 * dropped and only the path is kept and passed on by getParams. The label shows just the file
 * name, and its "no file" text also tells summary whether to mention the offset.
 */
#include "gui/panels/ZCutInput.h"

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <string>

#include "gui/console/KernelAccess.h"
#include "gui/console/MessageBoxes.h"
#include "gui/panels/PageLayout.h"
#include "gui/project/GridGeometryQuery.h"
#include "gui/widgets/FileDialogs.h"
#include "gui/widgets/NumericControl.h"
#include "gui/widgets/WindowLayout.h"
#include "interface/iDomain.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/grids/Topo.h"

namespace ravol {
namespace {

constexpr int ID_LOAD_FILE = 0;

}  // namespace

ZCutInput::ZCutInput(wxWindow* parent) : BasePanel(parent) {
    auto* column = new wxStaticBoxSizer(wxVERTICAL, this, "Graphical ZCut");
    wxStaticBox* box = column->GetStaticBox();
    const PageLayout layout(box, column, PageLayout::Rows::STRETCHED);
    auto* button = new wxButton(box, ID_LOAD_FILE, "File...", wxDefaultPosition, wxSize(FIELD_WIDTH, -1));
    _fileLabel = new wxStaticText(box, wxID_ANY, PageLayout::NO_FILE);
    _offset = layout.field({});
    layout.row("Topography File\n(2D grid NX x NY):", {button, _fileLabel});
    layout.row("Elevation Offset (m):", {_offset});
    SetSizer(column);
    button->Bind(wxEVT_BUTTON, &ZCutInput::onLoadFile, this);
}

void ZCutInput::getParams(ZCutParams& params) const {
    params.offset = _offset->getDouble();
    params.file = _file.utf8_string();
}

// The stored path is taken over without reading the file, so a missing or unsuitable surface goes
// unnoticed here.
void ZCutInput::setParams(const ZCutParams& params) {
    _file = wxString::FromUTF8(params.file);
    _fileLabel->SetLabel(_file.empty() ? wxString(PageLayout::NO_FILE) : wxFileName(_file).GetFullName());
    _offset->setValue(params.offset);
}

void ZCutInput::summary(wxStaticText* label) const {
    std::string text = "File : " + _fileLabel->GetLabel().utf8_string();
    if (_fileLabel->GetLabel() != PageLayout::NO_FILE)
        text += ", Elevation offset " + _offset->summaryText("m");
    label->SetLabel(PageLayout::summary("Graphical ZCut option: ", {text}));
}

// Cancelling the file dialog keeps the former file, whereas a file that cannot be read clears it.
// Path and label must change together, as summary looks only at the label.
void ZCutInput::onLoadFile(wxCommandEvent&) {
    const wxString path = FileDialogs::openFile(this, "Loading Surface");
    if (path.empty()) return;
    const wxString name = wxFileName(path).GetFullName();
    Topo surface(domainGeometry());
    if (surface.read_file(path.utf8_string())) {
        _file = path;
        _fileLabel->SetLabel(name);
        return;
    }
    MessageBoxes::show(name.utf8_string() + " is not a valid or compatible Surface file", "Warning!");
    _file.clear();
    _fileLabel->SetLabel(PageLayout::NO_FILE);
}

// A ready simulator with a domain gives the geometry in use; otherwise the grid preset of the
// pages stands in, so a file can be checked before any simulation exists.
GridParams ZCutInput::domainGeometry() const {
    const iSimulator* simulator = KernelAccess::simulator();
    if (simulator != nullptr && simulator->isReady(true) && simulator->getDomain() != nullptr)
        return simulator->getDomain()->getGridParams();
    GridParams geometry;
    GridGeometryQuery::pagePreset(geometry);
    return geometry;
}

}  // namespace ravol
