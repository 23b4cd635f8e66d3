/*
 * Edits the channel settings: maximum depth, width, wavelength, scale, slope and where the
 * centerline comes from. Values depend on each other in one direction: maximum depth gives the
 * automatic width, width gives the automatic wavelength, and a change of wavelength calls the hook
 * given to the constructor. The automatic fields ask the page for their numbers through autoValue,
 * which needs the kernel's MeanderCalculator. Importing a centerline and tossing one exclude each
 * other, and the two toggle methods keep them so. The load and collect methods copy between the
 * widgets and the project's network group.
 */
#include "gui/panels/NetworkInput.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <utility>
#include <vector>

#include "gui/console/KernelAccess.h"
#include "gui/console/MessageBoxes.h"
#include "gui/panels/AutoNumericControl.h"
#include "gui/panels/DistributionGeneratorInput.h"
#include "gui/panels/KeywordLimits.h"
#include "gui/panels/PageLayout.h"
#include "gui/project/KeywordField.h"
#include "gui/project/Project.h"
#include "gui/project/ProjectGroups.h"
#include "gui/widgets/FileDialogs.h"
#include "gui/widgets/NumericControl.h"
#include "gui/widgets/WindowLayout.h"
#include "kernel/channel/MeanderCalculator.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {
namespace {

/// Built on the page, which answers its automatic value, then placed in the box with the other fields.
AutoNumericControl* newAutoField(NetworkInput* page, wxWindow* box, int id, bool real) {
    auto* field = new AutoNumericControl(page, id, 0.0);
    field->Reparent(box);
    // Width is edited as a real number and wavelength as a whole one; the caller chooses through
    // this flag.
    field->setReal(real);
    field->setPositive(true);
    return field;
}

}  // namespace

NetworkInput::NetworkInput(wxWindow* parent, std::function<void()> wavelengthChanged)
    : BasePanel(parent), _wavelengthHook(std::move(wavelengthChanged)) {
    // The rows appear in the order of the build calls. They must also come before the bindings,
    // since _maxDepth is null or unset until buildGeometryRows has placed it.
    auto* column = new wxStaticBoxSizer(wxVERTICAL, this, "Channel");
    const PageLayout layout(column->GetStaticBox(), column);
    buildGeometryRows(layout);
    buildCenterlineRows(layout);
    buildFlowRows(layout);
    SetSizer(column);
    _maxDepth->Bind(wxEVT_TEXT, &NetworkInput::onMaxDepthChanged, this);
    // Text events are command events and climb from the field through the box to the page, so the
    // page can catch these two by id. The maximum depth is bound on its own control instead,
    // because _fields creates it.
    Bind(wxEVT_TEXT, &NetworkInput::onWidthChanged, this, ID_WIDTH);
    Bind(wxEVT_TEXT, &NetworkInput::onWavelengthChanged, this, ID_WAVELENGTH);
}

void NetworkInput::buildGeometryRows(const PageLayout& layout) {
    wxWindow* box = layout.box();
    // The returned control is kept because autoValue and summary read the depth directly, although
    // _fields also loads and stores it.
    _maxDepth = _fields.place(layout, &NetworkParams::maxDepth);
    _width = newAutoField(this, box, ID_WIDTH, true);
    KeywordLimits::limit(_width, kw::CHNL_WIDTH);
    layout.row("Width (m):", {_width});
    _wavelength = newAutoField(this, box, ID_WAVELENGTH, false);
    KeywordLimits::limit(_wavelength, kw::CHNL_WAVELENGTH);
    layout.row("Wavelength (m):", {_wavelength});
    _scale = new DistributionGeneratorInput(box);
    _scale->setPositive(true);
    _scale->setReal(false);
    // The generator takes its keywords from the table entry of NetworkParams::scale, so the
    // keywords are defined in one place only.
    _scale->setKeywords(
        keywordsOf<DistributionKeywords>(NetworkParams::keywordFields(), &NetworkParams::scale));
    layout.row("Channel Variable Scale (%):", {_scale});
    _fields.place(layout, &NetworkParams::dimensionFactor);
}

void NetworkInput::buildFlowRows(const PageLayout& layout) {
    _fields.place(layout, &NetworkParams::margin);
    _fields.place(layout, &NetworkParams::flowDirection);
    // Kept apart from the other placed fields because the summary needs the slope for the flow
    // velocity.
    _slope = _fields.place(layout, &NetworkParams::slope);
}

void NetworkInput::buildCenterlineRows(const PageLayout& layout) {
    wxWindow* box = layout.box();
    _importCenterline = new wxCheckBox(box, wxID_ANY, "Import Centerline");
    _fileButton = new wxButton(box, wxID_ANY, "File...");
    _fileLabel = new wxStaticText(box, wxID_ANY, PageLayout::NO_FILE);
    layout.row({_importCenterline, _fileButton, _fileLabel});
    _tossCenterline = new wxCheckBox(box, wxID_ANY, "Toss Centerline from:");
    _tossX = layout.field(POSITIVE_REAL, 0.0, wxID_ANY, FIELD_WIDTH, "tossX");
    _tossY = layout.field(POSITIVE_REAL, 0.0, wxID_ANY, FIELD_WIDTH, "tossY");
    layout.row({_tossCenterline, new wxStaticText(box, wxID_ANY, "X:"), _tossX,
                new wxStaticText(box, wxID_ANY, "Y:"), _tossY});
    // Both boxes start unticked, so what depends on them starts disabled. From then on the toggle
    // methods and setParams must keep the enabling in step with the ticks.
    _tossX->Enable(false);
    _tossY->Enable(false);
    _fileButton->Enable(false);
    _importCenterline->Bind(wxEVT_CHECKBOX, &NetworkInput::onImportCenterline, this);
    _tossCenterline->Bind(wxEVT_CHECKBOX, &NetworkInput::onTossCenterline, this);
    _fileButton->Bind(wxEVT_BUTTON, &NetworkInput::onLoadFile, this);
}

// Each automatic field is computed from the one before it: width from the maximum depth,
// wavelength from the width as it now stands, typed or automatic. Without a calculator, or for
// another id, the answer is 0.
double NetworkInput::autoValue(int id) {
    const MeanderCalculator* calculator = KernelAccess::meanderCalculator();
    if (calculator == nullptr) return 0.0;
    if (id == ID_WIDTH) return calculator->widthFromMaxDepth(_maxDepth->getDouble());
    if (id == ID_WAVELENGTH) return calculator->wavelengthFromWidth(_width->getDouble());
    return 0.0;
}

// Follows the same dependencies as autoValue, so a change of source field in one method has to be
// made in the other.
std::string NetworkInput::autoValueUnknown(int id) const {
    if (id == ID_WIDTH) return _maxDepth->unreadSource();
    if (id == ID_WAVELENGTH) return _width->unreadSource();
    return {};
}

double NetworkInput::wavelength() const {
    return _wavelength->getDouble();
}

std::string NetworkInput::wavelengthUnknown() const {
    return _wavelength->unreadSource();
}

void NetworkInput::getParams(NetworkParams& params) const {
    params.width = _width->getDouble();
    params.wavelength = _wavelength->getDouble();
    _fields.get(params);
    _scale->getParams(params.scale);
    params.useCenterlineFile = _importCenterline->GetValue();
    // The label is the only place where the page holds the file name. An unticked import stores an
    // empty name, whatever the label shows.
    params.centerlineFile = params.useCenterlineFile ? _fileLabel->GetLabel().utf8_string() : std::string();
    params.tossCenterline = _tossCenterline->GetValue();
    // When tossing is off, the coordinates already in params are left as they were.
    if (params.tossCenterline) {
        params.tossX = _tossX->getDouble();
        params.tossY = _tossY->getDouble();
    }
}

void NetworkInput::setParams(const NetworkParams& params) {
    _width->setValue(params.width);
    _wavelength->setValue(params.wavelength);
    _fields.set(params);
    _scale->setParams(params.scale);
    _importCenterline->SetValue(params.useCenterlineFile);
    _tossCenterline->SetValue(params.tossCenterline);
    // Import is tested first, so if both flags were set the file name would be shown and the
    // coordinates not loaded.
    if (params.useCenterlineFile) {
        _fileLabel->SetLabel(wxString::FromUTF8(params.centerlineFile));
    } else if (params.tossCenterline) {
        _tossX->setValue(params.tossX);
        _tossY->setValue(params.tossY);
    }
    // Setting a wxCheckBox from code raises no checkbox event, so the toggle handlers do not run
    // and the enabling is done here.
    _fileButton->Enable(params.useCenterlineFile);
    _tossX->Enable(params.tossCenterline);
    _tossY->Enable(params.tossCenterline);
}

void NetworkInput::summary(wxStaticText* label) const {
    std::vector<std::string> lines = {"Width = " + _width->summaryText("m"),
                                      "Wavelength = " + _wavelength->summaryText("m")};
    const Tracer* tracer = KernelAccess::tracer();
    const MeanderCalculator* calculator = KernelAccess::meanderCalculator();
    // The friction and velocity lines appear only when the tracer is at debug level and the
    // calculator exists. They are computed in a chain: mean depth from maximum depth, friction
    // from mean depth and wavelength, then velocity from both and the slope.
    if (tracer != nullptr && calculator != nullptr && tracer->isLevelEnabled(KernelAccess::DEBUG_LEVEL)) {
        const double meanDepth = calculator->meanFromMaxDepth(_maxDepth->getDouble());
        const double friction = calculator->frictionCoefficient(meanDepth, _wavelength->getDouble());
        const double velocity = calculator->flowVelocity(meanDepth, friction, _slope->getDouble(), 1.0);
        lines.push_back("Cf = " + NumberText::general(friction));
        lines.push_back("U0 = " + NumberText::general(velocity));
    }
    _fields.summarise(lines);
    lines.push_back("Variable Scale = " + _scale->summaryText());
    lines.push_back(centerlineText());
    label->SetLabel(PageLayout::summary("Channel:", lines));
}

std::string NetworkInput::centerlineText() const {
    if (_importCenterline->GetValue())
        return "Centerline Loaded from " + _fileLabel->GetLabel().utf8_string();
    if (_tossCenterline->GetValue())
        return "Centerline Tossed from {" + _tossX->summaryText() + ", " + _tossY->summaryText() + "}";
    return "Centerline Not Used";
}

void NetworkInput::onMaxDepthChanged(wxCommandEvent&) {
    // The width must be refreshed first, because the wavelength is computed from it. Calling
    // widthChanged directly carries the change on even if the refresh raises no text event of its
    // own.
    _width->refreshAutoValue();
    widthChanged();
}

void NetworkInput::onWidthChanged(wxCommandEvent&) {
    widthChanged();
}

void NetworkInput::onWavelengthChanged(wxCommandEvent&) {
    wavelengthChanged();
}

// Middle step of the chain, shared by a typed width and a changed depth. The hook runs last, so
// its owner reads the refreshed wavelength.
void NetworkInput::widthChanged() {
    _wavelength->refreshAutoValue();
    wavelengthChanged();
}

void NetworkInput::wavelengthChanged() {
    // The hook may be empty, and calling an empty std::function would throw.
    if (_wavelengthHook) _wavelengthHook();
}

void NetworkInput::onImportCenterline(wxCommandEvent&) {
    importToggled();
}

void NetworkInput::onTossCenterline(wxCommandEvent&) {
    tossToggled();
}

// Calls tossToggled, which can call back, but the recursion ends at once. Ticking import unticks
// toss, so tossToggled finds its box clear, disables X and Y and returns before reaching its own
// call to this method.
void NetworkInput::importToggled() {
    const bool ticked = _importCenterline->GetValue();
    _fileButton->Enable(ticked);
    if (!ticked) {
        // Unticking forgets the chosen file, so ticking again needs a new choice.
        _fileLabel->SetLabel(PageLayout::NO_FILE);
        return;
    }
    _tossCenterline->SetValue(false);
    tossToggled();
}

// Mirror of importToggled: ticking toss clears the import box, and the nested call then disables
// the file button and resets the file label.
void NetworkInput::tossToggled() {
    const bool ticked = _tossCenterline->GetValue();
    _tossX->Enable(ticked);
    _tossY->Enable(ticked);
    if (!ticked) return;
    _importCenterline->SetValue(false);
    importToggled();
}

void NetworkInput::onLoadFile(wxCommandEvent&) {
    // The chosen file is copied into the project, so there must be one before the dialog opens.
    if (_project == nullptr) {
        MessageBoxes::show(PageLayout::NEEDS_PROJECT, "Warning!");
        return;
    }
    const wxString path = FileDialogs::openFile(this, "Loading CenterlineFile");
    // An empty path means the user cancelled; the current file name stays.
    if (path.empty()) return;
    std::string name;
    if (_project->importCenterline(path.utf8_string(), name)) {
        // Shows the name handed back by the project rather than the path picked. This label text
        // is what getParams later stores.
        _fileLabel->SetLabel(wxString::FromUTF8(name));
        return;
    }
    MessageBoxes::show(
        "Unable to copy the file named: " + path.utf8_string() + "\ninto the project " + _project->getName(),
        "Warning!");
}

void NetworkInput::load(const ProjectGroups& groups) {
    setParams(groups.network);
}

void NetworkInput::collect(ProjectGroups& groups) {
    getParams(groups.network);
}

}  // namespace ravol
