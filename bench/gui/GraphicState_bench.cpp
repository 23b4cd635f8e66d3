// The cost of "graphics.txt" for 32 graphic windows on a 251 x 201 block under a private Xvfb:
// writing the file and reading every window's block back into its canvas, the windows hidden as
// they are when Open reads the file, before their first frame (what Save and Open spend on the
// file); and beside it the whole reopening, which also rebuilds the 32 windows and paints their
// maps. Counter: milliseconds per round trip.
#include <benchmark/benchmark.h>
#include <wx/frame.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "gui/console/GraphicStateReader.h"
#include "gui/views/GraphicWindow.h"
#include "gui/views/GraphicWindowRegistry.h"
#include "kernel/channel/Network.h"
#include "kernel/foundation/facies/FaciesColorMap.h"
#include "support/BenchDomain.h"
#include "support/gui/GuiTestSupport.h"

namespace {

constexpr int WINDOWS = 32;

/// 32 windows on a block without channel, and a folder for their file.
class StateScene {
public:
    StateScene() : _block(251, 201) {
        _network = std::make_unique<ravol::Network>(&_block.calc, &_block.parameters, _block.domain.get(),
                                                    &_block.seed, &_block.balance, nullptr);
        _main = new wxFrame(nullptr, wxID_ANY, "main");
        _registry = std::make_unique<ravol::GraphicWindowRegistry>(_main, &_colors);
        _registry->set_data_source(_network.get());
        while (_registry->windows().size() < WINDOWS) _registry->add_window();
        ravol::test::pumpEvents();
        _folder = std::filesystem::temp_directory_path() / "ravol-graphic-state-bench";
        std::filesystem::create_directories(_folder);
    }
    ~StateScene() {
        _registry->destroy_all();
        _main->Destroy();
        ravol::test::pumpEvents();
        std::filesystem::remove_all(_folder);
    }
    StateScene(const StateScene&) = delete;
    StateScene& operator=(const StateScene&) = delete;

    ravol::GraphicWindowRegistry& registry() { return *_registry; }
    const ravol::Network* source() const { return _network.get(); }
    std::string folder() const { return _folder.string(); }
    void hide_all() {
        for (ravol::GraphicWindow* gw : _registry->windows()) gw->Hide();
        ravol::test::pumpEvents();
    }
    /// Reads each window's block of the file back into that window.
    void read_back() {
        std::ifstream in(_folder / "graphics.txt", std::ios::binary);
        ravol::GraphicStateReader reader(in);
        reader.integer(0);  // the count of windows, which the registry already holds
        for (ravol::GraphicWindow* gw : _registry->windows()) gw->load_state(reader);
    }

private:
    ravol::bench::BenchDomain _block;
    std::unique_ptr<ravol::Network> _network;
    ravol::FaciesColorMap _colors;
    wxFrame* _main = nullptr;
    std::unique_ptr<ravol::GraphicWindowRegistry> _registry;
    std::filesystem::path _folder;
};

template <typename Work>
void timeRounds(benchmark::State& state, Work work) {
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        work();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["ms/round"] = 1000.0 * seconds / static_cast<double>(state.iterations());
}

void writeAndReadBack(benchmark::State& state) {
    StateScene scene;
    scene.hide_all();
    timeRounds(state, [&scene] {
        scene.registry().save_graphics(scene.folder());
        scene.read_back();
    });
}

void writeAndReopen(benchmark::State& state) {
    StateScene scene;
    timeRounds(state, [&scene] {
        scene.registry().save_graphics(scene.folder());
        scene.registry().reset();
        scene.registry().load_graphics(scene.source(), scene.folder());
        ravol::test::pumpEvents();
    });
}

}  // namespace

BENCHMARK(writeAndReadBack)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(writeAndReopen)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
