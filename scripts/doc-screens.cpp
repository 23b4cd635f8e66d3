// The screenshots of the users guide, taken from a real session of the window on a private X server:
// a new project, the parameter pages, Launch Until, a run in progress, the map, the sections and the
// 3-D view of the deposits cut open below their top, saving, then the project opened in a new
// session, the proportion and histogram viewers and an export; then a long run whose channel has
// left the grid. scripts/make-doc-images builds and runs it with the folder of the images in
// RAVOL_DOC_IMAGES.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gui/analysis/ProportionCanvas.h"
#include "gui/panels/ZCutInput.h"
#include "gui/project/Project.h"
#include "gui/views/GraphicWindow.h"
#include "gui/views/InterfaceCanvas.h"
#include "gui/window/RunningFrame.h"
#include "support/TempDir.h"
#include "support/gui/FileDialogAnswers.h"
#include "support/gui/ShowOnScreen.h"

namespace ravol {
namespace {

using test::parameters;
using test::simulator;

std::string g_folder;

/// The iterations of the run the pictures show, on the default fluvial domain.
constexpr int ITERATIONS = 10000;
/// The iterations of the long run whose channel has left the grid for its margins.
constexpr int LONG_ITERATIONS = 18000;
/// The private X server's screen.
constexpr int SCREEN_WIDTH = 1280;
/// How far below the top of the deposits the 3-D view cuts them [m].
constexpr char CUT_OFFSET[] = "-1.5";
/// Keypad steps that lower the 3-D camera, so that the block stands in the middle of the view.
constexpr int CLIMB = -300;

void save(const wxImage& image, const std::string& name) {
    ASSERT_TRUE(image.IsOk()) << name;
    ASSERT_TRUE(image.SaveFile(wxString::FromUTF8(g_folder + "/" + name + ".png"), wxBITMAP_TYPE_PNG))
        << name;
}

void shoot(wxWindow* window, const std::string& name) {
    test::showOnScreen(window);
    save(test::screenshot(window), name);
}

/// Several windows side by side from the left, tops aligned, as on a screen wide enough for all of
/// them: each is raised and read from the private screen in turn, wherever it stands on it.
void shootSideBySide(const std::vector<wxWindow*>& windows, const std::string& name) {
    wxSize span;
    for (wxWindow* window : windows) {
        span.x += window->GetSize().x;
        span.y = std::max(span.y, window->GetSize().y);
    }
    wxImage image(span.x, span.y);
    image.SetRGB(wxRect(0, 0, span.x, span.y), 255, 255, 255);
    int left = 0;
    for (wxWindow* window : windows) {
        window->Raise();
        test::pumpEvents();
        test::syncWithServer();
        const wxImage shot = test::screenshot(window);
        ASSERT_EQ(shot.GetSize(), window->GetSize()) << name << ": a window off the screen";
        image.Paste(shot, left, 0);
        left += window->GetSize().x;
    }
    save(image, name);
}

class DocScreens : public test::RunningFrame {
protected:
    void SetUp() override {
        const char* folder = std::getenv("RAVOL_DOC_IMAGES");
        ASSERT_NE(folder, nullptr) << "RAVOL_DOC_IMAGES names the folder of the pictures";
        g_folder = folder;
        RunningFrame::SetUp();
        // The default fluvial domain of a new project.
        parameters().setInt("DOMAIN_NX", 251);
        parameters().setInt("DOMAIN_NY", 201);
        parameters().setInt("SIM_SEED", 165426111);
        _frame->load_panels();
        test::showOnScreen(_frame);
    }
    void TearDown() override {
        for (wxWindow* child : _frame->GetChildren()) {
            if (dynamic_cast<ProportionCanvas*>(child) != nullptr) child->Destroy();
        }
        test::pumpEvents();
        RunningFrame::TearDown();
    }

    /// Runs a command whose dialogs each get their entry in turn; the dialogs named get their picture.
    void answer(int id, std::vector<std::string> entries, std::vector<std::string> pictures,
                int button = wxID_OK) {
        size_t next = 0;
        const test::DialogFiller filler(
            [&](wxDialog* dialog) {
                if (next < entries.size() && !entries[next].empty()) {
                    if (wxTextCtrl* field = test::entryField(dialog)) field->SetValue(entries[next]);
                }
                if (button == wxID_OK) dialog->TransferDataFromWindow();
                if (next < pictures.size() && !pictures[next].empty()) {
                    shoot(dialog, pictures[next]);
                    dialog->Hide();
                }
                ++next;
            },
            button);
        menu(id);
    }

    void showPage(const std::string& title, const std::string& picture) {
        auto* notebook = dynamic_cast<wxNotebook*>(_frame->FindWindow(ID_NOTEBOOK));
        ASSERT_NE(notebook, nullptr);
        for (size_t k = 0; k < notebook->GetPageCount(); ++k) {
            if (notebook->GetPageText(k) == title) {
                notebook->SetSelection(k);
                shoot(_frame, picture);
                return;
            }
        }
        ADD_FAILURE() << "no page " << title;
    }

    GraphicWindow* graphicWindow() const { return _frame->graphic_windows().main_child(); }

    void showView(int view, int coding, const std::string& picture) {
        GraphicWindow* window = graphicWindow();
        ASSERT_NE(window, nullptr);
        InterfaceCanvas* canvas = window->_canvas;
        canvas->set_view(view);
        canvas->set_color_coding(coding);
        if (view == 3) {
            canvas->set_show_cube(true);
            shoot3d(picture);
            return;
        }
        canvas->rebuild_lists();
        window->sync_toolbar();
        shoot(window, picture);
    }

    /// The 3-D view as it stands, turned and tilted as the mouse turns it, more exaggerated, the
    /// camera lowered as the keypad lowers it.
    void shoot3d(const std::string& picture) {
        GraphicWindow* window = graphicWindow();
        ASSERT_NE(window, nullptr);
        InterfaceCanvas* canvas = window->_canvas;
        canvas->reset_view(true);
        canvas->place_camera(3.4, 300, 30);
        canvas->set_exaggeration(12);
        canvas->climb(CLIMB);
        window->sync_toolbar();
        shoot(window, picture);
    }

    /// A section through the middle of the domain, over its middle kilometre, exaggerated enough for
    /// the channel bodies to show.
    void showSection(int view, int coding, const std::string& picture) {
        GraphicWindow* window = graphicWindow();
        ASSERT_NE(window, nullptr);
        InterfaceCanvas* canvas = window->_canvas;
        canvas->set_view(view);
        canvas->set_color_coding(coding);
        const ViewState& state = canvas->state();
        const Attribute<double>& low = view == 1 ? state._ymin : state._xmin;
        const Attribute<double>& high = view == 1 ? state._ymax : state._xmax;
        const double middle = (low._value + high._value) / 2;
        canvas->zoom(middle - 500, middle + 500, state._zmin._value, state._zmax._value);
        canvas->set_exaggeration(60);
        window->sync_toolbar();
        shoot(window, picture);
    }

    /// A click on a tool of the graphic window's toolbar; a check tool is clicked to `checked`.
    void tool(int id, bool checked = true) {
        GraphicWindow* window = graphicWindow();
        ASSERT_NE(window, nullptr);
        wxCommandEvent event(wxEVT_TOOL, id);
        event.SetInt(checked ? 1 : 0);
        window->ProcessWindowEvent(event);
    }

    /// Export > Export Topography to the file, the water of the channel included.
    void exportTopographyWithWater(const std::string& path) {
        const test::FileDialogAnswers file({{wxString::FromUTF8(path)}});
        const test::DialogFiller filler([](wxDialog* dialog) {
            for (wxCheckBox* box : test::findWindows<wxCheckBox>(dialog)) {
                // Its label stands beside it; the iteration's box carries its own.
                if (box->GetLabel().empty()) box->SetValue(true);
            }
        });
        menu(ID_EXPORT_TOPOGRAPHY);
        ASSERT_TRUE(std::filesystem::exists(path));
    }

    /// The Graphical ZCut box of the Topography page: File... answered with the surface, then the
    /// elevation offset.
    void chooseZCutSurface(const std::string& path, const std::string& offset) {
        const std::vector<ZCutInput*> boxes = test::findWindows<ZCutInput>(_frame);
        ASSERT_EQ(boxes.size(), 1U);
        for (wxButton* file : test::findWindows<wxButton>(boxes.front())) {
            if (file->GetLabel() != "File...") continue;
            const test::FileDialogAnswers answers({{wxString::FromUTF8(path)}});
            wxCommandEvent click(wxEVT_BUTTON, file->GetId());
            click.SetEventObject(file);
            file->ProcessWindowEvent(click);
        }
        wxTextCtrl* field = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("NC", boxes.front()));
        ASSERT_NE(field, nullptr);
        field->SetValue(offset);
    }

    /// The window closed as its close box closes it and the program started again, the simulator
    /// empty: then File > Open Project on the folder.
    void restartAndOpen(const std::string& project) {
        wxCloseEvent close(wxEVT_CLOSE_WINDOW, _frame->GetId());
        close.SetCanVeto(true);
        close.SetEventObject(_frame);
        _frame->ProcessWindowEvent(close);
        ASSERT_FALSE(close.GetVeto());
        test::pumpEvents();
        simulator().clear();
        _frame = new MainFrame(KernelAccess::simulator(), "Ravol");
        test::showOnScreen(_frame);
        const test::FileDialogAnswers folders({{wxString::FromUTF8(project)}});
        menu(ID_OPEN_PROJECT);
    }

    std::vector<ProportionCanvas*> viewers() const {
        std::vector<ProportionCanvas*> found;
        for (wxWindow* child : _frame->GetChildren()) {
            if (auto* view = dynamic_cast<ProportionCanvas*>(child);
                view != nullptr && !wxTheApp->IsScheduledForDestruction(view)) {
                found.push_back(view);
            }
        }
        return found;
    }

    void computeAndShoot(int id, const std::string& dialogPicture, const std::string& picture) {
        answer(id, {}, {dialogPicture});
        ASSERT_FALSE(viewers().empty()) << picture;
        viewers().back()->SetClientSize(wxSize(640, 560));
        shoot(viewers().back(), picture);
        viewers().back()->Hide();
    }

    test::TempDir _projects;
};

TEST_F(DocScreens, AFirstSession) {
    // A new project: its name, then its folder.
    {
        const test::FileDialogAnswers folders({{wxString::FromUTF8(_projects.path().string())}});
        answer(ID_NEW_PROJECT, {"Meanders"}, {"new-project-name"});
    }
    shoot(_frame, "main-window");
    showPage("Initialization", "page-initialization");
    showPage("Topography", "page-topography");
    showPage("Channel", "page-channel");
    showPage("Avulsions", "page-avulsions");
    showPage("Aggradation", "page-aggradation");
    showPage("Initialization", "page-initialization");

    // Launch Until, then a picture of the window while the run goes on: the graphic window the run
    // opens, wide enough for its whole toolbar, beside the main window.
    answer(ID_LAUNCH_UNTIL, {std::to_string(ITERATIONS)}, {"launch-until"});
    ASSERT_TRUE(test::pumpUntil([this] { return graphicWindow() != nullptr; }, test::RUN_SECONDS));
    GraphicWindow* window = graphicWindow();
    window->SetClientSize(wxSize(window->_toolbar->GetBestSize().x, 780));
    window->SetPosition(wxPoint(SCREEN_WIDTH - window->GetSize().x, 0));
    ASSERT_TRUE(
        test::pumpUntil([] { return simulator().getIteration() >= ITERATIONS / 2; }, test::RUN_SECONDS));
    shootSideBySide({_frame, window}, "window-run");
    ASSERT_TRUE(test::pumpUntil([this] { return _frame->is_stopped(); }, test::RUN_SECONDS));

    // The views of the deposits, the sections over the middle of the domain.
    window->SetClientSize(wxSize(900, 680));
    showView(0, 0, "view-map");
    showSection(1, 0, "view-section-x");
    showSection(2, 0, "view-section-y");
    showSection(2, 1, "view-section-grain");
    showSection(2, 4, "view-section-age");

    // The block cut open below its top: the topography exported with the water of the channel, chosen
    // on the Topography page as the Z cut's surface, lowered by the offset, the cut shown in 3-D.
    const std::string topography = (_projects.path() / "topography.kvx").string();
    exportTopographyWithWater(topography);
    chooseZCutSurface(topography, CUT_OFFSET);
    tool(TOOL_3D);
    tool(TOOL_FACIES);
    tool(TOOL_CUBE);
    tool(TOOL_Z_CUT);
    ASSERT_TRUE(window->_canvas->state()._zcut_view);
    shoot3d("view-3d");
    tool(TOOL_Z_CUT, false);
    ASSERT_FALSE(window->_canvas->state()._zcut_view);
    showView(0, 0, "view-map");
    window->Hide();

    // Saving under a new name; then the window closed and the program started again, the project
    // opened as a new session opens it.
    {
        const test::FileDialogAnswers folders({{wxString::FromUTF8(_projects.path().string())}});
        answer(ID_SAVE_PROJECT_AS, {"Meanders-" + std::to_string(ITERATIONS)}, {"save-as-name"});
    }
    const std::string saved = _frame->get_project()->getPath();
    restartAndOpen(saved);
    EXPECT_EQ(simulator().getIteration(), static_cast<uint32_t>(ITERATIONS)) << saved;
    shoot(_frame, "reopened");

    // Proportion curves and histograms of the simulated block.
    computeAndShoot(ID_SIM_VPC, "vpc-parameters", "vpc");
    computeAndShoot(ID_SIM_PROPORTION_MATRIX, "", "proportion-matrix");
    computeAndShoot(ID_SIM_SAND_HISTOGRAM, "", "sand-histogram");

    // An export of the 3-D block, cancelled once its options are seen.
    answer(ID_EXPORT_BLOCK, {}, {"export-block"}, wxID_CANCEL);
}

TEST_F(DocScreens, ALongRunLeavesTheGrid) {
    answer(ID_LAUNCH_UNTIL, {std::to_string(LONG_ITERATIONS)}, {});
    ASSERT_TRUE(test::pumpUntil([this] { return graphicWindow() != nullptr; }, test::RUN_SECONDS));
    ASSERT_TRUE(test::pumpUntil([this] { return _frame->is_stopped(); }, 4 * test::RUN_SECONDS));
    graphicWindow()->SetClientSize(wxSize(900, 680));
    showView(3, 0, "long-run-3d");
}

}  // namespace
}  // namespace ravol
