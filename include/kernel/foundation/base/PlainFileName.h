#pragma once

#include <string>

namespace ravol {

/// True when a name from outside input can become part of a path: not empty, not "." or "..",
/// no "/" or "\" and no control character.
bool isPlainFileName(const std::string& name);

/// True when the text holds a control character (a NUL among them): such a name from outside input
/// never becomes a path, as the system would read it up to its first NUL.
bool hasControlCharacter(const std::string& text);

/// Empty when the name holds no control character; otherwise the refusal "<name> holds a control
/// character in its name", each control character shown as "?".
std::string controlCharacterRefusal(const std::string& name);

}  // namespace ravol
