#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ProjectTest.h"
#include "gui/project/Project.h"
#include "kernel/foundation/base/Tracer.h"
#include "support/RecordingBoxes.h"

namespace ravol::test {

/// A kernel, its messages and boxes recorded, and projects made in the test's own folder. Puts the
/// working folder back, which opening a project changes, and records the progress reports.
class ProjectFolderTest : public ProjectTest {
protected:
    ProjectFolderTest() {
        KernelAccess::tracer()->setProgressCallback([this](int32_t step) {
            _progress.push_back(step);
            return _stopAfter < 0 || static_cast<int32_t>(_progress.size()) <= _stopAfter;
        });
    }
    ~ProjectFolderTest() override {
        std::error_code ignored;
        std::filesystem::current_path(_workingFolder, ignored);
    }

    /// A named project in the test's folder, not created.
    std::unique_ptr<Project> project(const std::string& name = "Study") {
        return std::make_unique<Project>(*_simulator, "Ravol", name, _dir.path().string());
    }
    /// What the window does before a launch, its pages loaded from the project and collected back
    /// unchanged: the kernel's values and the project's files become the groups in force.
    static void collectPages(Project& study) {
        ProjectGroups groups;
        study.refresh(groups);
        study.apply(groups, true);
    }
    /// A named project, created.
    std::unique_ptr<Project> created(const std::string& name = "Study") {
        std::unique_ptr<Project> made = project(name);
        EXPECT_TRUE(made->create());
        return made;
    }
    /// A batch file launched, then stepped to its end as the window's idle events step it, `step`
    /// iterations at a time; true when it ran to its end and became the project's run.
    static bool runBatch(Project& study, const std::string& path,
                         const std::function<bool(const std::vector<std::string>&)>& beforeRun,
                         uint32_t step = 7) {
        if (!study.launchBatch(path, beforeRun)) return false;
        int32_t result = Project::BATCH_GOING;
        while (result == Project::BATCH_GOING) result = study.stepBatch(step);
        return result == Project::BATCH_DONE;
    }
    std::string projectPath(const std::string& name = "Study") const {
        return (_dir.path() / (name + ".prj")).string();
    }
    /// The boxes shown, without the questions.
    std::vector<MessageBoxRequest> notices() const {
        std::vector<MessageBoxRequest> shown;
        for (const MessageBoxRequest& box : _boxes.boxes())
            if (!box.question) shown.push_back(box);
        return shown;
    }
    /// Makes the progress display answer stop after that many reports.
    void stopProgressAfter(int32_t reports) {
        _stopAfter = reports;
        _progress.clear();
    }

    /// Yes to the questions: the small domains of the tests are narrow for the default channel.
    RecordingBoxes _boxes{std::vector<bool>(64, true)};
    std::vector<int32_t> _progress;
    int32_t _stopAfter = -1;
    std::filesystem::path _workingFolder = std::filesystem::current_path();
};

}  // namespace ravol::test
