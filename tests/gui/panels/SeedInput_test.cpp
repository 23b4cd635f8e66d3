/*
 * Checks how the seed panel reads, shows and replaces a seed, working through its first numeric
 * field. A known seed is put into the shared kernel parameters before the panel is built, because
 * that is the value the panel falls back on; the earlier one is restored afterwards. Each case
 * opens its own box recorder before calling the panel, so warnings are counted per case and none
 * has to be answered by hand.
 */
#include "gui/panels/SeedInput.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <cstdint>
#include <string>

#include "gui/console/KernelAccess.h"
#include "gui/widgets/NumericControl.h"
#include "interface/iParameters.h"
#include "support/RecordingBoxes.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"

namespace ravol {
namespace {

constexpr int32_t KERNEL_SEED = 4242;
const char* const WARNING = "Seed value greater than maximum => reset to previous";

class SeedInputTest : public testing::Test {
protected:
    void SetUp() override {
        _saved = KernelAccess::parameters()->getInt("SIM_SEED");
        KernelAccess::parameters()->setInt("SIM_SEED", KERNEL_SEED);
        _frame = new wxFrame(nullptr, wxID_ANY, "seed");
        _input = new SeedInput(165426111, _frame, wxID_ANY, wxDefaultPosition, wxSize(80, -1),
                               wxTAB_TRAVERSAL, "Seed Input Panel");
        _field = test::findWindows<NumericControl>(_input).at(0);
    }
    void TearDown() override {
        _frame->Destroy();
        test::pumpEvents();
        KernelAccess::parameters()->setInt("SIM_SEED", _saved);
    }

    int32_t _saved = 0;
    wxFrame* _frame = nullptr;
    SeedInput* _input = nullptr;
    NumericControl* _field = nullptr;
};

struct TypedCase {
    const char* typed;
    int32_t read;
    bool warned;
};

TEST_F(SeedInputTest, ATypedSeedIsReadBackOrReplacedByTheKernelsWithAWarning) {
    // The largest int32_t, 2147483647, is refused and one less is the highest seed accepted.
    // Negative, fractional, empty and non-numeric texts get the same warning as one that is too
    // large, while "1.2e1" passes because its value is the whole number 12.
    const TypedCase cases[] = {
        {"2147483646", 2147483646, false},
        {"1", 1, false},
        {"2147483647", KERNEL_SEED, true},
        {"99999999999", KERNEL_SEED, true},
        {"", KERNEL_SEED, true},
        {"abc", KERNEL_SEED, true},
        {"-5", KERNEL_SEED, true},
        {"12.7", KERNEL_SEED, true},
        {"1.2e1", 12, false},
    };
    EXPECT_EQ(_field->GetValue(), "165426111") << "the initial seed";
    for (const TypedCase& c : cases) {
        const test::RecordingBoxes boxes;
        _field->ChangeValue(c.typed);
        int32_t seed = 0;
        // The result is true even when the typed seed was replaced, so a caller cannot learn of
        // the replacement from it.
        EXPECT_TRUE(_input->getSeed(seed)) << c.typed;
        EXPECT_EQ(seed, c.read) << c.typed;
        // An accepted text stays as typed, so "1.2e1" is not rewritten as 12. A refused one gives
        // way to the kernel's 4242 in the field as well as in the result.
        EXPECT_EQ(_field->GetValue().utf8_string(), c.warned ? std::to_string(KERNEL_SEED) : c.typed)
            << c.typed;
        ASSERT_EQ(boxes.boxes().size(), c.warned ? 1u : 0u) << c.typed;
        EXPECT_EQ(boxes.shown("Warning!", WARNING), c.warned) << c.typed;
    }
}

TEST_F(SeedInputTest, AShownSeedOfTheUnsetIntegerBecomesTheKernelsWithAWarning) {
    const struct {
        int32_t seed;
        const char* shown;
        bool warned;
    } cases[] = {{2147483646, "2147483646", false}, {2147483647, "4242", true}, {7, "7", false}};
    // The same limit applies to a seed set by the program: 2147483647 is never displayed, and the
    // field shows 4242 instead.
    for (const auto& c : cases) {
        const test::RecordingBoxes boxes;
        _input->setSeed(c.seed);
        EXPECT_EQ(_field->GetValue(), c.shown) << c.seed;
        EXPECT_EQ(boxes.shown("Warning!", WARNING), c.warned) << c.seed;
        EXPECT_EQ(boxes.boxes().size(), c.warned ? 1u : 0u) << c.seed;
    }
}

}  // namespace
}  // namespace ravol
