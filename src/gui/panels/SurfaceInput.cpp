/*
 * Edits how an imported surface acts on the model: its type, constant elevation or file, the
 * operation applied, the filling facies and two optional files. load() and collect() pass the
 * project's surface group through setParams() and getParams(). The type and the facies code are
 * held in members, but the operation lives in the radio buttons and the file names live in the
 * labels, which are read back as data. Whatever changes the type or the operation must therefore
 * end in updateEnabling(), which brings the other controls into line.
 */
#include "gui/panels/SurfaceInput.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "gui/console/KernelAccess.h"
#include "gui/console/MessageBoxes.h"
#include "gui/panels/PageLayout.h"
#include "gui/project/Project.h"
#include "gui/project/ProjectGroups.h"
#include "gui/widgets/FileDialogs.h"
#include "gui/widgets/NumericControl.h"
#include "gui/widgets/WindowLayout.h"
#include "interface/iParameters.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/facies/FaciesRegistry.h"

namespace ravol {
namespace {

constexpr int CHOICE_WIDTH = 200;
constexpr std::array<const char*, 5> OPERATION_LABELS = {
    "Replace by Imported Surface", "Aggrade Up to Imported Surface", "Erode Down to Imported Surface",
    "Erode Up to Imported Surface", "Stop when Exceeded Imported Surface (Upper limit)"};
// The operation code of each button, in button order: replace, aggrade, erode down, erode up, exceed.
constexpr std::array<int32_t, 5> OPERATION_CODES = {1, 2, 3, 4, 0};
// These are positions in _operations and OPERATION_CODES, not the codes kept in the record:
// REPLACE is button 0 with code 1, while EXCEED is button 4 with code 0.
constexpr int REPLACE = 0;
constexpr int AGGRADE = 1;
constexpr int ERODE_DOWN = 2;
constexpr int EXCEED = 4;

bool debugShown() {
    const Tracer* tracer = KernelAccess::tracer();
    return tracer != nullptr && tracer->isLevelEnabled(KernelAccess::DEBUG_LEVEL);
}

// Without kernel parameters the answer is false, so the list offers Draping rather than Pelagic.
bool turbiditic() {
    const iParameters* parameters = KernelAccess::parameters();
    return parameters != nullptr && parameters->isTurbiditeOrLobe();
}

/// The filling facies the system type offers, with their codes; more when debug messages show.
std::vector<std::pair<const char*, int32_t>> fillingFacies() {
    // Undefined stays first because fillChoices() falls back on entry 0. With debug messages off
    // the list has two entries, for example codes 0 and 13 for a turbiditic system; with them on,
    // another system gets 0, 12, 2, 7, 8, 9 and 11.
    std::vector<std::pair<const char*, int32_t>> entries = {{"Undefined", 0}};
    entries.emplace_back(turbiditic() ? std::pair{"Pelagic", 13} : std::pair{"Draping", 12});
    if (!debugShown()) return entries;
    entries.insert(entries.end(), {{"Point Bar / LAPs", 2}, {"Levee", 7}, {"Overbank", 8}});
    if (turbiditic()) {
        entries.emplace_back("Hemipelagic Plug", 10);
    } else {
        entries.insert(entries.end(), {{"Mud Plug", 9}, {"Wetland", 11}});
    }
    return entries;
}

/// The label of a file name: "None" for an empty one.
wxString labelOrNone(const std::string& name) {
    return name.empty() ? wxString(PageLayout::NO_FILE) : wxString::FromUTF8(name);
}

}  // namespace

// The order matters: fillChoices() and updateEnabling() work on controls that buildRows() creates,
// and the handlers are bound once the page is consistent.
SurfaceInput::SurfaceInput(wxWindow* parent) : BasePanel(parent) {
    buildRows();
    fillChoices();
    updateEnabling();
    bindHandlers();
}

void SurfaceInput::buildRows() {
    auto* column = new wxStaticBoxSizer(wxVERTICAL, this, "Surface");
    wxStaticBox* box = column->GetStaticBox();
    const PageLayout layout(box, column, PageLayout::Rows::STRETCHED);
    _typeChoice = new wxChoice(box, ID_TYPE, wxDefaultPosition, wxSize(CHOICE_WIDTH, -1));
    layout.row("Surface Type:", {_typeChoice});
    _elevation = layout.field(SIGNED_REAL, 0.0, ID_ELEVATION);
    layout.row("Constant Elevation (m):", {_elevation});
    _surfaceButton =
        new wxButton(box, ID_SURFACE_FILE, "File...", wxDefaultPosition, wxSize(FIELD_WIDTH, -1));
    _surfaceLabel = new wxStaticText(box, ID_SURFACE_LABEL, PageLayout::NO_FILE);
    layout.row("Topography File:", {_surfaceButton, _surfaceLabel});
    auto* operations = new wxBoxSizer(wxVERTICAL);
    operations->Add(layout.label("Operation:"), 0, wxLEFT | wxRIGHT, BORDER);
    // Button i gets the id ID_REPLACE + i, so the ids must stay consecutive up to ID_EXCEED for
    // the range bound in bindHandlers(). wxRB_GROUP on the first button alone makes the five
    // exclude one another; on a later one it would start a second group.
    for (size_t i = 0; i < _operations.size(); ++i) {
        _operations[i] = new wxRadioButton(box, ID_REPLACE + static_cast<int>(i), OPERATION_LABELS[i],
                                           wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        operations->Add(_operations[i], 0, wxLEFT | wxRIGHT, BORDER);
    }
    column->Add(operations, 0, wxEXPAND | wxALL, BORDER);
    _faciesChoice = new wxChoice(box, ID_FILLING_FACIES, wxDefaultPosition, wxSize(CHOICE_WIDTH, -1));
    layout.row("Filling Facies : ", {_faciesChoice});
    fileRow(layout, "Erosive Surface File\n(Experimental):", ID_EROSIVE_FILE, ID_EROSIVE_RESET,
            ID_EROSIVE_LABEL, _erosiveLabel);
    fileRow(layout, "Tectonic File:", ID_TECTONIC_FILE, ID_TECTONIC_RESET, ID_TECTONIC_LABEL, _tectonicLabel);
    SetSizer(column);
}

// Adds a row with a load button, a reset button and a file name. The new text control is handed
// back through `label`, since loading, resetting and getParams() all work on it later.
void SurfaceInput::fileRow(const PageLayout& layout, const wxString& title, int fileId, int resetId,
                           int labelId, wxStaticText*& label) {
    wxWindow* box = layout.box();
    auto* file = new wxButton(box, fileId, "File...", wxDefaultPosition, wxSize(FIELD_WIDTH, -1));
    auto* reset = new wxButton(box, resetId, "Reset", wxDefaultPosition, wxSize(FIELD_WIDTH, -1));
    label = new wxStaticText(box, labelId, PageLayout::NO_FILE);
    layout.row(title, {file, reset, label});
}

void SurfaceInput::bindHandlers() {
    Bind(wxEVT_CHOICE, &SurfaceInput::onChoice, this, ID_TYPE);
    Bind(wxEVT_CHOICE, &SurfaceInput::onChoice, this, ID_FILLING_FACIES);
    // One binding covers the whole id range, so all five radio buttons reach onOperation().
    Bind(wxEVT_RADIOBUTTON, &SurfaceInput::onOperation, this, ID_REPLACE, ID_EXCEED);
    Bind(wxEVT_BUTTON, &SurfaceInput::onLoadSurfaceFile, this, ID_SURFACE_FILE);
    Bind(wxEVT_BUTTON, &SurfaceInput::onLoadErosiveFile, this, ID_EROSIVE_FILE);
    Bind(wxEVT_BUTTON, &SurfaceInput::onLoadTectonicFile, this, ID_TECTONIC_FILE);
    // The copied file stays in the project; the group simply no longer names it.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { _erosiveLabel->SetLabelText(PageLayout::NO_FILE); },
        ID_EROSIVE_RESET);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { _tectonicLabel->SetLabelText(PageLayout::NO_FILE); },
        ID_TECTONIC_RESET);
}

void SurfaceInput::getParams(SurfaceParams& params) const {
    params.type = _type;
    // The record's present elevation is passed as the fallback, so `params` must hold a meaningful
    // value before the call.
    params.constantElevation = _elevation->valueOr(params.constantElevation);
    params.operation = checkedOperation();
    params.fillingFacies = _fillingFacies;
    // A surface file is reported only for type 2; for the others the record gets the NO_FILE text,
    // not an empty string.
    params.surfaceFile =
        _type == 2 ? _surfaceLabel->GetLabelText().utf8_string() : std::string(PageLayout::NO_FILE);
    // GetLabelText() undoes the mnemonic escaping of SetLabelText(), so a name such as "a&b.txt"
    // comes back unchanged. Plain SetLabel() and GetLabel() would treat the ampersand as a
    // shortcut mark.
    params.erosiveFile = _erosiveLabel->GetLabelText().utf8_string();
    params.tectonicFile = _tectonicLabel->GetLabelText().utf8_string();
}

// The members and the radio buttons are set first, because fillChoices() selects from _type and
// _fillingFacies and updateEnabling() reads _type and the buttons.
void SurfaceInput::setParams(const SurfaceParams& params) {
    _type = params.type;
    _elevation->setValue(params.constantElevation);
    for (size_t i = 0; i < _operations.size(); ++i)
        _operations[i]->SetValue(params.operation == OPERATION_CODES[i]);
    _fillingFacies = params.fillingFacies;
    _surfaceLabel->SetLabelText(_type == 2 ? wxString::FromUTF8(params.surfaceFile)
                                           : wxString(PageLayout::NO_FILE));
    _surfaceButton->Enable(_type == 2);
    _erosiveLabel->SetLabelText(labelOrNone(params.erosiveFile));
    _tectonicLabel->SetLabelText(labelOrNone(params.tectonicFile));
    fillChoices();
    updateEnabling();
}

// Builds the one-line description from the controls as they stand, not from a record. The
// operation is added only for types 1 and 2; with any other type the text stays "Not used".
void SurfaceInput::summary(wxStaticText* label) const {
    std::string text = "Not used";
    if (_type == 1) text = "Constant value " + _elevation->summaryText("m");
    if (_type == 2) text = "File : " + _surfaceLabel->GetLabelText().utf8_string();
    if (_type == 1 || _type == 2) text += operationText().utf8_string();
    label->SetLabel(PageLayout::summary("Imported Topography: ", {text}));
}

// Only replacing and aggrading name a facies, as these are the two operations for which
// updateEnabling() opens the facies list. The last return also serves when no button is checked.
wxString SurfaceInput::operationText() const {
    if (_operations[EXCEED]->GetValue()) return " (Exceed)";
    if (_operations[REPLACE]->GetValue() || _operations[AGGRADE]->GetValue()) {
        const char* verb = _operations[REPLACE]->GetValue() ? "Replace" : "Aggrade";
        // The registry is indexed by an 8-bit code, hence the narrowing; the codes offered by
        // fillingFacies() run from 0 to 13 and fit.
        const FaciesInfo& facies = FaciesRegistry::instance().get(static_cast<uint8_t>(_fillingFacies));
        return wxString(" (") + verb + " using Facies : " + wxString::FromUTF8(facies._name) + ")";
    }
    if (_operations[ERODE_DOWN]->GetValue()) return " (Erode from top)";
    return " (Erode from bottom)";
}

// Derives every enabled state from _type and the checked operation, so it can be called again at
// any time with the same result.
void SurfaceInput::updateEnabling() {
    const bool used = _type != 0;
    _elevation->Enable(_type == 1);
    _surfaceButton->Enable(_type == 2);
    _surfaceLabel->Enable(used);
    for (wxRadioButton* operation : _operations) operation->Enable(used);
    _faciesChoice->Enable(used && (_operations[REPLACE]->GetValue() || _operations[AGGRADE]->GetValue()));
    // Leaving the File type drops the name from the label, so returning to File later starts from
    // NO_FILE and the file must be loaded again.
    if (_type != 2) _surfaceLabel->SetLabelText(PageLayout::NO_FILE);
}

// Rebuilds both lists, since the facies on offer depend on the kernel's system type and debug
// level at the time of the call. _faciesCodes is refilled alongside, so that position i in the
// list and in the vector mean the same facies.
void SurfaceInput::fillChoices() {
    _typeChoice->Clear();
    for (const char* type : {"None", "Constant", "File"}) _typeChoice->Append(type);
    if (_type >= 0 && _type < 3) _typeChoice->SetSelection(_type);
    _faciesChoice->Clear();
    _faciesCodes.clear();
    for (const auto& [name, code] : fillingFacies()) {
        _faciesChoice->Append(name);
        _faciesCodes.push_back(code);
    }
    // A code that is not on offer, such as 13 outside a turbiditic system, shows as entry 0, while
    // _fillingFacies is left unchanged here.
    const auto found = std::find(_faciesCodes.begin(), _faciesCodes.end(), _fillingFacies);
    _faciesChoice->SetSelection(found == _faciesCodes.end() ? 0
                                                            : static_cast<int>(found - _faciesCodes.begin()));
}

// Serves both lists and reads both, whichever one sent the event. A facies position is turned into
// its code through _faciesCodes.
void SurfaceInput::onChoice(wxCommandEvent&) {
    const int facies = _faciesChoice->GetSelection();
    if (facies >= 0 && facies < static_cast<int>(_faciesCodes.size()))
        _fillingFacies = _faciesCodes[static_cast<size_t>(facies)];
    // An empty selection is -1 and counts as type 0, None.
    _type = std::max(_typeChoice->GetSelection(), 0);
    updateEnabling();
}

void SurfaceInput::onOperation(wxCommandEvent&) {
    updateEnabling();
}

void SurfaceInput::onLoadSurfaceFile(wxCommandEvent&) {
    loadFile("Loading Surface File", _surfaceLabel, [this](const std::string& source, std::string& name) {
        return _project->importTopography(source, name);
    });
}

void SurfaceInput::onLoadErosiveFile(wxCommandEvent&) {
    loadFile("Loading Erosive Surface File", _erosiveLabel,
             [this](const std::string& source, std::string& name) {
                 return _project->importErosive(source, name);
             });
}

void SurfaceInput::onLoadTectonicFile(wxCommandEvent&) {
    loadFile("Loading Tectonic File", _tectonicLabel, [this](const std::string& source, std::string& name) {
        return _project->importTectonic(source, name);
    });
}

// The three file buttons share this path and differ in the `import` call, which takes the chosen
// path and fills in the name to show. The label changes only after a successful import, so a
// cancelled dialog or a failed copy leaves the earlier name in place.
void SurfaceInput::loadFile(const wxString& title, wxStaticText* label, const Import& import) {
    if (_project == nullptr) {
        MessageBoxes::show(PageLayout::NEEDS_PROJECT, "Warning!");
        return;
    }
    const wxString path = FileDialogs::openFile(this, title);
    if (path.empty()) return;
    std::string name;
    if (!import(path.utf8_string(), name)) {
        MessageBoxes::show("Unable to copy the file named: " + path.utf8_string() + "\ninto the project " +
                               _project->getName(),
                           "Warning!");
        return;
    }
    label->SetLabelText(wxString::FromUTF8(name));
}

int32_t SurfaceInput::checkedOperation() const {
    for (size_t i = 0; i < _operations.size(); ++i)
        if (_operations[i]->GetValue()) return OPERATION_CODES[i];
    // With no button checked the operation counts as EXCEED, code 0.
    return OPERATION_CODES[EXCEED];
}

void SurfaceInput::load(const ProjectGroups& groups) {
    setParams(groups.surface);
}

void SurfaceInput::collect(ProjectGroups& groups) {
    getParams(groups.surface);
}

// The argument is ignored: what is enabled here depends on the surface type and operation alone.
void SurfaceInput::enableWidgets(bool /*started*/) {
    updateEnabling();
}

}  // namespace ravol
