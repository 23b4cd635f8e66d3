/*
 * Checks that the sink writes its text with nothing added, and that code 1 throws only after the
 * text is out, while codes 2 and 6 return.
 */
#include "gui/shell/MessageSink.h"

#include <gtest/gtest.h>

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
    // Starts at 0 so that a call that does not throw fails the check for -1.
    int32_t code = 0;
    try {
        message_sink("fatal text\n", 1);
    } catch (const FatalMessage& fatal) {
        code = fatal.code;
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "fatal text\n");
    EXPECT_EQ(code, -1);
}

}  // namespace
}  // namespace ravol
