// The Z-cut page as the graphic views read it.
#include "gui/panels/ZCutInput.h"
#include "gui/shell/MainFrame.h"

namespace ravol {

void MainFrame::get_zcut_params(ZCutParams& params) const {
    _zcut_input->getParams(params);
}

}  // namespace ravol
