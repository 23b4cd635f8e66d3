// The users guide's chapter of batch keywords, as the build writes it from the kernel's tables: every
// keyword a batch file may hold has its row, with the kernel's own default and range.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/batch/BatchRunner.h"
#include "kernel/batch/BatchSequence.h"
#include "kernel/foundation/parameters/ParameterTable.h"

namespace ravol {
namespace {

// A file that can't be opened gives an empty string and no error, so callers must check for that
// before searching the text. Binary mode keeps line ends as they are stored, and rowOf matches on
// a bare newline.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The cells of the table row of a keyword, from its keyword cell on; empty when it has none.
std::vector<std::string> rowOf(const std::string& chapter, const std::string& keyword) {
    // The closing backtick and newline make the match exact, so a keyword that is only the
    // beginning of a longer one can't find the longer one's row.
    const std::string start = "|`" + keyword + "`\n";
    const size_t at = chapter.find(start);
    if (at == std::string::npos) return {};
    std::vector<std::string> cells;
    std::istringstream lines(chapter.substr(at));
    // Each line is one cell, and the row ends at the first blank line or at the end of the
    // chapter.
    for (std::string line; std::getline(lines, line) && !line.empty();) cells.push_back(line);
    return cells;
}

// Joins the four keyword lists and keeps repeats, so the size counts entries, not distinct names.
std::vector<std::string> everyBatchKeyword() {
    std::vector<std::string> keywords = BatchRunner::globalKeywords();
    for (const std::string& keyword : BatchSequence::sectionKeywords()) keywords.push_back(keyword);
    for (const KeywordRow& row : ParameterTable::domainGridRows()) keywords.emplace_back(row.keyword);
    for (const KeywordRow& row : ParameterTable::rows()) keywords.emplace_back(row.keyword);
    return keywords;
}

TEST(UsersGuideKeywords, EveryKeywordOfABatchFileHasItsRowInTheGuide) {
    const std::string chapter = readText(RAVOL_GUIDE_KEYWORDS);
    ASSERT_FALSE(chapter.empty()) << "the build writes " << RAVOL_GUIDE_KEYWORDS;
    const std::vector<std::string> keywords = everyBatchKeyword();
    // Without this floor, a keyword list that came back empty or cut short would let the loop
    // below pass with little or nothing checked.
    ASSERT_GT(keywords.size(), 150u);
    for (const std::string& keyword : keywords) {
        const std::vector<std::string> row = rowOf(chapter, keyword);
        ASSERT_GE(row.size(), 4u) << keyword << " has no row";
        // A cell with no text is a line holding the bar alone.
        for (const std::string& cell : row) EXPECT_NE(cell, "|") << keyword << " has an empty cell";
    }
    EXPECT_NE(readText(RAVOL_GUIDE_SOURCE).find("include::{generated}/keywords.adoc[]"), std::string::npos)
        << "the guide holds the chapter";
}

TEST(UsersGuideKeywords, TheParameterRowsShowTheKernelsDefaultsAndRanges) {
    const std::string chapter = readText(RAVOL_GUIDE_KEYWORDS);
    const struct {
        const char* keyword;
        const char* defaults;
        const char* range;
    } cases[] = {
        {"CHNL_WIDTH", "|30 (turbidite, lobes: 800)",
         "|5 to 500 (turbidite, lobes: 20 to 4000); refused beyond 0 to 100000"},
        {"DOMAIN_NX", "|251", "|20 to 5000; refused beyond 2 to 100000"},
        {"AV_LV_OB", "|0", "|0 or 1"},
        {"AG_EXP_DEC_THICK", "|919 (turbidite, lobes: 8107)",
         "|≥ 5 (turbidite, lobes: ≥ 100); refused beyond 0 to 100000"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> row = rowOf(chapter, c.keyword);
        // The fixed size guards the indexes below: cell 0 is the keyword, cell 2 the default and
        // cell 3 the range.
        ASSERT_EQ(row.size(), 5u) << c.keyword;
        EXPECT_EQ(row[2], c.defaults) << c.keyword;
        EXPECT_EQ(row[3], c.range) << c.keyword;
    }
}

}  // namespace
}  // namespace ravol
