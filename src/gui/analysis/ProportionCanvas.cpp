/*
 * Runs a viewer window that computes proportions from cores and draws them in a grid of cells.
 * Settings come from the parameters dialog, are checked and applied as a whole, and then update()
 * extracts the cores, computes new proportions and replays the recorded class edits on them.
 * Derived classes supply the cores, their range and the kind of proportion, and call createMenus()
 * before setDataSource(). The result on screen is replaced only when the whole computation
 * succeeds. Painting goes through an observer that reads the current colour map and display mode.
 */
#include "gui/analysis/ProportionCanvas.h"

#include <wx/colordlg.h>
#include <wx/dcclient.h>
#include <wx/menu.h>

#include <cmath>

#include "gui/analysis/ProgressWatch.h"
#include "gui/analysis/ProportionParametersDialog.h"
#include "gui/analysis/ViewerHost.h"
#include "gui/console/KernelAccess.h"
#include "gui/console/MessageBoxes.h"
#include "gui/views/FaciesColorMapDialog.h"
#include "kernel/foundation/base/KernelException.h"

namespace ravol {
namespace {

constexpr int GAP = 4;

std::string utf8(const wxString& value) {
    return value.utf8_string();
}

}  // namespace

// The grid is 2 by 2 for a matrix and a single cell otherwise. A null host is accepted here, but
// update() insists on one.
ProportionCanvas::ProportionCanvas(Project* project, int32_t levels, const FaciesColorMap& faciesMap,
                                   const FaciesColorMap& attributeMap, bool matrix, ViewerHost* host)
    : wxFrame(host != nullptr ? host->viewer_parent() : nullptr, wxID_ANY, "", wxDefaultPosition,
              wxSize(400, 400), wxDEFAULT_FRAME_STYLE, "frame"),
      _faciesMap(faciesMap),
      _attributeMap(attributeMap),
      _project(project),
      _host(host),
      _nox(matrix ? 2 : 1),
      _noy(matrix ? 2 : 1),
      _nl(levels),
      _matrix(matrix) {
    // Its menu ids are its own: a command it leaves unhandled must not reach the main window.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
}

ProportionCanvas::~ProportionCanvas() = default;

// Call this after the derived class has set _title, which becomes the window title, and before
// setDataSource(), because the class keys filled in at the end are what the display mode starts
// from.
void ProportionCanvas::createMenus() {
    auto* file = new wxMenu;
    file->Append(ID_SAVE, "Save\tCtrl-S");
    file->AppendSeparator();
    file->Append(ID_UPDATE, "Update\tCtrl-U");
    file->Append(ID_CANCEL, "Cancel\tCtrl-Z");
    file->Append(ID_CHANGE_PARAMETERS, "Change parameters");
    file->AppendSeparator();
    file->Append(ID_SLICE, "Proportions Slice");
    file->Append(ID_STATISTICS, "Statistics");
    file->AppendSeparator();
    file->Append(ID_COPY, "Copy to clipboard\tCtrl-C");
    file->Append(ID_PRINT, "Print\tCtrl-P");
    auto* graphics = new wxMenu;
    graphics->Append(ID_REMOVE, "Remove data");
    graphics->Append(ID_CONCATENATE, "Concatenate data");
    graphics->Append(ID_CLASSIFY, "Classify data");
    graphics->Append(ID_SWITCH_ORIENTATION, "Switch Orientation");
    graphics->AppendSeparator();
    // The show handlers flip the observer's flags without reading these marks, so for an enabled
    // entry the mark and its flag must start out equal.
    graphics->AppendCheckItem(ID_SHOW_REMOVED, "Show Removed data")->Check(true);
    graphics->AppendCheckItem(ID_SHOW_UNAVAILABLE, "Show Unavailable data")->Check(true);
    graphics->AppendSeparator();
    graphics->Append(ID_CHANGE_COLORS, "Change data colors");
    graphics->Append(ID_RESTORE_COLORS, "Restore original colors");
    graphics->Append(ID_BACKGROUND, "Background color");
    auto* bar = new wxMenuBar;
    bar->Append(file, "&File");
    bar->Append(graphics, "&Graphics");
    SetMenuBar(bar);
    SetTitle(_title);
    Bind(wxEVT_MENU, &ProportionCanvas::onUpdate, this, ID_UPDATE);
    Bind(wxEVT_MENU, &ProportionCanvas::onChangeParameters, this, ID_CHANGE_PARAMETERS);
    Bind(wxEVT_MENU, &ProportionCanvas::onSwitchOrientation, this, ID_SWITCH_ORIENTATION);
    Bind(wxEVT_MENU, &ProportionCanvas::onShowRemoved, this, ID_SHOW_REMOVED);
    Bind(wxEVT_MENU, &ProportionCanvas::onShowUnavailable, this, ID_SHOW_UNAVAILABLE);
    Bind(wxEVT_MENU, &ProportionCanvas::onBackgroundColor, this, ID_BACKGROUND);
    Bind(wxEVT_MENU, &ProportionCanvas::onChangeColors, this, ID_CHANGE_COLORS);
    Bind(wxEVT_MENU, &ProportionCanvas::onSave, this, ID_SAVE);
    Bind(wxEVT_MENU, &ProportionCanvas::onSlice, this, ID_SLICE);
    Bind(wxEVT_MENU, &ProportionCanvas::onStatistics, this, ID_STATISTICS);
    Bind(wxEVT_MENU, &ProportionCanvas::onRemove, this, ID_REMOVE);
    Bind(wxEVT_MENU, &ProportionCanvas::onConcatenate, this, ID_CONCATENATE);
    Bind(wxEVT_MENU, &ProportionCanvas::onClassify, this, ID_CLASSIFY);
    Bind(wxEVT_MENU, &ProportionCanvas::onCancel, this, ID_CANCEL);
    Bind(wxEVT_MENU, &ProportionCanvas::onRestoreColors, this, ID_RESTORE_COLORS);
    Bind(wxEVT_MENU, &ProportionCanvas::onCopy, this, ID_COPY);
    Bind(wxEVT_MENU, &ProportionCanvas::onPrint, this, ID_PRINT);
    Bind(wxEVT_PAINT, &ProportionCanvas::onPaint, this);
    Bind(wxEVT_SIZE, &ProportionCanvas::onSize, this);
    _background = wxBrush(wxColour(255, 255, 255));
    _faciesKeys = _faciesMap.getFaciesAbbreviations();
    _attributeKeys = _attributeMap.getFaciesAbbreviations();
}

void ProportionCanvas::setDataSource(int32_t source) {
    _dataSource = source;
    // The reset is forced because mode 0 may already be current, and the colour map and keys must
    // still be loaded.
    setDisplayMode(0, true);
}

// A new mode brings other classes, so the edits and their undo history, which name the old ones,
// are dropped with it. Calling with the same mode and no reset keeps the edits and any changed
// colours.
void ProportionCanvas::setDisplayMode(int32_t mode, bool reset) {
    if (mode != _displayMode || reset) {
        _displayMode = mode;
        _cmap = mode == 2 ? _attributeMap : _faciesMap;
        _keys = baseClasses();
        _edits.clear();
        _history_cmap.clear();
        _history_keys.clear();
    }
    // The observer points at the member itself, so later assignments to _cmap reach the drawing
    // without setting this again.
    _observer._colorMap = &_cmap;
    _observer._mode = mode;
}

// Gives the classes as they are before any edit; _keys holds them as edited.
std::vector<std::string> ProportionCanvas::baseClasses() const {
    if (_displayMode == 2) return _attributeKeys;
    if (_displayMode == 1) return _faciesMap.getGrainLabels();
    return _faciesKeys;
}

// Extracts the cores once to obtain starting limits for the dialog. It computes nothing and drops
// earlier proportions, so the window has nothing to draw until update() succeeds.
bool ProportionCanvas::initData() {
    if (!extractData() || _cores.empty()) return false;
    _props.clear();
    takeFreeLimitsFromData();
    return true;
}

// Overwrites only the limits the user has not fixed. With data from 1 to 5 and a minimum fixed at
// 0, the limits become 0 to 5.
void ProportionCanvas::takeFreeLimitsFromData() {
    double low = 0;
    double high = 0;
    getDataRange(low, high);
    if (!_fixMin) _min = low;
    if (!_fixMax) _max = high;
}

// Computes into a local list and swaps it in only on success. After a failure, a stop request or
// an empty extraction, the old proportions and the old _updated flag are back in place, though
// _cores and the free limits may already have changed.
bool ProportionCanvas::update() {
    RAVOL_CHECK(_host != NULL);
    const bool wasUpdated = _updated;
    // While this is false onPaint() draws no proportions, so a repaint during the computation
    // shows none of the old ones.
    _updated = false;
    _host->set_progress_text(_title, "");
    std::vector<std::unique_ptr<Proportion>> props;
    bool done = false;
    {
        // The inner block ends the watch before the host is told that progress is over.
        const ProgressWatch watch(KernelAccess::tracer());
        done = extractData() && !_cores.empty() && !watch.stopped();
        if (done) {
            // The limits must follow the new cores before computable() judges them.
            takeFreeLimitsFromData();
            done = computeProportions(props) && !watch.stopped();
        }
    }
    _host->end_progress();
    if (!done) {
        _updated = wasUpdated;
        return false;
    }
    _props = std::move(props);
    // With both limits free, the limits held by the last computed proportion are taken over, so
    // the dialog next shows the ones really used.
    if (!_fixMin && !_fixMax) {
        _min = _props.back()->_min;
        _max = _props.back()->_max;
    }
    _updated = true;
    Refresh();
    return true;
}

// Picks which settings define the levels. Count and thickness can both hold only while both limits
// are free; with 10 levels of thickness 2 and a fixed minimum, the thickness wins and the count is
// ignored.
ProportionCanvas::Levels ProportionCanvas::levelsBy() const {
    if (!_useTh) return Levels::COUNT;
    return _useNl && !_fixMin && !_fixMax ? Levels::COUNT_AND_THICKNESS : Levels::THICKNESS;
}

// Refuses settings that would give no levels or more than MAX_LEVELS. By thickness, limits 0 to 10
// with a step of 0.3 need ceil(33.3) = 34 levels. With both count and thickness given, the limits
// are not tested.
bool ProportionCanvas::computable() const {
    switch (levelsBy()) {
        case Levels::COUNT:
            return _nl >= 1 && _nl <= MAX_LEVELS && _min <= _max;
        case Levels::THICKNESS:
            return _th > 0 && _min <= _max && std::ceil((_max - _min) / _th) <= MAX_LEVELS;
        case Levels::COUNT_AND_THICKNESS:
            return _th > 0 && _nl >= 1 && _nl <= MAX_LEVELS;
    }
    return false;
}

// Appends one proportion per entry in _cores. A false result may leave the list partly filled, so
// the caller must discard it, as update() does.
bool ProportionCanvas::computeProportions(std::vector<std::unique_ptr<Proportion>>& props) {
    if (!computable()) return false;
    // The unedited classes are passed on purpose: the edits are replayed afterwards and refer to
    // them by key.
    const std::vector<std::string> names = baseClasses();
    try {
        for (const auto& cores : _cores) {
            props.push_back(newProportion());
            Proportion& proportion = *props.back();
            switch (levelsBy()) {
                case Levels::COUNT:
                    proportion.computeByNbLevels(names, *cores, _nl, _min, _max);
                    break;
                case Levels::THICKNESS:
                    proportion.computeByThickness(names, *cores, _th, _min, _max);
                    break;
                case Levels::COUNT_AND_THICKNESS:
                    proportion.computeByLevelsAndThickness(names, *cores, _nl, _th, _min, _max);
                    break;
            }
            // The progress display it reported to ends with this computation.
            proportion._progress = nullptr;
        }
        replayEdits(props);
    } catch (const KernelException&) {
        return false;
    }
    return true;
}

// Shows the dialog until a set of values is computed or the user gives up. Giving up the first
// time destroys the window, as there is no earlier result to return to; later it restores the
// settings held on entry and recomputes with them.
void ProportionCanvas::changeParameters(bool first) {
    const Setting before = current();
    ProportionParametersDialog dialog(_title + " Parameters", _minLabel, _maxLabel, _closureLabel, _matrix,
                                      _dataSource, first ? GetParent() : this);
    dialog.setNox(_nox);
    dialog.setNoy(_noy);
    dialog.setNl(_nl);
    dialog.setUseNl(_useNl);
    dialog.setTh(_th);
    dialog.setUseTh(_useTh);
    dialog.setMin(_min);
    dialog.setUseMin(_fixMin);
    dialog.setMax(_max);
    dialog.setUseMax(_fixMax);
    dialog.setClosure(_closure);
    for (;;) {
        const int answer = dialog.ShowModal();
        if (answer != wxID_OK) {
            if (answer == wxID_CANCEL && first) {
                // Return straight after this, since the window is now on its way out.
                Destroy();
                return;
            }
            if (answer == wxID_CANCEL)
                MessageBoxes::show(utf8(_title) + " will be updated using previous settings.", "Nota Bene!");
            updateWithOrClose(before);
            return;
        }
        // Starting from the current settings means that a value whose box is unticked keeps its
        // present number instead of taking the dialog's.
        Setting candidate = current();
        candidate.nox = dialog.getNox();
        candidate.noy = dialog.getNoy();
        candidate.useNl = dialog.useNl();
        if (candidate.useNl) candidate.nl = dialog.getNl();
        candidate.useTh = dialog.useTh();
        if (candidate.useTh) candidate.th = dialog.getTh();
        candidate.fixMin = dialog.useMin();
        if (candidate.fixMin) candidate.min = dialog.getMin();
        candidate.fixMax = dialog.useMax();
        if (candidate.fixMax) candidate.max = dialog.getMax();
        candidate.closure = dialog.getClosure();
        candidate.mode = dialog.getDisplayMode();
        // The same dialog object is shown again, so the user's entries are still there to correct.
        if (!checked(candidate)) continue;
        // Must come before update(), which reads the members. If the update fails the candidate
        // stays applied, but the settings in "before" are still there for a later Cancel.
        apply(candidate);
        if (update()) return;
        MessageBoxes::show("Cannot update " + utf8(_title) + ".\nPlease choose another parameters.", "Error");
    }
}

// Shows a message for every failing check, not just the first, so the user can correct them all in
// one go. Limits are compared only when both are fixed, and must then differ.
bool ProportionCanvas::checked(const Setting& candidate) const {
    const struct {
        bool fails;
        const char* message;
    } checks[] = {
        {candidate.nox == 0, "Check number of proportions along Ox."},
        {candidate.noy == 0, "Check number of proportions along Oy."},
        {candidate.useNl && candidate.nl == 0, "Check out number of levels."},
        {candidate.useTh && !(candidate.th > 0), "Check out thickness."},
        {candidate.fixMin && candidate.fixMax && !(candidate.min < candidate.max), "Check out limits."},
        {(candidate.mode == 2 && _attributeKeys.empty()) || (candidate.mode == 0 && _faciesKeys.empty()),
         "Check out display mode."},
        {candidate.closure < 0, "Check out closure."},
    };
    bool passed = true;
    for (const auto& check : checks) {
        if (!check.fails) continue;
        MessageBoxes::show(check.message, "Watch out!");
        passed = false;
    }
    return passed;
}

// The values are matched to the fields of Setting by position, so this order must follow their
// declaration.
ProportionCanvas::Setting ProportionCanvas::current() const {
    return {_nox, _noy, _useNl, _nl, _useTh, _th, _fixMin, _min, _fixMax, _max, _closure, _displayMode};
}

void ProportionCanvas::apply(const Setting& setting) {
    _nox = setting.nox;
    _noy = setting.noy;
    _useNl = setting.useNl;
    _nl = setting.nl;
    _useTh = setting.useTh;
    _th = setting.th;
    _fixMin = setting.fixMin;
    _min = setting.min;
    _fixMax = setting.fixMax;
    _max = setting.max;
    _closure = setting.closure;
    // Without a reset, edits survive a change of levels or limits; only another display mode drops
    // them.
    setDisplayMode(setting.mode, false);
}

void ProportionCanvas::updateWithOrClose(const Setting& before) {
    apply(before);
    updateOrClose();
}

// A failed update here has no settings left to fall back on, so the window closes.
void ProportionCanvas::updateOrClose() {
    if (update()) return;
    MessageBoxes::show("Cannot update " + utf8(_title) + ".\nAborting calculation.", "Error!");
    Destroy();
}

// Lists the cells column by column from the left, each column from bottom to top. A 400 by 400
// area split 2 by 2 has cells of (400 - 8 - 4) / 2 = 194, in the order (4,202), (4,4), (202,202),
// (202,4). Both counts must be at least 1, as they are divisors.
std::vector<wxRect> ProportionCanvas::cellLayout(int width, int height, int nox, int noy) {
    const int cw = (width - GAP * nox - GAP) / nox;
    const int ch = (height - GAP * noy - GAP) / noy;
    // Centres the grid, sharing out the pixels lost in the integer division.
    const int x0 = (width - nox * (cw + GAP) + GAP) / 2;
    const int y0 = (height - noy * (ch + GAP) + GAP) / 2;
    std::vector<wxRect> cells;
    for (int x = x0; x < x0 + nox * (cw + GAP); x += cw + GAP)
        for (int y = y0 + (noy - 1) * (ch + GAP); y >= y0; y -= ch + GAP) cells.emplace_back(x, y, cw, ch);
    return cells;
}

// Pairs the proportions with the cells in order, so there must be at least as many proportions as
// cells.
void ProportionCanvas::drawProportions(wxDC& dc, int width, int height) {
    auto prop = _props.begin();
    for (const wxRect& cell : cellLayout(width, height, _nox, _noy)) {
        RAVOL_CHECK(prop < _props.end());
        _observer.draw(**prop++, dc, cell.x, cell.y, cell.width, cell.height);
    }
}

void ProportionCanvas::onUpdate(wxCommandEvent&) {
    updateOrClose();
}

void ProportionCanvas::onChangeParameters(wxCommandEvent&) {
    changeParameters(false);
}

void ProportionCanvas::onSwitchOrientation(wxCommandEvent&) {
    _observer._horizontal = !_observer._horizontal;
    Refresh();
}

void ProportionCanvas::onShowRemoved(wxCommandEvent&) {
    _observer._showRemoved = !_observer._showRemoved;
    Refresh();
}

void ProportionCanvas::onShowUnavailable(wxCommandEvent&) {
    _observer._showUnavailable = !_observer._showUnavailable;
    Refresh();
}

void ProportionCanvas::onChangeColors(wxCommandEvent&) {
    // The dialog works directly on _cmap, so Cancel needs this copy to undo what was tried.
    const FaciesColorMap before = _cmap;
    FaciesColorMapDialog dialog(&_cmap, classLabels(), this, nullptr,
                                _host != nullptr ? &_host->colour_data() : nullptr);
    if (dialog.ShowModal() != wxID_OK) _cmap = before;
    Refresh();
}

void ProportionCanvas::onBackgroundColor(wxCommandEvent&) {
    wxColourDialog dialog(this);
    if (dialog.ShowModal() != wxID_OK) return;
    _background = wxBrush(dialog.GetColourData().GetColour());
    Refresh();
}

void ProportionCanvas::onPaint(wxPaintEvent&) {
    // wxWidgets requires a paint handler to create this object even when nothing is drawn.
    wxPaintDC dc(this);
    if (_props.empty() || !_updated) return;
    dc.SetBackground(_background);
    dc.Clear();
    const wxSize client = GetClientSize();
    drawProportions(dc, client.x, client.y);
}

void ProportionCanvas::onSize(wxSizeEvent& event) {
    // The cells depend on the window size, so the whole picture is redrawn and not only the newly
    // exposed strip.
    Refresh();
    event.Skip();
}

}  // namespace ravol
