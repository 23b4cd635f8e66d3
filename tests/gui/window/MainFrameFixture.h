#pragma once

#include <gtest/gtest.h>

#include "gui/console/KernelAccess.h"
#include "gui/shell/MainFrame.h"
#include "support/gui/GuiTestSupport.h"

namespace ravol::test {

/// A main window on the installed simulator, destroyed with the fixture.
class MainFrameFixture : public testing::Test {
protected:
    void SetUp() override { _frame = new MainFrame(KernelAccess::simulator(), "Ravol"); }
    void TearDown() override {
        _frame->Destroy();
        pumpEvents();
    }
    MainFrame* _frame = nullptr;
};

}  // namespace ravol::test
