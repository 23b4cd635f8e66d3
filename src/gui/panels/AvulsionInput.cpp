/*
 * Shows the avulsion settings: a regional and a local time process, two check boxes and a set of
 * probabilities, copied to and from AvulsionParams by load and collect. The box that turns splays
 * off governs the probabilities, which are disabled while it is ticked. The summary reads the
 * controls, so it tells what is shown even before the values are collected.
 */
#include "gui/panels/AvulsionInput.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <string>

#include "gui/panels/PageLayout.h"
#include "gui/panels/TimeProcessInput.h"
#include "gui/project/KeywordField.h"
#include "gui/project/ProjectGroups.h"

namespace ravol {
namespace {

/// The input of the process `member`, whose dialogs take what its keywords hold.
TimeProcessInput* newProcess(wxWindow* box, TimeProcessParams AvulsionParams::*member) {
    auto* input = new TimeProcessInput(box, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                                       "Time Process Input Panel");
    // The member pointer selects the keywords, so the regional and local inputs share this code
    // and differ in their limits alone.
    input->setKeywords(keywordsOf<TimeProcessKeywords>(AvulsionParams::keywordFields(), member));
    return input;
}

}  // namespace

AvulsionInput::AvulsionInput(wxWindow* parent) : BasePanel(parent) {
    auto* column = new wxStaticBoxSizer(wxVERTICAL, this, "Avulsion");
    wxStaticBox* box = column->GetStaticBox();
    const PageLayout layout(box, column, PageLayout::Rows::STRETCHED);
    _regionalProcess = newProcess(box, &AvulsionParams::regional);
    layout.row("Regional Avulsion:", {_regionalProcess});
    _localProcess = newProcess(box, &AvulsionParams::local);
    layout.row("Local Avulsion:", {_localProcess});
    _leveeBreachBox = new wxCheckBox(box, wxID_ANY, "Levee Breaches During Overbank Flow");
    layout.row({_leveeBreachBox});
    _noSplayBox = new wxCheckBox(box, ID_NO_SPLAY, "Don't generate splays");
    layout.row({_noSplayBox});
    _probabilities.place(layout, &AvulsionParams::csiToCsiiProbability);
    _probabilities.place(layout, &AvulsionParams::newCsChannelProbability);
    SetSizer(column);
    // Called once the probabilities are placed, since it acts on their fields.
    updateEnabling();
    _noSplayBox->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { updateEnabling(); });
}

void AvulsionInput::getParams(AvulsionParams& params) const {
    // Values are taken from disabled controls too, so ticking the no-splay box does not discard
    // the probabilities entered.
    params.leveeBreachOverbank = _leveeBreachBox->GetValue();
    _localProcess->getParams(params.local);
    _regionalProcess->getParams(params.regional);
    params.noSplay = _noSplayBox->GetValue();
    _probabilities.get(params);
}

void AvulsionInput::setParams(const AvulsionParams& params) {
    _leveeBreachBox->SetValue(params.leveeBreachOverbank);
    _localProcess->setParams(params.local);
    _regionalProcess->setParams(params.regional);
    _noSplayBox->SetValue(params.noSplay);
    _probabilities.set(params);
}

void AvulsionInput::summary(wxStaticText* label) const {
    const bool noSplay = _noSplayBox->GetValue();
    // An unticked box gives "No" whatever the splay setting; ticked, it gives "Yes", or "Yes (No
    // splay)" when splays are off.
    const char* overbank = !_leveeBreachBox->GetValue() ? "No" : noSplay ? "Yes (No splay)" : "Yes";
    label->SetLabel(PageLayout::summary(
        "Avulsions: ", {"Regional = " + _regionalProcess->summaryText(),
                        std::string("Levee breaches during Overbank Flow = ") + overbank,
                        (noSplay ? "Other levee breaches (No splay) = " : "Other levee breaches = ") +
                            _localProcess->summaryText()}));
}

void AvulsionInput::updateEnabling() {
    // The probabilities apply to splays, so they are open just while splays may be generated.
    _probabilities.enable(!_noSplayBox->GetValue());
}

void AvulsionInput::load(const ProjectGroups& groups) {
    setParams(groups.avulsion);
}

void AvulsionInput::collect(ProjectGroups& groups) {
    getParams(groups.avulsion);
}

void AvulsionInput::enableWidgets(bool /*started*/) {
    // The state depends on the no-splay box and not on whether a run has started.
    updateEnabling();
}

}  // namespace ravol
