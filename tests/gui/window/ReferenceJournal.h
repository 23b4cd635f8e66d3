#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace ravol::test {

/// Journals made from the project's reference journal (the small domain, the seed 4242).
inline const std::string ITERATIONS = "Number of iterations for this sequence";
inline const std::string WIDTH = "Channel / Width (m)";

/// The journal text with the value of its first line labelled `label` replaced.
inline std::string withValue(std::string journal, const std::string& label, const std::string& value) {
    const size_t comment = journal.find("# " + label + "\n");
    EXPECT_NE(comment, std::string::npos) << label;
    const size_t start = journal.rfind('\n', comment) + 1;
    std::string column = value;
    column.resize(std::max<size_t>(16, value.size() + 1), ' ');
    return journal.replace(start, comment - start, column);
}

/// The values of every line labelled `label`, in order.
inline std::vector<std::string> valuesOf(const std::string& journal, const std::string& label) {
    std::vector<std::string> values;
    std::istringstream lines(journal);
    for (std::string line; std::getline(lines, line);) {
        if (line.ends_with("# " + label)) values.push_back(line.substr(0, line.find(' ')));
    }
    return values;
}

/// The reference journal's static part followed by one sequence per count, the last one with a
/// wider channel.
inline std::string journalOf(const std::vector<int>& counts) {
    const std::string reference = test::TempDir::read(RAVOL_TEST_DATA_DIR "/project/fluvial-300.jnl");
    const size_t split = reference.find("\n\n") + 1;
    std::string journal = reference.substr(0, split);
    for (size_t i = 0; i < counts.size(); ++i) {
        std::string sequence = withValue(reference.substr(split), ITERATIONS, std::to_string(counts[i]));
        if (i + 1 == counts.size()) sequence = withValue(sequence, WIDTH, "35");
        journal += sequence;
    }
    return journal;
}

}  // namespace ravol::test
