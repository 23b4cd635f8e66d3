// LAS files drawn over what LAS 2.0 allows are read to the extent their rows and header give, or refused
// with a reason the users guide's table of LAS refusals lists. The seed is drawn at each run and printed;
// RAVOL_PROPERTY_SEED replays one, RAVOL_PROPERTY_CASES sets the number of cases (bench/scripts/las-files).
// Every refusal the reader's source writes is in that table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "kernel/wells/Core.h"
#include "kernel/wells/LasFileGenerator.h"
#include "support/TempDir.h"

namespace ravol {
namespace {
// Named, as the test programs are built from their sources joined.
namespace las_property {

constexpr int CI_CASES = 200;

/// A message of the users guide's table of LAS refusals, as written and as a pattern in which "..."
/// and a <name> stand for any text.
struct ListedRefusal {
    std::string written;
    std::regex pattern;
};

std::vector<ListedRefusal> guideRefusals() {
    std::ifstream guide(std::string(RAVOL_EXAMPLES_DIR) + "/../doc/usersguide.adoc");
    const std::string text((std::istreambuf_iterator<char>(guide)), std::istreambuf_iterator<char>());
    const size_t table = text.find("|===", text.find("It refuses what it does not take"));
    const size_t end = text.find("|===", table + 4);
    std::vector<ListedRefusal> patterns;
    if (table == std::string::npos || end == std::string::npos) return patterns;
    std::istringstream rows(text.substr(table, end - table));
    const std::regex quoted("`([^`]+)`");
    const std::regex wildcard(R"(\.\.\.|<[^>]+>)");
    const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    for (std::string row; std::getline(rows, row);) {
        const size_t message = row.find(" |");
        if (message == std::string::npos) continue;
        const std::string cell = row.substr(message + 2);
        for (std::sregex_iterator it(cell.begin(), cell.end(), quoted), none; it != none; ++it) {
            // A `+...+` span is written as it reads, without typographic quotes.
            std::string written = (*it)[1];
            if (written.size() > 1 && written.front() == '+' && written.back() == '+')
                written = written.substr(1, written.size() - 2);
            std::string pattern;
            size_t from = 0;
            for (std::sregex_iterator w(written.begin(), written.end(), wildcard); w != none; ++w) {
                const std::string part = written.substr(from, static_cast<size_t>(w->position()) - from);
                pattern += std::regex_replace(part, special, R"(\$&)") + R"([\s\S]*)";
                from = static_cast<size_t>(w->position() + w->length());
            }
            pattern += std::regex_replace(written.substr(from), special, R"(\$&)");
            patterns.push_back({written, std::regex(pattern)});
        }
    }
    return patterns;
}

uint64_t propertySeed() {
    if (const char* given = std::getenv("RAVOL_PROPERTY_SEED")) return std::strtoull(given, nullptr, 10);
    return (static_cast<uint64_t>(std::random_device()()) << 32) | std::random_device()();
}

int propertyCases() {
    const char* given = std::getenv("RAVOL_PROPERTY_CASES");
    return given ? std::atoi(given) : CI_CASES;
}

/// The file with its line ends shown, for a failing case.
std::string shown(const std::string& text) {
    std::string result;
    for (const char c : text)
        result += c == '\r' ? std::string("\\r") : c == '\t' ? std::string("\\t") : std::string(1, c);
    return result;
}

/// What the reader made of case `c`, or why it differs from what the file gives.
std::string difference(const test::LasFileCase& c, bool read, const Core& core) {
    const std::string& message = core.getMessage();
    if (!c.refusals.empty()) {
        if (read) return "read, though it should have been refused";
        const bool expected =
            std::any_of(c.refusals.begin(), c.refusals.end(),
                        [&](const std::string& start) { return message.rfind(start, 0) == 0; });
        return expected ? "" : "refused for another reason: " + message;
    }
    if (!read) return "refused: " + message;
    if (std::fabs(-core.getZ() - c.head) > 1e-6) return "head at MD " + std::to_string(-core.getZ());
    const std::vector<CoreSample>& samples = core.samples();
    if (samples.size() != c.bottoms.size()) return std::to_string(samples.size()) + " samples";
    for (size_t i = 0; i < samples.size(); ++i) {
        if (std::fabs(-samples[i]._bottom - c.bottoms[i]) > 1e-6)
            return "sample " + std::to_string(i) + " ends at MD " + std::to_string(-samples[i]._bottom);
        if (samples[i]._label + "/" + samples[i]._attribute != c.texts[i])
            return "sample " + std::to_string(i) + " reads " + samples[i]._label + "/" +
                   samples[i]._attribute;
    }
    return "";
}

TEST(LasWellFileProperty, FilesLasTwoAllowsAreReadToTheirExtentOrRefusedForAListedReason) {
    const uint64_t seed = propertySeed();
    const int cases = propertyCases();
    std::cout << "LAS files: seed " << seed << ", " << cases << " cases" << std::endl;
    const std::vector<ListedRefusal> listed = guideRefusals();
    ASSERT_FALSE(listed.empty()) << "no table of LAS refusals in the users guide";
    test::TempDir dir;
    test::LasFileGenerator generator(seed);
    std::map<std::string, int> outcomes;
    int failures = 0;
    for (int n = 0; n < cases && failures < 5; ++n) {
        const test::LasFileCase c = generator.next();
        Core core("W", nullptr);
        const bool read =
            core.readFromFile(dir.write("well.las", c.text), dir.write("trajectory.txt", c.trajectory));
        std::string fault = difference(c, read, core);
        const std::string& message = core.getMessage();
        const auto reason = std::find_if(listed.begin(), listed.end(), [&](const ListedRefusal& refusal) {
            return std::regex_match(message, refusal.pattern);
        });
        if (fault.empty() && !read && reason == listed.end())
            fault = "refused for a reason the guide does not list: " + message;
        ++outcomes[read ? "read" : reason == listed.end() ? message : "refused: " + reason->written];
        if (!fault.empty()) {
            ++failures;
            ADD_FAILURE() << "seed " << seed << ", case " << n << " (" << c.drawn << "): " << fault << "\n"
                          << shown(c.text) << "\ntrajectory:\n"
                          << c.trajectory;
        }
    }
    for (const auto& [outcome, count] : outcomes) std::cout << "  " << count << " " << outcome << std::endl;
}

/// The refusals the LAS reader's source writes, each as a pattern: the text of its string literals in
/// order, an expression between them or a line break (before the row a message shows) standing for any
/// text. Taken from every `failWith(message, ...)` and every literal that a function returns as the words
/// of a refusal.
std::vector<std::pair<std::string, std::regex>> readerRefusals() {
    std::ifstream source(std::string(RAVOL_EXAMPLES_DIR) + "/../src/kernel/wells/LasWellFile.cpp");
    const std::string text((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
    const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    std::vector<std::pair<std::string, std::regex>> refusals;
    for (const std::string opening : {"failWith(message,", "return \""}) {
        for (size_t at = text.find(opening); at != std::string::npos; at = text.find(opening, at + 1)) {
            std::string shown;
            std::string pattern;
            bool pending = false;  // any text since the last literal part
            const auto add = [&](const std::string& part) {
                if (part.empty()) return;
                if (pending) pattern += R"([\s\S]*)", shown += "...";
                pending = false;
                pattern += std::regex_replace(part, special, R"(\$&)");
                shown += part;
            };
            size_t i = at + opening.size() - (opening.back() == '"' ? 1 : 0);
            for (int depth = 0; i < text.size() && !(depth == 0 && (text[i] == ')' || text[i] == ';')); ++i) {
                if (text[i] == '(') ++depth;
                if (text[i] == ')') --depth;
                if (text[i] != '"') {
                    pending = pending || std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_';
                    continue;
                }
                std::string part;
                for (++i; i < text.size() && text[i] != '"'; ++i) {
                    if (text[i] != '\\') {
                        part += text[i];
                    } else if (text[++i] != 'n') {
                        part += text[i];
                    } else {
                        add(part);
                        part.clear();
                        pending = true;
                    }
                }
                add(part);
            }
            if (!shown.empty()) refusals.emplace_back(shown, std::regex(pattern));
        }
    }
    return refusals;
}

TEST(LasGuideTable, EveryRefusalTheReaderWritesIsInTheGuidesTable) {
    const std::vector<ListedRefusal> listed = guideRefusals();
    const std::vector<std::pair<std::string, std::regex>> refusals = readerRefusals();
    ASSERT_GT(refusals.size(), 40u) << "the reader's source was not found or not read";
    for (const auto& [shown, pattern] : refusals) {
        // Either the table writes the reader's words, any text in place of what the reader fills in, or
        // the table names in <> what the reader writes out ("Error when parsing <item>" for WRAP).
        const bool found = std::any_of(listed.begin(), listed.end(), [&](const ListedRefusal& refusal) {
            return std::regex_search(refusal.written, pattern) || std::regex_match(shown, refusal.pattern);
        });
        EXPECT_TRUE(found) << "the guide's table of LAS refusals does not list \"" << shown << "\"";
    }
}

}  // namespace las_property
}  // namespace
}  // namespace ravol
