#pragma once

#include <cstdint>
#include <string>

namespace ravol {

class JournalReader;
class JournalWriter;

/// The imported-surface group: a surface (a constant elevation or a grid file) and what a sequence
/// does with it, the facies that fills up to it, and the erosive surface and tectonic map files.
/// Only the operation reaches the parameter store, as `ZUL_TYPE`; the project hands over the rest.
/// File names are plain names inside the project's folders; an empty name means no file.
/// Its journal section "Surface" holds seven items, in the static part and in every sequence.
/// The operations that answer a bool answer true on failure.
struct SurfaceParams {
    /// The operation that makes the surface the upper limit.
    static constexpr int32_t EXCEED = 0;

    /// 0 none, 1 constant elevation, 2 grid file
    int32_t type = 0;
    /// 0 exceed (the surface is the upper limit: the run stops once the deposits exceed it),
    /// 1 replace, 2 aggrade, 3 erode down ("erode_top"), 4 erode up ("erode_bottom")
    int32_t operation = 0;
    /// Facies code that the replace and aggrade operations fill with: 0 undefined, 2 point bar,
    /// 7 levee, 8 overbank, 9 mud plug, 10 hemipelagic plug, 11 wetland, 12 draping, 13 pelagic
    int32_t fillingFacies = 0;
    /// Elevation of a constant surface [m]; 1e30 when unset
    double constantElevation = 0.0;
    std::string surfaceFile;
    std::string tectonicFile;
    std::string erosiveFile;

    /// A kernel with an upper limit makes the operation exceed; nothing else changes.
    void fromKernel();
    /// `ZUL_TYPE` 1 (stop at the upper limit) for the exceed operation, 0 otherwise, whatever the
    /// type; true only when no kernel is installed. `initial` is not used by this group.
    bool applyToKernel(bool initial) const;
    /// Reads the seven items, and the six of journals older than erosive surfaces with a warning.
    /// Unknown words are logged and fail; a failure always empties the tectonic file. A "*" keeps
    /// the elevation or a file; in place of a word it leaves the previous word to be tested.
    bool readJournal(JournalReader& reader);
    /// "none" stands for an empty file name, and for the surface file of any type but a grid file.
    void writeJournal(JournalWriter& writer) const;

private:
    bool readSurface(JournalReader& reader, std::string& word);
    bool readErosiveAndFacies(JournalReader& reader, std::string& word, bool failed);
};

}  // namespace ravol
