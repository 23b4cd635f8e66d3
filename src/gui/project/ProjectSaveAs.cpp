// Save As: the project moves onto a new folder that holds a copy of its former one, which stays as it was.
#include <string>

#include "gui/project/FlatFolderCopy.h"
#include "gui/project/Project.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {

bool Project::copyDirectory(const std::string& source, const std::string& destination) const {
    trace("   Copy a Directory from " + source + " into " + destination);
    const FlatFolderCopy copy([this](const std::string& text, bool error) {
        if (error)
            tracer()->error(text);
        else
            tracer()->warning(text);
    });
    return copy.copy(source, destination);
}

}  // namespace ravol
