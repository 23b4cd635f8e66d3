/*
 * Checks the sink that takes message text with a level. Text goes to an optional display first and
 * then to standard output, and level 1 raises FatalMessage only after both have it.
 */
#include "gui/console/MessageSink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ravol {
namespace {

TEST(MessageSink, WritesTheTextUnchangedToStandardOutput) {
    testing::internal::CaptureStdout();
    message_sink("##  ERROR  ## : disk full\n", 2);
    message_sink("plain", 6);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "##  ERROR  ## : disk full\nplain");
}

TEST(MessageSink, AFatalMessageIsWrittenBeforeItRaises) {
    testing::internal::CaptureStdout();
    // Starts at 0 so that the -1 expected below also proves the exception was raised.
    int32_t code = 0;
    try {
        message_sink("fatal text\n", 1);
    } catch (const FatalMessage& fatal) {
        code = fatal.code;
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "fatal text\n");
    EXPECT_EQ(code, -1);
}

TEST(MessageSink, TheDisplayShowsEveryMessageBeforeTheConsoleAndBeforeAFatalRaise) {
    std::vector<std::string> shown;
    // The display holds a reference to the local list, so it must be removed before the test
    // returns. The message sent after the removal reaches the console but not the list.
    set_message_display([&shown](const std::string& text) { shown.push_back(text); });
    testing::internal::CaptureStdout();
    message_sink("    Info      : hello\n", 4);
    EXPECT_THROW(message_sink("### FATAL ### : stop\n", 1), FatalMessage);
    set_message_display(nullptr);
    message_sink("after\n", 4);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "    Info      : hello\n### FATAL ### : stop\nafter\n");
    EXPECT_EQ(shown, (std::vector<std::string>{"    Info      : hello\n", "### FATAL ### : stop\n"}));
}

}  // namespace
}  // namespace ravol
