#pragma once

#include <string>

class wxWindow;

namespace ravol {

/// The name a message gives a field, made of what the user reads around it: the page or the dialog
/// that holds it, the titled boxes around it, then the labels before it on its line (the line's lead
/// and the short name beside the field) and the title of its column (a grid's first cell, or the label
/// above a field that has none on its line): "Initialization / Domain / Grid Lags DX", "Channel / Width
/// (m)", "Wells Analysis Tool / Unit #2 Zmax". A control made of several windows (a field with its Auto
/// button) is named by the labels around the control. The parts are joined by " / ", each on one line,
/// without a part repeated and without the colon a label ends with; empty when nothing names the field.
class FieldName {
public:
    static std::string of(const wxWindow* field);

private:
    /// The labels before `field` in its row, the nearest sizer up its parents that has any.
    static std::string rowLabels(const wxWindow* field);
    /// The pages, boxes and dialog around `field`, outermost first.
    static std::string places(const wxWindow* field);
};

}  // namespace ravol
