// The surface box on its own: records in and out, the summary, the enabling by type and operation,
// the filling facies offered by system type and debug level, and the three file pickers.
#include "gui/panels/SurfaceInput.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "gui/console/KernelAccess.h"
#include "gui/project/Project.h"
#include "gui/widgets/NumericControl.h"
#include "interface/iParameters.h"
#include "kernel/foundation/base/Tracer.h"
#include "support/RecordingBoxes.h"
#include "support/TempDir.h"
#include "support/gui/FileDialogAnswers.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/WidgetEvents.h"

namespace ravol {
namespace {

using SurfaceId = SurfaceInput::ControlId;

// A complete small grid for the import tests: 2 by 2 nodes, hence the four values at the end.
const std::string GRID =
    "KVX_DIM 2\nKVX_VERSION 1\nKVX_LOCATION 0 0 0\nKVX_ROTATION 0\nKVX_ORIGIN 0 0\n"
    "KVX_NB_NODES 2 2\nKVX_LAGS 10 10\nKVX_ORDER +X +Y +Z\nKVX_NB_VARIABLES 1\nKVX_VARIABLE_1 Z Topo\n"
    "KVX_UNDEFINED_1 NA\nKVX_VALUES \n1\n2\n3\n4\n";

// Builds a record in one expression for the case tables. Types are 0 for none, 1 for a constant
// elevation and 2 for a file. Operations are 0 exceed, 1 replace, 2 aggrade, 3 erode from top and
// 4 erode from bottom. An empty file name means that no file is named.
SurfaceParams surfaceRecord(int32_t type, int32_t operation, int32_t facies = 0, double elevation = 0.0,
                            const std::string& surfaceFile = "", const std::string& erosiveFile = "",
                            const std::string& tectonicFile = "") {
    SurfaceParams params;
    params.type = type;
    params.operation = operation;
    params.fillingFacies = facies;
    params.constantElevation = elevation;
    params.surfaceFile = surfaceFile;
    params.erosiveFile = erosiveFile;
    params.tectonicFile = tectonicFile;
    return params;
}

// Sets up a surface page attached to a real project in a temporary folder. The system type, the
// verbosity and the working folder belong to the whole process, so the fixture puts them back
// after each test.
class SurfaceInputTest : public testing::Test {
protected:
    void SetUp() override {
        _verbosity = KernelAccess::tracer()->getVerbosity();
        // The level decides which facies are offered: 4 gives the short list and 5 the long one.
        // It is fixed before the page is built so that the tests start from the short list
        // whatever the level was.
        KernelAccess::tracer()->setVerbosity(4);
        _project =
            std::make_unique<Project>(*KernelAccess::simulator(), "Ravol", "Study", _dir.path().string());
        // A fatal failure in SetUp keeps the test body from running, so no test works on a project
        // that was not created.
        ASSERT_TRUE(_project->create());
        _frame = new wxFrame(nullptr, wxID_ANY, "surface");
        _page = new SurfaceInput(_frame);
        _page->setProject(_project.get());
    }
    void TearDown() override {
        // The page was given a bare pointer to the project, so the window goes first and the
        // pending deletion is pumped through before the project is released.
        _frame->Destroy();
        test::pumpEvents();
        _project.reset();
        // This comes before `_dir` is destroyed with the other members, so the process is not left
        // standing in the temporary folder.
        std::filesystem::current_path(_workingFolder);
        KernelAccess::tracer()->setVerbosity(_verbosity);
        // The facies test leaves the type at "Lobes", which would change the facies offered in the
        // tests that follow.
        ASSERT_TRUE(KernelAccess::parameters()->setString("SIM_TYPE", "Fluvial"));
    }

    // Gives null when the id is absent or belongs to another kind of control; callers use the
    // result unchecked, so `T` must match the id.
    template <class T>
    T* control(int id) const {
        return dynamic_cast<T*>(_page->FindWindow(id));
    }
    std::string label(int id) const { return control<wxStaticText>(id)->GetLabelText().utf8_string(); }
    SurfaceParams collected() const {
        SurfaceParams params;
        _page->getParams(params);
        return params;
    }
    std::string summary() const {
        // The page writes its summary into a label, so a throwaway one is made for each call. Its
        // text is copied before Destroy, which deletes a child window at once.
        auto* text = new wxStaticText(_frame, wxID_ANY, "");
        _page->summary(text);
        const std::string result = text->GetLabel().utf8_string();
        text->Destroy();
        return result;
    }
    // SetValue moves the mark without raising an event, so the event is sent by hand to run the
    // page's handler. It goes straight to the handlers, so this works on a disabled button too.
    void checkOperation(int id) const {
        auto* button = control<wxRadioButton>(id);
        button->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, id);
        event.SetEventObject(button);
        button->ProcessWindowEvent(event);
    }
    std::vector<std::string> faciesEntries() const {
        std::vector<std::string> entries;
        for (const wxString& entry : control<wxChoice>(SurfaceId::ID_FILLING_FACIES)->GetStrings())
            entries.push_back(entry.utf8_string());
        return entries;
    }

    // Taken when the fixture is constructed, before SetUp creates the project.
    const std::filesystem::path _workingFolder = std::filesystem::current_path();
    int32_t _verbosity = 0;
    test::TempDir _dir;
    std::unique_ptr<Project> _project;
    wxFrame* _frame = nullptr;
    SurfaceInput* _page = nullptr;
};

TEST_F(SurfaceInputTest, ANewPageShowsNoSurfaceWithOnlyTheErosiveAndTectonicRowsInUse) {
    EXPECT_EQ(control<wxChoice>(SurfaceId::ID_TYPE)->GetStringSelection(), "None");
    EXPECT_EQ(control<wxChoice>(SurfaceId::ID_FILLING_FACIES)->GetStringSelection(), "Undefined");
    EXPECT_EQ(control<NumericControl>(SurfaceId::ID_ELEVATION)->GetValue(), "0");
    for (int id : {SurfaceId::ID_SURFACE_LABEL, SurfaceId::ID_EROSIVE_LABEL, SurfaceId::ID_TECTONIC_LABEL})
        EXPECT_EQ(label(id), "None");
    // The operation buttons have consecutive ids from ID_REPLACE to ID_EXCEED, so the loops over
    // them depend on that order in the enumeration.
    for (int id = SurfaceId::ID_REPLACE; id <= SurfaceId::ID_EXCEED; ++id)
        EXPECT_FALSE(_page->FindWindow(id)->IsEnabled()) << id;
    for (int id : {SurfaceId::ID_ELEVATION, SurfaceId::ID_SURFACE_FILE, SurfaceId::ID_SURFACE_LABEL,
                   SurfaceId::ID_FILLING_FACIES})
        EXPECT_FALSE(_page->FindWindow(id)->IsEnabled()) << id;
    // The erosive and tectonic files do not depend on the surface type, so their buttons work even
    // with the type at None.
    for (int id : {SurfaceId::ID_EROSIVE_FILE, SurfaceId::ID_EROSIVE_RESET, SurfaceId::ID_TECTONIC_FILE,
                   SurfaceId::ID_TECTONIC_RESET})
        EXPECT_TRUE(_page->FindWindow(id)->IsEnabled()) << id;
    EXPECT_EQ(summary(), "Imported Topography: \n      Not used");
}

TEST_F(SurfaceInputTest, ARecordComesBackAsItWasShownWithNoneForTheUnnamedFiles) {
    // Each pair gives the record loaded and the record read back. File names left empty return as
    // the text "None", so the two sides are not always equal. An elevation that is unset returns
    // unset, not as 0.
    const struct {
        SurfaceParams shown;
        SurfaceParams back;
    } cases[] = {
        {surfaceRecord(1, 3, 0, -12.5), surfaceRecord(1, 3, 0, -12.5, "None", "None", "None")},
        {surfaceRecord(2, 2, 12, 0, "top.kvx", "cut.kvx", "tilt.kvx"),
         surfaceRecord(2, 2, 12, 0, "top.kvx", "cut.kvx", "tilt.kvx")},
        // A surface file without the file type is dropped.
        {surfaceRecord(1, 0, 12, 3, "top.kvx"), surfaceRecord(1, 0, 12, 3, "None", "None", "None")},
        {surfaceRecord(0, 4, 0, 0, "", "", "tilt.kvx"),
         surfaceRecord(0, 4, 0, 0, "None", "None", "tilt.kvx")},
        // Without debug messages levee is not offered: the choice shows Undefined, the code stays.
        {surfaceRecord(2, 1, 7, 0, "top.kvx"), surfaceRecord(2, 1, 7, 0, "top.kvx", "None", "None")},
        {surfaceRecord(1, 0, 0, NumericControl::UNSET_REAL),
         surfaceRecord(1, 0, 0, NumericControl::UNSET_REAL, "None", "None", "None")},
    };
    // The page is reused, so each record must overwrite everything the last one left: after
    // "cut.kvx" and "tilt.kvx" in the second case, the third has to read "None" for both.
    for (const auto& c : cases) {
        _page->setParams(c.shown);
        const SurfaceParams back = collected();
        EXPECT_EQ(back.type, c.back.type) << c.shown.type;
        EXPECT_EQ(back.operation, c.back.operation) << c.shown.operation;
        EXPECT_EQ(back.fillingFacies, c.back.fillingFacies) << c.shown.fillingFacies;
        EXPECT_EQ(back.constantElevation, c.back.constantElevation) << c.shown.constantElevation;
        EXPECT_EQ(back.surfaceFile, c.back.surfaceFile) << c.shown.surfaceFile;
        EXPECT_EQ(back.erosiveFile, c.back.erosiveFile) << c.shown.erosiveFile;
        EXPECT_EQ(back.tectonicFile, c.back.tectonicFile) << c.shown.tectonicFile;
    }
    // Loaded again because the loop ended on a record with facies 0, for which "Undefined" would
    // prove nothing.
    _page->setParams(surfaceRecord(2, 1, 7, 0, "top.kvx"));
    EXPECT_EQ(control<wxChoice>(SurfaceId::ID_FILLING_FACIES)->GetStringSelection(), "Undefined");
}

TEST_F(SurfaceInputTest, TheSummaryNamesTheSurfaceAndItsOperation) {
    // The facies is named for replace and aggrade but not for exceed, even when the record holds
    // 12. Levee is named although the choice does not offer it at this level, so the summary goes
    // by the stored code. Type 0 gives "Not used" whatever the other members hold.
    const struct {
        SurfaceParams params;
        const char* text;
    } cases[] = {
        {surfaceRecord(1, 3, 0, -12.5), "Constant value -12.5m (Erode from top)"},
        {surfaceRecord(1, 4, 0, 100), "Constant value 100m (Erode from bottom)"},
        {surfaceRecord(1, 0, 12, 1e30), "Constant value 1e+30m (Exceed)"},
        {surfaceRecord(2, 2, 12, 0, "top.kvx"), "File : top.kvx (Aggrade using Facies : Draping)"},
        {surfaceRecord(2, 1, 0, 0, "top.kvx"), "File : top.kvx (Replace using Facies : Undefined)"},
        {surfaceRecord(2, 1, 7, 0, "top.kvx"), "File : top.kvx (Replace using Facies : Levee)"},
        {surfaceRecord(0, 1, 12, 5), "Not used"},
    };
    for (const auto& c : cases) {
        _page->setParams(c.params);
        EXPECT_EQ(summary(), std::string("Imported Topography: \n      ") + c.text);
    }
}

TEST_F(SurfaceInputTest, TheTypeAndTheOperationSetTheEnabling) {
    // The type alone decides the elevation, the file button and the operations. The facies needs
    // both: a type other than None, and replace or aggrade as the operation. The first case checks
    // replace under type None to show that the operation is not enough.
    const struct {
        int type;
        int operation;  // the radio button checked after the type
        bool elevation, file, operations, facies;
    } cases[] = {
        {0, SurfaceId::ID_REPLACE, false, false, false, false},
        {1, SurfaceId::ID_REPLACE, true, false, true, true},
        {1, SurfaceId::ID_AGGRADE, true, false, true, true},
        {1, SurfaceId::ID_ERODE_DOWN, true, false, true, false},
        {2, SurfaceId::ID_ERODE_UP, false, true, true, false},
        {2, SurfaceId::ID_EXCEED, false, true, true, false},
        {2, SurfaceId::ID_AGGRADE, false, true, true, true},
    };
    for (const auto& c : cases) {
        test::pick(control<wxChoice>(SurfaceId::ID_TYPE), c.type);
        checkOperation(c.operation);
        EXPECT_EQ(_page->FindWindow(SurfaceId::ID_ELEVATION)->IsEnabled(), c.elevation)
            << c.type << " " << c.operation;
        EXPECT_EQ(_page->FindWindow(SurfaceId::ID_SURFACE_FILE)->IsEnabled(), c.file)
            << c.type << " " << c.operation;
        // The label goes with the operations, not with the file button, so it is enabled for a
        // constant elevation too.
        EXPECT_EQ(_page->FindWindow(SurfaceId::ID_SURFACE_LABEL)->IsEnabled(), c.operations) << c.type;
        for (int id = SurfaceId::ID_REPLACE; id <= SurfaceId::ID_EXCEED; ++id)
            EXPECT_EQ(_page->FindWindow(id)->IsEnabled(), c.operations) << c.type << " " << id;
        EXPECT_EQ(_page->FindWindow(SurfaceId::ID_FILLING_FACIES)->IsEnabled(), c.facies)
            << c.type << " " << c.operation;
    }
    // The exceed operation keeps the facies code, though its choice is off.
    _page->setParams(surfaceRecord(2, 2, 12, 0, "top.kvx"));
    checkOperation(SurfaceId::ID_EXCEED);
    // Exceed is code 0 although its button comes last in the id range, so the code is not the
    // button's offset.
    EXPECT_EQ(collected().operation, 0);
    EXPECT_EQ(collected().fillingFacies, 12);
}

TEST_F(SurfaceInputTest, LeavingTheFileTypeForgetsTheFileName) {
    for (int type : {0, 1}) {
        _page->setParams(surfaceRecord(2, 1, 0, 0, "top.kvx"));
        test::pick(control<wxChoice>(SurfaceId::ID_TYPE), type);
        EXPECT_EQ(label(SurfaceId::ID_SURFACE_LABEL), "None") << type;
        // Going back to the file type must not revive the old name: it is forgotten when the type
        // is left, not merely hidden.
        test::pick(control<wxChoice>(SurfaceId::ID_TYPE), 2);
        EXPECT_EQ(collected().surfaceFile, "None") << type;
    }
}

TEST_F(SurfaceInputTest, TheFillingFaciesFollowTheSystemTypeAndTheDebugLevel) {
    // The first two entries are present at both levels, and level 5 adds the rest after them. The
    // second entry is "Draping" for the fluvial type and "Pelagic" for the other two, and the last
    // debug entries differ as well.
    const struct {
        const char* system;
        int32_t verbosity;
        std::vector<std::string> entries;
    } cases[] = {
        {"Fluvial", 4, {"Undefined", "Draping"}},
        {"Turbidite", 4, {"Undefined", "Pelagic"}},
        {"Fluvial",
         5,
         {"Undefined", "Draping", "Point Bar / LAPs", "Levee", "Overbank", "Mud Plug", "Wetland"}},
        {"Lobes", 5, {"Undefined", "Pelagic", "Point Bar / LAPs", "Levee", "Overbank", "Hemipelagic Plug"}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(KernelAccess::parameters()->setString("SIM_TYPE", c.system));
        KernelAccess::tracer()->setVerbosity(c.verbosity);
        // The page is not rebuilt between cases, so loading a record has to bring the list up to
        // date with the type and level just set. Code 7 is levee, which can be selected only where
        // the list offers it.
        _page->setParams(surfaceRecord(2, 1, 7, 0, "top.kvx"));
        EXPECT_EQ(faciesEntries(), c.entries) << c.system << " " << c.verbosity;
        EXPECT_EQ(control<wxChoice>(SurfaceId::ID_FILLING_FACIES)->GetStringSelection(),
                  c.verbosity == 5 ? "Levee" : "Undefined");
    }
    // Picking an entry sets the code.
    test::pick(control<wxChoice>(SurfaceId::ID_FILLING_FACIES), 1);
    // The list is still the one of the last case, "Lobes", where position 1 is "Pelagic" with code
    // 13. Position and code are different numbers, so the page has to translate one into the
    // other.
    EXPECT_EQ(collected().fillingFacies, 10 + 3);
}

TEST_F(SurfaceInputTest, APickedFileIsCopiedIntoTheProjectAndNamed) {
    const std::string source = (_dir.path() / "relief.kvx").string();
    // The temporary stream closes at the end of this statement, so the grid is fully on disk
    // before a picker opens it.
    std::ofstream(source) << GRID;
    const struct {
        int button;
        int label;
        const char* title;
        std::string folder;
    } cases[] = {
        {SurfaceId::ID_SURFACE_FILE, SurfaceId::ID_SURFACE_LABEL, "Loading Surface File",
         _project->topographyDir()},
        {SurfaceId::ID_EROSIVE_FILE, SurfaceId::ID_EROSIVE_LABEL, "Loading Erosive Surface File",
         _project->erosiveDir()},
        {SurfaceId::ID_TECTONIC_FILE, SurfaceId::ID_TECTONIC_LABEL, "Loading Tectonic File",
         _project->tectonicDir()},
    };
    // Selects the file type, which the surface button needs to be enabled, and gives its label a
    // name that a cancelled dialog could wrongly erase.
    _page->setParams(surfaceRecord(2, 1, 0, 0, "top.kvx"));
    for (const auto& c : cases) {
        const test::RecordingBoxes boxes;
        {
            // Cancel first: nothing changes.
            const std::string before = label(c.label);
            // One answer is used for each dialog: the empty one cancels the first press, the
            // second hands over the source file.
            const test::FileDialogAnswers answers({{}, {wxString::FromUTF8(source)}});
            test::press(control<wxButton>(c.button));
            EXPECT_EQ(label(c.label), before) << c.title;
            test::press(control<wxButton>(c.button));
            // Fatal, because the next line indexes the second request.
            ASSERT_EQ(answers.requests().size(), 2u);
            EXPECT_EQ(answers.requests()[1].title, c.title);
        }
        EXPECT_EQ(label(c.label), "relief.kvx") << c.title;
        // The folder and the name are joined without a separator, so the project's folder strings
        // have to end with one.
        EXPECT_TRUE(std::filesystem::exists(c.folder + "relief.kvx")) << c.title;
        EXPECT_TRUE(boxes.boxes().empty()) << c.title;
    }
    const SurfaceParams params = collected();
    EXPECT_EQ(params.surfaceFile, "relief.kvx");
    EXPECT_EQ(params.erosiveFile, "relief.kvx");
    EXPECT_EQ(params.tectonicFile, "relief.kvx");
    // Reset forgets the name; the copy stays in the project.
    for (const auto& [reset, labelId] :
         {std::pair{SurfaceId::ID_EROSIVE_RESET, SurfaceId::ID_EROSIVE_LABEL},
          std::pair{SurfaceId::ID_TECTONIC_RESET, SurfaceId::ID_TECTONIC_LABEL}}) {
        test::press(control<wxButton>(reset));
        EXPECT_EQ(label(labelId), "None");
    }
    EXPECT_TRUE(std::filesystem::exists(_project->erosiveDir() + "relief.kvx"));
}

TEST_F(SurfaceInputTest, ARefusedImportIsShownAfterTheProjectsOwnBoxAndChangesNothing) {
    const std::string source = (_dir.path() / "notes.txt").string();
    // The content has no grid header, so the import is bound to fail on its format.
    std::ofstream(source) << "not a grid at all\n";
    _page->setParams(surfaceRecord(2, 1, 0, 0, "top.kvx"));
    const test::RecordingBoxes boxes;
    const test::FileDialogAnswers answers({{wxString::FromUTF8(source)}});
    test::press(control<wxButton>(SurfaceId::ID_SURFACE_FILE));
    // The project reports why the file was refused, then the page reports that the copy failed.
    // The count is fatal because both entries are indexed below.
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, "Error: Unknown topo file format: " + source);
    EXPECT_EQ(boxes.boxes()[1].title, "Warning!");
    EXPECT_EQ(boxes.boxes()[1].text,
              "Unable to copy the file named: " + source + "\ninto the project " + _project->getName());
    // The label changes only after a successful import, so the earlier name survives the refusal.
    EXPECT_EQ(label(SurfaceId::ID_SURFACE_LABEL), "top.kvx");
}

}  // namespace
}  // namespace ravol
