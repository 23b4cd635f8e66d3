/*
 * Checks the list of recent projects through a real main window: tests add or remove paths,
 * rebuild the submenu, then compare its labels and ids with strings built by a matching helper.
 * The list is kept in stored slots, LAST_PROJECT_0 to LAST_PROJECT_4, which outlive a menu, so a
 * change shows in the comparison once the menu is rebuilt. The window is made on first use, which
 * lets a test fill slots before construction reads them. The last test opens the menus with
 * simulated input and follows them through an event filter.
 */
#include <gtest/gtest.h>
#include <wx/eventfilter.h>
#include <wx/menu.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/console/KernelAccess.h"
#include "gui/shell/MainFrame.h"
#include "kernel/foundation/base/SettingsStore.h"
#include "kernel/foundation/base/Tracer.h"
#include "support/RecordingBoxes.h"
#include "support/TempConfigHome.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/KernelLog.h"
#include "support/gui/ShowOnScreen.h"
#include "support/gui/YieldUntil.h"

namespace ravol {
namespace {

/// A main window on a store of its own, whose recent projects live in one folder of it.
class MainFrameRecent : public testing::Test {
protected:
    void TearDown() override {
        // The toolkit defers the deletion of a top-level window, so events are pumped here to
        // finish it while the fixture's members still exist.
        if (_frame != nullptr) _frame->Destroy();
        test::pumpEvents();
    }

    MainFrame& frame() {
        // A test that needs slots filled at construction must write them before its first call of
        // this or of recentMenu().
        if (_frame == nullptr) _frame = new MainFrame(KernelAccess::simulator(), "Ravol");
        return *_frame;
    }
    std::string project(const std::string& name) const { return _config.dir().file(name); }

    /// "label=id" for every entry of File > Open Recent Project.
    std::vector<std::string> recentMenu() {
        const wxMenu* file = frame().GetMenuBar()->GetMenu(0);
        // The inner search turns the label into an id, the outer one the id into the item.
        const wxMenuItem* recent = file->FindItem(file->FindItem("Open Recent Project"));
        std::vector<std::string> items;
        for (const wxMenuItem* item : recent->GetSubMenu()->GetMenuItems()) {
            // GetItemLabel keeps the mnemonic's ampersand, which entries() therefore writes too.
            items.push_back(item->GetItemLabel().utf8_string() + "=" + std::to_string(item->GetId()));
        }
        return items;
    }
    static std::vector<std::string> entries(const std::vector<std::string>& names) {
        std::vector<std::string> items;
        for (const std::string& name : names) {
            // Number and id both come from the count so far: entries({"E", "D"}) gives "&1 E" with
            // NEWEST_RECENT and "&2 D" with NEWEST_RECENT + 1.
            const int id = test::NEWEST_RECENT + static_cast<int>(items.size());
            items.push_back("&" + std::to_string(items.size() + 1) + " " + name + "=" + std::to_string(id));
        }
        return items;
    }
    void clearStore() {
        // Empties all five slots, so that cases sharing one window each start from an empty list.
        for (int slot = 0; slot < 5; ++slot)
            deleteRegistryValue("ravol", "LAST_PROJECT_" + std::to_string(slot));
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    test::TempConfigHome _config;
    test::RecordingBoxes _boxes;
    test::KernelLog _log;
    MainFrame* _frame = nullptr;
};

/// A step on the list through the window: a path added, or removed when `remove` is set.
struct Step {
    std::string name;
    bool remove = false;
};

struct MenuCase {
    const char* what;
    std::vector<Step> steps;
    std::vector<std::string> menu;
};

TEST_F(MainFrameRecent, TheSubmenuShowsTheNewestStoredProjectFirst) {
    const std::vector<Step> aToE = {{"A"}, {"B"}, {"C"}, {"D"}, {"E"}};
    auto with = [&](std::vector<Step> more) {
        std::vector<Step> steps = aToE;
        steps.insert(steps.end(), more.begin(), more.end());
        return steps;
    };
    // After A to E, removing C leaves four entries, so adding F makes five again and A stays;
    // without the removal, F pushes A out.
    const MenuCase cases[] = {
        {"five adds", aToE, {"E", "D", "C", "B", "A"}},
        {"a sixth add drops the oldest", with({{"F"}}), {"F", "E", "D", "C", "B"}},
        {"a re-added path comes first", {{"A"}, {"B"}, {"C"}, {"A"}}, {"A", "C", "B"}},
        {"a removal leaves its entry out", with({{"C", true}}), {"E", "D", "B", "A"}},
        {"the next add fills the gap", with({{"C", true}, {"F"}}), {"F", "E", "D", "B", "A"}},
        {"letter case makes two entries", {{"Delta"}, {"delta"}}, {"delta", "Delta"}},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.what);
        clearStore();
        for (const Step& step : c.steps) {
            step.remove ? frame().remove_recent_project(project(step.name))
                        : frame().add_recent_project(project(step.name));
        }
        frame().rebuild_recent_menu();
        EXPECT_EQ(recentMenu(), entries(c.menu));
    }
}

TEST_F(MainFrameRecent, ConstructionListsAStaleSlotOnce) {
    setRegistryValue("ravol", "LAST_PROJECT_0", project("old"));
    setRegistryValue("ravol", "LAST_PROJECT_4", project("last"));
    // Read without a rebuild, so the constructor itself must have filled the menu; the higher slot
    // counts as newer.
    EXPECT_EQ(recentMenu(), entries({"last", "old"}));
    frame().add_recent_project(project("new"));
    EXPECT_EQ(getRegistryValue("ravol", "LAST_PROJECT_2"), project("new"));
    EXPECT_EQ(getRegistryValue("ravol", "LAST_PROJECT_4"), project("last"));
    frame().rebuild_recent_menu();
    // The stale copy of "last" is read after "new" and moves back to the top.
    EXPECT_EQ(recentMenu(), entries({"last", "new", "old"}));
}

TEST_F(MainFrameRecent, BlanksAndAccentsReachTheMenuAndTheStoreUnchanged) {
    const std::string accented = project("Projets de bassin/Méandre Ørsted");
    frame().add_recent_project(project("A"));
    frame().add_recent_project(accented);
    frame().rebuild_recent_menu();
    EXPECT_EQ(getRegistryValue("ravol", "LAST_PROJECT_1"), accented);
    // The newest entry shows its name alone, but A lies in another folder and shows its full path.
    EXPECT_EQ(recentMenu(), entries({"Méandre Ørsted", project("A")}));
}

TEST_F(MainFrameRecent, APathTooLongToReadBackStaysOffTheMenuWithAWarning) {
    frame().add_recent_project(project("A"));
    // The slash and 1023 letters make exactly 1024 characters, the length the warning names.
    frame().add_recent_project("/" + std::string(1023, 'p'));
    frame().rebuild_recent_menu();
    EXPECT_EQ(recentMenu(), entries({"A"}));
    bool warned = false;
    for (const auto& message : _log.emitted()) {
        warned |= message.level == 3 && message.text.find("1024 characters") != std::string::npos;
    }
    EXPECT_TRUE(warned);
}

TEST_F(MainFrameRecent, AnEntryOpensItsProjectAndAnEmptyEntryNothing) {
    Tracer& tracer = *KernelAccess::tracer();
    // The tracer is not the fixture's own, so its verbosity is kept and put back after the cases.
    const int verbosity = tracer.getVerbosity();
    tracer.setVerbosity(4);
    const struct {
        int id;
        std::string opened;
    } cases[] = {{test::NEWEST_RECENT, "B"}, {test::NEWEST_RECENT + 1, "A"}, {test::NEWEST_RECENT + 4, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Fresh each time: opening a folder that holds no project drops it from the list.
        clearStore();
        for (const char* name : {"A", "B"}) frame().add_recent_project(project(name));
        frame().rebuild_recent_menu();
        // Drops what the adds and the rebuild logged, so that only the menu event's messages are
        // counted.
        _log.clear();
        wxCommandEvent event(wxEVT_MENU, c.id);
        frame().ProcessWindowEvent(event);
        std::vector<std::string> opened;
        for (const auto& message : _log.emitted()) {
            if (message.text.find("Opening: ") != std::string::npos) opened.push_back(message.text);
        }
        if (c.opened.empty()) {
            EXPECT_TRUE(opened.empty());
        } else {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_NE(opened[0].find("Opening: " + c.opened + " in " + _config.dir().path().string()),
                      std::string::npos);
        }
    }
    tracer.setVerbosity(verbosity);
}

/// The menus open on the screen: the toolkit reports each one as it shows and hides it.
class OpenMenus : public wxEventFilter {
public:
    // The toolkit keeps this object's address until the destructor removes it, hence no copies.
    OpenMenus() { wxEvtHandler::AddFilter(this); }
    ~OpenMenus() override { wxEvtHandler::RemoveFilter(this); }
    OpenMenus(const OpenMenus&) = delete;
    OpenMenus& operator=(const OpenMenus&) = delete;

    bool isOpen(const wxMenu* menu) const {
        return std::find(_open.begin(), _open.end(), menu) != _open.end();
    }
    bool none() const { return _open.empty(); }

    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_MENU_OPEN) _open.push_back(static_cast<wxMenuEvent&>(event).GetMenu());
        if (type == wxEVT_MENU_CLOSE) std::erase(_open, static_cast<wxMenuEvent&>(event).GetMenu());
        // Lets the event go on to its usual handlers; the filter only watches.
        return Event_Skip;
    }

private:
    std::vector<const wxMenu*> _open;
};

/// The toolkit draws a menu it has opened at its next frames and reports no event when it has: the
/// menu is on the screen a few frames on.
void drawnMenus() {
    // Eight rounds of 25 ms leave the toolkit at least 200 ms to draw.
    for (int frame = 0; frame < 8; ++frame) {
        test::pumpEvents();
        wxMilliSleep(25);
    }
    test::syncWithServer();
}

/// Waits a bounded time for a state that simulated input brings about.
void waitFor(const std::function<bool()>& state, const char* what) {
    EXPECT_TRUE(test::yieldUntil(state, 20.0)) << what;
}

TEST_F(MainFrameRecent, TheOpenSubmenuAsTheUserSeesIt) {
    for (const char* name : {"Alluvial fan", "Levee breach", "Point bar"})
        frame().add_recent_project(project(name));
    frame().rebuild_recent_menu();
    frame().SetSize(900, 600);
    test::showOnScreen(&frame());
    const wxMenu* file = frame().GetMenuBar()->GetMenu(0);
    const wxMenu* recent = file->FindItem(file->FindItem("Open Recent Project"))->GetSubMenu();
    // Must exist before the first click, or the File menu's opening would go unrecorded.
    OpenMenus menus;
    wxUIActionSimulator user;
    user.MouseMove(frame().GetMenuBar()->GetScreenPosition() + wxPoint(20, 10));
    user.MouseClick();
    waitFor([&] { return menus.isOpen(file); }, "the File menu opens");
    // The count depends on the File menu's layout: three presses must land on Open Recent Project,
    // so an entry inserted above it changes this number.
    for (int down = 0; down < 3; ++down) user.Char(WXK_DOWN);
    user.Char(WXK_RIGHT);
    waitFor([&] { return menus.isOpen(recent); }, "the submenu opens");
    drawnMenus();
    const wxImage shot = test::saveScreenshot(&frame(), "recent_projects_menu");
    // One Escape for each open level, the submenu and then the File menu.
    user.Char(WXK_ESCAPE);
    user.Char(WXK_ESCAPE);
    waitFor([&] { return menus.none(); }, "the menus close");
    EXPECT_GT(test::countColours(shot), 2u);
}

}  // namespace
}  // namespace ravol
