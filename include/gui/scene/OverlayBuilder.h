#pragma once

#include <string>
#include <vector>

namespace ravol {

class Domain;
struct ViewState;

/// A text at window pixels, from its left end or centred on x.
struct OverlayText {
    int x = 0;
    int y = 0;
    bool centred = false;
    std::string text;
};

/// A checkered scale bar in view coordinates: five boxes black and white in turn along the bar, a
/// white band beside them, the black outline with a tick at each end, and its length at window
/// pixels above its anchor.
struct ScaleBarShape {
    /// Drawn in a viewport of the whole canvas (the sections' bars), not the drawing area's.
    bool whole_canvas = false;
    /// x, y of four corners a box.
    std::vector<double> boxes;
    /// Grey of each box: 0 black, 1 white.
    std::vector<float> shades;
    /// x0 y0 x1 y1 a segment.
    std::vector<double> lines;
    OverlayText label;
};

/// What a canvas shows in pixels over its pictures, without drawing it: the line naming the view,
/// the scale bars, the upper-limit state, the ruler and the rubber-band rectangle. Reads the view
/// values and, for the aerial line's geographic coordinates, the domain.
class OverlayBuilder {
public:
    /// `long_scales`: a turbidite or lobe system, whose bars start longer; `upper_limit`: the system
    /// has an upper limit, whose shown or hidden state the aerial and 3-D views name.
    OverlayBuilder(const ViewState& view, const Domain* domain, bool long_scales, bool upper_limit);

    /// The line naming the view, its sections and exaggeration; none where nothing is to be said.
    std::vector<OverlayText> view_line() const;
    /// The horizontal or vertical scale bar of the aerial view or a section; false where the view has
    /// none or the canvas has no pixels yet.
    bool scale_bar(bool vertical, ScaleBarShape& bar) const;
    /// "Upper Limit: Shown" or "Hidden" at the top right; none where the view or system has none.
    std::vector<OverlayText> upper_limit_line() const;
    /// The ruler from its start to the pointer (kept on the start's row or column while Shift or
    /// Control is held) as segments in view coordinates, a cross at each end, and its length; false
    /// where no ruler is shown.
    bool ruler(std::vector<double>& lines, OverlayText& distance) const;
    /// The corners of the rectangle from the drag anchor to pixel (mx, my), in view coordinates; false
    /// where no drag is under way.
    bool zoom_box(int mx, int my, std::vector<double>& corners) const;

    /// The first length, shrunk from `start` by 1/2, 1/2, 2/5 in turn, that spans at most `limit` of
    /// `pixels` showing `range` metres.
    static double scale_length(double start, int pixels, double range, int limit);

private:
    bool aerial_or_section() const;
    void pixel_point(double x, double y, std::vector<double>& points) const;

    const ViewState& _view;
    const Domain* _domain;
    bool _long_scales;
    bool _upper_limit;
};

}  // namespace ravol
