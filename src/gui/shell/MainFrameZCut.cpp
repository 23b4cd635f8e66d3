// The Z-cut page as the graphic views read it, and as a saved graphic state gives it back.
#include "gui/panels/ZCutInput.h"
#include "gui/shell/MainFrame.h"

namespace ravol {

void MainFrame::get_zcut_params(ZCutParams& params) const {
    _zcut_input->getParams(params);
}

void MainFrame::set_zcut_params(const ZCutParams& params) {
    _zcut_input->setParams(params);
}

}  // namespace ravol
