#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "gui/console/KernelAccess.h"
#include "gui/project/Project.h"
#include "interface/iSimulator.h"
#include "support/RecordingSink.h"
#include "support/TempDir.h"

namespace ravol::test {

/// Why File > Open Project refuses the project folder at `path`, as a fresh project opens it: its
/// copy is opened on a kernel of its own and loads its newest saved iteration (a project with none
/// opens on the defaults). Empty when it opens; otherwise what failed and the errors logged. The
/// window's kernel, its project folder and the working folder are left as they were.
inline std::string openingRefusal(const std::string& path) {
    namespace fs = std::filesystem;
    const TempDir scratch;
    const fs::path copy = scratch.path() / fs::path(path).filename();
    std::error_code error;
    fs::copy(path, copy, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (error) return "cannot copy " + path + ": " + error.message();
    const fs::path working = fs::current_path(error);
    iSimulator* window = KernelAccess::simulator();
    RecordingSink log;  // outlives the kernel's message log
    const std::unique_ptr<iSimulator> fresh(createSimulator());
    log.attach(*fresh->getTracer());
    KernelAccess::install(fresh.get());
    std::string refusal;
    {
        Project project(*fresh, "Ravol", copy.stem().string(), scratch.path().string());
        const bool opened = project.open();
        const std::vector<uint32_t> later = project.laterIterations(0);
        const uint32_t newest = later.empty() ? 0 : later.back();
        const int32_t loaded = opened ? project.load() : 2;
        if (loaded == 2) {
            refusal = "the project does not open";
        } else if (loaded == 0 && project.getLastIteration() != newest) {
            refusal = "it opens at iteration " + std::to_string(project.getLastIteration()) +
                      ", not at its newest saved iteration " + std::to_string(newest);
        }
    }
    KernelAccess::install(window);
    fs::current_path(working, error);
    if (refusal.empty()) return refusal;
    for (const Logged& logged : log.logged()) {
        if (logged.level <= WARNING) refusal += "\n" + logged.text;
    }
    return refusal;
}

}  // namespace ravol::test
