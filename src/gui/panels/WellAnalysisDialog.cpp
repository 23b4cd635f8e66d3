/*
 * Runs a modal tool that splits the project's wells into stacked units and infers a depth, a
 * net-to-gross and a sand body index for each of them. clusterWellUnits proposes the elevations,
 * rebuildGrid lays them out one row per unit with the top unit first, and refreshUnit passes a
 * row's elevations to inferNexusFromWells and writes the three results. Between these steps the
 * grid fields themselves hold the data. Handlers find them again by window id, so the order in
 * which cells are created must match the column order.
 */
#include "gui/panels/WellAnalysisDialog.h"

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <exception>

#include "gui/console/KernelAccess.h"
#include "gui/console/MessageBoxes.h"
#include "gui/project/Project.h"
#include "gui/widgets/NumericControl.h"
#include "gui/widgets/WindowLayout.h"
#include "kernel/channel/MeanderCalculator.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/inference/NexusParameters.h"

namespace ravol {
namespace {

constexpr int ANALYSIS_FIELD_WIDTH = 60;
constexpr int REFRESH_WIDTH = 100;
constexpr int GRID_VGAP = 7;
constexpr int GRID_HGAP = 5;
/// The clustering merges the 100 levels of the wells' proportion curve: 1 to 99 units.
constexpr int32_t MAX_UNITS = 99;
constexpr int32_t HISTOGRAM_LEVELS = 1000;
constexpr int INFO_LEVEL = 4;
const char* const ERROR_TEXT = "Error";
const char* const HEADER[WellAnalysisDialog::NB_GRID_CTRL] = {"", "Zmin", "Zmax", "", "Hmax", "N/G", "Isbx"};

std::string number(double value) {
    return NumberText::general(value);
}

}  // namespace

WellAnalysisDialog::WellAnalysisDialog(wxWindow* parent, Project* project, double closure_limit)
    : wxDialog(parent, wxID_ANY, "Wells Analysis Tool", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxRESIZE_BORDER, "Wells Analysis Tool"),
      _project(project),
      _tracer(KernelAccess::tracer()),
      _closureLimit(closure_limit) {
    // The order of the tests matters: extractWells runs only with a project and a tracer. If one
    // of the three fails, no control is created, and create() returns null instead of such a
    // dialog.
    _built = _project != nullptr && _tracer != nullptr && _project->extractWells(_wells);
    if (!_built) return;
    buildControls();
    guarded([this] {
        // With the count left unset, the number of units is read back from the clustering. It must
        // go into the field before buildUnitRows runs, because that method takes the wanted count
        // from the field, not from units.
        const WellUnits units = computeUnits(NumericControl::UNSET_INT);
        if (units.count == NumericControl::UNSET_INT) {
            _unitCount->ChangeValue("");
        } else {
            _unitCount->setValue(units.count);
        }
        buildUnitRows(units);
    });
    GetSizer()->SetSizeHints(this);
}

std::unique_ptr<WellAnalysisDialog> WellAnalysisDialog::create(wxWindow* parent, Project* project,
                                                               double closure_limit) {
    auto dialog = std::make_unique<WellAnalysisDialog>(parent, project, closure_limit);
    if (dialog->isBuilt()) return dialog;
    return nullptr;
}

void WellAnalysisDialog::buildControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    _unitCount = new NumericControl(this, wxID_ANY, 1.0, wxDefaultPosition, wxSize(ANALYSIS_FIELD_WIDTH, -1));
    _unitCount->setReal(false);
    _unitCount->setPositive(true);
    _unitCount->setValue(1);
    _channelized = new wxCheckBox(this, wxID_ANY, "Use Channelized Facies");
    auto* reset = new wxButton(this, wxID_ANY, "Reset", wxDefaultPosition, wxSize(ANALYSIS_FIELD_WIDTH, -1));
    auto* print = new wxButton(this, wxID_ANY, "Print", wxDefaultPosition, wxSize(ANALYSIS_FIELD_WIDTH, -1));
    _note = new wxStaticText(this, wxID_ANY, "");
    for (wxWindow* window :
         {static_cast<wxWindow*>(new wxStaticText(this, wxID_ANY, "Number of units:")),
          static_cast<wxWindow*>(_unitCount), static_cast<wxWindow*>(_channelized),
          static_cast<wxWindow*>(reset), static_cast<wxWindow*>(print), static_cast<wxWindow*>(_note)})
        row->Add(window, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT, BORDER);
    top->Add(row, 0, wxALIGN_CENTER);
    _grid = new wxFlexGridSizer(NB_GRID_CTRL, GRID_VGAP, GRID_HGAP);
    top->Add(_grid, 1, wxEXPAND | wxALL, BORDER);
    top->Add(new wxButton(this, wxID_CLOSE), 0, wxALIGN_CENTER | wxALL, BORDER);
    SetSizer(top);
    // Escape becomes a menu event with wxID_CLOSE, hence the two bindings of onClose. By default
    // wxDialog maps Escape to a Cancel or OK button, and this dialog has neither.
    wxAcceleratorEntry escape(wxACCEL_NORMAL, WXK_ESCAPE, wxID_CLOSE);
    SetAcceleratorTable(wxAcceleratorTable(1, &escape));
    reset->Bind(wxEVT_BUTTON, &WellAnalysisDialog::onReset, this);
    print->Bind(wxEVT_BUTTON, &WellAnalysisDialog::onPrint, this);
    Bind(wxEVT_BUTTON, &WellAnalysisDialog::onClose, this, wxID_CLOSE);
    Bind(wxEVT_MENU, &WellAnalysisDialog::onClose, this, wxID_CLOSE);
}

// Callers judge the result through unitsFit, from the count and the elevation lists rather than
// the success flag. The clustering's message is kept for the note in buildUnitRows.
WellUnits WellAnalysisDialog::computeUnits(int32_t count) {
    WellUnits units;
    units.count = count;
    bool success = false;
    MeanderCalculator::clusterWellUnits(_wells, _tracer, units, &success, _channelized->GetValue(),
                                        _clusterMessage);
    return units;
}

// Checks the units before touching the grid, so a refusal keeps the former rows and gives its
// reason in the note and the trace. If 5 units are asked and 4 come back, the note reads "Units
// not built: 5 asked, 4 formed", plus any clustering message in brackets.
void WellAnalysisDialog::buildUnitRows(const WellUnits& units) {
    const int32_t count = _unitCount->getInt();
    if (count <= 0) return;
    if (!unitsFit(count, units)) {
        const std::string formed =
            units.count == NumericControl::UNSET_INT ? std::string("none") : NumberText::integer(units.count);
        const std::string why = _clusterMessage.empty() ? "" : " (" + _clusterMessage + ")";
        const std::string text =
            "Units not built: " +
            (count == NumericControl::UNSET_INT ? std::string("no count") : NumberText::integer(count)) +
            " asked, " + formed + " formed" + why;
        _tracer->warning(text);
        _note->SetLabel(wxString::FromUTF8(text));
        return;
    }
    _note->SetLabel("");
    rebuildGrid(count, units);
    for (int row = 0; row < count; ++row) refreshUnit(row);
    GetSizer()->Layout();
    GetSizer()->Fit(this);
    // Reached only after a complete rebuild. The early returns leave the flag alone, which is how
    // onReset tells a refused rebuild from a finished one.
    _building = false;
}

// The size tests let rebuildGrid index both elevation lists up to count - 1. buildUnitRows has
// already turned away zero and negative counts, so the cast keeps the value.
bool WellAnalysisDialog::unitsFit(int32_t count, const WellUnits& units) const {
    const auto size = static_cast<size_t>(count);
    return count <= MAX_UNITS && units.count == count && units.bottomElevations.size() >= size &&
           units.topElevations.size() >= size;
}

// The old cells are destroyed before ids restart at 0, otherwise FindWindow could return a window
// of the former grid. The titles take ids 0 to 6 and each row the next seven: with 3 units, unit
// #3 has 7 to 13, unit #2 14 to 20 and unit #1 21 to 27.
void WellAnalysisDialog::rebuildGrid(int32_t count, const WellUnits& units) {
    _grid->Clear(true);
    GetSizer()->Layout();
    _nextId = 0;
    for (const char* title : HEADER) addGridCell(new wxStaticText(this, _nextId++, title));
    for (int32_t unit = count - 1; unit >= 0; --unit) {
        const auto i = static_cast<size_t>(unit);
        addGridCell(new wxStaticText(this, _nextId++, wxString::Format("Unit #%i", unit + 1)), true);
        NumericControl* zmin = newField(wxString::FromUTF8(number(units.bottomElevations[i])));
        // Only the lowest unit has a Zmin of its own to edit; the others follow the Zmax of the
        // unit below.
        zmin->Enable(unit == 0);
        NumericControl* zmax = newField(wxString::FromUTF8(number(units.topElevations[i])));
        auto* refresh =
            new wxButton(this, _nextId++, "Refresh >>", wxDefaultPosition, wxSize(REFRESH_WIDTH, -1));
        addGridCell(refresh);
        refresh->Bind(wxEVT_BUTTON, &WellAnalysisDialog::onRefresh, this);
        for (int result = 0; result < 3; ++result) newField(ERROR_TEXT);
        // The top unit is left out because no row lies above it: the id arithmetic in
        // onZmaxChanged would land on the "Zmin" title, which is not a NumericControl, and fail
        // the check there.
        if (unit < count - 1) zmax->Bind(wxEVT_TEXT, &WellAnalysisDialog::onZmaxChanged, this);
    }
    _rows = count;
}

void WellAnalysisDialog::addGridCell(wxWindow* window, bool label) {
    if (label) {
        _grid->Add(window, 0, wxALIGN_CENTER_VERTICAL);
    } else {
        _grid->Add(window, 1, wxALIGN_CENTER | wxLEFT | wxRIGHT, BORDER);
    }
}

NumericControl* WellAnalysisDialog::newField(const wxString& text) {
    auto* field =
        new NumericControl(this, _nextId++, text, wxDefaultPosition, wxSize(ANALYSIS_FIELD_WIDTH, -1));
    field->setReal(true);
    addGridCell(field);
    return field;
}

NumericControl* WellAnalysisDialog::gridField(int id) const {
    return dynamic_cast<NumericControl*>(FindWindow(id));
}

// Reads the elevations from the fields, so values typed by the user count, not just those of the
// clustering. On failure only the three result fields change, to the error word; the elevations
// stay for another try.
void WellAnalysisDialog::refreshUnit(int row) {
    NumericControl* zmin = gridField(gridId(row, ZMIN));
    NumericControl* zmax = gridField(gridId(row, ZMAX));
    NumericControl* hmax = gridField(gridId(row, HMAX));
    NumericControl* sand = gridField(gridId(row, NET_TO_GROSS));
    NumericControl* isbx = gridField(gridId(row, ISBX));
    RAVOL_CHECK(zmin != nullptr);
    RAVOL_CHECK(zmax != nullptr);
    RAVOL_CHECK(hmax != nullptr);
    RAVOL_CHECK(sand != nullptr);
    RAVOL_CHECK(isbx != nullptr);
    NexusParameters record;
    record.thinBedThickness = _closureLimit;
    record.bottomElevation = zmin->getDouble();
    record.topElevation = zmax->getDouble();
    record.channelized = _channelized->GetValue();
    bool success = false;
    std::string message;
    record = MeanderCalculator::inferNexusFromWells(_wells, _tracer, record, &success, "", HISTOGRAM_LEVELS,
                                                    message);
    MeanderCalculator::shareMessage(message);
    if (!success) {
        _tracer->error("Nexus from wells failed: " + message);
        for (NumericControl* field : {hmax, sand, isbx}) field->ChangeValue(ERROR_TEXT);
        return;
    }
    if (!message.empty()) _tracer->warning("Nexus from wells warning: " + message);
    hmax->setValue(record.MaxDepth);
    sand->setValue(record.NetToGross);
    isbx->setValue(static_cast<double>(record.SandBodyIndex));
}

void WellAnalysisDialog::onReset(wxCommandEvent&) {
    guarded([this] {
        const int32_t count = _unitCount->getInt();
        if (count == 0) return;
        if (count < 0 || count > MAX_UNITS) {
            MessageBoxes::show("Number of units must lie between 1 and 99: the units are kept.", "Warning!");
            return;
        }
        const bool building = _building;
        // Keeps onZmaxChanged from looking up neighbours in a grid that is only partly built.
        _building = true;
        buildUnitRows(computeUnits(count));
        // A rebuild that did not complete leaves the rows, and the flag, as they were.
        if (_building) _building = building;
    });
}

void WellAnalysisDialog::onPrint(wxCommandEvent&) {
    guarded([this] {
        if (_rows <= 0 || !_tracer->isLevelEnabled(INFO_LEVEL)) return;
        _tracer->info("Number of units: " + NumberText::integer(_rows) + " from bottom to top:");
        // Row 0 is the top unit, so the loop runs backwards to print from the bottom: with 3 rows,
        // row 2 comes first, as unit #1.
        for (int row = _rows - 1; row >= 0; --row) printUnit(row);
    });
}

void WellAnalysisDialog::printUnit(int row) const {
    const auto value = [this, row](GridColumn column) {
        const NumericControl* field = gridField(gridId(row, column));
        return field == nullptr ? std::string(ERROR_TEXT) : number(field->getDouble());
    };
    _tracer->info("  Unit #" + NumberText::integer(_rows - row) + " from " + value(ZMIN) + "m" + " to " +
                  value(ZMAX) + "m:" + " Hmax = " + value(HMAX) + "m, " + " N/G = " + value(NET_TO_GROSS) +
                  "%, " + " Isbx = " + value(ISBX));
}

void WellAnalysisDialog::onRefresh(wxCommandEvent& event) {
    guarded([this, &event] {
        // Rows are seven ids apart, so the Refresh button of the third row, id 24, less that of
        // the first, id 10, gives 14 and thus row 2. A remainder would mean an id from another
        // column.
        const int d = event.GetId() - gridId(0, REFRESH);
        RAVOL_CHECK(d % NB_GRID_CTRL == 0);
        refreshUnit(d / NB_GRID_CTRL);
    });
}

void WellAnalysisDialog::onZmaxChanged(wxCommandEvent& event) {
    if (_building) return;
    guarded([this, &event] {
        const NumericControl* zmax = gridField(event.GetId());
        // One cell back and one row up: from the Zmax of the second row, id 16, this gives 16 - 1
        // - 7 = 8, the Zmin of the first row.
        wxWindow* above = FindWindow(event.GetId() - (ZMAX - ZMIN) - NB_GRID_CTRL);
        if (zmax == nullptr || above == nullptr) return;
        auto* zmin = dynamic_cast<NumericControl*>(above);
        RAVOL_CHECK(zmin != nullptr);
        if (const std::string unread = zmax->unreadSource(); !unread.empty()) {
            zmin->showUnknown(unread);
        } else {
            zmin->setValue(zmax->getDouble());
        }
    });
}

void WellAnalysisDialog::onClose(wxCommandEvent&) {
    EndDialog(wxID_CLOSE);
}

// Turns a std::exception into a trace line and a message box instead of letting it leave a
// wxWidgets event handler. _tracer can be used unchecked, since a dialog without one gets no
// controls and binds no handlers.
template <class Work>
void WellAnalysisDialog::guarded(Work work) {
    try {
        work();
    } catch (const std::exception& error) {
        _tracer->error(error.what());
        MessageBoxes::show(error.what(), "Error!");
    }
}

}  // namespace ravol
