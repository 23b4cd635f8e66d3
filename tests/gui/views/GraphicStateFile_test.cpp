// The saved state of the graphic windows, "graphics.txt": its lines, the windows it reopens, and
// damaged files, which must open a bounded number of windows that stay within their limits.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/frame.h>
#include <wx/gdicmn.h>
#include <wx/toolbar.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ViewFixture.h"
#include "gui/views/GraphicWindow.h"
#include "gui/views/GraphicWindowRegistry.h"
#include "gui/views/InterfaceCanvas.h"
#include "support/TempDir.h"
#include "support/gui/KernelLog.h"

namespace ravol {
namespace {

// The newline that ends the text adds no empty entry, so the size is the number of lines written.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The end follows the last line too, so for text closed by a newline this undoes linesOf. Tests
// edit a saved file as a vector and turn it back into text here.
std::string joined(const std::vector<std::string>& lines, const std::string& end = "\n") {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
}

// The attribute's own range must lie inside the given one, and its value and initial value inside
// its own range. A NaN fails, since comparing with NaN is false. T is deduced from all three
// arguments, so the bounds of a real attribute must be written as reals, 0.0 and not 0.
template <typename T>
bool within(const Attribute<T>& a, T lower, T upper) {
    return a._lower >= lower && a._upper <= upper && a._lower <= a._value && a._value <= a._upper &&
           a._lower <= a._initial && a._initial <= a._upper && a._increment > 0;
}

/// A registry on the 10 x 6 fixture under a stand-in main window, and a project folder.
class GraphicStateFileTest : public testing::Test {
protected:
    // No source is set here, so a test starts without windows and gets its first from
    // set_data_source or load.
    void SetUp() override {
        _main = new wxFrame(nullptr, wxID_ANY, "main");
        _registry = std::make_unique<GraphicWindowRegistry>(_main, &_colors);
    }
    // The graphic windows go before the frame they were opened under. wxWidgets deletes a
    // destroyed frame later, from the event loop, so events are pumped to finish that before the
    // next test.
    void TearDown() override {
        _registry->destroy_all();
        _main->Destroy();
        test::pumpEvents();
    }

    std::string folder() const { return _dir.path().string(); }
    std::string saved() const { return test::TempDir::read(_dir.file("graphics.txt")); }
    // Positions count from 0, and at() throws past the end. A source must be set, since a window
    // opened without one has a null _canvas.
    InterfaceCanvas& canvas(size_t k) const { return *_registry->windows().at(k)->_canvas; }
    /// One window saved as it opens; the lines of its file.
    std::vector<std::string> savedDefault() {
        // Opens the first window if there is none; an open one keeps its settings, so a test may
        // change them beforehand.
        _registry->set_data_source(&_fixture.network);
        EXPECT_TRUE(_registry->save_graphics(folder()));
        return linesOf(saved());
    }
    /// Writes the text as "graphics.txt" and loads it the way opening a project does.
    bool load(const std::string& text) {
        _dir.write("graphics.txt", text);
        // Closes the windows of the previous load, so the count found afterwards comes from this
        // file alone.
        _registry->reset();
        return _registry->load_graphics(&_fixture.network, folder());
    }
    /// Every window within the screen, every record within the grid and its bounds.
    void expectWithinLimits() const {
        const wxRect screen = wxGetClientDisplayRect();
        constexpr int NX = test::FixtureDomain::NX;
        constexpr int NY = test::FixtureDomain::NY;
        const double cell = test::FixtureDomain::CELL;
        for (size_t k = 0; k < _registry->windows().size(); ++k) {
            SCOPED_TRACE("window " + std::to_string(k + 1));
            const wxRect frame = _registry->windows()[k]->GetRect();
            EXPECT_TRUE(screen.Contains(frame))
                << frame.x << "," << frame.y << " " << frame.width << "x" << frame.height;
            const InterfaceCanvas& c = canvas(k);
            // Section indices run from 0 and the section numbers below from 1: on 10 columns, 0 to
            // 9 and 1 to 10.
            EXPECT_TRUE(within(c.state()._xsect, 0, NX - 1));
            EXPECT_TRUE(within(c.state()._ysect, 0, NY - 1));
            for (const auto* a : {&c.state()._cube_imin, &c.state()._cube_imax})
                EXPECT_TRUE(within(*a, 0, NX - 1));
            for (const auto* a : {&c.state()._cube_jmin, &c.state()._cube_jmax})
                EXPECT_TRUE(within(*a, 0, NY - 1));
            EXPECT_TRUE(c.state()._xsect_num >= 1 && c.state()._xsect_num <= NX) << c.state()._xsect_num;
            EXPECT_TRUE(c.state()._ysect_num >= 1 && c.state()._ysect_num <= NY) << c.state()._ysect_num;
            // The limits reach half a cell beyond the first and last cell: with cells of 25 m,
            // from -12.5 to 9.5 * 25 = 237.5 for 10 columns and to 5.5 * 25 = 137.5 for 6 rows.
            EXPECT_TRUE(within(c.state()._xmin, -cell / 2, (NX - 0.5) * cell));
            EXPECT_TRUE(within(c.state()._ymax, -cell / 2, (NY - 0.5) * cell));
            EXPECT_TRUE(within(c.state()._tilt, 0.0, 360.0));
            EXPECT_TRUE(within(c.state()._distance, 0.1, 20.0));
            EXPECT_TRUE(std::isfinite(c.state()._zslice));
            EXPECT_TRUE(c.state()._view_type >= 0 && c.state()._view_type <= 2);
        }
    }

    test::FixtureDomain _fixture;
    FaciesColorMap _colors;
    wxFrame* _main = nullptr;
    // Declared after _fixture and _colors, whose addresses it is given, so it is destroyed before
    // them.
    std::unique_ptr<GraphicWindowRegistry> _registry;
    test::TempDir _dir;
};

// After the count and the blocks come the Z-cut offset, its surface and one flag per window. Two
// windows make 1 + 2 * 52 + 4 = 109 lines, and one window makes 1 + 52 + 3 = 56, the size the
// tests below require.
TEST_F(GraphicStateFileTest, TwoWindowsWriteTheCountThenOneBlockOf52LinesEachThenTheZCut) {
    // Having no source counts as success, because there is nothing to save.
    EXPECT_TRUE(_registry->save_graphics(folder())) << "without a source";
    EXPECT_FALSE(std::filesystem::exists(_dir.file("graphics.txt"))) << "nothing is written";

    _registry->set_data_source(&_fixture.network);
    _registry->add_window();
    // Only the second window is changed, so finding these values 52 lines further on shows that
    // its block carries its own state.
    canvas(1).show(&ViewState::_show_cursors, true);
    canvas(1).set_zslice(false, 12.25);
    ASSERT_TRUE(_registry->save_graphics(folder()));
    const std::vector<std::string> lines = linesOf(saved());
    ASSERT_EQ(lines.size(), 109u);
    EXPECT_EQ(lines[0], "2");
    for (int block : {0, 1}) {
        SCOPED_TRACE("block " + std::to_string(block + 1));
        // Line n of a block is lines[first + n - 1].
        const size_t first = 1 + 52 * block;
        const wxSize size = _registry->windows()[block]->GetSize();
        EXPECT_EQ(lines[first + 2], std::to_string(size.x));
        EXPECT_EQ(lines[first + 3], std::to_string(size.y));
        EXPECT_EQ(lines[first + 5], "1") << "the real channel shown";
        EXPECT_EQ(lines[first + 21], "0") << "the aerial view";
        // A record is six numbers: initial value, value, increment, lower bound, upper bound and
        // period. Here one step is one cell, and the upper bound is 9.5 * 25.
        EXPECT_EQ(lines[first + 22], "-12.5 -12.5 25 -12.5 237.5 0") << "_xmin over 10 cells of 25 m";
        EXPECT_EQ(lines[first + 28], "5") << "the X section number";
        // The value 4 is the zero-based index of section number 5, and the bounds 0 and 9 are the
        // first and last column.
        EXPECT_EQ(lines[first + 31], "0 4 1 0 9 0") << "the X section index";
        EXPECT_EQ(lines[first + 40], "10 10 1 1 1000 0") << "the 3-D exaggeration";
        EXPECT_EQ(lines[first + 46], "0 0 5 0 360 360") << "the tilt";
    }
    EXPECT_EQ(lines[1 + 52 + 33], "12.25") << "the Z slice";
    EXPECT_EQ(lines[1 + 52 + 38], "1") << "the cursors";
    // Without a Z-cut page: no offset, no surface, and neither window cuts.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 105, lines.end()),
              (std::vector<std::string>{"0", "none", "0", "0"}));
}

// Section, cursors and Z slice come back as they were left, but the camera does not: its records
// hold the placed value, yet loading starts it from their initial value. The first window is saved
// at distance 7 and reopens at 4.
TEST_F(GraphicStateFileTest, WindowsReopenInTheirViewsWithTheDefaultCamera) {
    _registry->set_data_source(&_fixture.network);
    _registry->add_window();
    canvas(0).set_view(3);
    canvas(0).place_camera(7, 30, 45);
    canvas(1).set_view(1);
    canvas(1).set_section(true, 7);
    canvas(1).show(&ViewState::_show_cursors, true);
    canvas(1).set_zslice(false, -3.5);
    ASSERT_TRUE(_registry->save_graphics(folder()));

    _registry->reset();
    ASSERT_TRUE(_registry->load_graphics(&_fixture.network, folder()));
    ASSERT_EQ(_registry->windows().size(), 2u);
    const InterfaceCanvas& in3d = canvas(0);
    EXPECT_TRUE(in3d.state()._view_3d);
    EXPECT_EQ(in3d.state()._distance._value, 4);
    EXPECT_EQ(in3d.state()._tilt._value, 0);
    EXPECT_EQ(in3d.state()._azimuth._value, 0);
    EXPECT_EQ(in3d.state()._pan_x._value, 0);
    EXPECT_TRUE(_registry->windows()[0]->_toolbar->GetToolState(TOOL_3D));
    const InterfaceCanvas& section = canvas(1);
    EXPECT_FALSE(section.state()._view_3d);
    EXPECT_EQ(section.state()._view_type, 1);
    EXPECT_EQ(section.state()._xsect_num, 7);
    EXPECT_EQ(section.state()._xsect._value, 6);
    EXPECT_TRUE(section.state()._show_cursors);
    EXPECT_EQ(section.state()._zslice, -3.5);
    EXPECT_TRUE(_registry->windows()[1]->_toolbar->GetToolState(TOOL_X_SECTION));
    EXPECT_EQ(_registry->windows()[1]->GetTitle(), "Graphic Window #02");
}

// A stream's default of six significant digits would write -3.12346 and lose the rest. Reading the
// text back must give the very same double, so the comparison is exact.
TEST_F(GraphicStateFileTest, RealsAreWrittenInFullAndReadBackAsWritten) {
    _registry->set_data_source(&_fixture.network);
    const double elevation = -3.123456789;
    const double distance = 7.123456789;
    canvas(0).set_zslice(false, elevation);
    canvas(0).place_camera(distance, 30, 45);
    ASSERT_TRUE(_registry->save_graphics(folder()));
    const std::vector<std::string> lines = linesOf(saved());
    ASSERT_EQ(lines.size(), 56u);
    EXPECT_EQ(lines[1 + 33], "-3.123456789") << "the Z slice";
    // These 14 characters are the initial value 4, the placed value and the space after it, which
    // shows that no further digit follows.
    EXPECT_EQ(lines[1 + 45].substr(0, 14), "4 7.123456789 ") << "the camera distance record";

    _registry->reset();
    ASSERT_TRUE(_registry->load_graphics(&_fixture.network, folder()));
    EXPECT_EQ(canvas(0).state()._zslice, elevation);
}

// A refusal has to come before any window is closed: two are open, and two must remain after each
// failed load.
TEST_F(GraphicStateFileTest, AMissingFileOrSourceLeavesTheWindowsAsTheyAre) {
    _registry->set_data_source(&_fixture.network);
    _registry->add_window();
    EXPECT_FALSE(_registry->load_graphics(&_fixture.network, folder())) << "no file";
    EXPECT_EQ(_registry->windows().size(), 2u);
    ASSERT_TRUE(_registry->save_graphics(folder()));
    // The file is valid by now, so it is the null source that refuses the load.
    EXPECT_FALSE(_registry->load_graphics(nullptr, folder())) << "no source";
    EXPECT_EQ(_registry->windows().size(), 2u);
    // A pipe where the file should be would block its reader.
    std::filesystem::remove(_dir.file("graphics.txt"));
    ASSERT_EQ(::mkfifo(_dir.file("graphics.txt").c_str(), 0600), 0);
    EXPECT_FALSE(_registry->load_graphics(&_fixture.network, folder())) << "a pipe";
    EXPECT_EQ(_registry->windows().size(), 2u);
}

// The folder is named but not created, so the file cannot be opened. The failure must reach both
// the caller, as false, and the log, as one error with the full path.
TEST_F(GraphicStateFileTest, AFileThatCannotBeWrittenIsLoggedAndRefused) {
    _registry->set_data_source(&_fixture.network);
    const test::KernelLog log;
    const std::string missing = _dir.file("no-such-folder");
    EXPECT_FALSE(_registry->save_graphics(missing));
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0], "Cannot write graphical properties file " + missing + "/graphics.txt");
}

// Two links are tried: one to an existing file, whose content must not change, and one to a free
// name, which writing through the link would create.
TEST_F(GraphicStateFileTest, ALinkAtItsNameIsReplacedAndWhatItPointsToKept) {
    _registry->set_data_source(&_fixture.network);
    const test::TempDir outside;
    const std::string kept = outside.write("kept.txt", "kept\n");
    for (const std::string& target : {kept, outside.file("created.txt")}) {
        // create_symlink throws on a name already taken, and the first pass leaves a saved file
        // there. remove does nothing when the name is free.
        std::filesystem::remove(_dir.file("graphics.txt"));
        std::filesystem::create_symlink(target, _dir.file("graphics.txt"));
        ASSERT_TRUE(_registry->save_graphics(folder())) << target;
        EXPECT_FALSE(std::filesystem::is_symlink(_dir.file("graphics.txt"))) << target;
        EXPECT_EQ(linesOf(saved()).front(), "1") << target;
        EXPECT_EQ(test::TempDir::read(kept), "kept\n");
        EXPECT_FALSE(std::filesystem::exists(outside.file("created.txt")));
    }
}

// Damage is repaired value by value, so each of these texts must still load, open the stated
// number of windows and keep them within their limits. The check then looks at single values of
// the first window.
TEST_F(GraphicStateFileTest, OldAndDamagedFilesLoadWithinTheirLimits) {
    // One window saved with the topography map, the extrapolated domain and a Z slice on.
    _registry->set_data_source(&_fixture.network);
    canvas(0).set_color_coding(6);
    canvas(0).show(&ViewState::_show_extrapolated, true);
    const std::vector<std::string> good = savedDefault();
    ASSERT_EQ(good.size(), 56u);
    // Line n of the first block.
    auto edited = [&good](std::function<void(std::vector<std::string>&)> edit) {
        std::vector<std::string> lines = good;
        edit(lines);
        return joined(lines);
    };
    struct Case {
        const char* name;
        std::string text;
        // Windows open after the load, which may differ from the count in the text: 100000
        // announced windows give 32, and 0 gives one.
        size_t windows;
        std::function<void(const InterfaceCanvas&)> check;
    };
    const Case cases[] = {
        {"as saved", joined(good), 1,
         [](const InterfaceCanvas& c) {
             EXPECT_TRUE(c.state()._topo_view);
             EXPECT_TRUE(c.state()._show_extrapolated);
         }},
        {"CR LF", joined(good, "\r\n"), 1,
         [](const InterfaceCanvas& c) {
             // The '\r' left at the end of a line must not spoil the number in front of it.
             EXPECT_TRUE(c.state()._topo_view);
             EXPECT_TRUE(c.state()._show_extrapolated);
             EXPECT_EQ(c.state()._xsect_num, 5);
         }},
        {"without line 40", edited([](auto& l) { l.erase(l.begin() + 40); }), 1,
         [](const InterfaceCanvas& c) {
             // The block is one line short, so the exaggeration record moves up to l[40], where
             // the missing flag was. The gap must be noticed: the flag is then off, and the
             // records behind it keep their meaning, as the upper bound 1000 shows.
             EXPECT_FALSE(c.state()._topo_view);
             EXPECT_TRUE(c.state()._show_extrapolated) << "the lines after it in their places";
             EXPECT_EQ(c.state()._exag_3d._upper, 1000);
         }},
        {"a first line 0", "0\n", 1,
         [](const InterfaceCanvas& c) {
             EXPECT_TRUE(c.state()._show_real_channel);
             EXPECT_EQ(c.state()._view_type, 0);
             EXPECT_EQ(c.state()._xsect_num, 5);
         }},
        {"100000 windows", "100000\n" + joined(good).substr(2), 32, nullptr},
        {"a truncated block", joined({good.begin(), good.begin() + 12}), 1,
         [](const InterfaceCanvas& c) {
             EXPECT_TRUE(c.state()._show_real_channel) << "the lines it holds are read";
             EXPECT_FALSE(c.state()._x_arrows) << "missing numbers read as 0";
             EXPECT_EQ(c.state()._xsect_num, 1) << "brought onto the grid";
         }},
        {"nan and inf in records", edited([](auto& l) {
             l[23] = "nan nan 25 -12.5 inf 0";
             l[34] = "nan";
             // 1e400 is beyond the range of a double and an increment must be positive, so the
             // period stays 360 and the increment 5.
             l[47] = "0 nan -5 0 360 1e400";
         }),
         1,
         [](const InterfaceCanvas& c) {
             EXPECT_EQ(c.state()._xmin._value, -12.5);
             EXPECT_EQ(c.state()._xmin._upper, 237.5);
             EXPECT_EQ(c.state()._zslice, 0);
             EXPECT_EQ(c.state()._tilt._increment, 5);
             EXPECT_EQ(c.state()._tilt._period, 360);
         }},
        {"sections off the grid", edited([](auto& l) {
             l[29] = "999";
             l[30] = "-7";
             // The upper bound has to be cut to 9 along with the index; otherwise 999 would agree
             // with its own range while lying off the grid.
             l[32] = "999 999 1 0 999 0";
             // The value -50 fits its own range of -100 to 100 but not the columns 0 to 9, so it
             // becomes 0. The zero increment must be replaced too, since within asks for a
             // positive one.
             l[43] = "-50 -50 0 -100 100 0";
         }),
         1,
         [](const InterfaceCanvas& c) {
             EXPECT_EQ(c.state()._xsect_num, 10);
             EXPECT_EQ(c.state()._ysect_num, 1);
             EXPECT_EQ(c.state()._xsect._value, 9);
             EXPECT_EQ(c.state()._cube_imax._value, 0);
         }},
        {"a huge frame and canvas", edited([](auto& l) {
             l[1] = "-100000";
             l[2] = "900000";
             l[3] = "2000000000";
             l[4] = "99999999999";
             l[16] = "1000000";
             l[22] = "7";
         }),
         1,
         [](const InterfaceCanvas& c) {
             EXPECT_LE(c.state()._width, wxGetClientDisplayRect().width);
             EXPECT_EQ(c.state()._view_type, 0) << "an unknown view is the aerial one";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(load(c.text));
        ASSERT_EQ(_registry->windows().size(), c.windows);
        expectWithinLimits();
        // The canvas is looked up after the load, which closed the windows of the case before.
        if (c.check) c.check(canvas(0));
    }
}

// A text is not read up to its first bad character: 12abc does not become 12. The load still
// succeeds, and the refusal is told by a warning.
TEST_F(GraphicStateFileTest, AValueThatIsNotWholeKeepsItsValueAndIsNamedWithItsLineAndTheFile) {
    const std::vector<std::string> good = savedDefault();
    ASSERT_EQ(good.size(), 56u);
    // A copy, because load closes the window this state belongs to.
    const ViewState before = canvas(0).state();
    const std::string path = _dir.file("graphics.txt");
    // Line n of the file is good[n - 1]: the Z slice on line 35, the X section number on line 30,
    // the cursors on line 40 and the tilt record on line 48.
    struct Case {
        size_t line;
        std::string text;
        std::string refusal;  // empty: read
        std::function<void(const ViewState&)> check;
    };
    // The inner lambda captures expected by value, as it is called after this one has returned.
    const auto zslice = [](double expected) {
        return [expected](const ViewState& c) { EXPECT_EQ(c._zslice, expected); };
    };
    const auto section = [](int expected) {
        return [expected](const ViewState& c) { EXPECT_EQ(c._xsect_num, expected); };
    };
    const auto notReal = [](const char* text) {
        return std::string("'") + text + "' on line 35 is not a finite number";
    };
    const auto notWhole = [](const char* text) {
        return std::string("'") + text + "' on line 30 is not a whole number";
    };
    std::vector<Case> cases;
    // strtod alone would not do as the test for a number: it takes 0x10 as 16, accepts nan and
    // stops quietly at the letters of 12abc.
    for (const char* bad : {"45,5", "0.5abc", "1e400", "nan", "0x10", "12abc"})
        cases.push_back({35, bad, notReal(bad), zslice(before._zslice)});
    cases.push_back({35, "5 6", "'5 6' on line 35 is not one number", zslice(before._zslice)});
    cases.push_back({35, " 12 ", "", zslice(12)});
    cases.push_back({35, "-3.123456789", "", zslice(-3.123456789)});
    cases.push_back({35, "+0.25", "", zslice(0.25)});
    // The notation counts and not the value: 5.0 and 1e3 are refused although both are whole.
    for (const char* bad : {"5.0", "1e3", "7x", "nan"})
        cases.push_back({30, bad, notWhole(bad), section(before._xsect_num)});
    cases.push_back({30, " 7 ", "", section(7)});
    cases.push_back({40, "1x", "'1x' on line 40 is not a whole number",
                     [&before](const ViewState& c) { EXPECT_EQ(c._show_cursors, before._show_cursors); }});
    cases.push_back({40, "1", "", [](const ViewState& c) { EXPECT_TRUE(c._show_cursors); }});
    // The camera takes the initial value of its records.
    cases.push_back({48, "10abc 0 5 0 360 360", "'10abc' on line 48 is not a finite number",
                     [&before](const ViewState& c) { EXPECT_EQ(c._tilt._value, before._tilt._value); }});
    // With seven fields no single one is at fault, so the whole line is quoted; in the case above
    // only the bad field is.
    cases.push_back({48, "0 0 5 0 360 360 7", "'0 0 5 0 360 360 7' on line 48 is not a record of six numbers",
                     [&before](const ViewState& c) { EXPECT_EQ(c._tilt._upper, before._tilt._upper); }});
    cases.push_back({48, "10 0 5 0 360 360", "", [](const ViewState& c) { EXPECT_EQ(c._tilt._value, 10); }});
    for (const Case& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.line) + ": " + c.text);
        std::vector<std::string> lines = good;
        lines[c.line - 1] = c.text;
        // A new log for each case, so the exact comparison below sees the warnings of this load
        // alone.
        const test::KernelLog log;
        ASSERT_TRUE(load(joined(lines)));
        ASSERT_EQ(_registry->windows().size(), 1u);
        c.check(canvas(0).state());
        EXPECT_EQ(log.warnings(), c.refusal.empty()
                                      ? std::vector<std::string>{}
                                      : std::vector<std::string>{"Refused " + path + ": " + c.refusal +
                                                                 "; the windows keep their values there"});
    }
    // Several refusals are said once, with their count.
    std::vector<std::string> lines = good;
    lines[34] = "nan";
    lines[29] = "45,5";
    lines[47] = "a b c";
    const test::KernelLog log;
    ASSERT_TRUE(load(joined(lines)));
    EXPECT_EQ(log.warnings(),
              std::vector<std::string>{"Refused " + path +
                                       ": '45,5' on line 30 is not a whole number (and 4 more "
                                       "values refused); the windows keep their values there"});
}

}  // namespace
}  // namespace ravol
