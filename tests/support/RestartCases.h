#pragma once

// Drawing and comparing the cases of the restart properties: settings as users type them, from a
// seed that gives the same case with every standard library, and the saved states they end with.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "kernel/foundation/base/NumberText.h"

namespace ravol::test::restart {

/// Draws from a fully specified engine with its own arithmetic, so that a seed gives the same case
/// with every standard library.
class Draw {
public:
    explicit Draw(uint64_t seed) : _engine(seed) {}

    uint64_t below(uint64_t n) { return _engine() % n; }
    int64_t integer(int64_t low, int64_t high) { return low + static_cast<int64_t>(below(high - low + 1)); }
    double real(double low, double high) {
        return low + (high - low) * static_cast<double>(_engine() >> 11) * 0x1.0p-53;
    }
    /// A real rounded to `step`, as users type them.
    double typed(double low, double high, double step) { return std::round(real(low, high) / step) * step; }
    bool chance(double p) { return real(0.0, 1.0) < p; }

private:
    std::mt19937_64 _engine;
};

/// A value as users type it: ten significant digits at most.
inline std::string text(double value) {
    return NumberText::general(value, 10);
}

/// An expert keyword of a sequence, with the values users give it: from `low` to `high` by `step`.
struct ExpertKeyword {
    const char* name;
    double low;
    double high;
    double step;
};

/// The expert keywords of any run, and those that act only with conditioning wells.
inline constexpr ExpertKeyword EXPERT_KEYWORDS[] = {
    {"SCOUR_FACTOR", 1, 10, 0.5},       {"FRICTION_COEFF", 0.005, 0.05, 0.001},
    {"CURVATURE_PTS_NB", 1, 9, 1},      {"SINUOSITY_INTERVAL", 0, 30, 1},
    {"BANK_EROD_COEFF", 0, 1, 0.05},    {"NO_ABANDONED_CHANNEL_FILLING", 0, 1, 1},
    {"OLD_FILLING_ALGORITHM", 0, 1, 1},
};
inline constexpr ExpertKeyword CONDITIONING_KEYWORDS[] = {
    {"COND_MIG_WELLS_FACTOR", 1, 30, 1}, {"COND_AV_WELLS", 0, 1, 1},
    {"COND_WELLS_FORCE_AV", 0, 1, 1},    {"COND_WELLS_AV_MP", 0, 1, 1},
    {"COND_WELLS_BLOCK_AV", 0, 1, 1},    {"COND_WELLS_BLOCK_AV_RATIO", 0, 1, 0.05},
};

/// A line of that keyword with a value drawn as users type it.
inline std::string expertLine(Draw& draw, const ExpertKeyword& keyword) {
    return std::string(keyword.name) + " = " + text(draw.typed(keyword.low, keyword.high, keyword.step));
}

/// The expert lines of the sequences on the two sides of a cut. A sequence sets every expert keyword,
/// from its line or to the default, and a saved state holds none of them: the sequences after the cut
/// give them again, with the same value or another, or leave them out.
struct ExpertSides {
    std::vector<std::string> before;
    std::vector<std::string> after;
};

/// One to three keywords, the conditioning ones too with `wells`, each given on both sides with the
/// same value or another, or on one side only.
inline ExpertSides drawExpertSides(Draw& draw, bool wells) {
    std::vector<ExpertKeyword> keywords(std::begin(EXPERT_KEYWORDS), std::end(EXPERT_KEYWORDS));
    if (wells)
        keywords.insert(keywords.end(), std::begin(CONDITIONING_KEYWORDS), std::end(CONDITIONING_KEYWORDS));
    ExpertSides sides;
    const int64_t count = draw.integer(1, 3);
    for (int64_t k = 0; k < count; ++k) {
        const auto picked = keywords.begin() + static_cast<std::ptrdiff_t>(draw.below(keywords.size()));
        const ExpertKeyword keyword = *picked;
        keywords.erase(picked);
        const std::string line = expertLine(draw, keyword);
        // 0 to 3: the same value on both sides; 4 to 6: another after; 7 and 8: after only; 9: before only.
        const uint64_t form = draw.below(10);
        if (form <= 6 || form == 9) sides.before.push_back(line);
        if (form <= 3 || form == 7 || form == 8) sides.after.push_back(line);
        if (form >= 4 && form <= 6) sides.after.push_back(expertLine(draw, keyword));
    }
    return sides;
}

/// Every file of a saved state, by name, as `expected` holds it, byte for byte.
inline void expectSameStateFiles(const std::map<std::string, std::string>& expected,
                                 const std::map<std::string, std::string>& actual) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : expected) names.push_back(name);
    std::vector<std::string> actualNames;
    for (const auto& [name, bytes] : actual) actualNames.push_back(name);
    EXPECT_EQ(actualNames, names);
    for (const auto& [name, bytes] : expected) {
        const auto found = actual.find(name);
        EXPECT_TRUE(found != actual.end() && found->second == bytes) << name << " differs";
    }
}

}  // namespace ravol::test::restart
