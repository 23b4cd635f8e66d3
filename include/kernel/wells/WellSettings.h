#pragma once

namespace ravol {

/// The channel and conditioning values a conditioning well steers with, copied into every well
/// (and its children) before the first iteration of a sequence and after a reload.
/// Lengths in [m]; the flow direction as the cosine and sine of its angle in the grid's local frame.
struct WellSettings {
    /// Maximum channel depth D [m].
    double maxDepth = 0.0;
    /// Channel width W [m].
    double width = 0.0;
    /// Levee width [m].
    double leveeWidth = 0.0;
    /// Flow direction in the local frame.
    double flowCos = 1.0;
    double flowSin = 0.0;
    /// Non-sand intervals thinner than this between two sands count as undefined [m]; -1 is off.
    double closure = -1.0;
    /// Distance within which a well acts on the migrating channel [m].
    double migrationDistance = 0.0;
};

}  // namespace ravol
