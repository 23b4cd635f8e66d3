#include "gui/panels/ZCutInput.h"

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "gui/panels/NumericControl.h"
#include "gui/project/GridGeometryQuery.h"
#include "gui/shell/FileDialogs.h"
#include "gui/shell/KernelAccess.h"
#include "gui/shell/MessageBoxes.h"
#include "gui/shell/WindowLayout.h"
#include "interface/iDomain.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/grids/Topo.h"

namespace ravol {
namespace {

constexpr int ID_LOAD_FILE = 0;
const char* const NO_CUT_FILE = "None";

wxSizer* cutRow(wxWindow* box, const wxString& label, std::initializer_list<wxWindow*> controls) {
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(new wxStaticText(box, wxID_ANY, label, wxDefaultPosition, wxSize(LABEL_WIDTH, -1)), 0,
               wxALIGN_CENTER | wxLEFT | wxRIGHT, BORDER);
    for (wxWindow* control : controls) sizer->Add(control, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT, BORDER);
    return sizer;
}

}  // namespace

ZCutInput::ZCutInput(wxWindow* parent) : BasePanel(parent) {
    auto* column = new wxStaticBoxSizer(wxVERTICAL, this, "Graphical ZCut");
    wxStaticBox* box = column->GetStaticBox();
    auto* button = new wxButton(box, ID_LOAD_FILE, "File...", wxDefaultPosition, wxSize(FIELD_WIDTH, -1));
    _fileLabel = new wxStaticText(box, wxID_ANY, NO_CUT_FILE);
    _offset = new NumericControl(box, wxID_ANY, 0.0, wxDefaultPosition, wxSize(FIELD_WIDTH, -1));
    _offset->SetName("NC");
    _offset->setReal(true);
    _offset->setPositive(false);
    _offset->setExponent(false);
    column->Add(cutRow(box, "Topography File\n(2D grid NX x NY):", {button, _fileLabel}), 1, wxEXPAND | wxALL,
                BORDER);
    column->Add(cutRow(box, "Elevation Offset (m):", {_offset}), 1, wxEXPAND | wxALL, BORDER);
    SetSizer(column);
    button->Bind(wxEVT_BUTTON, &ZCutInput::onLoadFile, this);
}

void ZCutInput::getParams(ZCutParams& params) const {
    params.offset = _offset->getDouble();
    params.file = _file.utf8_string();
}

void ZCutInput::summary(wxStaticText* label) const {
    wxString text = "Graphical ZCut option: \n      File : " + _fileLabel->GetLabel();
    if (_fileLabel->GetLabel() != NO_CUT_FILE)
        text += ", Elevation offset " + NumberText::general(_offset->getDouble()) + "m";
    label->SetLabel(text);
}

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
    _fileLabel->SetLabel(NO_CUT_FILE);
}

GridParams ZCutInput::domainGeometry() const {
    const iSimulator* simulator = KernelAccess::simulator();
    if (simulator != nullptr && simulator->isReady(true) && simulator->getDomain() != nullptr)
        return simulator->getDomain()->getGridParams();
    GridParams geometry;
    GridGeometryQuery::pagePreset(geometry);
    return geometry;
}

}  // namespace ravol
