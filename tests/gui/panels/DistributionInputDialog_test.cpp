// The normal and lognormal dialogs correct impossible values on reading and say so.
#include "gui/panels/DistributionInputDialog.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "gui/panels/GaussianDistributionInputDialog.h"
#include "gui/panels/LognormalDistributionInputDialog.h"
#include "gui/widgets/NumericControl.h"
#include "support/RecordingBoxes.h"
#include "support/gui/DialogFiller.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/KernelLog.h"

namespace ravol {
namespace {

// The warnings are compared in full, line break included, so a change of wording in a dialog has
// to be repeated here.
const std::string NORMAL_DEVIATION = "A Normal Distribution: St. Dev < 0\nSt. Dev. is multiplied by -1.";
const std::string LOGNORMAL_MEAN = "Lognormal Distribution: Mean <= 0\nMean has been set to 1.";
const std::string LOGNORMAL_DEVIATION =
    "A Lognormal Distribution: St. Dev < 0\nSt. Dev. is multiplied by -1.";

// One dialog run. The pairs hold the mean first and the deviation second. Warnings are message
// boxes for the user; errors are lines in the kernel log, and the two lists are independent.
struct Case {
    const char* what;
    bool lognormal;
    std::array<double, 2> initial;
    const char* typedMean;  // null: left as shown
    const char* typedDeviation;
    std::array<double, 2> read;
    std::vector<std::string> warnings;
    std::vector<std::string> errors;
};

// A negative deviation changes sign in both dialogs, but a mean of zero or less is replaced by 1
// only in the lognormal one. A normal mean of -2 is therefore returned as it is, with a log line
// and no warning. Emptied or unreadable fields give 1e30, which is positive and so passes both
// corrections.
const std::vector<Case> CASES = {
    {"lognormal, both negative",
     true,
     {-2, -0.5},
     nullptr,
     nullptr,
     {1, 0.5},
     {LOGNORMAL_MEAN, LOGNORMAL_DEVIATION},
     {"Number must be positive: '-2'", "Number must be positive: '-0.5'"}},
    {"normal, negative deviation",
     false,
     {2, -1},
     nullptr,
     nullptr,
     {2, 1},
     {NORMAL_DEVIATION},
     {"Number must be positive: '-1'"}},
    {"normal, negative mean",
     false,
     {-2, 1},
     nullptr,
     nullptr,
     {-2, 1},
     {},
     {"Number must be positive: '-2'"}},
    {"lognormal, zero mean typed", true, {2, 1}, "0", nullptr, {1, 1}, {LOGNORMAL_MEAN}, {}},
    {"normal, zero mean typed", false, {2, 1}, "0", nullptr, {0, 1}, {}, {}},
    {"lognormal, plain values", true, {2.5, 0.75}, nullptr, nullptr, {2.5, 0.75}, {}, {}},
    {"lognormal, emptied fields", true, {2, 1}, "", "", {1e30, 1e30}, {}, {}},
    // Never read as its first characters.
    {"normal, unreadable mean",
     false,
     {2, 1},
     "3.5.1",
     nullptr,
     {1e30, 1},
     {},
     {"Refused Normal Distribution Definition / Mean: '3.5.1' is not a number"}},
};

TEST(DistributionInputDialog, OkReadsBothFieldsAndCorrectsWhatNoDistributionCanHave) {
    for (const Case& c : CASES) {
        // Held through the common base so that filling and showing are the same for both; only
        // reading needs the concrete class.
        std::unique_ptr<DistributionInputDialog> dialog;
        if (c.lognormal) {
            dialog = std::make_unique<LognormalDistributionInputDialog>(c.initial, nullptr);
        } else {
            dialog = std::make_unique<GaussianDistributionInputDialog>(c.initial, nullptr);
        }
        // Runs while ShowModal is waiting, so it has to be set up before that call. It captures
        // the dialog by reference, and the dialog outlives it in this loop.
        const test::DialogFiller filler([&](wxDialog*) {
            if (c.typedMean != nullptr) dialog->meanField()->ChangeValue(c.typedMean);
            if (c.typedDeviation != nullptr) dialog->deviationField()->ChangeValue(c.typedDeviation);
        });
        ASSERT_EQ(dialog->ShowModal(), wxID_OK) << c.what;
        // Both recorders start after the dialog has closed, so they hold just what reading the
        // values reports, not what showing or typing may have caused.
        const test::RecordingBoxes boxes;
        const test::KernelLog log;
        // No case expects -7, so an element that getValues leaves unwritten is noticed.
        std::array<double, 2> read = {-7, -7};
        if (c.lognormal) {
            // The static casts are valid because the same flag chose the class above.
            static_cast<LognormalDistributionInputDialog&>(*dialog).getValues(read);
        } else {
            static_cast<GaussianDistributionInputDialog&>(*dialog).getValues(read);
        }
        EXPECT_EQ(read, c.read) << c.what;
        std::vector<std::string> warnings;
        // Each correction must be a plain warning, not a question whose answer could change the
        // result.
        for (const MessageBoxRequest& box : boxes.boxes()) {
            EXPECT_EQ(box.title, "Warning!") << c.what;
            EXPECT_FALSE(box.question) << c.what;
            warnings.push_back(box.text);
        }
        EXPECT_EQ(warnings, c.warnings) << c.what;
        EXPECT_EQ(log.errors(), c.errors) << c.what;
    }
}

}  // namespace
}  // namespace ravol
