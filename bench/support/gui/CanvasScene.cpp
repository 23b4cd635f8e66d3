#include "support/gui/CanvasScene.h"

#include "support/gui/GuiTestSupport.h"

namespace ravol::bench {
namespace {

constexpr int WIDTH = 1160;
constexpr int HEIGHT = 830;

}  // namespace

CanvasScene::CanvasScene(int32_t nx, int32_t ny)
    : _block(nx, ny),
      _network(std::make_unique<Network>(&_block.calc, &_block.parameters, _block.domain.get(), &_block.seed,
                                         &_block.balance, nullptr)) {
    _network->_iteration = 300;
}

CanvasScene::~CanvasScene() {
    if (_frame == nullptr) return;
    _frame->Destroy();
    test::pumpEvents();
}

void CanvasScene::show(const std::string& title) {
    _frame = new wxFrame(nullptr, wxID_ANY, title);
    _frame->SetClientSize(WIDTH, HEIGHT);
    _canvas = new InterfaceCanvas(_network.get(), &_colors, _frame, wxSize(WIDTH, HEIGHT), "01");
    _frame->Show();
    test::pumpEvents();
}

}  // namespace ravol::bench
