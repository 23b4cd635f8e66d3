/*
 * Edits the grid of the domain: its lags, size or node counts, location, rotation and elevation,
 * and a flattening surface file. Size and node counts describe the same extent: the radio buttons
 * decide which pair the user gives, and follow works out the other from it and the lags. A value
 * that cannot be worked out shows its source in place of a number. Typed text reaches follow
 * through onGridText, whereas code that sets a field has to call it. The name of the flattening
 * file lives in a label, and a hook hears whether there is one.
 */
#include "gui/panels/DomainInput.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "gui/console/MessageBoxes.h"
#include "gui/panels/KeywordLimits.h"
#include "gui/panels/PageLayout.h"
#include "gui/project/Project.h"
#include "gui/project/ProjectGroups.h"
#include "gui/widgets/FileDialogs.h"
#include "gui/widgets/NumericControl.h"
#include "gui/widgets/WindowLayout.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {
namespace {

constexpr int NAME_WIDTH = 70;
constexpr int DOMAIN_FIELD_WIDTH = 120;

/// A lag or node count that a size can be computed from: positive and set.
bool usable(double value, double unset) {
    // The unset marker is itself a positive number, so it is shut out by the upper bound. A NaN
    // fails both comparisons.
    return value > 0.0 && value < unset;
}

/// What a value worked out from `first` and `second` cannot come from: the first of them that
/// cannot be read, else both as they stand (a lag of 0, a count of 1).
std::string sourcesOf(const NumericControl* first, const NumericControl* second) {
    std::string unread = first->unreadSource();
    if (unread.empty()) unread = second->unreadSource();
    return unread.empty() ? first->quoted() + " and " + second->quoted() : unread;
}

/// Lags, sizes and counts are positive; location, rotation and elevation are signed.
NumericControl* newDomainField(const PageLayout& layout, int id, bool real) {
    // The sign rule rests on the order of the identifiers: those up to ID_NY must belong to lags,
    // sizes and counts. A new signed field needs an identifier after it.
    return layout.field({.real = real, .positive = id <= DomainInput::ID_NY}, 0.0, id, DOMAIN_FIELD_WIDTH);
}

/// A row of the box: its lead (a label or a radio button) at the label width, then each field
/// after its short name, then the other controls.
void addDomainRow(const PageLayout& layout, wxWindow* lead,
                  std::initializer_list<std::pair<const char*, NumericControl*>> fields,
                  std::initializer_list<wxWindow*> others = {}) {
    // One common width for the leads lines up the fields of the rows, whether a row starts with a
    // label or a radio button.
    lead->SetMinSize(wxSize(LABEL_WIDTH, -1));
    std::vector<wxWindow*> items = {lead};
    for (const auto& [name, field] : fields) {
        items.push_back(
            new wxStaticText(layout.box(), wxID_ANY, name, wxDefaultPosition, wxSize(NAME_WIDTH, -1)));
        items.push_back(field);
    }
    items.insert(items.end(), others);
    layout.row(items);
}

}  // namespace

DomainInput::DomainInput(wxWindow* parent, FlatteningHook flatteningUsed)
    : BasePanel(parent), _flatteningUsed(std::move(flatteningUsed)) {
    auto* column = new wxStaticBoxSizer(wxVERTICAL, this, "Domain");
    const PageLayout layout(column->GetStaticBox(), column);
    buildGridRows(layout);
    buildFlatteningRow(layout);
    SetSizer(column);
    // The page starts in size mode, with the enabling set by hand because setting a radio button
    // from code sends no event.
    _sizeMode->SetValue(true);
    enableBySizeMode(true);

    Bind(wxEVT_RADIOBUTTON, &DomainInput::onSizeMode, this, ID_SIZE_MODE);
    Bind(wxEVT_RADIOBUTTON, &DomainInput::onSizeMode, this, ID_NODE_MODE);
    // Command events climb from a field to its parents, so the panel can listen by identifier. The
    // rotation shares the handler, but follow matches it with neither axis and does nothing.
    for (const int id : {ID_LENGTH, ID_WIDTH, ID_NX, ID_NY, ID_LAG_X, ID_LAG_Y, ID_GRID_DIRECTION})
        Bind(wxEVT_TEXT, &DomainInput::onGridText, this, id);
    Bind(wxEVT_BUTTON, &DomainInput::onFlatteningFile, this, ID_FLATTENING_FILE);
    Bind(wxEVT_BUTTON, &DomainInput::onFlatteningReset, this, ID_FLATTENING_RESET);
}

void DomainInput::buildGridRows(const PageLayout& layout) {
    wxWindow* box = layout.box();
    const auto label = [box](const char* text) { return new wxStaticText(box, wxID_ANY, text); };
    _lagX = newDomainField(layout, ID_LAG_X, true);
    _lagY = newDomainField(layout, ID_LAG_Y, true);
    addDomainRow(layout, label("Grid Lags (m):"), {{"DX", _lagX}, {"DY", _lagY}});
    // wxRB_GROUP opens a new group, which the node button created next joins; that makes the two
    // exclude each other.
    _sizeMode = new wxRadioButton(box, ID_SIZE_MODE, "Give Grid Size (m):", wxDefaultPosition, wxDefaultSize,
                                  wxRB_GROUP);
    _length = newDomainField(layout, ID_LENGTH, true);
    _width = newDomainField(layout, ID_WIDTH, true);
    addDomainRow(layout, _sizeMode, {{"Length", _length}, {"Width", _width}});
    _nodeMode = new wxRadioButton(box, ID_NODE_MODE, "Give Number of Nodes:");
    _nx = newDomainField(layout, ID_NX, false);
    _ny = newDomainField(layout, ID_NY, false);
    addDomainRow(layout, _nodeMode, {{"NX", _nx}, {"NY", _ny}});
    _originX = newDomainField(layout, ID_ORIGIN_X, true);
    _originY = newDomainField(layout, ID_ORIGIN_Y, true);
    addDomainRow(layout, label("Grid Location (m):"), {{"Longitude", _originX}, {"Latitude", _originY}});
    _gridDirection = newDomainField(layout, ID_GRID_DIRECTION, true);
    _gridDirection->SetToolTip("Note : West to East direction is 0 degree");
    addDomainRow(layout, label("Grid Rotation\n(Degrees Counter-Clockwise):"), {{"", _gridDirection}});
    _zReference = newDomainField(layout, ID_Z_REFERENCE, true);
    addDomainRow(layout, label("Grid Elevation (m):"), {{"", _zReference}});
    // The sizes give the node counts through the lags: the counts carry the limits.
    KeywordLimits::limit({{_lagX, kw::DOMAIN_DX},
                          {_lagY, kw::DOMAIN_DY},
                          {_nx, kw::DOMAIN_NX},
                          {_ny, kw::DOMAIN_NY},
                          {_originX, kw::DOMAIN_OX},
                          {_originY, kw::DOMAIN_OY},
                          {_gridDirection, kw::DOMAIN_GRID_DIR},
                          {_zReference, kw::DOMAIN_ZREF}});
}

void DomainInput::buildFlatteningRow(const PageLayout& layout) {
    wxWindow* box = layout.box();
    auto* lead = new wxStaticText(box, wxID_ANY, "Flattening Surface File:");
    auto* file = new wxButton(box, ID_FLATTENING_FILE, "File...");
    auto* reset = new wxButton(box, ID_FLATTENING_RESET, "Reset");
    // This label is the sole record of the file: the NO_FILE text stands for none, and
    // tellFlatteningUsed compares against it.
    _flattening = new wxStaticText(box, ID_FLATTENING_LABEL, PageLayout::NO_FILE);
    addDomainRow(layout, lead, {}, {file, reset, _flattening});
}

void DomainInput::getParams(DomainParams& params) const {
    // The mode is stored as one flag, true for size, since the two buttons are opposites.
    params.sizeMode = _sizeMode->GetValue();
    params.originX = _originX->getDouble();
    params.originY = _originY->getDouble();
    params.length = _length->getDouble();
    params.width = _width->getDouble();
    params.lagX = _lagX->getDouble();
    params.lagY = _lagY->getDouble();
    params.gridDirection = _gridDirection->getDouble();
    params.zReference = _zReference->getDouble();
    // Labels and paths are converted from and to UTF-8 at this border, so names with accents come
    // through unchanged.
    params.flatteningFile = _flattening->GetLabel().utf8_string();
}

void DomainInput::setParams(const DomainParams& params) {
    // The mode has to be in place before the follow calls below, which read it from this button to
    // know which pair to work out.
    _sizeMode->SetValue(params.sizeMode);
    _nodeMode->SetValue(!params.sizeMode);
    _originX->setValue(params.originX);
    _originY->setValue(params.originY);
    _length->setValue(params.length);
    _width->setValue(params.width);
    _lagX->setValue(params.lagX);
    _lagY->setValue(params.lagY);
    _gridDirection->setValue(params.gridDirection);
    _zReference->setValue(params.zReference);
    _flattening->SetLabel(params.flatteningFile.empty() ? wxString(PageLayout::NO_FILE)
                                                        : wxString::FromUTF8(params.flatteningFile));
    // The fields are shown without text events: the pair that follows is computed once, as the
    // lags were shown last.
    follow(ID_LAG_X);
    follow(ID_LAG_Y);
    enableBySizeMode(params.sizeMode);
    // Setting the label tells nobody, so the listener is informed here as well as after a file is
    // picked or reset.
    tellFlatteningUsed();
}

void DomainInput::summary(wxStaticText* label) const {
    // The summaries come from the fields, so a derived size is described as it stands on the page.
    const auto metres = [](const NumericControl* field) { return field->summaryText("m"); };
    label->SetLabel(
        PageLayout::summary("Domain: ", {"Size = " + metres(_length) + " * " + metres(_width),
                                         "Discretization = " + metres(_lagX) + " * " + metres(_lagY),
                                         "Initial Elevation = " + metres(_zReference),
                                         "Flattening Surface = " + _flattening->GetLabel().utf8_string()}));
}

void DomainInput::enableBySizeMode(bool sizeMode) {
    // One pair is open at a time: the disabled one is an output of follow, and typing there would
    // contradict the pair that it comes from.
    _length->Enable(sizeMode);
    _width->Enable(sizeMode);
    _nx->Enable(!sizeMode);
    _ny->Enable(!sizeMode);
}

void DomainInput::onSizeMode(wxCommandEvent&) {
    const bool sizeMode = _sizeMode->GetValue();
    enableBySizeMode(sizeMode);
    // The pair that becomes editable was derived until now and may show a source where a number is
    // needed, so it is given one if so.
    bringPairIntoForce(sizeMode);
}

void DomainInput::bringPairIntoForce(bool sizeMode) {
    // Without a project, the defaults stand for its values.
    DomainParams project;
    // The project's own values are the replacement, as the page has no usable number of its own
    // for such a field.
    if (_project != nullptr) _project->getDomainParams(project);
    if (sizeMode) {
        bringIntoForce(_length, project.length);
        bringIntoForce(_width, project.width);
        return;
    }
    // Starting from the unset marker means that counts which cannot be computed are not mistaken
    // for real ones.
    int32_t nx = NumericControl::UNSET_INT;
    int32_t ny = NumericControl::UNSET_INT;
    project.nodeCounts(nx, ny);
    bringIntoForce(_nx, nx);
    bringIntoForce(_ny, ny);
}

void DomainInput::bringIntoForce(NumericControl* field, double projectValue) {
    // A field that showed what it could not be worked out from has no number of the user's to keep.
    if (field->isValid()) return;
    field->setValue(projectValue);
    // Setting the value sends no text event, so the field of the other pair is brought up to date
    // by this call.
    follow(field->GetId());
}

void DomainInput::onGridText(wxCommandEvent& event) {
    // The handler needs the identifier alone; follow reads the numbers from the fields themselves.
    follow(event.GetId());
}

void DomainInput::follow(int changed) {
    const bool sizeMode = _sizeMode->GetValue();
    // A lag counts in both modes, but of the other fields just the editable pair does. In size
    // mode a change of ID_LENGTH recomputes NX, whereas one of ID_NX matches nothing, so a derived
    // field cannot feed back into its source.
    const bool alongX = changed == ID_LAG_X || changed == (sizeMode ? ID_LENGTH : ID_NX);
    const bool alongY = changed == ID_LAG_Y || changed == (sizeMode ? ID_WIDTH : ID_NY);
    if (sizeMode) {
        // The axes are handled apart, so a faulty lag along Y does not disturb the count along X.
        if (alongX) showNodeCount(_nx, _length, _lagX);
        if (alongY) showNodeCount(_ny, _width, _lagY);
    } else {
        if (alongX) showSize(_length, _nx, _lagX);
        if (alongY) showSize(_width, _ny, _lagY);
    }
}

void DomainInput::showNodeCount(NumericControl* count, const NumericControl* size,
                                const NumericControl* lag) {
    int32_t n = NumericControl::UNSET_INT;
    if (size->isValid() && lag->isValid()) {
        // The count is left to DomainParams, which keeps the page's rounding equal to the one used
        // for the project. The scratch copy uses the X slots for either axis: for NY the width
        // goes in as length and the Y lag as lagX, and the second count is ignored.
        DomainParams scratch;
        scratch.length = size->getDouble();
        scratch.lagX = lag->getDouble();
        int32_t unused = 0;
        // An unusable lag or size gives the unset count.
        scratch.nodeCounts(n, unused);
    }
    if (n == NumericControl::UNSET_INT) {
        // The size is named before the lag, so if neither can be read the message speaks of the
        // size.
        count->showUnknown(sourcesOf(size, lag));
    } else {
        count->setValue(n);
    }
}

void DomainInput::showSize(NumericControl* size, const NumericControl* count, const NumericControl* lag) {
    // A fraction typed in the count is cut off, and an unreadable count or lag becomes 0, which
    // usable then refuses.
    const double n = count->isValid() ? std::trunc(count->getDouble()) : 0.0;
    const double step = lag->isValid() ? lag->getDouble() : 0.0;
    if (usable(n, NumericControl::UNSET_INT) && usable(step, NumericControl::UNSET_REAL)) {
        // Nodes stand at both ends, so there is one step fewer than nodes: 101 nodes with a lag of
        // 10 m give 100 steps and a length of 1000 m.
        size->setValue((n - 1.0) * step);
    } else {
        size->showUnknown(sourcesOf(count, lag));
    }
}

void DomainInput::onFlatteningFile(wxCommandEvent&) {
    // The file is copied into the project, so there must be one before the user is asked to
    // choose.
    if (_project == nullptr) {
        MessageBoxes::show(PageLayout::NEEDS_PROJECT, "Warning!");
        return;
    }
    const wxString path = FileDialogs::openFile(this, "Loading Flattening File");
    // An empty path means that the user cancelled, and the file shown before stays.
    if (!path.empty()) {
        std::string name;
        // The label takes the name reported by the import and not the path picked, since that name
        // is what gets stored with the parameters.
        if (_project->importFlattening(path.utf8_string(), name)) {
            _flattening->SetLabel(wxString::FromUTF8(name));
        } else {
            MessageBoxes::show("Unable to copy the file named: " + path.utf8_string() +
                                   "\ninto the project " + _project->getName(),
                               "Warning!");
            // A failed copy also drops the name shown before, so the page ends up with no
            // flattening surface.
            _flattening->SetLabel(PageLayout::NO_FILE);
        }
    }
    tellFlatteningUsed();
}

void DomainInput::onFlatteningReset(wxCommandEvent&) {
    // Resetting changes the label alone; nothing is deleted from the project here.
    _flattening->SetLabel(PageLayout::NO_FILE);
    tellFlatteningUsed();
}

void DomainInput::tellFlatteningUsed() const {
    // The hook is optional: an empty one is skipped.
    if (_flatteningUsed) _flatteningUsed(_flattening->GetLabel() != PageLayout::NO_FILE);
}

void DomainInput::load(const ProjectGroups& groups) {
    setParams(groups.domain);
}

void DomainInput::collect(ProjectGroups& groups) {
    getParams(groups.domain);
}

void DomainInput::enablePage(bool running, bool started) {
    // The whole page is locked during a run and also once one has started, so the grid can be
    // changed only when both flags are false.
    Enable(!running && !started);
}

}  // namespace ravol
