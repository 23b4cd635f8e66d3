#pragma once

#include <wx/panel.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "kernel/foundation/random/TimeProcessParams.h"

class wxButton;
class wxChoice;
class wxCommandEvent;

namespace ravol {

struct TimeProcessKeywords;

/// Edits when a recurring event happens: never, periodic with a period, or a Poisson process with
/// a mean period [iterations]. A choice names the kind with its value in brackets; it and "Edit..."
/// open the value dialogs. The period always fits the record's int32; a period or Poisson value
/// that does not fit is refused and the previous process kept. Given the keywords the process is
/// applied as, the dialogs refuse a value beyond their hard limits, so that what the page takes a
/// journal holds and gives back.
class TimeProcessInput : public wxPanel {
public:
    TimeProcessInput(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL,
                     const wxString& name = "TimeProcessInput");
    ~TimeProcessInput() override = default;

    /// The keywords of the period and of the mean period bound the values the dialogs take.
    void setKeywords(const TimeProcessKeywords& keywords);

    /// The process as edited; the mean period is truncated toward zero.
    void getParams(TimeProcessParams& params) const;
    /// Shows the process; the values of the other kinds are kept for a later choice.
    void setParams(const TimeProcessParams& params);
    /// "never", "periodic (<period> it.)" or "poisson (<mean period> it.)".
    std::string summaryText() const;

private:
    void on_choice(wxCommandEvent& event);
    void on_edit(wxCommandEvent& event);
    /// Shows the dialog of a kind with its current value; true after OK with a value that fits.
    bool ask(int kind);
    /// Rebuilds the entries, selects the kind's and enables Edit unless the kind is never.
    void refresh();

    wxChoice* _choice;
    wxButton* _editButton;
    int _kind = 0;
    uint32_t _period = 0;
    /// Kept as typed while the page is open
    double _meanPeriod = 0.0;
    /// None until the page gives them: the dialogs take any period the record holds.
    std::string_view _periodKeyword;
    std::string_view _meanPeriodKeyword;
};

}  // namespace ravol
