/*
 * Edits the erodibility settings: a mode, a coefficient with an automatic value, an offset and a
 * map file from the project. _mode decides which controls are enabled and whether a map is used,
 * and the map label holds the file name itself, which readMap, getParams and summary take from
 * there. readMap loads the file into _map and records success in _mapRead; showMapRange then
 * reports from these, so it has to run after readMap whenever the file changes. Editing the
 * coefficient or offset refreshes the ranges without reading the file again.
 */
#include "gui/panels/ErodibilityInput.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <array>
#include <charconv>
#include <string>
#include <utility>
#include <vector>

#include "gui/console/KernelAccess.h"
#include "gui/console/MessageBoxes.h"
#include "gui/panels/AutoNumericControl.h"
#include "gui/panels/KeywordLimits.h"
#include "gui/panels/PageLayout.h"
#include "gui/project/Project.h"
#include "gui/project/ProjectGroups.h"
#include "gui/widgets/FileDialogs.h"
#include "gui/widgets/NumericControl.h"
#include "gui/widgets/WindowLayout.h"
#include "kernel/channel/MeanderCalculator.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/PlainFileName.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {
namespace {

constexpr int ERODIBILITY_FIELD_WIDTH = 100;
// The field and its Auto toggle share the control's width.
constexpr int AUTO_FIELD_WIDTH = ERODIBILITY_FIELD_WIDTH + 80;
constexpr int RANGE_WIDTH = 320;
// The position in this list is the mode's number: fillModeChoice selects by _mode and onModeChoice
// stores the selected index, so the order must follow the ErodibilityParams modes.
constexpr std::array<const char*, 4> MODE_NAMES = {"Constant", "File (absolute values)",
                                                   "File (relative values)", "Dynamic (upper limit)"};

/// printf "%.2e" in the C locale, whatever the interface's locale.
std::string scientific(double value) {
    // The longest finite result, such as -1.23e-308, takes 10 characters, so the buffer cannot run
    // out and the error code is not tested. As an example, 0.00001234 gives 1.23e-05.
    std::array<char, 32> text{};
    const auto result =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific, 2);
    // to_chars writes no terminating null, so the end of the text has to come from result.ptr.
    return std::string(text.data(), result.ptr);
}

wxString rangeText(const char* kind, const std::string& min, const std::string& max) {
    return wxString::FromUTF8(std::string(kind) + ": Min=" + min + " / Max=" + max);
}

}  // namespace

ErodibilityInput::ErodibilityInput(wxWindow* parent, std::function<double()> channelWavelength,
                                   std::function<std::string()> wavelengthUnknown)
    : BasePanel(parent),
      _channelWavelength(std::move(channelWavelength)),
      _wavelengthUnknown(std::move(wavelengthUnknown)) {
    // The controls must exist before the calls below use them. Handlers are bound last, so none of
    // them runs during this setup.
    buildRows();
    readMap();
    fillModeChoice();
    updateEnabling();
    showMapRange();
    _modeChoice->Bind(wxEVT_CHOICE, &ErodibilityInput::onModeChoice, this);
    _mapButton->Bind(wxEVT_BUTTON, &ErodibilityInput::onMapFile, this);
    // Text events are command events and travel up from the field through the box to this panel,
    // where the id tells them apart.
    Bind(wxEVT_TEXT, &ErodibilityInput::onValueText, this, ID_COEFFICIENT);
    Bind(wxEVT_TEXT, &ErodibilityInput::onValueText, this, ID_OFFSET);
}

// The automatic coefficient asks its owner, this page, for its value; it is then laid out in the
// box like the other controls.
void ErodibilityInput::buildRows() {
    auto* column = new wxStaticBoxSizer(wxVERTICAL, this, "Erodibility");
    wxStaticBox* box = column->GetStaticBox();
    const PageLayout layout(box, column);
    _modeChoice = new wxChoice(box, ID_MODE);
    _mapButton = new wxButton(box, ID_MAP_FILE, "File...");
    _mapLabel = new wxStaticText(box, ID_MAP_LABEL, PageLayout::NO_FILE);
    _coefficient =
        new AutoNumericControl(this, ID_COEFFICIENT, 0.0, wxDefaultPosition, wxSize(AUTO_FIELD_WIDTH, -1));
    _coefficient->setReal(true);
    _coefficient->setPositive(true);
    _coefficient->Reparent(box);
    _offset = layout.field({}, 0.0, ID_OFFSET, ERODIBILITY_FIELD_WIDTH);
    KeywordLimits::limit(_coefficient, kw::EROD_COEF);
    KeywordLimits::limit(_offset, kw::EROD_OFFSET);
    _rangeA = new wxStaticText(box, ID_RANGE_A, "", wxDefaultPosition, wxSize(RANGE_WIDTH, -1));
    _rangeB = new wxStaticText(box, ID_RANGE_B, "", wxDefaultPosition, wxSize(RANGE_WIDTH, -1));
    layout.row("Emap Mode:", {_modeChoice, _mapButton, _mapLabel});
    layout.row("Erodibility Coefficient:", {_coefficient, _rangeA});
    layout.row("Offset:", {_offset, _rangeB});
    SetSizer(column);
}

// The coefficient is derived from the wavelength when the page was given a wavelength source, and
// is otherwise the calculator's default. Other ids, or a missing calculator, yield 0. The
// calculator is checked first, so the wavelength callback is not called without one.
double ErodibilityInput::autoValue(int id) {
    if (id != ID_COEFFICIENT) return 0.0;
    const MeanderCalculator* calculator = KernelAccess::meanderCalculator();
    if (calculator == nullptr) return 0.0;
    if (!_channelWavelength) return calculator->defaultErodCoef();
    return calculator->erodCoefForWavelength(_channelWavelength());
}

// An empty string means there is no reason to report: either the id is another control's or no
// callback was supplied.
std::string ErodibilityInput::autoValueUnknown(int id) const {
    return id == ID_COEFFICIENT && _wavelengthUnknown ? _wavelengthUnknown() : std::string();
}

void ErodibilityInput::refreshAutoValue() {
    _coefficient->refreshAutoValue();
}

void ErodibilityInput::getParams(ErodibilityParams& params) const {
    params.coefficient = _coefficient->getDouble();
    // params.offset is read as the fallback before it is written, so the caller must pass params
    // with a meaningful offset already in it.
    params.offset = _offset->valueOr(params.offset);
    params.mode = _mode;
    // A mode without a map stores an empty name, so the placeholder text of the label does not
    // reach the project.
    params.mapFile = usesMap() ? _mapLabel->GetLabelText().utf8_string() : std::string();
}

void ErodibilityInput::setParams(const ErodibilityParams& params) {
    _coefficient->setValue(params.coefficient);
    _offset->setValue(params.offset);
    // The mode has to be set before the lines below, because usesMap, the choice, the enabling and
    // the map reading all depend on it.
    _mode = params.mode;
    _mapLabel->SetLabelText(usesMap() ? wxString::FromUTF8(params.mapFile) : wxString(PageLayout::NO_FILE));
    fillModeChoice();
    updateEnabling();
    readMap();
    showMapRange();
}

void ErodibilityInput::summary(wxStaticText* label) const {
    std::vector<std::string> lines = {"Coefficient = " + _coefficient->summaryText()};
    if (usesMap()) lines.push_back("Loaded from " + _mapLabel->GetLabelText().utf8_string());
    // A relative map also satisfies usesMap, so the last line here is the "Loaded from" one and
    // the offset is added to it.
    if (_mode == ErodibilityParams::RELATIVE_MAP) lines.back() += " with offset = " + _offset->summaryText();
    if (_mode == ErodibilityParams::UPPER_LIMIT)
        lines.push_back("Built from actual topo up to imported surface");
    label->SetLabel(PageLayout::summary("Erodibility: ", lines));
}

// An absolute map disables the coefficient, and the offset applies to a relative map alone. The
// coefficient stays editable in the constant and upper limit modes.
void ErodibilityInput::updateEnabling() {
    _coefficient->Enable(_mode != ErodibilityParams::ABSOLUTE_MAP);
    _offset->Enable(_mode == ErodibilityParams::RELATIVE_MAP);
    _mapButton->Enable(usesMap());
}

void ErodibilityInput::fillModeChoice() {
    _modeChoice->Clear();
    for (const char* name : MODE_NAMES) _modeChoice->Append(name);
    // A mode outside 0 to 3, such as 7 from a project, leaves the choice without a selection
    // instead of indexing past the list. _mode itself is kept.
    if (_mode >= 0 && _mode < static_cast<int32_t>(MODE_NAMES.size())) _modeChoice->SetSelection(_mode);
}

void ErodibilityInput::readMap() {
    if (!usesMap()) return;
    // Cleared before any early return, so a map read earlier is not taken for the current file.
    _mapRead = false;
    // The file name is tested first because projectOpen shows a message box; with no file chosen,
    // the user is not asked for a project.
    if (!hasMapFile() || !projectOpen()) return;
    const std::string name = _mapLabel->GetLabelText().utf8_string();
    const std::string path = _project->erodibilityDir() + name;
    // A name from a journal must stay inside the project's erodibility folder.
    if (!isPlainFileName(name)) _map.set_last_error("not a plain file name");
    // A rejected name skips read_file, so the error text set above is the one the message shows.
    _mapRead = isPlainFileName(name) && _map.read_file(path);
    if (!_mapRead)
        MessageBoxes::show("Error: Error while reading emap file: " + path + _map.get_last_error(),
                           "Warning!");
}

// Picks the text for the two range labels, going from the cases with nothing to show to the real
// ranges. Each call replaces both labels, so no old range stays beside a new message.
void ErodibilityInput::showMapRange() {
    if (!usesMap() || !hasMapFile()) return showRange("", "");
    if (!_mapRead) return showRange("Error reading EMap file!", "");
    // A map without any defined node has no range to show.
    if (_map.get_min() > _map.get_max()) return showRange("No defined value in EMap file!", "");
    if (_mode == ErodibilityParams::ABSOLUTE_MAP)
        return showRange(rangeText("Absolute", scientific(_map.get_min()), scientific(_map.get_max())), "");
    showRelativeRange();
}

// The first label gives the map's own limits and the second the same limits after
// EMap::normalized_value applies the coefficient, offset and mean. Both fields are checked first,
// since this also runs while the user is still typing and an entry may be incomplete.
void ErodibilityInput::showRelativeRange() {
    if (!_coefficient->isValid() || !_offset->isValid())
        return showRange("Wrong coefficient or offset values!", "");
    const double coefficient = _coefficient->getDouble();
    const double offset = _offset->getDouble();
    // The mean depends on the offset, so it is computed anew on each call and then shared by both
    // limits.
    const double mean = _map.shifted_mean(offset);
    const auto absolute = [&](double value) {
        return scientific(EMap::normalized_value(coefficient, offset, mean, value));
    };
    showRange(rangeText("Relative", NumberText::general(_map.get_min()), NumberText::general(_map.get_max())),
              rangeText("Absolute", absolute(_map.get_min()), absolute(_map.get_max())));
}

void ErodibilityInput::showRange(const wxString& a, const wxString& b) {
    _rangeA->SetLabel(a);
    _rangeB->SetLabel(b);
}

void ErodibilityInput::onModeChoice(wxCommandEvent& event) {
    _mode = event.GetSelection();
    // Leaving the map modes forgets the file, so coming back requires choosing it again. Switching
    // between absolute and relative keeps the name and the map already read, which is why readMap
    // is not called here.
    if (!usesMap()) _mapLabel->SetLabelText(PageLayout::NO_FILE);
    updateEnabling();
    showMapRange();
}

void ErodibilityInput::onMapFile(wxCommandEvent&) {
    if (!projectOpen()) return;
    const wxString path = FileDialogs::openFile(this, "Loading Erodibility Map");
    if (path.empty()) return;
    std::string name;
    // The import supplies in name what the label will hold. If it fails, the previous label and
    // map stay in use.
    if (!_project->importErodibility(path.utf8_string(), name)) {
        MessageBoxes::show("Unable to copy the file named : " + path.utf8_string() + "\ninto the project " +
                               _project->getName(),
                           "Warning!");
        return;
    }
    // The label must be set before readMap, which takes the file name from it.
    _mapLabel->SetLabelText(wxString::FromUTF8(name));
    readMap();
    showMapRange();
}

void ErodibilityInput::onValueText(wxCommandEvent&) {
    showMapRange();
}

// The upper limit mode counts as using no map, so it keeps no file name and its file button is
// disabled.
bool ErodibilityInput::usesMap() const {
    return _mode == ErodibilityParams::ABSOLUTE_MAP || _mode == ErodibilityParams::RELATIVE_MAP;
}

// The label shows a placeholder when no file is chosen, and setParams can leave it empty; both
// count as no file.
bool ErodibilityInput::hasMapFile() const {
    const wxString name = _mapLabel->GetLabelText();
    return !name.empty() && name != PageLayout::NO_FILE;
}

// Besides testing for a project, this tells the user when there is none, so call it just where a
// project is really needed.
bool ErodibilityInput::projectOpen() const {
    if (_project != nullptr) return true;
    MessageBoxes::show(PageLayout::NEEDS_PROJECT, "Warning!");
    return false;
}

void ErodibilityInput::load(const ProjectGroups& groups) {
    setParams(groups.erodibility);
}

void ErodibilityInput::collect(ProjectGroups& groups) {
    getParams(groups.erodibility);
}

// The started flag is ignored because the enabling here depends on the mode alone.
void ErodibilityInput::enableWidgets(bool /*started*/) {
    updateEnabling();
}

}  // namespace ravol
