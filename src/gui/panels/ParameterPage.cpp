#include "gui/panels/ParameterPage.h"

#include <wx/window.h>

namespace ravol {

void ParameterPage::enablePage(bool running, bool /*started*/) {
    pageWindow()->Enable(!running);
}

}  // namespace ravol
