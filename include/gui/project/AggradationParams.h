#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "kernel/foundation/random/DistributionParams.h"
#include "kernel/foundation/random/TimeProcessParams.h"

namespace ravol {

class JournalReader;
class JournalWriter;
template <class Record>
class KeywordField;

/// The aggradation group: how the floodplain or the turbiditic basin builds up between channel
/// migrations (none, draping, overbank flow, ghost migration or erosion), how often and how thick,
/// and the coefficients of the overbank and levee deposits. The system type is asked of the
/// parameter store at each use: the peatland proportion belongs to fluvial systems only.
/// Its journal section "Aggradation" is the same in the static part and in every sequence.
/// The operations that answer a bool answer true on failure.
struct AggradationParams {
    /// The kernel's defaults for the current system type.
    AggradationParams();

    /// 0 none, 1 draping, 2 overbank flow, 3 ghost migration, 4 erosive (`AG_TYPE`)
    int32_t type = 0;
    /// Thickness exponential decrease [m] (`AG_EXP_DEC_THICK`)
    double thicknessDecrease = 0.0;
    /// Levee width [multiple of the channel width] (`AG_LV_WIDTH`)
    double leveeWidth = 0.0;
    /// The thickness decrease is randomized (`AG_RAND_LAMBDA`).
    bool randomizeLambda = false;
    /// When aggradation events happen (`AG_OB_FREQ`, `AG_OB_PERIOD`, `AG_OB_POISSON`)
    TimeProcessParams occurrence;
    /// Thickness of one event [m] (`AG_OB_DIST` and its seven values)
    DistributionParams thickness;
    /// Wetland (peatland) proportion, fluvial systems only [%] (`AG_OB_PEAT`)
    double peatlandProportion = 0.0;
    /// Draping (fluvial) or pelagic intensity [m per 10000 iterations] (`AG_OB_PEL_DRAP_INT`)
    double drapingIntensity = 0.0;
    /// Facies that drapes: 0 undefined, 12 draping, 13 pelagic (`AG_DRAP`)
    int32_t drapingFacies = 0;
    /// Turbidite aggradation height coefficient (`AG_TURB_HEIGHT_COEF`)
    double turbiditeHeightCoef = 0.0;

    /// The fields the parameter store holds, each with its keyword or set of keywords.
    static std::span<const KeywordField<AggradationParams>> keywordFields();

    /// The kernel's current values; the peatland proportion only in a fluvial system.
    void fromKernel();
    /// Sets the keywords without any range check (the kernel checks them when a sequence starts),
    /// the peatland proportion only in a fluvial system; true only when no kernel is installed.
    /// `initial` is not used by this group.
    bool applyToKernel(bool initial) const;
    /// Starts at `typeWord` when the caller has already read it (a journal without the grain-size
    /// sections), otherwise at the type read here. Reads the journals without the turbidite
    /// coefficient (a bool after the levee width) and takes any failure before the draping facies
    /// for a journal without it, which then reads as undefined with success. Unknown words are
    /// logged; an unknown draping word fails. `initial` is not used by this group.
    bool readJournal(JournalReader& reader, const std::string& typeWord, bool initial);
    /// A type or a draping facies outside the tables is written "none" or "undefined".
    void writeJournal(JournalWriter& writer) const;

private:
    bool readType(JournalReader& reader, const std::string& typeWord, std::string& next);
    bool readCoefficient(JournalReader& reader, const std::string& word, bool failed);
    bool readEvents(JournalReader& reader);
    bool readDrapingFacies(JournalReader& reader);
};

}  // namespace ravol
