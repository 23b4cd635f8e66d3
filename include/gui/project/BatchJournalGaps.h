#pragma once

#include <string>
#include <vector>

namespace ravol {

struct BatchSettings;

/// What a batch file does that a project's journal cannot record, found in its loaded settings
/// before it runs: a saved state loaded from outside, a topography or centerline replaced, an
/// upper limit that erodes the deposits or steers the erodibility (the journal holds only a limit
/// that stops the run), facies erased after a sequence, a basement topography. Each is one line
/// that names the sequence as the batch's messages number it, what it does and its keyword.
class BatchJournalGaps {
public:
    /// Empty when the journal records the whole batch.
    static std::vector<std::string> of(const BatchSettings& settings);
};

}  // namespace ravol
