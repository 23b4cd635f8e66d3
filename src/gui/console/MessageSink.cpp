/*
 * Sends message text to standard output and, when one is installed, to a display, whose latest
 * lines are kept in plain form until take_recent_lines empties them. A message of level 1 ends in
 * a FatalMessage exception, so control does not come back to its sender.
 */
#include "gui/console/MessageSink.h"

#include <cstdio>
#include <deque>
#include <sstream>
#include <utility>

#include "kernel/foundation/base/BaseDataFile.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {
namespace {

MessageDisplay& display() {
    static MessageDisplay installed;
    return installed;
}

std::deque<std::string>& recent() {
    static std::deque<std::string> lines;
    return lines;
}

/// A line as a box would say it: without the "[id] " of a prefixed log, the level's prefix or the
/// continuation's, and the blanks around.
std::string plainLine(std::string line) {
    if (line.starts_with("[")) {
        // "[7] text" has its "] " at index 2, so four characters go and "text" stays; a bracket
        // never closed that way leaves the line whole.
        const size_t close = line.find("] ");
        if (close != std::string::npos) line.erase(0, close + 2);
    }
    for (int32_t level = 1; level <= 5; ++level) {
        if (line.starts_with(Tracer::levelPrefix(level))) line.erase(0, Tracer::levelPrefix(level).size());
    }
    if (line.starts_with(Tracer::CONTINUATION)) line.erase(0, Tracer::CONTINUATION.size());
    return trim(line, DATA_FILE_TRIM_SET);
}

void remember(const std::string& text) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // The limit counts lines, not messages: a text of three lines takes three places and
        // pushes out the oldest.
        recent().push_back(plainLine(line));
        if (recent().size() > RECENT_LINES) recent().pop_front();
    }
}

}  // namespace

std::vector<std::string> take_recent_lines() {
    std::vector<std::string> lines(recent().begin(), recent().end());
    recent().clear();
    return lines;
}

void set_message_display(MessageDisplay display_) {
    display() = std::move(display_);
}

void message_sink(const std::string& text, int32_t level) {
    if (display()) {
        display()(text);
        remember(text);
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    // Thrown last, so that the text is already written and flushed when the stack unwinds.
    if (level == 1) throw FatalMessage{};
}

}  // namespace ravol
