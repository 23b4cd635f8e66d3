/*
 * Wraps one integer field in a panel and keeps its seed below NumericControl::UNSET_INT. The limit
 * is checked in both directions, by setSeed() before writing and by getSeed() after reading, and a
 * seed at or over it is replaced through resetToKernelSeed().
 */
#include "gui/panels/SeedInput.h"

#include <wx/sizer.h>

#include "gui/console/KernelAccess.h"
#include "gui/console/MessageBoxes.h"
#include "gui/widgets/NumericControl.h"
#include "interface/iParameters.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {

SeedInput::SeedInput(int32_t seed, wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                     long style, const wxString& name)
    : wxPanel(parent, id, pos, size, style, name), _initialSeed(seed) {
    _field = new NumericControl(this, wxID_ANY, wxString());
    _field->setReal(false);
    _field->setPositive(true);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(_field, 1, wxEXPAND);
    SetSizer(row);
    setSeed(seed);
}

void SeedInput::setSeed(int32_t seed) {
    if (seed >= NumericControl::UNSET_INT) {
        resetToKernelSeed();
        return;
    }
    _field->setValue(seed);
}

bool SeedInput::getSeed(int32_t& seed) {
    seed = _field->getInt();
    // The replacement goes into the field as well as to the caller, so the two agree, and the
    // result is still true.
    if (seed >= NumericControl::UNSET_INT) seed = resetToKernelSeed();
    return true;
}

int32_t SeedInput::resetToKernelSeed() {
    MessageBoxes::show("Seed value greater than maximum => reset to previous", "Warning!");
    const iParameters* parameters = KernelAccess::parameters();
    // Without kernel parameters the seed given to the constructor is the fallback.
    const int32_t seed = parameters != nullptr ? parameters->getInt(kw::SIM_SEED) : _initialSeed;
    _field->setValue(seed);
    return seed;
}

}  // namespace ravol
