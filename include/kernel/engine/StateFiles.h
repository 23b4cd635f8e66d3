#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kernel/foundation/base/TakenFile.h"

namespace ravol {

class HeldFolder;

/// The files of one saved state, taken from its folder at once: the folder is opened once and each
/// file of the state (the wells' files listed by "wells.txt" among them) opened relative to it and
/// held, so that a save swapped in meanwhile, or a file removed or replaced, changes nothing of what
/// was taken. When the folder or one of its names no longer leads to what was taken (a save came
/// between two files), the files are taken again, a few times at most; then the folder is refused.
/// What was taken is the folder's whole content at one moment: one save, whole.
class StateFiles {
public:
    /// Called after each file is taken (or found absent), with its name: lets a test change the folder
    /// between two takes.
    using Seam = std::function<void(const std::string& name)>;
    /// Times the files are taken before a folder that keeps changing is refused.
    static constexpr int ATTEMPTS = 3;

    /// Takes the files `names` of the state in `folder`, then those of the wells its "wells.txt" lists.
    StateFiles(const std::string& folder, const std::vector<std::string>& names, const Seam& seam = {});

    /// Why the state cannot be taken, naming the folder; empty when it was.
    const std::string& refusal() const { return _refusal; }
    /// The file `name` as taken; null when the folder held none.
    const TakenFile* find(const std::string& name) const;

private:
    /// Takes every file of the state from `folder`; false, with the refusal, when a file cannot be read.
    bool takeAll(HeldFolder& folder, const std::vector<std::string>& names, const Seam& seam);
    bool take(HeldFolder& folder, const std::string& name, const Seam& seam);

    std::string _folder;
    std::string _refusal;
    std::map<std::string, std::unique_ptr<TakenFile>> _files;
};

}  // namespace ravol
