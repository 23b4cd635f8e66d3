/*
 * Writes each message to standard output, flushed at once; level 1 then throws FatalMessage.
 */
#include "gui/shell/MessageSink.h"

#include <cstdio>

namespace ravol {

void message_sink(const std::string& text, int32_t level) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    if (level == 1) throw FatalMessage{};
}

}  // namespace ravol
