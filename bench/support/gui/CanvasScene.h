#pragma once

#include <wx/frame.h>

#include <cstdint>
#include <memory>
#include <string>

#include "gui/views/InterfaceCanvas.h"
#include "kernel/channel/Network.h"
#include "kernel/foundation/facies/FaciesColorMap.h"
#include "support/BenchDomain.h"

namespace ravol::bench {

/// The scene of a view benchmark: a synthetic block of 10 m columns, its network at iteration 300,
/// and, once the block is filled, a shown canvas on it (1160 x 830 pixels unless told).
class CanvasScene {
public:
    CanvasScene(int32_t nx, int32_t ny);
    ~CanvasScene();
    CanvasScene(const CanvasScene&) = delete;
    CanvasScene& operator=(const CanvasScene&) = delete;

    /// Gives every column a top facies that changes in patches of 7 x 5 columns, so that a map
    /// holds many colours.
    void patchTopFacies();
    /// Opens the frame titled `title` with a canvas of `width` x `height` pixels on the block as it stands.
    void show(const std::string& title, int width = 1160, int height = 830);

    BenchDomain& block() { return _block; }
    Network& network() { return *_network; }
    InterfaceCanvas& canvas() { return *_canvas; }

private:
    BenchDomain _block;
    std::unique_ptr<Network> _network;
    FaciesColorMap _colors;
    wxFrame* _frame = nullptr;
    InterfaceCanvas* _canvas = nullptr;
};

}  // namespace ravol::bench
