#pragma once

#include <string>

namespace ravol {

/// True when a name from outside input can become part of a path: not empty, not "." or "..",
/// no "/" or "\" and no control character.
bool isPlainFileName(const std::string& name);

}  // namespace ravol
