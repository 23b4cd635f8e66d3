// The uniform distribution dialog reads bounds given the wrong way round swapped, with one warning.
#include "gui/panels/UniformDistributionInputDialog.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "gui/widgets/NumericControl.h"
#include "support/RecordingBoxes.h"
#include "support/gui/DialogFiller.h"
#include "support/gui/GuiTestSupport.h"

namespace ravol {
namespace {

const std::string SWAPPED = "Uniform Distribution: Minimum > Maximum\nMinimum and Maximum are interchanged";

// The dialog is filled and closed with OK first, and the bounds are read afterwards; the order is
// put right in getValues, not on closing.
TEST(UniformDistributionInputDialog, OkReadsBothBoundsAndSwapsThemWhenTheMinimumIsAbove) {
    struct Case {
        const char* min;
        const char* max;
        std::array<double, 2> read;
        bool warned;
    };
    // An empty field reads as 1e30. An empty maximum is therefore an open upper end, while an
    // empty minimum over 10 counts as above it and comes back as {10, 1e30} with the warning.
    // Equal bounds are in order.
    const std::vector<Case> cases = {
        {"5", "2", {2, 5}, true},    {"3", "3", {3, 3}, false},    {"-4.5", "-1", {-4.5, -1}, false},
        {"1", "", {1, 1e30}, false}, {"", "10", {10, 1e30}, true},
    };
    for (const Case& c : cases) {
        UniformDistributionInputDialog dialog({0, 1}, nullptr);
        // Set up before ShowModal, which blocks until the dialog ends.
        const test::DialogFiller filler([&](wxDialog*) {
            dialog.minField()->ChangeValue(c.min);
            dialog.maxField()->ChangeValue(c.max);
        });
        ASSERT_EQ(dialog.ShowModal(), wxID_OK);
        // Recording starts after the dialog has closed, so the boxes counted are those getValues
        // raises.
        const test::RecordingBoxes boxes;
        std::array<double, 2> read = {-7, -7};
        dialog.getValues(read);
        EXPECT_EQ(read, c.read) << c.min << " " << c.max;
        ASSERT_EQ(boxes.boxes().size(), c.warned ? 1u : 0u) << c.min << " " << c.max;
        if (c.warned) {
            EXPECT_EQ(boxes.boxes()[0].text, SWAPPED);
            EXPECT_EQ(boxes.boxes()[0].title, "Warning!");
            EXPECT_FALSE(boxes.boxes()[0].question);
        }
    }
}

}  // namespace
}  // namespace ravol
