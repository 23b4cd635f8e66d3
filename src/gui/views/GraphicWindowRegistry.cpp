/*
 * Keeps the open graphic windows in order and gives them one shared data source and colour map.
 * The first window is the main one: closing it closes them all, after a question. Windows may be
 * added before a source is set; they get their canvases when set_data_source attaches it.
 */
#include "gui/views/GraphicWindowRegistry.h"

#include <algorithm>

#include "gui/console/MessageBoxes.h"
#include "gui/views/GraphicWindow.h"
#include "gui/views/InterfaceCanvas.h"
#include "kernel/foundation/base/KernelException.h"

namespace ravol {

void GraphicWindowRegistry::add_window(bool activate) {
    auto* gw = new GraphicWindow(_parent, this);
    RAVOL_CHECK(gw != NULL);
    if (activate) {
        gw->Show();
    } else {
        gw->ShowWithoutActivating();
    }
    // Stored before attaching, so that the new size is the window's number, counted from 1.
    _disp.push_back(gw);
    if (_source != nullptr) gw->attach(_source, _colors, static_cast<int>(_disp.size()));
    // A window the user asked for takes the keys at once; one a run or a load opens leaves them.
    if (activate) gw->focus_view();
}

void GraphicWindowRegistry::destroy_all() {
    for (GraphicWindow* gw : _disp) destroy_window(gw);
    _disp.clear();
}

void GraphicWindowRegistry::remove_window(GraphicWindow* gw) {
    const auto p = std::find(_disp.begin(), _disp.end(), gw);
    RAVOL_CHECK(p < _disp.end());
    if (p == _disp.begin()) {
        if (MessageBoxes::confirm(
                "Closing main graphic window\nwill destroy all graphic windows !\nCarry on ?",
                "Watch out!")) {
            destroy_all();
        }
        // Leaves in both cases: after destroy_all the iterator p is no longer valid.
        return;
    }
    destroy_window(gw);
    _disp.erase(p);
}

void GraphicWindowRegistry::reset() {
    destroy_all();
    _source = nullptr;
}

void GraphicWindowRegistry::set_data_source(const Network* source) {
    _source = source;
    if (_source != nullptr && _disp.empty()) add_window();
    for (size_t k = 0; k < _disp.size(); ++k) _disp[k]->attach(_source, _colors, static_cast<int>(k + 1));
}

void GraphicWindowRegistry::rebuild_all(bool recompute_range) {
    for (GraphicWindow* gw : _disp) {
        if (gw->_canvas == nullptr) continue;
        if (recompute_range) gw->_canvas->compute_vertical_range();
        gw->_canvas->rebuild_lists();
    }
}

void GraphicWindowRegistry::reset_views(bool full) {
    for (GraphicWindow* gw : _disp) {
        if (gw->_canvas != nullptr) gw->_canvas->reset_view(full);
    }
}

// The canvas goes first and its pointer is cleared, so events during the teardown find no canvas.
// The caller must take gw off _disp itself.
void GraphicWindowRegistry::destroy_window(GraphicWindow* gw) {
    delete gw->_canvas;
    gw->_canvas = nullptr;
    gw->DestroyChildren();
    const bool destroyed = gw->Destroy();
    RAVOL_CHECK(destroyed);
}

}  // namespace ravol
