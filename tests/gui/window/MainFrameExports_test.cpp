// The Export menu of the main window: each command refuses what it cannot do, checks its options
// and asks again until they pass, asks for the file, and has the kernel write it.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gui/panels/ExportDialog.h"
#include "gui/shell/CommandIds.h"
#include "gui/shell/MainFrame.h"
#include "gui/views/GraphicWindow.h"
#include "gui/views/InterfaceCanvas.h"
#include "gui/window/RunningFrame.h"
#include "kernel/channel/Network.h"
#include "kernel/deposition/Domain.h"
#include "kernel/foundation/base/NumericCast.h"
#include "kernel/foundation/grids/GridReal.h"
#include "kernel/wells/Core.h"
#include "support/TempDir.h"
#include "support/gui/CancelProgress.h"
#include "support/gui/FileDialogAnswers.h"

namespace ravol {
namespace {

using D = ExportDialog;
using test::simulator;

/// What the user does in one showing of an export dialog.
struct Showing {
    // Runs inside the hook, before the dialog's result is returned. Left empty, it leaves the
    // fields with the values the dialog opened with.
    std::function<void(wxDialog*)> fill;
    // Becomes the result of ShowModal, so a showing that sets only `fill` ends as if OK were
    // pressed.
    int answer = wxID_OK;
};

/// Answers the export dialogs in turn, as a user fills them; Cancel once the showings run out.
/// Records the title of every dialog shown.
class ExportAnswers : public wxModalDialogHook {
public:
    // wxWidgets calls registered hooks for modal dialogs across the whole application, so the
    // object's lifetime sets the span in which dialogs are answered. It must exist before the
    // command starts.
    explicit ExportAnswers(std::vector<Showing> showings) : _showings(std::move(showings)) { Register(); }
    ~ExportAnswers() override { Unregister(); }
    const std::vector<std::string>& titles() const { return _titles; }

protected:
    // A result other than wxID_NONE makes ShowModal return it at once, without displaying the
    // dialog or waiting for input. The command under test therefore runs straight through.
    int Enter(wxDialog* dialog) override {
        // Recorded before the showings are checked, so a dialog cancelled for want of a showing
        // counts too: one showing given and two titles recorded means the dialog came back once.
        _titles.push_back(dialog->GetTitle().utf8_string());
        // This also ends a command that would go on asking: without it, a dialog that keeps
        // refusing its options would loop for ever.
        if (_next >= _showings.size()) return wxID_CANCEL;
        const Showing& showing = _showings[_next++];
        if (showing.fill) showing.fill(dialog);
        return showing.answer;
    }
    void Exit(wxDialog*) override {}

private:
    std::vector<Showing> _showings;
    size_t _next = 0;
    std::vector<std::string> _titles;
};

// The ASSERT leaves only this helper, not the test that called it: a missing field is reported as
// a failure and the export goes on.
void type(wxDialog* dialog, int id, const std::string& text) {
    auto* field = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id));
    ASSERT_NE(field, nullptr) << id;
    // ChangeValue, unlike SetValue, sends no text event, so handlers bound to typing do not run.
    field->ChangeValue(wxString::FromUTF8(text));
}

std::string typed(wxDialog* dialog, int id) {
    auto* field = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id));
    // The question mark tells a missing field from an empty one, which gives an empty string.
    return field != nullptr ? field->GetValue().utf8_string() : "?";
}

void tick(wxDialog* dialog, int id, bool on) {
    auto* box = dynamic_cast<wxCheckBox*>(dialog->FindWindow(id));
    ASSERT_NE(box, nullptr) << id;
    // Sets the state without sending a check box event.
    box->SetValue(on);
}

/// Fills the fields (text by id) and the check boxes (ticked by id).
Showing filled(std::vector<std::pair<int, std::string>> texts, std::vector<std::pair<int, bool>> ticks = {}) {
    // The lists are captured by copy because the function runs later, from the hook, when the
    // arguments of `filled` are gone. Texts are set before ticks, and `answer` keeps its default
    // of OK.
    return {[texts, ticks](wxDialog* dialog) {
        for (const auto& [id, text] : texts) type(dialog, id, text);
        for (const auto& [id, on] : ticks) tick(dialog, id, on);
    }};
}

/// True when both files exist with the same bytes.
bool sameContent(const std::string& path, const std::string& reference) {
    // Only `path` is tested for existence. Callers first assert that the kernel wrote the
    // reference, so a missing file is put down to the command.
    return std::filesystem::exists(path) && test::TempDir::read(path) == test::TempDir::read(reference);
}

class MainFrameExports : public test::RunningFrame {
protected:
    /// Runs the first iterations, once, in a single chunk.
    void runFirst(int iterations) {
        // With the refresh period equal to the number of iterations, the run reports once, at its
        // end: runFirst(40) must give the list {40}.
        setRefreshPeriod(iterations);
        ASSERT_EQ(runUntil(iterations), std::vector<int>{iterations});
    }
    /// The command with its dialogs and its file dialog answered; the file requests it made.
    std::vector<FileDialogRequest> exportWith(int id, std::vector<Showing> showings, const std::string& path,
                                              std::vector<std::string>* titles = nullptr) {
        // Both sets of answers must be in place before the menu command, which runs to its end
        // inside `menu`. Their records are copied out before the two objects are destroyed on
        // return.
        const test::FileDialogAnswers files({{wxString::FromUTF8(path)}});
        const ExportAnswers answers(std::move(showings));
        // With an empty list of showings, an options dialog would be cancelled, so a command that
        // opens one makes no file request.
        menu(id);
        if (titles != nullptr) *titles = answers.titles();
        return files.requests();
    }
    /// The texts of the boxes titled `title`, in order, from the box numbered `from`.
    std::vector<std::string> boxes(const std::string& title, size_t from = 0) const {
        // `from` counts boxes of every title and questions too, so it must come from
        // `_boxes.boxes().size()`, not from the size of an earlier result of this method.
        std::vector<std::string> texts;
        const std::vector<MessageBoxRequest>& shown = _boxes.boxes();
        for (size_t n = from; n < shown.size(); ++n) {
            // Questions are left out even when their title matches: only plain messages are
            // compared.
            if (shown[n].title == title && !shown[n].question) texts.push_back(shown[n].text);
        }
        return texts;
    }
    // Follows two pointers without a test, so it needs a network that already holds a domain. The
    // tests call it after runFirst.
    const Domain& domain() const { return *MainFrame::get_network()->domain(); }

    test::TempDir _dir;
};

TEST_F(MainFrameExports, BeforeTheSimulatorIsReadyEachCommandSaysItCannotExport) {
    _frame->graphic_windows().reset();
    simulator().clear();
    // Without this the loop below could meet a ready simulator, and the refusals would not be what
    // is tested.
    ASSERT_FALSE(simulator().isReady(false));
    const std::pair<int, const char*> cases[] = {
        {ID_EXPORT_WELL, "Cannot export well"},
        {ID_EXPORT_TOPOGRAPHY, "Cannot export topography"},
        {ID_EXPORT_ERODIBILITY_MAP, "Cannot export emap"},
        {ID_EXPORT_CENTERLINE, "Cannot export centerline"},
        {ID_EXPORT_DISCRETE_CENTERLINE, "Cannot export discrete centerline"},
        {ID_EXPORT_BLOCK, "Cannot export simulation"},
        {ID_EXPORT_ERODIBILITY_FROM_CENTERLINE, "Cannot export emap"},
        {ID_EXPORT_AGE_HORIZON, "Cannot export age horizon"},
        {ID_EXPORT_EXTRAPOLATED_TOPOGRAPHY, "Cannot export extra topography"},
    };
    for (const auto& [id, refusal] : cases) {
        // Stays empty only if the command stops before its options dialog; a dialog opened and
        // then cancelled would leave its title here.
        std::vector<std::string> titles;
        const size_t before = _boxes.boxes().size();
        EXPECT_TRUE(exportWith(id, {}, _dir.file("never"), &titles).empty()) << refusal;
        EXPECT_TRUE(titles.empty()) << refusal;
        // Exactly one more box: the refusal is given once, and no second message follows it.
        ASSERT_EQ(_boxes.boxes().size(), before + 1) << refusal;
        EXPECT_EQ(_boxes.boxes().back().text, refusal);
        EXPECT_EQ(_boxes.boxes().back().title, "Warning!");
    }
    EXPECT_FALSE(std::filesystem::exists(_dir.file("never")));
}

TEST_F(MainFrameExports, CommandsWithoutOptionsWriteWhatTheKernelWrites) {
    runFirst(40);
    const struct {
        int id;
        const char* title;
        // Calls the kernel directly with the arguments the command is expected to pass. The two
        // files are then compared byte by byte, so the test needs no knowledge of the format.
        std::function<bool(const std::string&)> reference;
    } cases[] = {
        {ID_EXPORT_CENTERLINE, "Save Centerline in Ascii File",
         [](const std::string& path) { return simulator().saveCenterline(path); }},
        {ID_EXPORT_DISCRETE_CENTERLINE, "Save Discrete Centerline in Ascii File",
         [](const std::string& path) { return simulator().saveCenterlineDisc(path, 1.0); }},
    };
    for (const auto& c : cases) {
        // The path reaches the kernel in UTF-8, whatever the locale.
        const std::string path = _dir.file("export\u00e9e \u6cb3");
        const std::vector<FileDialogRequest> requests = exportWith(c.id, {}, path);
        // One request and no showings given: the command goes to the file dialog without asking
        // for options.
        ASSERT_EQ(requests.size(), 1u) << c.title;
        EXPECT_EQ(requests[0].kind, FileDialogRequest::Kind::SAVE_FILE);
        EXPECT_EQ(requests[0].title, c.title);
        EXPECT_EQ(requests[0].wildcard, "*");
        ASSERT_TRUE(c.reference(_dir.file("reference"))) << c.title;
        EXPECT_TRUE(sameContent(path, _dir.file("reference"))) << c.title;
        // Two empty files would also compare equal, so the content is checked as well.
        EXPECT_FALSE(test::TempDir::read(path).empty()) << c.title;
    }
    EXPECT_TRUE(_boxes.boxes().empty() || _boxes.boxes().back().question);
}

TEST_F(MainFrameExports, TopographyAsksAgainForAValidOrderAndClearedIterationMeansTheCurrentSurface) {
    // The simulator must hold a surface at a known iteration: the reference below is written from
    // this same state.
    runFirst(40);
    const std::string path = _dir.file("topo.kvx");
    std::vector<std::string> titles;
    std::string shownAgain;
    // First showing: the order names X twice and iteration 0 is in use, so both checks fail and
    // two alerts come from one OK. Second showing: the order is put right and the iteration box is
    // cleared. The iteration field still holds 0, but it is no longer checked, so the file dialog
    // follows.
    const std::vector<FileDialogRequest> requests = exportWith(
        ID_EXPORT_TOPOGRAPHY,
        {filled({{D::ID_CELLS_ORDER, "+X +Y +X"}, {D::ID_ITERATION, "0"}}, {{D::ID_USE_ITERATION, true}}),
         {[&](wxDialog* dialog) {
             // Read before the fields are changed, to catch what the dialog shows as it comes
             // back.
             shownAgain = typed(dialog, D::ID_CELLS_ORDER) + "|" + typed(dialog, D::ID_ITERATION);
             type(dialog, D::ID_CELLS_ORDER, "+y +x +z");
             tick(dialog, D::ID_USE_ITERATION, false);
         }}},
        path, &titles);
    EXPECT_EQ(titles, std::vector<std::string>(2, "Export Topography"));
    EXPECT_EQ(shownAgain, "+X +Y +X|0") << "the dialog comes back with the values typed";
    EXPECT_EQ(boxes("Alert"), (std::vector<std::string>{"Order string is not valid!",
                                                        "Iteration value cannot be negative or null!"}));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, "Save Topography File");
    const std::string reference = _dir.file("reference.kvx");
    // The last argument, the largest 32-bit signed integer, is what the kernel gets when the
    // iteration box is cleared. The order goes through in lower case, as typed.
    ASSERT_TRUE(simulator().saveTopo(reference, 0, "+y +x +z", false, 2147483647));
    EXPECT_TRUE(sameContent(path, reference));
}

TEST_F(MainFrameExports, OptionsThatPassGoToTheKernelAsTyped) {
    runFirst(40);
    // Each case changes a few fields and leaves the rest as the dialog opens, so the reference
    // calls also fix those opening values, such as format 0 and the order "+Y +X +Z". In the last
    // case the cleared ID_DUMP_MODIFIED box pairs with `true` in the kernel call: the two have
    // opposite senses.
    const struct {
        const char* what;
        int id;
        std::vector<Showing> showings;
        const char* title;
        std::function<bool(const std::string&)> reference;
    } cases[] = {
        {"topography at an iteration with water, GSLIB",
         ID_EXPORT_TOPOGRAPHY,
         {{[](wxDialog* dialog) {
             auto* choice = dynamic_cast<wxChoice*>(dialog->FindWindow(D::ID_FORMAT));
             // Selects the second entry; its index, 1, is the format number in the reference call.
             choice->SetSelection(1);
             tick(dialog, D::ID_USE_ITERATION, true);
             tick(dialog, D::ID_WATER_DEPTH, true);
             type(dialog, D::ID_ITERATION, "20");
         }}},
         "Save Topography File",
         [](const std::string& path) { return simulator().saveTopo(path, 1, "+Y +X +Z", true, 20); }},
        {"erodibility map in lower-case order",
         ID_EXPORT_ERODIBILITY_MAP,
         {filled({{D::ID_CELLS_ORDER, "+y +x +z"}})},
         "Save Erodibility Map in a File",
         [](const std::string& path) { return simulator().saveEMap(path, 0, "+y +x +z"); }},
        {"age horizon",
         ID_EXPORT_AGE_HORIZON,
         {filled({{D::ID_AGE, "25"}})},
         "Save Age Horizon File",
         [](const std::string& path) { return simulator().saveAgeHorizon(path, 25); }},
        {"erodibility map from the centerline",
         ID_EXPORT_ERODIBILITY_FROM_CENTERLINE,
         {filled({{D::ID_MEAN, "3e-8"}, {D::ID_EXTENSION_X, "1.5"}, {D::ID_EXTENSION_Y, "4"}})},
         "Save Emap build from centerline",
         [](const std::string& path) {
             // The two extensions differ, so a command that exchanged X and Y would not pass the
             // same arguments as this call.
             return simulator().saveEMapFromCenterline(path, 3e-8, 1.5, 4, 0, "+Y +X +Z");
         }},
        {"extrapolated topography",
         ID_EXPORT_EXTRAPOLATED_TOPOGRAPHY,
         {filled({{D::ID_MARGINS, "2"}}, {{D::ID_DUMP_MODIFIED, false}})},
         "Export Extrapolated Topography",
         [](const std::string& path) { return simulator().saveExtrapolatedTopo(path, 2, true); }},
    };
    for (const auto& c : cases) {
        // The same two names serve every case, so each export and each reference replaces the
        // files of the case before.
        const std::string path = _dir.file("exported");
        const std::vector<FileDialogRequest> requests = exportWith(c.id, c.showings, path);
        ASSERT_EQ(requests.size(), 1u) << c.what;
        EXPECT_EQ(requests[0].title, c.title) << c.what;
        ASSERT_TRUE(c.reference(_dir.file("reference"))) << c.what;
        EXPECT_FALSE(test::TempDir::read(path).empty()) << c.what;
        EXPECT_TRUE(sameContent(path, _dir.file("reference"))) << c.what;
    }
    // Checked once after the loop, as the boxes gather over all the cases: one alert in any of
    // them fails here.
    EXPECT_TRUE(boxes("Alert").empty());
    EXPECT_TRUE(boxes("Warning!").empty());
}

TEST_F(MainFrameExports, RefusedOptionsBringTheDialogBackUntilCancel) {
    runFirst(40);
    // Each case gives one showing that must be refused. "+Y -Y +Z" shows that a change of sign
    // does not make a second axis. The last case leaves two fields empty and expects both alerts
    // from a single OK, in field order.
    const struct {
        const char* what;
        int id;
        Showing refused;
        std::vector<std::string> alerts;
    } cases[] = {
        {"age 0",
         ID_EXPORT_AGE_HORIZON,
         filled({{D::ID_AGE, "0"}}),
         {"Age value cannot be negative or null!"}},
        {"empty age",
         ID_EXPORT_AGE_HORIZON,
         filled({{D::ID_AGE, ""}}),
         {"Age value cannot be negative or null!"}},
        {"erodibility order naming Y twice",
         ID_EXPORT_ERODIBILITY_MAP,
         filled({{D::ID_CELLS_ORDER, "+Y -Y +Z"}}),
         {"Order string is not valid !!!"}},
        {"empty number of margins",
         ID_EXPORT_EXTRAPOLATED_TOPOGRAPHY,
         filled({{D::ID_MARGINS, ""}}),
         {"Number of margins is not valid!"}},
        {"empty fields of the map from the centerline",
         ID_EXPORT_ERODIBILITY_FROM_CENTERLINE,
         filled({{D::ID_MEAN, ""}, {D::ID_EXTENSION_Y, ""}}),
         {"Mean of the generated map cannot be empty!", "Extension along Y cannot be empty!"}},
    };
    for (const auto& c : cases) {
        // A count of alerts only, so it is used to cut the filtered list below and not as the
        // `from` argument of `boxes`.
        const size_t before = boxes("Alert").size();
        std::vector<std::string> titles;
        EXPECT_TRUE(exportWith(c.id, {c.refused}, _dir.file("never"), &titles).empty()) << c.what;
        // The first title is the refused showing. The second is the dialog coming back, which the
        // hook cancels because no showing is left.
        EXPECT_EQ(titles.size(), 2u) << c.what << ": shown again, then cancelled";
        const std::vector<std::string> alerts = boxes("Alert");
        EXPECT_EQ(std::vector<std::string>(alerts.begin() + static_cast<long>(before), alerts.end()),
                  c.alerts)
            << c.what;
    }
    EXPECT_FALSE(std::filesystem::exists(_dir.file("never")));
}

TEST_F(MainFrameExports, CancellingTheFileDialogEndsTheCommand) {
    runFirst(40);
    std::vector<std::string> titles;
    // One answer holding no path stands for a cancelled file dialog. `exportWith` cannot be used
    // here because it always answers with a path.
    const test::FileDialogAnswers files({std::vector<wxString>{}});
    {
        // A showing with nothing to fill: the age the dialog opens with is accepted, which also
        // shows that this value passes the check.
        const ExportAnswers answers({Showing{}});
        menu(ID_EXPORT_AGE_HORIZON);
        titles = answers.titles();
    }
    EXPECT_EQ(titles, std::vector<std::string>{"Export Age Horizon"});
    // One request: the cancelled file dialog is not opened again, and the options dialog does not
    // return either.
    EXPECT_EQ(files.requests().size(), 1u);
    EXPECT_TRUE(boxes("Alert").empty());
    EXPECT_TRUE(boxes("Warning!").empty());
}

/// The main graphic window's canvas, its sections crossing at the column (i, j), counted from 1.
InterfaceCanvas* crossSectionsAt(MainFrame* frame, int i, int j) {
    GraphicWindow* window = frame->graphic_windows().main_child();
    // Null tells the caller that there is no canvas to set; the tests assert on it before they
    // export.
    if (window == nullptr || window->_canvas == nullptr) return nullptr;
    // `true` sets the section for i and `false` the one for j. The export takes its column from
    // these two, as it has no options dialog.
    window->_canvas->set_section(true, i);
    window->_canvas->set_section(false, j);
    return window->_canvas;
}

TEST_F(MainFrameExports, WellAtTheSectionsCrossingIsWrittenAsAKeywordWellFile) {
    runFirst(40);
    ASSERT_NE(crossSectionsAt(_frame, 21, 17), nullptr);
    const std::string path = _dir.file("well.txt");
    const std::vector<FileDialogRequest> requests = exportWith(ID_EXPORT_WELL, {}, path);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, "Save Well");
    EXPECT_TRUE(boxes("Alert").empty());
    const std::string well = test::TempDir::read(path);
    // The file names the column with the indices given to the sections, counted from 1 and not
    // shifted.
    EXPECT_NE(well.find("Vertical well extracted from Ravol simulation (ix=21,iy=17)"), std::string::npos)
        << well;
    const Core core = simulator().extractCoreAtIndices(21, 17, 1e30, 1e30);
    // With an empty core the comparison of sizes below could hold for a file without samples.
    ASSERT_FALSE(core.samples().empty());
    Core back("", nullptr);
    ASSERT_TRUE(back.readWellFile(path)) << back.getMessage();
    // Compares the number of samples, not their values.
    EXPECT_EQ(back.samples().size(), core.samples().size());
}

TEST_F(MainFrameExports, WellOfAColumnWithoutDepositsIsRefusedWithTheCoresMessage) {
    runFirst(40);
    // Columns counted from 1, as the cores are.
    int32_t i = 1;
    int32_t j = 1;
    // Looks for the first column whose core is empty, with i running fastest. Its place depends on
    // the simulated deposits, so it is searched for and not written as a constant.
    while (!simulator().extractCoreAtIndices(i, j, 1e30, 1e30).samples().empty()) {
        // While i is still on the grid, `continue` goes back to the loop condition, which tests
        // the new column. Past the last column, i restarts at 1 and j moves on.
        if (++i <= domain().getNx()) continue;
        i = 1;
        // Gives the search an end: if no empty core turns up, the test fails here and does not
        // loop on.
        ASSERT_LT(++j, domain().getNy()) << "every column holds deposits";
    }
    ASSERT_NE(crossSectionsAt(_frame, i, j), nullptr);
    const std::string path = _dir.file("well.txt");
    exportWith(ID_EXPORT_WELL, {}, path);
    // Extracted again because the cores of the search were temporaries. The alert must end with
    // this core's own message, joined straight after the colon.
    const Core core = simulator().extractCoreAtIndices(i, j, 1e30, 1e30);
    EXPECT_EQ(boxes("Alert"), std::vector<std::string>{"Error when saving well:" + core.getMessage()});
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(MainFrameExports, WellAfterABatchFileThatLeftNoGraphicWindowIsRefusedAndTheProgramGoesOn) {
    {
        // These answers live only in this block, so they are gone before `exportWith` sets up its
        // own.
        const test::FileDialogAnswers files({{wxString::FromUTF8(_dir.write("empty.txt", ""))}});
        menu(ID_LAUNCH_BATCH_FILE);
    }
    // The precondition of the test: after the empty batch file there is no main window from which
    // to take the sections.
    ASSERT_EQ(_frame->graphic_windows().main_child(), nullptr);
    EXPECT_TRUE(exportWith(ID_EXPORT_WELL, {}, _dir.file("well.txt")).empty());
    EXPECT_EQ(boxes("Warning!"), std::vector<std::string>{"Cannot export well"});
    EXPECT_FALSE(std::filesystem::exists(_dir.file("well.txt")));
    // A further run shows that the refusal left the simulator and the frame usable.
    runFirst(20);
    EXPECT_EQ(simulator().getIteration(), 20u);
}

/// The block exports on a 50 x 40 grid, with the main window as the application's top window,
/// where the kernel's progress reports find its progress display.
class BlockExport : public MainFrameExports {
protected:
    static constexpr int NX = 50;
    static constexpr int NY = 40;

    void SetUp() override {
        // The base comes first because it prepares the fixture that the next lines use. The grid
        // size is then set before `load_panels`, an order the cancel test repeats for its own
        // grids.
        MainFrameExports::SetUp();
        test::parameters().setInt("DOMAIN_NX", NX);
        test::parameters().setInt("DOMAIN_NY", NY);
        _frame->load_panels();
        wxTheApp->SetTopWindow(_frame);
    }
    void TearDown() override {
        // Undone before the base tears down, so the application does not go on naming this frame
        // as its top window.
        wxTheApp->SetTopWindow(nullptr);
        MainFrameExports::TearDown();
    }
    /// Exports the whole block with the variables ticked; the elevation range shown is kept in
    /// `zmin` and `zmax`.
    void exportBlock(const std::string& path, bool facies, bool grain, bool age, double& zmin, double& zmax) {
        // The range is read before OK is returned, while the dialog still exists. Capturing by
        // reference is sound because the export ends before this method returns. A missing or
        // empty elevation field makes std::stod throw.
        exportWith(ID_EXPORT_BLOCK, {{[&](wxDialog* dialog) {
                       zmin = std::stod(typed(dialog, D::ID_Z_MIN));
                       zmax = std::stod(typed(dialog, D::ID_Z_MAX));
                       tick(dialog, D::ID_DUMP_FACIES, facies);
                       tick(dialog, D::ID_DUMP_GRAIN_SIZE, grain);
                       tick(dialog, D::ID_DUMP_AGE, age);
                   }}},
                   path);
    }
};

/// A grid file read back through the kernel's reader.
GridReal readBack(const std::string& path) {
    GridReal grid;
    // An EXPECT, since an ASSERT cannot be used in a function that returns a value. After a failed
    // read the caller still receives the grid.
    EXPECT_TRUE(grid.read_file(path)) << path << ": " << grid.get_last_error();
    return grid;
}

TEST_F(BlockExport, TheWholeBlockReadsBackWithItsFaciesGrainSizeAndAge) {
    runFirst(60);
    double zmin = 0;
    double zmax = 0;
    // One file with all three variables, then one file for each. The single-variable files let
    // each variable be compared through `get_value`, which for the full file is compared with the
    // facies.
    exportBlock(_dir.file("block.kvx"), true, true, true, zmin, zmax);
    exportBlock(_dir.file("facies.kvx"), true, false, false, zmin, zmax);
    exportBlock(_dir.file("grain.kvx"), false, true, false, zmin, zmax);
    exportBlock(_dir.file("age.kvx"), false, false, true, zmin, zmax);
    EXPECT_TRUE(boxes("Alert").empty());
    // The dialog shows the range of the deposits exactly: a rounded top would leave the highest out.
    EXPECT_EQ(zmin, domain().getBottomMinGeo());
    EXPECT_EQ(zmax, domain().getTopMaxGeo());

    const GridReal all = readBack(_dir.file("block.kvx"));
    const GridReal variables[] = {readBack(_dir.file("facies.kvx")), readBack(_dir.file("grain.kvx")),
                                  readBack(_dir.file("age.kvx"))};
    // The cells stack up from the range's bottom; the lowest node is the centre of the lowest cell.
    constexpr double DZ = 0.1;
    int32_t nz = 0;
    // Rounded, not truncated, because the division is seldom exact: in doubles 0.3 / 0.1 gives
    // 2.9999999999999996, which truncation would turn into 2 cells where 3 are meant.
    ASSERT_TRUE(NumericCast::roundToInt32((zmax - zmin) / DZ, nz));
    ASSERT_EQ(all.get_nx(), NX);
    ASSERT_EQ(all.get_ny(), NY);
    ASSERT_EQ(all.get_nz(), nz);
    EXPECT_EQ(all.get_location().get_abscissa(), domain().indexToGeo(0, 0).get_abscissa());
    EXPECT_EQ(all.get_location().get_z(), zmin + DZ / 2);

    // The columns 0..49 and rows 0..39 sampled at the nodes the header gives.
    std::vector<uint8_t> facies;
    std::vector<int32_t> ages;
    std::vector<double> grains;
    // Sampling starts from the height read in the file, so the expected values are taken at the
    // file's own nodes.
    double bottom = all.get_location().get_z();
    // The indices count from 0 here, unlike those in the dialog. The const_cast is needed because
    // getRegular is called on a domain that the fixture hands out as const. Ages come before grain
    // sizes in this call, the reverse of their order in `variables`.
    ASSERT_TRUE(const_cast<Domain&>(domain()).getRegular(0, NX - 1, 0, NY - 1, DZ, facies, &ages, &grains,
                                                         &bottom, &nz));
    // Guards the indexing below: 50 x 40 columns give 2000 values for each layer.
    ASSERT_EQ(facies.size(), size_t{NX} * NY * static_cast<size_t>(nz));
    constexpr double NA = 1e30;
    // Turns the domain's markers for an empty cell into the file's undefined value: 255 for
    // facies, -1 for grain size, 0 for age. The variable number follows the order of `variables`.
    const auto expected = [&](size_t variable, size_t n) {
        switch (variable) {
            case 0:
                return facies[n] == 255 ? NA : facies[n];
            case 1:
                return grains[n] == -1 ? NA : grains[n];
            default:
                return ages[n] == 0 ? NA : ages[n];
        }
    };
    int defined = 0;
    for (int32_t i = 0; i < NX; ++i) {
        for (int32_t j = 0; j < NY; ++j) {
            for (int32_t k = 0; k < nz; ++k) {
                // k runs fastest, then j, then i. With nz = 10, the cell i = 1, j = 2, k = 3 is at
                // (1 * 40 + 2) * 10 + 3 = 423.
                const size_t n = (static_cast<size_t>(i) * NY + j) * static_cast<size_t>(nz) + k;
                double first = 0;
                ASSERT_TRUE(all.get_value(i, j, k, first));
                for (size_t v = 0; v < 3; ++v) {
                    double value = 0;
                    ASSERT_TRUE(variables[v].get_value(i, j, k, value));
                    const double want = expected(v, n);
                    // The tolerance is relative, so one rule serves small grain sizes, large ages
                    // and the undefined value. An expected 0, such as facies code 0, must match
                    // exactly.
                    ASSERT_NEAR(value, want, std::abs(want) * 1e-5)
                        << v << " at " << i << "," << j << "," << k;
                }
                // The first variable of the full file must be the facies, compared without
                // tolerance.
                EXPECT_EQ(first, expected(0, n));
                defined += first != NA ? 1 : 0;
            }
        }
    }
    // Files with nothing but undefined cells could agree with each other too. More than 2000
    // defined cells means more than one for each column on average.
    EXPECT_GT(defined, NX * NY) << "the block holds deposits";
    // The three variables stand side by side on each value line of the whole block.
    const std::string text = test::TempDir::read(_dir.file("block.kvx"));
    EXPECT_NE(text.find("KVX_VARIABLE_1 Facies\nKVX_UNDEFINED_1 NA\nKVX_VARIABLE_2 Grain Size"),
              std::string::npos);
}

TEST_F(BlockExport, EachFailedCheckHasItsAlertInOrderThenTheDialogComesBack) {
    runFirst(20);
    // On this 50 x 40 grid, 5 to 5 is refused at the maximum, so a block needs at least two
    // columns, and likewise two rows. In the last case, 0 lies below the first column, 51 beyond
    // the last and 41 beyond the last row, while the other entries break the remaining checks. All
    // eight alerts come from one OK, so a failed check does not stop those after it.
    const struct {
        const char* what;
        std::vector<std::pair<int, std::string>> texts;
        std::vector<std::pair<int, bool>> ticks;
        std::vector<std::string> alerts;
    } cases[] = {
        {"a single column",
         {{D::ID_X_MIN, "5"}, {D::ID_X_MAX, "5"}},
         {},
         {"Maximum X index invalid value !!!"}},
        {"a single row",
         {{D::ID_Y_MIN, "40"}, {D::ID_Y_MAX, "40"}},
         {},
         {"Maximum Y index invalid value !!!"}},
        {"everything wrong",
         {{D::ID_X_MIN, "0"},
          {D::ID_X_MAX, "51"},
          {D::ID_Y_MIN, "41"},
          {D::ID_Y_MAX, ""},
          {D::ID_Z_MIN, "10"},
          {D::ID_Z_MAX, "5"},
          {D::ID_CELLS_ORDER, "+X +Z +X"},
          {D::ID_Z_STEP, "0"}},
         {{D::ID_DUMP_FACIES, false}, {D::ID_DUMP_GRAIN_SIZE, false}, {D::ID_DUMP_AGE, false}},
         {"Minimum X index invalid value !!!", "Maximum X index invalid value !!!",
          "Minimum Y index invalid value !!!", "Maximum Y index invalid value !!!",
          "Maximum vertical elevation must be greater than minimum", "Order string is not valid !!!",
          "Vertical discretization step cannot be negative or null!",
          "At least one variable should be selected!"}},
    };
    for (const auto& c : cases) {
        // Counts all boxes, as the `from` argument of `boxes` requires.
        const size_t before = _boxes.boxes().size();
        std::vector<std::string> titles;
        std::vector<std::pair<int, std::string>> shownAgain;
        const std::vector<FileDialogRequest> requests =
            exportWith(ID_EXPORT_BLOCK,
                       {filled(c.texts, c.ticks),
                        {[&](wxDialog* dialog) {
                             // The second showing only reads the fields, in the order they were
                             // typed, then cancels. Refused values must come back unchanged, the
                             // empty one included.
                             for (const auto& [id, text] : c.texts)
                                 shownAgain.emplace_back(id, typed(dialog, id));
                         },
                         wxID_CANCEL}},
                       _dir.file("never"), &titles);
        EXPECT_TRUE(requests.empty()) << c.what;
        EXPECT_EQ(titles, std::vector<std::string>(2, "Export Simulation")) << c.what;
        EXPECT_EQ(shownAgain, c.texts) << c.what;
        EXPECT_EQ(boxes("Alert", before), c.alerts) << c.what;
    }
    EXPECT_FALSE(std::filesystem::exists(_dir.file("never")));
}

TEST_F(BlockExport, EqualElevationsPassTheDialogAndTheWriterRefusesThem) {
    runFirst(20);
    const std::string path = _dir.file("flat.kvx");
    const std::vector<FileDialogRequest> requests =
        exportWith(ID_EXPORT_BLOCK, {filled({{D::ID_Z_MIN, "2"}, {D::ID_Z_MAX, "2"}})}, path);
    // A request for a file proves that the dialog let 2 and 2 through: its check refuses only a
    // maximum below the minimum. The refusal then comes from the write.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, "Save 3D Block");
    EXPECT_EQ(boxes("Alert"), std::vector<std::string>{"Error when saving simulation"});
    EXPECT_FALSE(std::filesystem::exists(path));
    // The callback must be removed on the failing path as well, or later kernel work would still
    // report to a display that is gone.
    EXPECT_FALSE(KernelAccess::tracer()->getProgressCallback()) << "the progress display is closed";
}

TEST_F(BlockExport, AtIterationZeroTheBlockIsNotExported) {
    runFirst(20);
    // A ready simulator back at its first iteration, as a project reopened there.
    simulator().setIteration(0);
    ASSERT_EQ(simulator().getIteration(), 0u);
    ASSERT_TRUE(simulator().isReady(false));
    std::vector<std::string> titles;
    EXPECT_TRUE(exportWith(ID_EXPORT_BLOCK, {}, _dir.file("never"), &titles).empty());
    // The iteration is checked before the options are asked for, so no dialog appears.
    EXPECT_TRUE(titles.empty());
    EXPECT_EQ(
        boxes("Warning!"),
        std::vector<std::string>{"Simulation block can't be saved because the simulation is not started"});
}

TEST_F(BlockExport, CancelOnTheProgressDisplayStopsTheExportAndLeavesNoFile) {
    // The small block, cancelled as soon as the display shows; the largest grid of the examples,
    // cancelled part way through its columns.
    const struct {
        int nx;
        int ny;
        // The progress value from which the cancel is pressed: 0 for the first showing of the
        // display, 100 for a point inside the 251 columns.
        int cancelAt;
    } cases[] = {{NX, NY, 0}, {251, 201, 100}};
    for (const auto& c : cases) {
        test::parameters().setInt("DOMAIN_NX", c.nx);
        test::parameters().setInt("DOMAIN_NY", c.ny);
        _frame->load_panels();
        runFirst(10);
        // The boxes of the first pass are still recorded during the second, so each pass looks
        // only at those added after this point.
        const size_t before = _boxes.boxes().size();
        const std::string path = _dir.file("cancelled.kvx");
        // Must exist before the export starts and until its results are read. The value in the
        // name keeps the two cases apart.
        const test::CancelProgress cancel(c.cancelAt, "export_block_progress_" + std::to_string(c.cancelAt));
        exportWith(ID_EXPORT_BLOCK, {Showing{}}, path);
        EXPECT_GE(cancel.pressedAt(), c.cancelAt) << c.nx;
        // With the check above, this brackets the press: for the large grid it lies from 100 to
        // 250, so the export was stopped before its last column.
        EXPECT_LT(cancel.pressedAt(), c.nx) << c.nx << ": one step a column of the block";
        EXPECT_EQ(cancel.range(), c.nx) << c.nx;
        EXPECT_EQ(cancel.title(), "Saving Simulation in file");
        // A cancelled export gives the same alert as a failed write.
        EXPECT_EQ(boxes("Alert", before), std::vector<std::string>{"Error when saving simulation"}) << c.nx;
        EXPECT_FALSE(std::filesystem::exists(path)) << c.nx;
        EXPECT_FALSE(KernelAccess::tracer()->getProgressCallback()) << c.nx;
        EXPECT_FALSE(test::CancelProgress::displayShown()) << c.nx;
        // Ends the run and clears the views so that the next pass can load a grid of another size
        // and start again from its first iteration.
        _frame->stop_run();
        _frame->clear_views();
    }
}

}  // namespace
}  // namespace ravol
