#pragma once

#include <span>
#include <string>

#include "kernel/foundation/random/DistributionParams.h"

namespace ravol {

class JournalReader;
class JournalWriter;
template <class Record>
class KeywordField;

/// The channel group: the geometry of the simulated channel, its variable scale, the domain margin,
/// the flow direction, the slope, and where the initial centerline comes from (a file imported into
/// the project, or a point it is tossed from). The centerline fields never reach the parameter
/// store: the project takes them. Its journal section "Channel" is the same in the static part and
/// in every sequence. The operations that answer a bool answer true on failure.
struct NetworkParams {
    /// The kernel's defaults for the current system type; no centerline.
    NetworkParams();

    /// Channel width [m] (`CHNL_WIDTH`)
    double width = 0.0;
    /// Channel maximum depth [m] (`CHNL_MAX_DEPTH`)
    double maxDepth = 0.0;
    /// Domain margin [multiple of the channel width] (`CHNL_MARGIN`)
    double margin = 0.0;
    /// The initial centerline is read from `centerlineFile`, a plain name in the project's
    /// centerline folder. Never set together with `tossCenterline`.
    bool useCenterlineFile = false;
    std::string centerlineFile;
    /// The initial centerline is tossed from (`tossX`, `tossY`) [m].
    bool tossCenterline = false;
    double tossX = 0.0;
    double tossY = 0.0;
    /// Meander wavelength [m] (`CHNL_WAVELENGTH`)
    double wavelength = 0.0;
    /// Slope along the flow direction (`DOMAIN_SLOPE`)
    double slope = 0.0;
    /// Flow direction, clockwise, 90 from west to east [degrees] (`CHNL_FLW_DIR`)
    double flowDirection = 0.0;
    /// (`CHNL_DIM_FAC`)
    double dimensionFactor = 0.0;
    /// Channel variable scale [%] (`CHNL_SCALE_DIST` and its seven values)
    DistributionParams scale;

    /// The fields the parameter store holds, with the page's description of those the page shows.
    static std::span<const KeywordField<NetworkParams>> keywordFields();

    /// The kernel's current values; the centerline fields stay as they are.
    void fromKernel();
    /// Sets the keywords without any range check (the kernel checks them when a sequence starts);
    /// true only when no kernel is installed. `initial` is not used by this group.
    bool applyToKernel(bool initial) const;
    /// Reads the section and two older layouts: without the dimension factor (its kernel default
    /// then, also for a "*" in its place) and without the domain margin (12 then, whenever the
    /// scale cannot be read). "none" or an empty name means no centerline file.
    bool readJournal(JournalReader& reader);
    /// A file flag with the name "none" or an empty name writes no centerline.
    void writeJournal(JournalWriter& writer) const;
};

}  // namespace ravol
