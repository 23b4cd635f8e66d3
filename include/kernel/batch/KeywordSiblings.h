#pragma once

#include <string>

namespace ravol {

class SectionLines;

/// Keywords of a batch file that act only beside another one: a map's conversion needs the map, user
/// classes and conditioning settings need a well file, a block setting needs the block's cell height.
/// Such a keyword, given with a value other than its "off" one while none of its siblings is given
/// (with a value other than theirs), asks for what cannot happen: the batch is refused at its line.
class KeywordSiblings {
public:
    /// The refusal of the first such keyword of the global section, empty when there is none.
    static std::string globalRefusal(const SectionLines& global);
    /// The same for a sequence section, some of whose siblings stand in the global section.
    static std::string sequenceRefusal(const SectionLines& global, const SectionLines& sequence);
};

}  // namespace ravol
