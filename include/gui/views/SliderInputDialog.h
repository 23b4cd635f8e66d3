#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "gui/widgets/NumericControl.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/base/NumberText.h"

namespace ravol {

/// A number field coupled with a slider that edits one value of a canvas (a section number, an
/// exaggeration, a slice elevation) through a pointer. What is typed or slid snaps to the positions
/// min + k x lag, k = 0 .. n; Apply writes the snapped value and calls the canvas back, Close ends
/// the dialog with the OK result or, when the canvas set a close callback, calls that instead.
/// T is int or double; Canvas is the window that owns the dialog and receives the callbacks.
/// Invariant once a range is set: min < max and lag > 0.
template <typename T, typename Canvas>
class SliderInputDialog : public wxDialog {
public:
    using Callback = void (Canvas::*)();

    static constexpr int APPLY_ID = 1;
    static constexpr int SLIDER_ID = 0;
    static constexpr int FIELD_ID = 2;

    SliderInputDialog(T* value, const wxString& label, Canvas* canvas)
        : wxDialog(canvas, wxID_ANY, "Slider Input Dialog", wxDefaultPosition, wxDefaultSize,
                   wxCAPTION | wxRESIZE_BORDER, "Slider DialogBox"),
          _value(value),
          _canvas(canvas) {
        _nipt = new NumericControl(this, FIELD_ID, 0.0, wxDefaultPosition, wxDefaultSize, 0,
                                   wxDefaultValidator, "NC");
        RAVOL_CHECK(_nipt != NULL);
        _nipt->setReal(true);
        _slider = new wxSlider(this, SLIDER_ID, 0, 0, 1, wxDefaultPosition, wxDefaultSize, wxSL_HORIZONTAL,
                               wxDefaultValidator, "slider");
        RAVOL_CHECK(_slider != NULL);
        lay_out(label);
        _slider->Bind(wxEVT_SCROLL_CHANGED, &SliderInputDialog::on_slider, this);
        Bind(wxEVT_BUTTON, &SliderInputDialog::on_apply, this, APPLY_ID);
        Bind(wxEVT_BUTTON, &SliderInputDialog::on_close, this, wxID_OK);
        _nipt->Bind(wxEVT_KEY_DOWN, &SliderInputDialog::on_enter, this);
        Fit();
        Centre(wxBOTH);
        _nipt->SetFocus();
    }

    /// nb slider positions from min to max (nb = 0 means 1000); the value is not changed, the
    /// field and the slider show it snapped. Raises on min >= max, nb = 1 or a step that is not
    /// positive (an int range narrower than its intervals), leaving the dialog as it was.
    void set_range(T min, T max, int nb) {
        RAVOL_CHECK(min < max);
        if (nb == 0) nb = 1000;
        RAVOL_CHECK(nb > 1);
        const T lag = (max - min) / static_cast<T>(nb - 1);
        RAVOL_CHECK(lag > 0);
        _min = min;
        _max = max;
        _lag = lag;
        const int k = position(std::clamp(*_value, _min, _max));
        show(_min + k * _lag);
        _slider->SetRange(0, nb - 1);
        _slider->SetValue(k);
    }

    void set_apply_callback(Callback f) {
        RAVOL_CHECK(f != NULL);
        _apply_callback = f;
    }

    void on_slider(wxScrollEvent&) { show(_min + _slider->GetValue() * _lag); }

    void on_apply(wxCommandEvent&) {
        const T number = field_number();
        const int k = position(number);
        _slider->SetValue(k);
        const T snapped = _min + k * _lag;
        show(snapped);
        *_value = snapped;
        if (_canvas != nullptr && _apply_callback != nullptr) (_canvas->*_apply_callback)();
    }

    void on_enter(wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) {
            wxCommandEvent apply(wxEVT_BUTTON, APPLY_ID);
            on_apply(apply);
        }
        event.Skip();
    }

    void on_close(wxCommandEvent&) {
        if (_canvas != nullptr && _close_callback != nullptr) {
            (_canvas->*_close_callback)();
        } else if (IsModal()) {
            EndModal(wxID_OK);
        } else {
            Hide();
        }
    }

    /// A position of the slider, shown for reading with six digits: Apply snaps what the field
    /// holds back to the nearest position.
    void show(T value) {
        _nipt->ChangeValue(wxString::FromUTF8(NumberText::general(static_cast<double>(value))));
    }

    /// The field's number within [min, max], an int truncated toward zero; a number beyond the
    /// range (the empty field's 1e30 among them) goes to the nearer bound.
    T field_number() const {
        double number = _nipt->getDouble();
        if (std::isnan(number)) number = static_cast<double>(_max);
        number = std::clamp(number, static_cast<double>(_min), static_cast<double>(_max));
        if constexpr (std::is_integral_v<T>) return static_cast<T>(std::trunc(number));
        return static_cast<T>(number);
    }

    T* _value;
    Canvas* _canvas;
    NumericControl* _nipt = nullptr;
    wxSlider* _slider = nullptr;
    T _min = 0;
    T _max = 1;
    T _lag = 1;
    Callback _apply_callback = nullptr;
    /// Set by the canvas directly, for a dialog it keeps open.
    Callback _close_callback = nullptr;

private:
    /// The slider position at or below a value within [min, max].
    int position(T value) const { return static_cast<int>((value - _min) / _lag); }

    void lay_out(const wxString& label) {
        auto* field_row = new wxBoxSizer(wxHORIZONTAL);
        field_row->Add(new wxStaticText(this, wxID_ANY, label + ":"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        field_row->Add(_nipt, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        buttons->Add(new wxButton(this, wxID_OK, "Close"), 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        buttons->Add(new wxButton(this, APPLY_ID, "Apply"), 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(field_row, 1, wxEXPAND | wxALL, 5);
        column->Add(_slider, 1, wxEXPAND | wxALL, 5);
        column->Add(buttons, 1, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
        SetSizer(column);
    }
};

}  // namespace ravol
