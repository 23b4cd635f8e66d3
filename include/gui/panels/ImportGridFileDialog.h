#pragma once

#include <array>
#include <string>

#include "gui/widgets/ValueDialog.h"
#include "kernel/foundation/grids/GridParams.h"

class wxChoice;
class wxCommandEvent;

namespace ravol {

/// Asks for the geometry of a grid file that holds none of its own (GSLIB, plain ASCII, GRDECL):
/// node counts, lags [m], the world position of the first node [m] and the rotation [degrees,
/// counter-clockwise]. The origin offsets of the geometry it hands back are always 0. OK stays
/// refused while an enabled node count is not a whole number from 1 to 2147483647.
class ImportGridFileDialog : public ValueDialog {
public:
    enum Field { NX, NY, NZ, DX, DY, DZ, OX, OY, OZ, ROTATION, FIELD_COUNT };

    ImportGridFileDialog(const std::string& path, wxWindow* parent, const GridParams& preset);
    ~ImportGridFileDialog() override = default;

    /// The geometry typed in the fields; in "2D", nz is 1, dz undefined and the location's z 0.
    GridParams getGridParams() const;
    /// NZ, DZ and OZ follow the dimension choice: enabled in "3D" only.
    void onDimensionChoice(wxCommandEvent& event);

    wxChoice* dimensionChoice() const { return _dimension; }
    NumericControl* field(Field which) const { return _fields[which]; }

private:
    void addFields(const GridParams& preset);
    bool is3d() const;
    void followDimension();
    /// Keeps the dialog open, with an "Alert", while a node count cannot be used.
    void onOk(wxCommandEvent& event);
    int32_t nodeCount(Field which) const;

    wxChoice* _dimension;
    std::array<NumericControl*, FIELD_COUNT> _fields{};
};

}  // namespace ravol
