/*
 * Lets the user choose between never, periodic and Poisson and edit the number that goes with the
 * choice. The kind doubles as the position in the list, so the constants and the order in
 * refresh() must agree. A choice or an edit goes through ask(), which changes a period only after
 * a confirmed answer that fits, and refresh() then rewrites the list from the members.
 * setKeywords() supplies the keywords that ask() passes on for the limits of its dialogs.
 */
#include "gui/panels/TimeProcessInput.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>

#include <algorithm>

#include "gui/panels/KeywordLimits.h"
#include "gui/panels/NumberInputDialog.h"
#include "gui/panels/PoissonInputDialog.h"
#include "gui/project/TimeProcessKeywords.h"
#include "gui/widgets/NumericControl.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/NumericCast.h"

namespace ravol {
namespace {

constexpr int NEVER = 0;
constexpr int PERIODIC = 1;
constexpr int POISSON = 2;

/// The largest mean period the record holds, below the unset integer.
constexpr double LONGEST_MEAN_PERIOD = NumericControl::UNSET_INT - 1.0;

/// A confirmed period or mean period must truncate into the record's non-negative int32; the
/// dialog refuses any other, an answer given without its OK (an emptied field, 1e30) is no period.
bool fitsRecord(double value, int32_t& truncated) {
    return NumericCast::toInt32(value, truncated) && truncated >= 0;
}

}  // namespace

TimeProcessInput::TimeProcessInput(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                   long style, const wxString& name)
    : wxPanel(parent, id, pos, size, style, name),
      _choice(new wxChoice(this, 0, wxDefaultPosition, wxSize(140, -1))),
      _editButton(new wxButton(this, 1, "Edit...", wxDefaultPosition, wxSize(60, -1))) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(_choice, 1, wxALIGN_CENTER_VERTICAL);
    row->Add(_editButton, 0);
    SetSizerAndFit(row);
    refresh();
    _choice->Bind(wxEVT_CHOICE, &TimeProcessInput::on_choice, this);
    _editButton->Bind(wxEVT_BUTTON, &TimeProcessInput::on_edit, this);
}

void TimeProcessInput::setKeywords(const TimeProcessKeywords& keywords) {
    _periodKeyword = keywords.period;
    _meanPeriodKeyword = keywords.meanPeriod;
}

void TimeProcessInput::getParams(TimeProcessParams& params) const {
    params.kind = _kind;
    // The cast keeps the value because setParams() and ask() store only periods within the
    // non-negative int32 range.
    params.period = static_cast<int32_t>(_period);
    params.meanPeriod = NumericCast::saturateToInt32(_meanPeriod);
}

void TimeProcessInput::setParams(const TimeProcessParams& params) {
    _kind = params.kind;
    // A negative period becomes 0; cast directly, -1 would turn into 4294967295.
    _period = static_cast<uint32_t>(std::max<int32_t>(params.period, 0));
    _meanPeriod = params.meanPeriod;
    refresh();
}

std::string TimeProcessInput::summaryText() const {
    switch (_kind) {
        case NEVER:
            return "never";
        case PERIODIC:
            return "periodic (" + NumberText::integer(_period) + " it.)";
        case POISSON:
            return "poisson (" + NumberText::general(_meanPeriod) + " it.)";
        default:
            return {};
    }
}

void TimeProcessInput::on_choice(wxCommandEvent& event) {
    const int picked = event.GetSelection();
    // Picking the current kind again opens no dialog; its number is changed through the Edit
    // button.
    if (picked == _kind) return;
    if (picked == NEVER || ask(picked)) _kind = picked;
    // Runs after a refusal too: the list already shows the new pick, and this puts the selection
    // back to _kind.
    refresh();
}

void TimeProcessInput::on_edit(wxCommandEvent&) {
    if (ask(_choice->GetSelection())) refresh();
}

// Returns true only if a new number was stored. Never has no number and gives false, which is why
// on_choice() tests for it first.
bool TimeProcessInput::ask(int kind) {
    int32_t truncated = 0;
    if (kind == PERIODIC) {
        NumberInputDialog dialog(_period, "Period", this);
        KeywordLimits::limit(dialog.field(), _periodKeyword, 0.0);
        if (dialog.ShowModal() != wxID_OK || !fitsRecord(dialog.getValue(), truncated)) return false;
        _period = static_cast<uint32_t>(truncated);
        return true;
    }
    if (kind == POISSON) {
        PoissonInputDialog dialog(_meanPeriod, this);
        KeywordLimits::limit(dialog.field(), _meanPeriodKeyword, 0.0, LONGEST_MEAN_PERIOD);
        if (dialog.ShowModal() != wxID_OK) return false;
        const double value = dialog.getValue();
        if (!fitsRecord(value, truncated)) return false;
        // The mean period keeps its fraction here and becomes an integer only in getParams(); a
        // period is truncated at once, so 12.7 is stored as 12.
        _meanPeriod = value;
        return true;
    }
    return false;
}

// The entries carry the numbers, so they are rebuilt after each change: kind 1 with period 50
// reads "Periodic ( 50 )" while Poisson stays bare. A kind outside 0 to 2 selects nothing.
void TimeProcessInput::refresh() {
    _choice->Clear();
    _choice->Append("Never");
    _choice->Append(_kind == PERIODIC ? "Periodic ( " + NumberText::integer(_period) + " )" : "Periodic");
    _choice->Append(_kind == POISSON ? "Poisson ( " + NumberText::general(_meanPeriod) + " )" : "Poisson");
    _choice->SetSelection(_kind >= NEVER && _kind <= POISSON ? _kind : wxNOT_FOUND);
    _editButton->Enable(_kind != NEVER);
}

}  // namespace ravol
