#pragma once

#include "kernel/foundation/facies/RGBColor.h"

namespace ravol {

class Well;

/// The colour rules the views share, free of any drawing: the erodibility and topography ramps,
/// the whitening of columns above the upper limit and the colour of a conditioning well.
class ViewColors {
public:
    /// Ramp of a column's current erodibility: dark grey at or below 0, light grey above 2e-7,
    /// red to orange, yellow, green and olive between; each interval holds its upper key.
    static RGBColor erodibility(double e);
    /// Ramp of a relative top z [m] between zmin and zmax: dark grey at or below zmin, magenta
    /// above zmax, from deep blue through green, pale yellow and brown to near white by quarters.
    static RGBColor topography(double z, double zmin, double zmax);
    /// Each component moved 70 % of the way to white.
    static RGBColor whitened(const RGBColor& color);
    /// A well steered by a channel point it slows (red) or speeds (blue or cyan); once honoured
    /// magenta in a label; otherwise black in a label, grey elsewhere.
    static RGBColor well(const Well& well, bool highlight);
};

}  // namespace ravol
