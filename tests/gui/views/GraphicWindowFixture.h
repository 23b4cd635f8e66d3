#pragma once

#include <gtest/gtest.h>
#include <wx/event.h>
#include <wx/frame.h>

#include <memory>

#include "ViewFixture.h"
#include "gui/views/GraphicWindow.h"
#include "gui/views/GraphicWindowRegistry.h"
#include "gui/views/InterfaceCanvas.h"
#include "kernel/foundation/facies/FaciesColorMap.h"

namespace ravol::test {

/// The graphic windows of a plain main frame on the fixture domain's network, and the main one.
class GraphicWindowFixture : public testing::Test {
protected:
    void SetUp() override {
        _main = new wxFrame(nullptr, wxID_ANY, "main");
        _registry = std::make_unique<GraphicWindowRegistry>(_main, &_colors);
        _registry->set_data_source(&_fixture.network);
        pumpEvents();
        _window = _registry->main_child();
    }
    void TearDown() override {
        _registry->destroy_all();
        _main->Destroy();
        pumpEvents();
    }

    InterfaceCanvas& canvas() { return *_window->_canvas; }

    /// A key-down event on `target`; a key that makes a character is followed by its character event.
    static void pressOn(InterfaceCanvas& target, int code, bool shift = false, bool control = false,
                        int character = 0) {
        wxKeyEvent down(wxEVT_KEY_DOWN);
        down.m_keyCode = code;
        down.m_shiftDown = shift;
        down.m_controlDown = control;
        down.SetEventObject(&target);
        target.ProcessWindowEvent(down);
        if (character == 0) return;
        wxKeyEvent typed(wxEVT_CHAR);
        typed.m_keyCode = character;
        typed.m_uniChar = character;
        typed.m_shiftDown = shift;
        typed.SetEventObject(&target);
        target.ProcessWindowEvent(typed);
    }
    /// The same on the main window's canvas.
    void press(int code, bool shift = false, bool control = false, int character = 0) {
        pressOn(canvas(), code, shift, control, character);
    }

    FixtureDomain _fixture;
    FaciesColorMap _colors;
    wxFrame* _main = nullptr;
    std::unique_ptr<GraphicWindowRegistry> _registry;
    GraphicWindow* _window = nullptr;
};

}  // namespace ravol::test
