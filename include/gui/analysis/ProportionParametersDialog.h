#pragma once

#include <cstdint>

#include "gui/widgets/ValueDialog.h"

class wxCheckBox;
class wxChoice;
class wxCommandEvent;

namespace ravol {

class NumericControl;

/// How a proportion viewer lays out and computes its diagrams: diagrams across and down a matrix,
/// levels by number, by thickness or both, the two bounds, a closure value and the classes shown.
/// Its four check boxes keep one another consistent, for values set by the program as for clicks;
/// the viewer checks the values after OK.
class ProportionParametersDialog : public ValueDialog {
public:
    /// Rows of an empty label are hidden, as are the matrix rows of a single diagram; `source` 1 is
    /// the wells, 0 the simulation.
    ProportionParametersDialog(const wxString& title, const wxString& minLabel, const wxString& maxLabel,
                               const wxString& closureLabel, bool matrix, int32_t source, wxWindow* parent);

    void setNox(int32_t value);
    int32_t getNox() const;
    void setNoy(int32_t value);
    int32_t getNoy() const;
    void setNl(int32_t value);
    int32_t getNl() const;
    void setTh(double value);
    double getTh() const;
    void setMin(double value);
    double getMin() const;
    void setMax(double value);
    double getMax() const;
    void setClosure(double value);
    double getClosure() const;

    // Setting a box runs its handler as a click does.
    void setUseNl(bool use);
    bool useNl() const;
    void setUseTh(bool use);
    bool useTh() const;
    void setUseMin(bool use);
    bool useMin() const;
    void setUseMax(bool use);
    bool useMax() const;

    /// 0 facies; the second entry gives 2 (attributes) for the wells, 1 (grain size) for the simulation.
    int32_t getDisplayMode() const;

    void on_check_nl(wxCommandEvent& event);
    void on_check_th(wxCommandEvent& event);
    void on_check_min(wxCommandEvent& event);
    void on_check_max(wxCommandEvent& event);

private:
    using Handler = void (ProportionParametersDialog::*)(wxCommandEvent&);

    NumericControl* newField(bool real, bool positive);
    /// A row of a check box and its field; the box runs `handler`.
    wxCheckBox* addCheckedRow(const wxString& label, NumericControl* field, Handler handler);
    /// Ticks or clears a box, then runs its handler as a click would.
    void setBox(wxCheckBox* box, bool use, Handler handler);
    /// After a box's rule: its field is enabled exactly while it is ticked.
    static void follow(wxCheckBox* box, NumericControl* field);

    NumericControl* _nox = nullptr;
    NumericControl* _noy = nullptr;
    wxCheckBox* _gnl = nullptr;
    NumericControl* _nl = nullptr;
    wxCheckBox* _gth = nullptr;
    NumericControl* _th = nullptr;
    wxCheckBox* _gmin = nullptr;
    NumericControl* _min = nullptr;
    wxCheckBox* _gmax = nullptr;
    NumericControl* _max = nullptr;
    NumericControl* _closure = nullptr;
    wxChoice* _chdisp = nullptr;
    int32_t _source = 0;
};

}  // namespace ravol
