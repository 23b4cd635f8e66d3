// The erodibility box on its own: modes and enabling, the map range as the kernel converts it,
// the map import through the file picker, records in and out, and the summary.
#include "gui/panels/ErodibilityInput.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "gui/console/KernelAccess.h"
#include "gui/project/Project.h"
#include "gui/widgets/NumericControl.h"
#include "support/RecordingBoxes.h"
#include "support/TempDir.h"
#include "support/gui/FileDialogAnswers.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/WidgetEvents.h"

namespace ravol {
namespace {

using ErodibilityId = ErodibilityInput::ControlId;
using Choices = std::vector<std::vector<wxString>>;

// Two rows of three nodes, values 1 to 3: the mean of (v - 0) is 2.
const std::string MAP =
    "KVX_DIM 2\nKVX_VERSION 1\nKVX_LOCATION 0 0 0\nKVX_ROTATION 0\nKVX_ORIGIN 0 0\n"
    "KVX_NB_NODES 3 2\nKVX_LAGS 10 10\nKVX_ORDER +X +Y +Z\nKVX_NB_VARIABLES 1\nKVX_VARIABLE_1 E Erodibility\n"
    "KVX_UNDEFINED_1 NA\nKVX_VALUES \n1\n2\n3\n3\n2\n1\n";

// The defaults fit the test map: with a coefficient of 2e-8 and a map mean of 2, the absolute
// values come out as v times 1e-8.
ErodibilityParams erodibilityRecord(int32_t mode, const std::string& mapFile, double coefficient = 2e-8,
                                    double offset = 0.0) {
    ErodibilityParams params;
    params.mode = mode;
    params.mapFile = mapFile;
    params.coefficient = coefficient;
    params.offset = offset;
    return params;
}

// Works on a real project in a temporary folder, because the page reads and imports maps through
// the project's erodibility folder. The page gets a bare pointer, so the project must outlive it.
class ErodibilityInputTest : public testing::Test {
protected:
    void SetUp() override {
        _project =
            std::make_unique<Project>(*KernelAccess::simulator(), "Ravol", "Study", _dir.path().string());
        // Has to come before the map is written: an output stream creates the file but not the
        // folder it lies in.
        ASSERT_TRUE(_project->create());
        // The stream is a temporary that closes at the end of the statement, so the map is
        // complete on disk before a page reads it. The name is appended directly, so the folder
        // path must end with a separator.
        std::ofstream(_project->erodibilityDir() + "map.kvx") << MAP;
        _frame = new wxFrame(nullptr, wxID_ANY, "erodibility");
        _page = new ErodibilityInput(_frame);
        _page->setProject(_project.get());
    }
    void TearDown() override {
        _frame->Destroy();
        test::pumpEvents();
        // Comes after the frame is destroyed and the events are pumped, as the page still holds a
        // pointer to the project until then.
        _project.reset();
        // Puts the working folder back before _dir goes with the fixture's members, so the next
        // test does not start inside this one's temporary folder.
        std::filesystem::current_path(_workingFolder);
    }

    std::string text(int id) const {
        // Returns the label without mnemonic markers, so the expected texts need no ampersands.
        // The id must belong to a static text, because the cast is not checked.
        return dynamic_cast<wxStaticText*>(_page->FindWindow(id))->GetLabelText().utf8_string();
    }
    NumericControl* field(int id) const { return dynamic_cast<NumericControl*>(_page->FindWindow(id)); }
    // The position in the choice is the mode number itself, which the tests confirm by reading the
    // mode back.
    void chooseMode(int mode) const {
        test::pick(dynamic_cast<wxChoice*>(_page->FindWindow(ErodibilityId::ID_MODE)), mode);
    }
    ErodibilityParams collected() const {
        ErodibilityParams params;
        _page->getParams(params);
        return params;
    }

    // Initialised first, before a project exists that could move the working folder.
    const std::filesystem::path _workingFolder = std::filesystem::current_path();
    test::TempDir _dir;
    std::unique_ptr<Project> _project;
    wxFrame* _frame = nullptr;
    ErodibilityInput* _page = nullptr;
};

TEST_F(ErodibilityInputTest, TheRangeLabelsShowTheMapAsTheKernelConvertsIt) {
    // In mode 2 the kernel scales the map so that its mean becomes the coefficient: coefficient *
    // (v - offset) / mean(v - offset). With offset -1 the values 1 to 3 become 2 to 4 with mean 3,
    // so 2e-8 gives 2e-8 * 2/3 = 1.33e-08 and 2e-8 * 4/3 = 2.67e-08. Mode 1 takes the map values
    // as they are, and modes 0 and 3 show no range.
    const struct {
        int32_t mode;
        const char* mapFile;
        const char* coefficient;  // typed after the record shows; null keeps it
        const char* offset;
        const char* a;
        const char* b;
    } cases[] = {
        {2, "map.kvx", nullptr, nullptr, "Relative: Min=1 / Max=3", "Absolute: Min=1.00e-08 / Max=3.00e-08"},
        {2, "map.kvx", nullptr, "-1", "Relative: Min=1 / Max=3", "Absolute: Min=1.33e-08 / Max=2.67e-08"},
        {2, "map.kvx", "", nullptr, "Wrong coefficient or offset values!", ""},
        {2, "map.kvx", nullptr, "", "Wrong coefficient or offset values!", ""},
        {2, "map.kvx", "2e-", nullptr, "Wrong coefficient or offset values!", ""},
        {1, "map.kvx", nullptr, nullptr, "Absolute: Min=1.00e+00 / Max=3.00e+00", ""},
        {2, "", nullptr, nullptr, "", ""},
        {0, "map.kvx", nullptr, nullptr, "", ""},
        {3, "map.kvx", nullptr, nullptr, "", ""},
    };
    for (const auto& c : cases) {
        const test::RecordingBoxes boxes;
        // Each case starts by setting a whole record, so text typed in the case before does not
        // carry over.
        _page->setParams(erodibilityRecord(c.mode, c.mapFile));
        // Typing reaches the labels at once, through the text events.
        if (c.coefficient != nullptr) field(ErodibilityId::ID_COEFFICIENT)->SetValue(c.coefficient);
        // SetValue is used because it sends a text event; ChangeValue would change the field
        // silently and leave the labels out of date.
        if (c.offset != nullptr) field(ErodibilityId::ID_OFFSET)->SetValue(c.offset);
        EXPECT_EQ(text(ErodibilityId::ID_RANGE_A), c.a) << c.mode << " " << c.mapFile;
        EXPECT_EQ(text(ErodibilityId::ID_RANGE_B), c.b) << c.mode << " " << c.mapFile;
        // A coefficient or offset that cannot be read is reported in the label alone. A message
        // box here would appear while the user is still typing, as with "2e-".
        EXPECT_TRUE(boxes.boxes().empty()) << c.mode << " " << c.mapFile;
    }
}

TEST_F(ErodibilityInputTest, AMapThatCannotBeReadIsShownAndMarked) {
    // Neither path leads to a file: the fixture writes its map inside the erodibility folder, not
    // one level above it.
    for (const char* name : {"missing.kvx", "../map.kvx"}) {
        const test::RecordingBoxes boxes;
        _page->setParams(erodibilityRecord(2, name));
        // Must be exactly one box, and the assertion also guards the indexing below.
        ASSERT_EQ(boxes.boxes().size(), 1u) << name;
        EXPECT_EQ(boxes.boxes()[0].title, "Warning!");
        // Only the beginning of the message is compared, up to the path as it was joined; what
        // follows is left open.
        EXPECT_TRUE(boxes.boxes()[0].text.starts_with(
            "Error: Error while reading emap file: " + _project->erodibilityDir() + name))
            << boxes.boxes()[0].text;
        EXPECT_EQ(text(ErodibilityId::ID_RANGE_A), "Error reading EMap file!") << name;
        EXPECT_EQ(text(ErodibilityId::ID_RANGE_B), "") << name;
    }
}

TEST_F(ErodibilityInputTest, TheModeChoiceSetsTheEnablingAndDropsTheMapOutsideTheMapModes) {
    // The cases run in order and build on each other. Mode 3 drops the map, so the second visit to
    // mode 2 shows "None" where the first still showed "map.kvx". The coefficient is disabled only
    // in mode 1, the offset is enabled only in mode 2, and the file button in modes 1 and 2.
    const struct {
        int mode;
        bool coefficient, offset, file;
        const char* label;
    } cases[] = {
        // Switching between the two map modes keeps the map.
        {1, false, false, true, "map.kvx"}, {2, true, true, true, "map.kvx"}, {3, true, false, false, "None"},
        {2, true, true, true, "None"},      {0, true, false, false, "None"},
    };
    // Begins with a map in place, without which keeping it and dropping it would look the same.
    _page->setParams(erodibilityRecord(1, "map.kvx"));
    for (const auto& c : cases) {
        chooseMode(c.mode);
        EXPECT_EQ(_page->FindWindow(ErodibilityId::ID_COEFFICIENT)->IsEnabled(), c.coefficient) << c.mode;
        EXPECT_EQ(field(ErodibilityId::ID_OFFSET)->IsEnabled(), c.offset) << c.mode;
        EXPECT_EQ(_page->FindWindow(ErodibilityId::ID_MAP_FILE)->IsEnabled(), c.file) << c.mode;
        EXPECT_EQ(text(ErodibilityId::ID_MAP_LABEL), c.label) << c.mode;
        EXPECT_EQ(collected().mode, c.mode);
    }
    // The relative mode without a picked map: nothing to range, and the group names no map.
    chooseMode(2);
    EXPECT_EQ(text(ErodibilityId::ID_RANGE_A), "");
    // After a map has been dropped by a change of mode, the label's "None" is also what the record
    // gets. A record shown in mode 3 reads back with an empty name instead.
    EXPECT_EQ(collected().mapFile, "None");
}

TEST_F(ErodibilityInputTest, TheFileButtonImportsTheMapIntoTheProject) {
    // Lies in the temporary folder itself, outside the erodibility folder, so the page has to copy
    // it in before the map is part of the project.
    const std::string source = (_dir.path() / "picked.kvx").string();
    std::ofstream(source) << MAP;
    // Never written, so copying it must fail.
    const std::string missing = (_dir.path() / "absent.kvx").string();
    // The order matters: a failed copy must leave the label as it was, which is "None" before the
    // import and "picked.kvx" after it. Cancelling changes nothing and raises no box.
    const struct {
        std::string picked;  // empty: the dialog is cancelled
        const char* label;
        const char* box;
    } cases[] = {
        {"", "None", nullptr},
        {missing, "None", "Unable to copy the file named : "},
        {source, "picked.kvx", nullptr},
        {missing, "picked.kvx", "Unable to copy the file named : "},
    };
    // Mode 2 enables the file button and shows the relative map range that is checked at the end.
    chooseMode(2);
    field(ErodibilityId::ID_COEFFICIENT)->SetValue("2e-08");
    for (const auto& c : cases) {
        const test::RecordingBoxes boxes;
        // Prepares one answer for one dialog: a list holding the single picked path. It must be in
        // place before the press, because the file dialog opens inside that call.
        const test::FileDialogAnswers answers(Choices{{wxString::FromUTF8(c.picked)}});
        test::press(dynamic_cast<wxButton*>(_page->FindWindow(ErodibilityId::ID_MAP_FILE)));
        // Checked in the cancelled case too, so the button is known to have opened its dialog.
        ASSERT_EQ(answers.requests().size(), 1u);
        EXPECT_EQ(answers.requests()[0].title, "Loading Erodibility Map");
        EXPECT_EQ(text(ErodibilityId::ID_MAP_LABEL), c.label) << c.picked;
        if (c.box == nullptr) {
            EXPECT_TRUE(boxes.boxes().empty()) << c.picked;
        } else {
            // The whole message is compared, with the source path and the project's name in it.
            EXPECT_TRUE(
                boxes.shown("Warning!", c.box + c.picked + "\ninto the project " + _project->getName()))
                << c.picked;
        }
    }
    // The import keeps the file's own name inside the erodibility folder.
    EXPECT_TRUE(std::filesystem::exists(_project->erodibilityDir() + "picked.kvx"));
    // The last case was a failed copy, so the range still belongs to the map imported before it:
    // 2e-8 * 1/2 and 2e-8 * 3/2.
    EXPECT_EQ(text(ErodibilityId::ID_RANGE_B), "Absolute: Min=1.00e-08 / Max=3.00e-08");
}

TEST_F(ErodibilityInputTest, WithoutAProjectTheMapIsNeitherPickedNorRead) {
    _page->setProject(nullptr);
    const test::RecordingBoxes boxes;
    // No answers are prepared, because no file dialog may open; the empty request list below
    // confirms that.
    const test::FileDialogAnswers answers(Choices{});
    _page->setParams(erodibilityRecord(2, "map.kvx"));
    test::press(dynamic_cast<wxButton*>(_page->FindWindow(ErodibilityId::ID_MAP_FILE)));
    EXPECT_TRUE(answers.requests().empty());
    // Counts the boxes from showing the record and from pressing the button together. Neither step
    // may fail silently when there is no project.
    ASSERT_EQ(boxes.boxes().size(), 2u);
    for (const MessageBoxRequest& box : boxes.boxes()) EXPECT_EQ(box.title, "Warning!");
    EXPECT_EQ(text(ErodibilityId::ID_RANGE_A), "Error reading EMap file!");
}

TEST_F(ErodibilityInputTest, ARecordShowsReadsBackAndSummarises) {
    const std::string head = "Erodibility: \n      Coefficient = ";
    // The offset is printed only in mode 2, and there even with an empty map name, which leaves
    // two spaces in "Loaded from  with offset". In mode 3 the map name is not kept, so "map.kvx"
    // reads back as an empty string.
    const struct {
        ErodibilityParams shown;
        const char* mapFile;  // as read back
        std::string summary;
    } cases[] = {
        {erodibilityRecord(0, "", 4e-8), "", head + "4e-08"},
        {erodibilityRecord(1, "map.kvx", 3.5e-9), "map.kvx", head + "3.5e-09\n      Loaded from map.kvx"},
        {erodibilityRecord(2, "map.kvx", 2e-8, -0.25), "map.kvx",
         head + "2e-08\n      Loaded from map.kvx with offset = -0.25"},
        {erodibilityRecord(2, "", 2e-8, 1.5), "", head + "2e-08\n      Loaded from  with offset = 1.5"},
        {erodibilityRecord(3, "map.kvx", 1e-7), "",
         head + "1e-07\n      Built from actual topo up to imported surface"},
    };
    // One label serves the whole loop, so each summary must replace the text of the one before.
    // The frame owns it.
    wxStaticText* label = new wxStaticText(_frame, wxID_ANY, "");
    for (const auto& c : cases) {
        _page->setParams(c.shown);
        const ErodibilityParams back = collected();
        // The numbers go through text fields on the way, so the comparison allows the few
        // last-place units of EXPECT_DOUBLE_EQ instead of asking for identical bits.
        EXPECT_DOUBLE_EQ(back.coefficient, c.shown.coefficient) << c.summary;
        EXPECT_DOUBLE_EQ(back.offset, c.shown.offset) << c.summary;
        EXPECT_EQ(back.mode, c.shown.mode) << c.summary;
        EXPECT_EQ(back.mapFile, c.mapFile) << c.summary;
        _page->summary(label);
        EXPECT_EQ(label->GetLabelText().utf8_string(), c.summary);
    }
}

}  // namespace
}  // namespace ravol
