#pragma once

#include <string>

namespace ravol {

class SectionLines;

/// Keywords of a batch file that act only beside another one: a map's conversion needs the map, user
/// classes and conditioning settings need a well file, a block setting needs the block's cell height,
/// the non-expert inference needs its three targets. Such a keyword, given with a value other than its
/// "off" one while its siblings are not given (with a value other than theirs), asks for what cannot
/// happen: the batch is refused at its line. An upper limit or wells the run already has count as
/// siblings wherever they come from: an earlier sequence or a loaded state.
class KeywordSiblings {
public:
    /// Whether the run has a limit or wells before a section's own lines act: known at load, or known
    /// only once a state is loaded.
    enum class Has { NO, YES, LOADED_STATE };

    /// What the run has that a section's keyword may act on.
    struct RunHas {
        Has upperLimit = Has::NO;
        Has wells = Has::NO;
    };

    /// The refusal of the first such keyword of the global section, empty when there is none.
    static std::string globalRefusal(const SectionLines& global, const RunHas& has);
    /// The same for a sequence section, some of whose siblings stand in the global section.
    static std::string sequenceRefusal(const SectionLines& global, const SectionLines& sequence,
                                       const RunHas& has);
    /// True when `lines` give `key` a value that asks for something (not its "off" value).
    static bool asks(const SectionLines& lines, const std::string& key);
};

}  // namespace ravol
