/*
 * Checks where message boxes go. While a RecordingBoxes object lives, it receives each box and
 * answers the questions from its list; without one, the text goes to standard error and questions
 * are answered no.
 */
#include "gui/console/MessageBoxes.h"

#include <gtest/gtest.h>

#include "support/RecordingBoxes.h"

namespace ravol {
namespace {

TEST(MessageBoxes, AnInstalledPresenterSeesEveryBoxAndAnswersTheQuestions) {
    // Two answers serve three questions: the first gets true, the second false, and the third
    // finds the list empty and gets false.
    test::RecordingBoxes boxes({true, false});
    MessageBoxes::show("Cannot open the project", "Error!");
    EXPECT_TRUE(MessageBoxes::ask("Discard the current project?"));
    EXPECT_FALSE(MessageBoxes::ask("Overwrite?", "Warning!"));
    EXPECT_FALSE(MessageBoxes::ask("Answers ran out"));
    ASSERT_EQ(boxes.boxes().size(), 4u);
    EXPECT_TRUE(boxes.shown("Error!", "Cannot open the project"));
    EXPECT_FALSE(boxes.boxes()[0].question);
    EXPECT_EQ(boxes.boxes()[1].title, "Confirm");
    EXPECT_TRUE(boxes.boxes()[1].question);
    EXPECT_FALSE(boxes.boxes()[1].ok_cancel);
}

TEST(MessageBoxes, AConfirmationIsAQuestionAnsweredByOkOrCancel) {
    test::RecordingBoxes boxes({true, false});
    EXPECT_TRUE(MessageBoxes::confirm("Close them all?", "Watch out!"));
    EXPECT_FALSE(MessageBoxes::confirm("Close them all?", "Watch out!"));
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].title, "Watch out!");
    EXPECT_TRUE(boxes.boxes()[0].question);
    // This flag tells a confirmation from a plain question, for which the test above expects
    // false.
    EXPECT_TRUE(boxes.boxes()[0].ok_cancel);
}

// No recorder is created here, so the boxes take the unattended path. Each one becomes a single
// line: title, blank, text.
TEST(MessageBoxes, UnattendedBoxesGoToStandardErrorAndQuestionsAnswerNo) {
    testing::internal::CaptureStderr();
    MessageBoxes::show("Disk full", "Error!");
    const bool answer = MessageBoxes::ask("Go on?");
    const bool confirmed = MessageBoxes::confirm("Close them all?", "Watch out!");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error! Disk full\nConfirm Go on?\nWatch out! Close them all?\n");
    EXPECT_FALSE(answer);
    EXPECT_FALSE(confirmed);
}

}  // namespace
}  // namespace ravol
