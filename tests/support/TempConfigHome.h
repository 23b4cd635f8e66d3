#pragma once

#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace ravol::test {

/// A fresh per-user configuration folder ($XDG_CONFIG_HOME) for the life of the object, so the
/// settings store reads and writes there and never in the user's own folder.
class TempConfigHome {
public:
    const TempDir& dir() const { return _dir; }

private:
    TempDir _dir;
    ScopedEnv _env{"XDG_CONFIG_HOME", _dir.path().string()};
};

}  // namespace ravol::test
