#pragma once

#include <string>

namespace ravol {

/// For readers that report a failure by return value and its text through `message`: keeps `text`
/// as the message and answers false.
inline bool failWith(std::string& message, const std::string& text) {
    message = text;
    return false;
}

}  // namespace ravol
