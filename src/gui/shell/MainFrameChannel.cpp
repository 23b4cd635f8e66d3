// Between the Channel page and the Erodibility page: the erodibility coefficient follows the
// channel wavelength.
#include "gui/panels/ErodibilityInput.h"
#include "gui/panels/NetworkInput.h"
#include "gui/shell/MainFrame.h"
#include "kernel/channel/MeanderCalculator.h"

namespace ravol {

double MainFrame::get_channel_wavelength() const {
    if (_network_input != nullptr) return _network_input->wavelength();
    const MeanderCalculator* calculator = get_meander_calculator();
    return calculator != nullptr ? calculator->defaultWavelength() : 0.0;
}

void MainFrame::refresh_erodibility_auto() {
    if (_erodibility_input != nullptr) _erodibility_input->refreshAutoValue();
}

}  // namespace ravol
