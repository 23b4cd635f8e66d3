// The facies colour commands of the Edit menu: the colour dialog with Apply, Reset and Cancel, the
// defaults, and the facies colour-map file written and read back, whole or damaged.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "gui/views/FaciesColorMapDialog.h"
#include "gui/views/GraphicWindow.h"
#include "gui/widgets/ObjectColorInput.h"
#include "gui/window/ColourDialogs.h"
#include "gui/window/RunningFrame.h"
#include "support/SaveTroubles.h"
#include "support/TempDir.h"
#include "support/gui/FileDialogAnswers.h"
#include "support/gui/ShowOnScreen.h"

namespace ravol {
namespace {

// pixelsOf() looks for this exact colour, so it must not occur in the drawing by itself; the Apply
// test checks that first.
const wxColour MAGENTA(255, 0, 255);

// Copies the colours in map order, so the result is a snapshot that later edits of the map leave
// alone.
std::vector<RGBColor> faciesColours(const FaciesColorMap& map) {
    std::vector<RGBColor> colours;
    for (const ColorEntry& entry : map._map) colours.push_back(entry._color);
    return colours;
}

// Compares component by component. A tolerance of 0 asks for equality; 0.005 accepts what rounding
// to two decimals may change, such as 0.333 read back as 0.33. Lists of different lengths are
// never the same.
bool sameColours(const std::vector<RGBColor>& a, const std::vector<RGBColor>& b, double tolerance = 0) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::abs(a[i]._red - b[i]._red) > tolerance || std::abs(a[i]._green - b[i]._green) > tolerance ||
            std::abs(a[i]._blue - b[i]._blue) > tolerance)
            return false;
    }
    return true;
}

class MainFrameColors : public test::RunningFrame {
protected:
    void SetUp() override {
        RunningFrame::SetUp();
        wxTheApp->SetTopWindow(_frame);
    }
    void TearDown() override {
        wxTheApp->SetTopWindow(nullptr);
        RunningFrame::TearDown();
    }
    // A reference to the frame's own map: writing through it changes what the menu commands save,
    // edit and restore.
    FaciesColorMap& colours() { return _frame->facies_colors(); }
    /// Every facies a colour of its own: red i / 20, green 0.5, blue 1 - i / 20.
    void paintFacies() {
        // Facies 1 becomes 0.05, 0.5, 0.95, the line the save and load tests look for in the file.
        for (size_t i = 0; i < colours()._map.size(); ++i)
            colours()._map[i]._color =
                RGBColor{static_cast<double>(i) / 20, 0.5, 1 - static_cast<double>(i) / 20};
    }
    /// Load facies colors on the file.
    void load(const std::string& path) {
        // The prepared answer must be alive while the menu command runs, since the file dialog
        // opens inside menu().
        const test::FileDialogAnswers files({{wxString::FromUTF8(path)}});
        menu(ID_LOAD_FACIES_COLORS);
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_EQ(files.requests().size(), 1u);
        EXPECT_EQ(files.requests()[0].title, "Load Facies Colormap");
    }
    /// The main graphic window's pixels of the colour, as the screen shows them.
    int pixelsOf(const wxColour& colour, const std::string& name) {
        // There is a main child only once a simulation has drawn, so the caller has to run one
        // first.
        GraphicWindow* map = _frame->graphic_windows().main_child();
        test::showOnScreen(map);
        const wxImage image = test::saveScreenshot(map, name);
        int count = 0;
        // Each comparison adds 0 or 1. The three channels must match exactly, so blended edge
        // pixels do not count.
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                count += image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
                         image.GetBlue(x, y) == colour.Blue();
        return count;
    }
    /// Presses a chooser's button, as the user does.
    static void press(ObjectColorInput* input) {
        wxCommandEvent click(wxEVT_BUTTON, input->button()->GetId());
        click.SetEventObject(input->button());
        input->button()->ProcessWindowEvent(click);
    }
    static void send(wxDialog* dialog, int id) {
        // Sent to the dialog itself with the button's id, so the button need not be found.
        wxCommandEvent click(wxEVT_BUTTON, id);
        dialog->ProcessWindowEvent(click);
    }
    static void key(wxDialog* dialog, int code) {
        // The character hook reaches the dialog ahead of its controls, so the key works wherever
        // the focus is. wxKeyEvent has no setter for the code, hence the direct write to the
        // member.
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = code;
        dialog->ProcessWindowEvent(event);
    }
    test::TempDir _dir;
};

// The expected text is built from the live map, so names and order come from the program, while
// the header and line layout are spelled out here.
TEST_F(MainFrameColors, SaveWritesTheCountAndOneCommentAndColourLinePerFacies) {
    paintFacies();
    const std::string path = _dir.file("colours.txt");
    const test::FileDialogAnswers files({{wxString::FromUTF8(path)}});
    menu(ID_SAVE_FACIES_COLORS);
    ASSERT_EQ(files.requests().size(), 1u);
    EXPECT_EQ(files.requests()[0].kind, FileDialogRequest::Kind::SAVE_FILE);
    EXPECT_EQ(files.requests()[0].title, "Save Facies Colormap");
    EXPECT_EQ(files.requests()[0].wildcard, "*");

    // The undefined facies and the 13 of the system.
    ASSERT_EQ(colours()._map.size(), 14u);
    std::string expected =
        "# Ravol Facies Colormap\n# Number of facies\n14 \n# Color of facies with RGB components\n";
    for (size_t i = 0; i < colours()._map.size(); ++i)
        expected += "# " + colours()._names[i] + " (" + colours()._map[i]._name + ")\n" +
                    colours()._map[i]._color.to_string() + "\n";
    const std::string written = test::TempDir::read(path);
    EXPECT_EQ(written, expected);
    // The expected text above relies on to_string() itself; this literal line pins down the two
    // decimals. It belongs to facies 1, whose red is 1 / 20.
    EXPECT_TRUE(written.find("# Channel Lag (CL)\n0.05 0.50 0.95\n") != std::string::npos) << written;
}

TEST_F(MainFrameColors, ASaveThatFailsSaysWhyAndLeavesNoFileHalfWritten) {
    // The helper chooses the paths and calls back to save on each; the recorder and the message
    // tell it what to look for.
    test::checkSaveTroubles(
        [this](const std::string& path) {
            const test::FileDialogAnswers files({{wxString::FromUTF8(path)}});
            menu(ID_SAVE_FACIES_COLORS);
        },
        _boxes, "Error: Cannot save the facies colormap.");
}

// Starts from one good file and damages copies of it. After each load the map must equal either
// the painted colours or the state just before the load, never a mixture.
TEST_F(MainFrameColors, LoadTakesAllColoursOrNoneAndSaysWhy) {
    paintFacies();
    const std::vector<RGBColor> painted = faciesColours(colours());
    const std::string path = _dir.file("saved.txt");
    {
        // The block ends this prepared answer before load() sets up its own.
        const test::FileDialogAnswers files({{wxString::FromUTF8(path)}});
        menu(ID_SAVE_FACIES_COLORS);
    }
    const std::string good = test::TempDir::read(path);
    // The first 4 header lines and 5 facies of 14.
    size_t cut = 0;
    // Each turn moves the cut just past the next line end. After 4 + 10 turns it stands behind the
    // colour line of the fifth facies, as a facies takes two lines.
    for (int line = 0; line < 4 + 2 * 5; ++line) cut = good.find('\n', cut) + 1;
    std::string spaced;
    // Puts a blank line, an indented comment and a line holding a tab after each line of the good
    // file.
    for (char c : good) {
        spaced += c;
        if (c == '\n') spaced += "\n  # another comment\n\t\n";
    }
    std::string prefixed = good;
    // The 14 replaced characters are the colour text itself; the new text still starts with three
    // valid numbers.
    prefixed.replace(prefixed.find("0.05 0.50 0.95"), 14, "0.05 0.50 0.95abc");
    std::string recounted = good;
    // Changes the count alone: 14 facies still follow it.
    recounted.replace(recounted.find("14 "), 3, "12 ");

    const std::string countAlert = "I have 14 defined facies\nand you ask me to load ";
    struct Case {
        const char* name;
        std::string text;
        std::string alert;  // empty: loaded
    };
    // With no data line to read a count from, the alert quotes -1.
    const Case cases[] = {
        {"as saved", good, ""},
        {"extra comments and blank lines", spaced, ""},
        {"a count of 12", recounted, countAlert + "12 facies"},
        {"5 colour lines", good.substr(0, cut), "I have 14 defined facies\nand you provide me 5 facies only"},
        {"no data line", "# Ravol Facies Colormap\n# Number of facies\n", countAlert + "-1 facies"},
        {"an empty file", "", countAlert + "-1 facies"},
        {"a count that is no number", "many\n",
         "Refused the number of facies in " + _dir.file("case.txt") + ": 'many' is not a whole number"},
        {"a colour that only begins with numbers", prefixed,
         "Refused the colour of facies CL in " + _dir.file("case.txt") +
             ": '0.05 0.50 0.95abc' is not three numbers (red, green and blue)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The defaults differ from the painted colours, so a load that did nothing could not pass
        // for a success.
        colours().resetToDefaults();
        const std::vector<RGBColor> before = faciesColours(colours());
        // The fixture's recorder gathers boxes over the whole loop, so each case counts from here.
        const size_t boxes = _boxes.boxes().size();
        load(_dir.write("case.txt", c.text));
        if (c.alert.empty()) {
            EXPECT_EQ(_boxes.boxes().size(), boxes);
            // The file holds two decimals, so half a hundredth is the most a component may move.
            EXPECT_TRUE(sameColours(faciesColours(colours()), painted, 0.005)) << "to two decimals";
            EXPECT_EQ(_frame->colour_data().GetCustomColour(12),
                      ObjectColorInput::toolkitColour(colours()._map[12]._color))
                << "the custom colours follow";
        } else {
            ASSERT_EQ(_boxes.boxes().size(), boxes + 1);
            EXPECT_EQ(_boxes.boxes().back().title, "Alert");
            EXPECT_EQ(_boxes.boxes().back().text, c.alert);
            // In the case of the damaged CL line a valid facies 0 stands before it, so this also
            // catches colours applied while still reading.
            EXPECT_TRUE(sameColours(faciesColours(colours()), before)) << "every colour as it was";
        }
    }
}

TEST_F(MainFrameColors, RestoreColorsBringsBackTheDefaultsAndTheirCustomColours) {
    const FaciesColorMap defaults;
    // Slot i of the custom colours mirrors facies i. wxColourData has 16 slots, which leaves 14
    // and 15 free for the user; the next test uses 14.
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(_frame->colour_data().GetCustomColour(i),
                  ObjectColorInput::toolkitColour(defaults._map[i]._color))
            << "from the start, custom colour " << i;
    }
    paintFacies();
    menu(ID_RESTORE_COLORS);
    EXPECT_TRUE(sameColours(faciesColours(colours()), faciesColours(defaults)));
    EXPECT_EQ(_frame->colour_data().GetCustomColour(0),
              ObjectColorInput::toolkitColour(defaults._map[0]._color));
}

TEST_F(MainFrameColors, ResetUndoesAPickAndCustomColoursReachTheNextDialog) {
    const std::vector<RGBColor> before = faciesColours(colours());
    // The list answers the colour choosers, and the function plays the user in the editor and
    // returns its exit code.
    test::ColourDialogs pick({MAGENTA}, [this](wxDialog* dialog) -> int {
        auto* editor = dynamic_cast<FaciesColorMapDialog*>(dialog);
        EXPECT_NE(editor, nullptr);
        // An ASSERT cannot be used in a lambda that returns a value, so the null case leaves by
        // hand.
        if (editor == nullptr) return wxID_CANCEL;
        press(editor->facies_inputs()[1]);
        EXPECT_DOUBLE_EQ(colours()._map[1]._color._green, 0.0) << "the pick is written at once";
        // The editor is then closed with OK, so the old colours can only come back through Reset.
        send(editor, FaciesColorMapDialog::ID_RESET);
        return static_cast<int>(wxID_OK);
    });
    pick.onColour = [](wxColourData& data) { data.SetCustomColour(14, wxColour(1, 2, 3)); };
    menu(ID_CHANGE_COLORS);
    EXPECT_EQ(pick.colourDialogs(), 1);
    EXPECT_TRUE(sameColours(faciesColours(colours()), before));

    wxColour offered;
    // A second run of the command, this time through a grain chooser: the colour put in slot 14
    // must outlive the first editor and be offered here too.
    test::ColourDialogs next({wxNullColour}, [this](wxDialog* dialog) -> int {
        press(dynamic_cast<FaciesColorMapDialog*>(dialog)->grain_inputs()[3]);
        return static_cast<int>(wxID_OK);
    });
    next.onColour = [&offered](wxColourData& data) { offered = data.GetCustomColour(14); };
    menu(ID_CHANGE_COLORS);
    EXPECT_EQ(offered, wxColour(1, 2, 3));
}

TEST_F(MainFrameColors, ApplyRedrawsTheWindowsAndCancelRestoresThem) {
    setRefreshPeriod(10);
    // With a refresh period of 10, a run to iteration 10 refreshes once and leaves a window to
    // take pixels from.
    ASSERT_EQ(runUntil(10), std::vector<int>{10});
    ASSERT_NE(_frame->graphic_windows().main_child(), nullptr);
    ASSERT_EQ(pixelsOf(MAGENTA, "colours_before"), 0);
    const std::vector<RGBColor> before = faciesColours(colours());

    int applied = 0;
    const size_t facies = colours()._map.size();
    // One answer for each facies, as each press opens its own colour chooser. Painting them all
    // means the result does not depend on which facies are in view.
    test::ColourDialogs pick(std::vector<wxColour>(facies, MAGENTA), [&](wxDialog* dialog) -> int {
        auto* editor = dynamic_cast<FaciesColorMapDialog*>(dialog);
        for (ObjectColorInput* input : editor->facies_inputs()) press(input);
        key(editor, 'A');
        // Counted while the editor is still open, since Cancel undoes the colours as soon as the
        // function returns.
        applied = pixelsOf(MAGENTA, "colours_applied");
        return static_cast<int>(wxID_CANCEL);
    });
    menu(ID_CHANGE_COLORS);
    EXPECT_GT(applied, 1000) << "Apply shows the picked colour in the window";
    EXPECT_TRUE(sameColours(faciesColours(colours()), before));
    EXPECT_EQ(pixelsOf(MAGENTA, "colours_cancelled"), 0) << "Cancel redraws with the old colours";
}

}  // namespace
}  // namespace ravol
