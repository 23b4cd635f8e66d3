#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ravol {

/// Raised by the message sink after a fatal (level 1) message has been shown: it ends the kernel
/// operation in progress, whose facade turns it into that operation's failure value.
struct FatalMessage {
    int32_t code = -1;
};

/// Where the sink shows a message besides the console: the window's message window.
using MessageDisplay = std::function<void(const std::string& text)>;

/// Installs the display of the window half of the sink; an empty one leaves the console alone.
void set_message_display(MessageDisplay display);

/// The kernel's message sink: shows the finished text (it already carries its level prefix and
/// line end) on the installed display, writes it to standard output, then raises FatalMessage
/// for level 1.
void message_sink(const std::string& text, int32_t level);

/// The lines the sink showed since the last call (the latest `RECENT_LINES` of them), each without
/// its message's prefixes and surrounding blanks; the record starts afresh. A box that repeats
/// them in the message window leaves them out.
std::vector<std::string> take_recent_lines();

/// The most lines `take_recent_lines` keeps.
inline constexpr size_t RECENT_LINES = 200;

}  // namespace ravol
