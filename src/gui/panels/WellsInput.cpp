/*
 * Lets the user choose the project's well files, the options for honoring them and the user
 * classes that come with them. load fills the page from the project groups and collect writes it
 * back. The list holds file names; loadWells opens each one in the project's wells folder and
 * gathers the classes of all of them in a single list, which the class rows hold and show.
 * Importing wells and resetting the classes both go through that rescan. Edits made on the page
 * end in updateEnabling, which derives the state of the widgets from the well list, the class kind
 * and the flattening flag.
 */
#include "gui/panels/WellsInput.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <string>
#include <utility>

#include "gui/console/KernelAccess.h"
#include "gui/console/MessageBoxes.h"
#include "gui/panels/ImportWellFileDialog.h"
#include "gui/panels/KeywordLimits.h"
#include "gui/panels/PageLayout.h"
#include "gui/panels/UserClassRows.h"
#include "gui/panels/WellAnalysisDialog.h"
#include "gui/project/Project.h"
#include "gui/project/ProjectGroups.h"
#include "gui/widgets/NumericControl.h"
#include "gui/widgets/WindowLayout.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/base/InDataFile.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/parameters/Keywords.h"
#include "kernel/wells/Well.h"

namespace ravol {
namespace {

constexpr int LIST_WIDTH = 300;
constexpr int IMPORT_WIDTH = 80;
constexpr int SMALL_BUTTON_WIDTH = 60;
constexpr int CHECK_WIDTH = 400;
constexpr int ANALYSIS_WIDTH = 220;
NumericControl* positiveField(const PageLayout& layout, int id) {
    NumericControl* field = layout.field(POSITIVE_REAL, 0.0, id);
    field->Disable();
    return field;
}

bool knownKind(UserClassType kind) {
    return kind == UserClassList::STANDARD || kind == UserClassList::DISCRETE ||
           kind == UserClassList::CONTINUOUS;
}

}  // namespace

WellsInput::WellsInput(wxWindow* parent, FaciesColorMap& faciesColors, ProjectCollector collectProject)
    : BasePanel(parent), _facies_colors(faciesColors), _collectProject(std::move(collectProject)) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* column = new wxStaticBoxSizer(wxVERTICAL, this, "Wells");
    wxStaticBox* box = column->GetStaticBox();
    const PageLayout layout(box, column, PageLayout::Rows::SPACED);
    const auto button = [box](int id, const char* label, int width) {
        return new wxButton(box, id, label, wxDefaultPosition, wxSize(width, -1));
    };
    _wells = new wxChoice(box, ID_WELL_LIST, wxDefaultPosition, wxSize(LIST_WIDTH, -1));
    _import = button(ID_IMPORT, "Import...", IMPORT_WIDTH);
    _delete = button(ID_DELETE, "Delete", SMALL_BUTTON_WIDTH);
    _clear = button(ID_CLEAR, "Clear", SMALL_BUTTON_WIDTH);
    layout.row({new wxStaticText(box, wxID_ANY, "List:"), _wells, _import, _delete, _clear});
    _stop_honored = new wxCheckBox(box, ID_STOP_HONORED, "Stop when all wells are honored", wxDefaultPosition,
                                   wxSize(CHECK_WIDTH, -1));
    layout.row({_stop_honored});
    _relaxation = positiveField(layout, ID_RELAXATION);
    layout.row("Relaxation (%):", {_relaxation});
    _closure_on =
        new wxCheckBox(box, ID_CLOSURE_ON, "Closure limit (m):", wxDefaultPosition, wxSize(LABEL_WIDTH, -1));
    _closure = positiveField(layout, ID_CLOSURE);
    KeywordLimits::limit({{_relaxation, kw::COND_WELL_RELAX}, {_closure, kw::COND_WELL_CLOSURE}});
    layout.row({_closure_on, _closure});
    _analysis = button(ID_WELL_ANALYSIS, "Well Analysis Tool", ANALYSIS_WIDTH);
    _note = layout.label(wxString(), ID_NOTE);
    layout.row({_analysis, _note});
    top->Add(column, 1, wxEXPAND | wxALL, BORDER);
    _class_rows = new UserClassRows(this, faciesColors);
    top->Add(_class_rows, 0, wxEXPAND | wxALL, BORDER);
    SetSizerAndFit(top);
    top->SetSizeHints(this);
    // Must come after all widgets exist, the class rows included, because it reads and sets them.
    updateEnabling(false);

    // Command events climb from the static box and from the class rows to this panel, so it can
    // bind them by id, even for the reset button that belongs to UserClassRows.
    Bind(wxEVT_BUTTON, &WellsInput::onImport, this, ID_IMPORT);
    Bind(wxEVT_BUTTON, &WellsInput::onDelete, this, ID_DELETE);
    Bind(wxEVT_BUTTON, &WellsInput::onClear, this, ID_CLEAR);
    Bind(wxEVT_CHECKBOX, &WellsInput::onClosureCheck, this, ID_CLOSURE_ON);
    Bind(wxEVT_BUTTON, &WellsInput::onWellAnalysis, this, ID_WELL_ANALYSIS);
    Bind(wxEVT_BUTTON, &WellsInput::onResetClasses, this, UserClassRows::ID_RESET_CLASSES);
}

void WellsInput::getParams(WellsParams& params) const {
    params.well_names.clear();
    params.n_wells = static_cast<int32_t>(_wells->GetCount());
    for (unsigned int i = 0; i < _wells->GetCount(); ++i)
        params.well_names.push_back(_wells->GetString(i).utf8_string());
    params.stop_honored = _stop_honored->GetValue();
    params.relaxation = _relaxation->getDouble();
    params.closure_on = _closure_on->GetValue();
    // The record's present closure serves as the fallback, so params must hold a meaningful value
    // on entry.
    params.closure = _closure->valueOr(params.closure);
    params.user_classes = _class_rows->classes();
}

void WellsInput::setParams(const WellsParams& params) {
    _wells->Clear();
    for (const std::string& name : params.well_names)
        _wells->SetSelection(_wells->Append(wxString::FromUTF8(name)));
    _stop_honored->SetValue(params.stop_honored);
    _relaxation->setValue(params.relaxation);
    _closure_on->SetValue(params.closure_on);
    _closure->setValue(params.closure);
    // The wells must already be listed at this point: when the stored classes are of no known
    // kind, they are rebuilt by scanning the listed files. If that fails too, the page is left
    // without wells.
    if (!classesFromWells(params.user_classes)) {
        MessageBoxes::show("Cannot load parameters (user classes)", PageLayout::ERROR_TITLE);
        _wells->Clear();
    }
}

void WellsInput::summary(wxStaticText* label) const {
    const unsigned int count = _wells->GetCount();
    label->SetLabel(PageLayout::summary(
        "Wells: ", {count == 0 ? std::string("None") : "Number of Wells : " + NumberText::integer(count)}));
}

// While a simulation is started, the list, its buttons, the analysis tool and the class rows are
// locked, but the honoring options stay open as long as there are wells. Class rows are editable
// for discrete and continuous kinds only, not for the standard one.
void WellsInput::updateEnabling(bool started) {
    const bool wells = !_wells->IsEmpty();
    _wells->Enable(!started);
    _import->Enable(!started);
    _delete->Enable(!started && wells);
    _clear->Enable(!started && wells);
    _analysis->Enable(!started && wells && !_flattening);
    for (wxWindow* option : std::initializer_list<wxWindow*>{_stop_honored, _relaxation, _closure_on})
        option->Enable(wells);
    // Has to follow the loop above, since it reads whether the closure box itself has just been
    // enabled.
    enableClosure();
    const UserClassType kind = _class_rows->classes().getType();
    _class_rows->enableRows(!started && wells &&
                            (kind == UserClassList::DISCRETE || kind == UserClassList::CONTINUOUS));
    _note->SetLabel(_flattening ? "Flattening surface used" : "");
}

// Rebuilds the classes from the files and drops wells that cannot be scanned. The index advances
// only after a success, because a deletion moves the next well into the same place: with A, B, C
// and a bad B, index 1 is scanned again and finds C. Each pass either advances or shortens the
// list, so the loop ends.
bool WellsInput::loadWells() {
    _class_rows->clearClassRows();
    for (int i = 0; i < static_cast<int>(_wells->GetCount());) {
        if (scanWell(_wells->GetString(static_cast<unsigned int>(i)).utf8_string()))
            ++i;
        else
            deleteWellAt(i);
    }
    const UserClassList scanned = _class_rows->classes();
    // Only a list without wells stays of undefined kind: there is nothing to show then.
    const bool shown = !knownKind(scanned.getType()) || _class_rows->showClasses(scanned);
    updateEnabling(false);
    return shown;
}

// Scans into the class list held by the rows, where the results of successive wells meet;
// loadWells clears it beforehand. The name is joined to wellsDir() as it is, so that path must end
// with a separator. Without a project the scan fails, and loadWells then removes the well.
bool WellsInput::scanWell(const std::string& name) {
    if (_project == nullptr) return false;
    InDataFile file(_project->wellsDir() + name);
    if (!file.is_open()) {
        MessageBoxes::show("Invalid or unknown well file: " + name, PageLayout::ERROR_TITLE);
        return false;
    }
    UserClassList& classes = _class_rows->classes();
    if (!Well::scanFile(file, classes, _facies_colors)) {
        MessageBoxes::show(classes.getMessage() + "\nThis well will be ignored: " + name,
                           PageLayout::ERROR_TITLE);
        return false;
    }
    return true;
}

// Stored classes of a known kind are shown without opening a well file. Otherwise the files are
// scanned, and an empty list counts as a success.
bool WellsInput::classesFromWells(const UserClassList& list) {
    if (knownKind(list.getType())) return _class_rows->showClasses(list);
    _class_rows->clearClassRows();
    return _wells->IsEmpty() || loadWells();
}

// Accepts wxNOT_FOUND, which deletes nothing. The selection moves to the well that took the freed
// place: deleting index 1 of 3 selects the new index 1, while deleting the last one leaves nothing
// selected. It must not rescan the files itself, because loadWells calls it from inside its own
// loop.
void WellsInput::deleteWellAt(int index) {
    if (index >= 0 && index < static_cast<int>(_wells->GetCount())) {
        _wells->Delete(static_cast<unsigned int>(index));
        _wells->SetSelection(index < static_cast<int>(_wells->GetCount()) ? index : wxNOT_FOUND);
    }
    if (_wells->IsEmpty()) _class_rows->clearClassRows();
    updateEnabling(false);
}

void WellsInput::onImport(wxCommandEvent&) {
    if (_project == nullptr) return;
    const iSimulator* simulator = KernelAccess::simulator();
    if (simulator != nullptr && simulator->getIteration() != 0) {
        MessageBoxes::show(
            "Cannot load a well in an existing simulated block.\nPlease, reset your simulation first.",
            "Warning!");
        return;
    }
    ImportWellFileDialog dialog(this);
    if (dialog.ShowModal() != wxID_OK) return;
    wxArrayString wells;
    wxArrayString trajectories;
    dialog.getWellPaths(wells);
    dialog.getTrajectoryPaths(trajectories);
    for (size_t i = 0; i < wells.size(); ++i) {
        // The two arrays run in parallel: trajectories[i] belongs to wells[i], so the dialog must
        // fill both to the same length. Rows without a well path are skipped.
        if (!wells[i].empty()) importRow(wells[i], trajectories[i]);
    }
    // The whole list is rescanned, not just the new wells, so that the classes cover all files. If
    // they cannot be shown, the list is emptied, earlier wells included.
    if (!loadWells()) emptyWellList();
}

// The list receives the name that importWell gives back, not the path chosen by the user. A name
// already listed is not added twice. A failed import is reported and the remaining rows go on.
void WellsInput::importRow(const wxString& well, const wxString& trajectory) {
    std::string name;
    if (!_project->importWell(well.utf8_string(), trajectory.utf8_string(), name)) {
        MessageBoxes::show("Unable to add the well from the file named: " + well.utf8_string() +
                               "\ninto the project " + _project->getName(),
                           "Warnin !");
        return;
    }
    // Well files are named case-sensitively, so "W1" and "w1" are two wells.
    const wxString listed = wxString::FromUTF8(name);
    if (_wells->FindString(listed, true) == wxNOT_FOUND) _wells->SetSelection(_wells->Append(listed));
}

void WellsInput::emptyWellList() {
    _wells->Clear();
    _class_rows->clearClassRows();
    updateEnabling(false);
}

void WellsInput::onDelete(wxCommandEvent&) {
    deleteWellAt(_wells->GetSelection());
}

void WellsInput::onClear(wxCommandEvent&) {
    emptyWellList();
}

void WellsInput::onClosureCheck(wxCommandEvent&) {
    enableClosure();
}

void WellsInput::enableClosure() {
    // The limit is in force only while its box is ticked, and the box only with wells.
    _closure->Enable(_closure_on->IsThisEnabled() && _closure_on->GetValue());
}

void WellsInput::onResetClasses(wxCommandEvent&) {
    loadWells();
}

// A null project needs no test here, because create() then returns null and no tool opens. The
// dialog lives only for the modal call and is destroyed on return.
void WellsInput::onWellAnalysis(wxCommandEvent&) {
    if (!_collectProject) return;
    Project* project = _collectProject();
    const std::unique_ptr<WellAnalysisDialog> tool =
        WellAnalysisDialog::create(this, project, analysisClosureLimit());
    if (tool) tool->ShowModal();
}

// An unticked box gives the unset value, whatever number is still in the disabled field.
double WellsInput::analysisClosureLimit() const {
    return _closure_on->GetValue() ? _closure->getDouble() : NumericControl::UNSET_REAL;
}

void WellsInput::load(const ProjectGroups& groups) {
    setParams(groups.wells);
}

void WellsInput::collect(ProjectGroups& groups) {
    getParams(groups.wells);
}

void WellsInput::enableWidgets(bool started) {
    updateEnabling(started);
}

}  // namespace ravol
