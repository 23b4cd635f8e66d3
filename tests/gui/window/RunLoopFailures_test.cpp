// The run loop's failure paths from the main window: a launch the project cannot prepare, a Reset
// whose journal cannot be replayed, and a journal sequence that cannot be read after a run. Each
// says why in its box and leaves the simulation where the table says.
#include <gtest/gtest.h>
#include <wx/choice.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "gui/panels/DomainInput.h"
#include "gui/panels/SurfaceInput.h"
#include "gui/project/Project.h"
#include "gui/shell/CommandIds.h"
#include "gui/window/ReferenceJournal.h"
#include "gui/window/RunningFrame.h"
#include "interface/iSimulator.h"
#include "support/TempDir.h"
#include "support/gui/FileDialogAnswers.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"

namespace ravol {
namespace {

namespace fs = std::filesystem;
using test::parameters;
using test::simulator;

const std::string SEE_MESSAGES = "\nLook at the Message Window for more details.\n";

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class RunLoopFailures : public test::RunningFrame {
protected:
    std::string inProject(const std::string& name) const {
        return _frame->get_project()->getPath() + "/" + name;
    }
    /// A file of the project holding `text`.
    void projectFile(const std::string& name, const std::string& text) const {
        fs::create_directories(fs::path(inProject(name)).parent_path());
        writeFile(inProject(name), text);
    }
    /// A file of the project that no grid reader accepts.
    void unreadableGrid(const std::string& name) const { projectFile(name, "not a grid\n"); }
    /// The Topography page takes the file of the topography folder as the upper limit.
    void upperLimitFrom(const std::string& name) {
        SurfaceInput* page = test::findWindows<SurfaceInput>(_frame).front();
        SurfaceParams surface;
        page->getParams(surface);
        surface.type = 2;       // a file
        surface.operation = 0;  // the upper limit
        surface.surfaceFile = name;
        page->setParams(surface);
    }
    void launchJournal(const std::string& text) {
        const std::string path = _dir.write("three.jnl", text);
        const test::FileDialogAnswers answers({{wxString::FromUTF8(path)}});
        menu(ID_LAUNCH_JOURNAL);
        ASSERT_TRUE(_frame->get_project()->isJournalActive());
    }
    void waitForStop() {
        ASSERT_TRUE(test::pumpUntil([this] { return _frame->is_stopped(); }, test::RUN_SECONDS));
    }

    test::TempDir _dir;
};

TEST_F(RunLoopFailures, EachFailureSaysWhyAndLeavesTheSimulationWhereItWas) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::function<void()> act;
        const char* title;
        std::string text;    // the box's text, followed by the kernel's last message for launches
        const char* logged;  // how the error logged last ends, or null
        unsigned iteration;  // where the simulation stands afterwards
        bool boxGivesTheError = false;
    };
    const auto launch = [this] { enterInDialogs(ID_LAUNCH_UNTIL, {"10"}); };
    const auto reset = [this] { menu(ID_RESET); };
    const auto ranTen = [this] {
        setRefreshPeriod(10);
        runUntil(10);
    };
    const std::vector<Case> cases = {
        {"simulator cannot be initialised",
         [this] {
             unreadableGrid("flattening/flat.kvx");
             DomainInput* page = test::findWindows<DomainInput>(_frame).front();
             DomainParams domain;
             page->getParams(domain);
             domain.flatteningFile = "flat.kvx";
             page->setParams(domain);
         },
         launch, "Error!", "Error: Cannot initialize simulator." + SEE_MESSAGES, nullptr, 0},
        {"iteration 0 cannot be saved",
         // A folder where the journal should be written.
         [this] { fs::create_directories(inProject("Ravol.jnl")); }, launch, "Error!",
         "Error: Cannot save initial parameters." + SEE_MESSAGES, "Ravol.jnl is a folder, not a regular file",
         0},
        {"new sequence refused",
         [this] {
             unreadableGrid("topography/limit.kvx");
             upperLimitFrom("limit.kvx");
         },
         launch, "Error!", "Error: Problem when reading the upper limit file." + SEE_MESSAGES,
         "Upper limit topography file must be of KVX format", 0},
        {"an upper limit that limits no column",
         [this] {
             projectFile("topography/limit.kvx",
                         "KVX_DIM 2\nKVX_VERSION 1\nKVX_LOCATION 0 0 0\nKVX_ROTATION 0\nKVX_ORIGIN 0 0\n"
                         "KVX_NB_NODES 2 2\nKVX_LAGS 10 10\nKVX_ORDER +X +Y +Z\nKVX_NB_VARIABLES 1\n"
                         "KVX_VARIABLE_1 Z\nKVX_UNDEFINED_1 NA\nKVX_VALUES \nNA\nNA\nNA\nNA\n");
             upperLimitFrom("limit.kvx");
         },
         launch, "Error!",
         "Error: Problem when reading the upper limit file." + SEE_MESSAGES +
             "\nCannot load upper limit topography from ",
         ":\nEvery value of the grid is undefined: it limits no column of the domain", 0, true},
        {"Reset: the journal cannot be moved",
         [&] {
             ranTen();
             fs::create_directories(inProject("Ravol_bck.jnl"));
         },
         reset, "Warning!", "Warning: Could not turn the Current Journal File into Input Journal File!",
         nullptr, 10},
        {"the next journal sequence is unreadable",
         // The journal records a fluvial system; read as turbiditic its sequences lose a line.
         [this] {
             launchJournal(test::journalOf({10, 10, 10}));
             auto* choice = dynamic_cast<wxChoice*>(_frame->FindWindow(ID_SYSTEM_TYPE));
             choice->SetSelection(1);
             wxCommandEvent event(wxEVT_CHOICE, ID_SYSTEM_TYPE);
             event.SetInt(1);
             _frame->ProcessWindowEvent(event);
         },
         [this] {
             menu(ID_ITERATION_SEQUENCE);
             waitForStop();
         },
         "Warning!",
         // The headline, then the reasons logged.
         "Warning: Error when reading parameters from the input journal file.\n", nullptr, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        _log.clear();
        const size_t before = _boxes.boxes().size();
        c.act();
        EXPECT_TRUE(_frame->is_stopped());
        // One box of its kind tells the failure.
        size_t shown = 0;
        size_t ofItsKind = 0;
        for (size_t k = before; k < _boxes.boxes().size(); ++k) {
            const MessageBoxRequest& box = _boxes.boxes()[k];
            shown += box.title == c.title && box.text.starts_with(c.text);
            ofItsKind += box.title == c.title;
        }
        EXPECT_EQ(shown, 1u) << (_boxes.boxes().empty() ? "no box" : _boxes.boxes().back().text);
        EXPECT_EQ(ofItsKind, 1u) << _boxes.boxes().back().text;
        if (c.logged != nullptr) {
            ASSERT_FALSE(_log.errors().empty());
            EXPECT_TRUE(_log.errors().back().ends_with(c.logged)) << _log.errors().back();
            if (c.boxGivesTheError) {
                EXPECT_TRUE(_boxes.boxes().back().text.ends_with("\n" + _log.errors().back()))
                    << _boxes.boxes().back().text;
            }
        }
        EXPECT_EQ(simulator().getIteration(), c.iteration);
        EXPECT_EQ(simulator().getDomain() == nullptr, c.iteration == 0) << "cleared only before a run";
        // The next case starts from a fresh temporary project.
        _frame->stop_run();
        _frame->clear_views();
        _frame->open_default_project();
        parameters().setFluvial();
        parameters().setInt("SIM_SEED", 4242);
        parameters().setInt("DOMAIN_NX", 60);
        parameters().setInt("DOMAIN_NY", 50);
        _frame->load_panels();
    }
}

}  // namespace
}  // namespace ravol
