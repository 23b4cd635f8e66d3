/*
 * Decides whether a string can stand as a single file name inside a folder, and words the refusal
 * when it holds a control character.
 */
#include "kernel/foundation/base/PlainFileName.h"

#include <algorithm>

namespace ravol {

namespace {

// Taking an unsigned char keeps UTF-8 bytes from 0x80 up from turning negative and counting as
// below 0x20.
bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}

}  // namespace

bool isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           !hasControlCharacter(name);
}

bool hasControlCharacter(const std::string& text) {
    return std::any_of(text.begin(), text.end(), isControl);
}

std::string controlCharacterRefusal(const std::string& name) {
    if (!hasControlCharacter(name)) return {};
    std::string shown = name;
    std::replace_if(shown.begin(), shown.end(), isControl, '?');
    return shown + " holds a control character in its name";
}

}  // namespace ravol
