/*
 * Sets up a network on the benchmark block, then opens a frame whose canvas draws from that
 * network. Fill the block before calling show, which may be left out altogether.
 */
#include "support/gui/CanvasScene.h"

#include "kernel/foundation/facies/Facies.h"
#include "support/gui/GuiTestSupport.h"

namespace ravol::bench {
CanvasScene::CanvasScene(int32_t nx, int32_t ny)
    : _block(nx, ny),
      _network(std::make_unique<Network>(&_block.calc, &_block.parameters, _block.domain.get(), &_block.seed,
                                         &_block.balance, nullptr)) {
    _network->_iteration = 300;
}

CanvasScene::~CanvasScene() {
    if (_frame == nullptr) return;
    _frame->Destroy();
    // wxWidgets defers a frame's deletion, so events are pumped while the network and colours
    // given to the canvas still exist.
    test::pumpEvents();
}

void CanvasScene::patchTopFacies() {
    Domain& domain = *_block.domain;
    for (int32_t j = 0; j < domain.getNy(); ++j) {
        // Integer division forms the patches: column 7 of row 5 gets 1 + (1 + 1) % 12 = 3.
        for (int32_t i = 0; i < domain.getNx(); ++i)
            domain.at(i, j)->setTopFacies(Facies(static_cast<uint8_t>(1 + (i / 7 + j / 5) % 12), 3));
    }
}

void CanvasScene::show(const std::string& title, int width, int height) {
    _frame = new wxFrame(nullptr, wxID_ANY, title);
    _frame->SetClientSize(width, height);
    _canvas = new InterfaceCanvas(_network.get(), &_colors, _frame, wxSize(width, height), "01");
    _frame->Show();
    test::pumpEvents();
    // Hold the canvas to the size asked, whatever room the frame left it.
    _canvas->SetSize(width, height);
    test::pumpEvents();
}

}  // namespace ravol::bench
