#pragma once

#include <cstdint>
#include <string>

namespace ravol {

/// Raised by the message sink after a fatal (level 1) message has been shown: it ends the kernel
/// operation in progress, whose facade turns it into that operation's failure value.
struct FatalMessage {
    int32_t code = -1;
};

/// The console half of the kernel's message sink: writes the finished text (it already carries
/// its level prefix and line end) to standard output, then raises FatalMessage for level 1.
void message_sink(const std::string& text, int32_t level);

}  // namespace ravol
