#include "gui/console/MessageSink.h"

#include <cstdio>
#include <utility>

namespace ravol {
namespace {

MessageDisplay& display() {
    static MessageDisplay installed;
    return installed;
}

}  // namespace

void set_message_display(MessageDisplay display_) {
    display() = std::move(display_);
}

void message_sink(const std::string& text, int32_t level) {
    if (display()) display()(text);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    if (level == 1) throw FatalMessage{};
}

}  // namespace ravol
