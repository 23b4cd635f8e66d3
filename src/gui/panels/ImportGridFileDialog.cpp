/*
 * Shows a grid file's path and detected format and lets the user complete its geometry, starting
 * from a preset. The 2D or 3D choice opens or closes the three Oz fields, and onOk holds the
 * dialog open until the enabled node counts are usable. getGridParams then turns the fields into a
 * GridParams without checking them again. Labels, preset values and fields are matched by index
 * throughout.
 */
#include "gui/panels/ImportGridFileDialog.h"

#include <wx/choice.h>
#include <wx/textctrl.h>

#include "gui/console/MessageBoxes.h"
#include "gui/widgets/NumericControl.h"
#include "kernel/foundation/base/NumericCast.h"
#include "kernel/foundation/grids/GridFormat.h"
#include "kernel/foundation/grids/GridReal.h"

namespace ravol {
namespace {

// Decides what addFields lets the user type: COUNT is a positive integer, LAG a positive real,
// while COORDINATE and ANGLE are reals of either sign.
enum class Accepts { COUNT, LAG, COORDINATE, ANGLE };

struct FieldSpec {
    const char* label;
    Accepts accepts;
};

// The labels of NY and NZ are written with the digit zero.
constexpr std::array<FieldSpec, ImportGridFileDialog::FIELD_COUNT> GRID_FIELDS = {{
    {"Number of Nodes along Ox (NX)", Accepts::COUNT},
    {"Number of Nodes along 0y (NY)", Accepts::COUNT},
    {"Number of Nodes along 0z (NZ)", Accepts::COUNT},
    {"Grid lag along Ox (DX)", Accepts::LAG},
    {"Grid lag along Oy (DY)", Accepts::LAG},
    {"Grid lag along Oz (DZ)", Accepts::LAG},
    {"Origin cell Ox (OX)", Accepts::COORDINATE},
    {"Origin cell Oy (OY)", Accepts::COORDINATE},
    {"Origin cell Oz (OZ)", Accepts::COORDINATE},
    {"Grid rotation around Oz\n(Degrees counter-clockwise)", Accepts::ANGLE},
}};

// The order must match GRID_FIELDS and the Field enumerators, since addFields pairs label, value
// and control by position.
std::array<double, ImportGridFileDialog::FIELD_COUNT> presetValues(const GridParams& g) {
    const Point3D& at = g.get_location();
    return {double(g.get_nx()), double(g.get_ny()), double(g.get_nz()), g.get_dx(), g.get_dy(),
            g.get_dz(),         at.get_abscissa(),  at.get_ordinate(),  at.get_z(), g.get_rotation()};
}

wxTextCtrl* shownText(wxWindow* parent, const std::string& text) {
    auto* field = new wxTextCtrl(parent, wxID_ANY, wxString::FromUTF8(text));
    field->Disable();
    return field;
}

}  // namespace

ImportGridFileDialog::ImportGridFileDialog(const std::string& path, wxWindow* parent,
                                           const GridParams& preset)
    : ValueDialog(parent, "Import Grid File", "Import Grid File"), _dimension(nullptr) {
    addRow("File name", shownText(this, path));
    addRow("Ascii Format:", shownText(this, grid_format_name(GridReal::detect_format(path))));
    const wxString dimensions[] = {"2D", "3D"};
    _dimension = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 2, dimensions);
    // The dialog opens in 2D whatever the preset holds; the Oz values of the preset count only
    // once the user picks 3D.
    _dimension->SetSelection(0);
    addRow("Number of dimensions", _dimension);
    addFields(preset);
    finish();
    _dimension->Bind(wxEVT_CHOICE, &ImportGridFileDialog::onDimensionChoice, this);
    Bind(wxEVT_BUTTON, &ImportGridFileDialog::onOk, this, wxID_OK);
    // Called by hand because SetSelection raises no choice event; without it the Oz fields would
    // not match the initial 2D entry. It needs the fields made by addFields.
    followDimension();
}

void ImportGridFileDialog::addFields(const GridParams& preset) {
    const auto values = presetValues(preset);
    for (size_t i = 0; i < GRID_FIELDS.size(); ++i) {
        NumericControl* field = addField(GRID_FIELDS[i].label);
        // Every preset shows as a real first, node counts included.
        field->setValue(values[i]);
        const Accepts accepts = GRID_FIELDS[i].accepts;
        field->setReal(accepts != Accepts::COUNT);
        field->setPositive(accepts == Accepts::COUNT || accepts == Accepts::LAG);
        _fields[i] = field;
    }
}

bool ImportGridFileDialog::is3d() const {
    // Entry 1 is "3D"; any other selection counts as 2D.
    return _dimension->GetSelection() == 1;
}

void ImportGridFileDialog::followDimension() {
    for (Field third : {NZ, DZ, OZ}) _fields[third]->Enable(is3d());
}

void ImportGridFileDialog::onDimensionChoice(wxCommandEvent&) {
    followDimension();
}

// Vets the node counts before the dialog may close. Skip passes the event on to the standard OK
// handling, while returning without it leaves the dialog open for a correction.
void ImportGridFileDialog::onOk(wxCommandEvent& event) {
    for (Field count : {NX, NY, NZ}) {
        // In 2D the NZ field is disabled, and its text must not hold up the import.
        if (!_fields[count]->IsEnabled()) continue;
        int32_t nodes = 0;
        // A count of 0 converts but fails the second test, and 3000000000 does not fit in 32 bits,
        // so both bring up the message. The first bad count ends the check, so one message appears
        // at a time.
        if (NumericCast::toInt32(_fields[count]->getDouble(), nodes) && nodes >= 1) continue;
        MessageBoxes::show(std::string(GRID_FIELDS[count].label) +
                               ": a whole number of nodes from 1 to 2147483647 is needed",
                           "Alert");
        return;
    }
    event.Skip();
}

int32_t ImportGridFileDialog::nodeCount(Field which) const {
    // Nothing is refused here: the conversion saturates, and turning down a bad count is left to
    // onOk.
    return NumericCast::saturateToInt32(_fields[which]->getDouble());
}

GridParams ImportGridFileDialog::getGridParams() const {
    GridParams geometry;
    const double x = _fields[OX]->getDouble();
    const double y = _fields[OY]->getDouble();
    // A 2D grid is placed at z = 0, whatever the disabled OZ field still shows.
    double z = 0;
    if (is3d()) {
        geometry.set_3d(_fields[DX]->getDouble(), _fields[DY]->getDouble(), _fields[DZ]->getDouble(),
                        nodeCount(NX), nodeCount(NY), nodeCount(NZ), 0, 0, 0);
        z = _fields[OZ]->getDouble();
    } else {
        geometry.set_2d(_fields[DX]->getDouble(), _fields[DY]->getDouble(), nodeCount(NX), nodeCount(NY), 0,
                        0);
    }
    // Location and rotation are set once for both cases, after set_3d or set_2d has given the lags
    // and counts.
    geometry.set_location(x, y, z);
    geometry.set_rotation(_fields[ROTATION]->getDouble());
    return geometry;
}

}  // namespace ravol
