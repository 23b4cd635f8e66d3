#include "gui/console/WindowModule.h"

#include <dlfcn.h>

#include <iostream>
#include <string>
#include <system_error>

#include "gui/console/BatchStart.h"

namespace ravol {

namespace {

using WindowEntry = int (*)(int, char**);

int cannotOpen(const std::filesystem::path& module, const std::string& why) {
    std::cerr << "The window cannot open: its module " << module.string() << " " << why << "\n";
    return BatchStart::FAILURE;
}

}  // namespace

std::filesystem::path WindowModule::file() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || executable.empty()) return {};
    return executable.parent_path() / FILE_NAME;
}

int WindowModule::run(int argc, char** argv) {
    const std::filesystem::path module = file();
    if (module.empty())
        return cannotOpen(FILE_NAME, "was not looked for: the program's own path is unknown.");
    return run(module, argc, argv);
}

int WindowModule::run(const std::filesystem::path& module, int argc, char** argv) {
    // A path with a slash is opened as it is: the loader searches no folder for it.
    if (!module.is_absolute()) return cannotOpen(module, "is not named by a full path.");
    std::error_code error;
    if (!std::filesystem::is_regular_file(module, error)) return cannotOpen(module, "is missing.");
    // The module stays loaded to the end of the process: the toolkit cannot be unloaded.
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return cannotOpen(module, std::string("cannot be loaded: ") + dlerror());
    const auto entry = reinterpret_cast<WindowEntry>(dlsym(handle, ENTRY));
    if (entry == nullptr) return cannotOpen(module, std::string("has no entry ") + ENTRY + ".");
    return entry(argc, argv);
}

}  // namespace ravol
