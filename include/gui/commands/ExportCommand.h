#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ravol {

/// One command of the Export menu, built from its options: the checks they failed ("Alert" texts,
/// in order; none when the options pass) and the writing of the file by the kernel, false when it
/// could not write. The window shows the refusals and opens the dialog again, or asks for the file.
struct ExportCommand {
    std::vector<std::string> refusals;
    std::function<bool(const std::string& path)> write;

    bool passes() const { return refusals.empty(); }
};

}  // namespace ravol
