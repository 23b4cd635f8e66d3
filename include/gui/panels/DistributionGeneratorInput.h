#pragma once

#include <wx/panel.h>

#include <array>
#include <string>

#include "gui/project/DistributionKeywords.h"
#include "kernel/foundation/random/DistributionParams.h"

class wxButton;
class wxChoice;
class wxCommandEvent;

namespace ravol {

class NumericControl;

/// Edits the law of a quantity drawn at each event: a constant, a uniform range, a normal or a
/// lognormal distribution. A choice names the kind with its values in brackets; it and "Edit..."
/// open the value dialogs. The values of every kind are kept while the kind changes. Given the
/// keywords the distribution is applied as, each dialog field refuses a value beyond the hard limits
/// of its keyword, so that what the page takes a journal holds and gives back.
class DistributionGeneratorInput : public wxPanel {
public:
    DistributionGeneratorInput(wxWindow* parent, wxWindowID id = wxID_ANY,
                               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                               long style = wxTAB_TRAVERSAL,
                               const wxString& name = "DistributionGeneratorInput");
    ~DistributionGeneratorInput() override = default;

    /// Flags of the constant and uniform fields; the normal and lognormal ones stay real and positive.
    void setPositive(bool positive) { _positive = positive; }
    void setReal(bool real) { _real = real; }
    /// The keywords of the seven values bound the values the dialogs take.
    void setKeywords(const DistributionKeywords& keywords) { _keywords = keywords; }

    void getParams(DistributionParams& params) const;
    void setParams(const DistributionParams& params);
    /// "constant (<c>m)", "uniform (<min>m , <max>m)", "normal (<mean>m , <dev>m)" or
    /// "lognormal (<mean>m , <dev>m)".
    std::string summaryText() const;

private:
    void on_choice(wxCommandEvent& event);
    void on_edit(wxCommandEvent& event);
    /// Shows the dialog of a kind with its current values; true after OK, the values read back.
    bool ask(int kind);
    bool askConstant();
    /// Gives a constant or uniform field the input's flags and the limits of its keyword, and shows
    /// the value in the field's format.
    void applyFlags(NumericControl* field, double value, const char* DistributionKeywords::*keyword) const;
    /// Gives `field` the hard limits of its keyword, none below 0 in a field of positive numbers.
    void limit(NumericControl* field, const char* DistributionKeywords::*keyword, bool positive) const;
    /// Rebuilds the entries and selects the kind's.
    void refresh();

    wxChoice* _choice;
    wxButton* _editButton;
    int _kind = 0;
    double _constant = 0.0;
    /// {mean, deviation} and {minimum, maximum}, as the dialogs take and fill them
    std::array<double, 2> _normal = {0.0, 1.0};
    std::array<double, 2> _lognormal = {0.0, 1.0};
    std::array<double, 2> _uniform = {0.0, 1.0};
    bool _positive = false;
    bool _real = true;
    /// None until the page gives them: the dialogs take any number their fields hold.
    DistributionKeywords _keywords{};
};

}  // namespace ravol
