// The one list of pages that the main window walks: every sequence in the list's order, the project
// given before any page is loaded, and every page enabled before any page enables its own widgets.

#include "gui/panels/ParameterPages.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/panels/ParameterPage.h"
#include "gui/project/ProjectGroups.h"

namespace ravol {
namespace {

/// A page that writes what it is asked into a shared log as "<name> <operation>".
class LoggingPage : public ParameterPage {
public:
    LoggingPage(std::string name, std::vector<std::string>& log) : _name(std::move(name)), _log(log) {}

    wxWindow* pageWindow() override { return nullptr; }
    void setProject(Project* project) override { note(project == nullptr ? "project none" : "project"); }
    void load(const ProjectGroups& groups) override { note("load " + std::to_string(groups.simu.seed)); }
    void collect(ProjectGroups& groups) override {
        note("collect");
        groups.simu.seed += 1;
    }
    void summary(wxStaticText* label) const override { note(label == nullptr ? "summary none" : "summary"); }
    void enablePage(bool running, bool started) override {
        note(std::string("enable ") + (running ? "running" : "stopped") + (started ? " started" : ""));
    }
    void enableWidgets(bool started) override { note(started ? "widgets started" : "widgets"); }

private:
    void note(const std::string& operation) const { _log.push_back(_name + " " + operation); }

    std::string _name;
    std::vector<std::string>& _log;
};

class ParameterPagesTest : public testing::Test {
protected:
    /// Three pages; only the first and the last have a Summary paragraph.
    ParameterPages listed() {
        ParameterPages pages;
        pages.add(&_first, label());
        pages.add(&_second);
        pages.add(&_third, label());
        return pages;
    }
    /// A label the pages only pass on, never read.
    wxStaticText* label() { return reinterpret_cast<wxStaticText*>(&_labelStandIn); }

    std::vector<std::string> _log;
    LoggingPage _first{"first", _log};
    LoggingPage _second{"second", _log};
    LoggingPage _third{"third", _log};
    alignas(std::max_align_t) char _labelStandIn = 0;
};

TEST_F(ParameterPagesTest, EverySequenceWalksThePagesInTheListsOrder) {
    const ParameterPages pages = listed();
    ProjectGroups groups;
    groups.simu.seed = 7;
    alignas(std::max_align_t) char projectStandIn = 0;
    struct Case {
        const char* sequence;
        std::function<void()> run;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"load with a project",
         [&] { pages.load(reinterpret_cast<Project*>(&projectStandIn), groups); },
         {"first project", "second project", "third project", "first load 7", "second load 7",
          "third load 7"}},
        {"load without a project",
         [&] { pages.load(nullptr, groups); },
         {"first project none", "second project none", "third project none", "first load 7", "second load 7",
          "third load 7"}},
        {"collect", [&] { pages.collect(groups); }, {"first collect", "second collect", "third collect"}},
        {"summary", [&] { pages.summarize(); }, {"first summary", "third summary"}},
        {"enabling while running",
         [&] { pages.enable(true, true); },
         {"first enable running started", "second enable running started", "third enable running started",
          "first widgets started", "second widgets started", "third widgets started"}},
        {"enabling when stopped at iteration 0",
         [&] { pages.enable(false, false); },
         {"first enable stopped", "second enable stopped", "third enable stopped", "first widgets",
          "second widgets", "third widgets"}},
    };
    for (const Case& c : cases) {
        _log.clear();
        c.run();
        EXPECT_EQ(_log, c.expected) << c.sequence;
    }
    EXPECT_EQ(groups.simu.seed, 10);  // every page collected into the same records
}

}  // namespace
}  // namespace ravol
