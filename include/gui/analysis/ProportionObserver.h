#pragma once

#include <wx/pen.h>

#include <vector>

class wxDC;

namespace ravol {

class FaciesColorMap;
class Proportion;

/// Draws one proportion diagram (a vertical proportion curve, one cell of a proportion matrix or a
/// histogram) into a rectangle of any drawing context: for every level, the share of each class
/// side by side in class order, then the removed share (white) and the unavailable share (black),
/// each band one filled staircase polygon, inside a black outline with both ends of each axis
/// labelled.
class ProportionObserver {
public:
    /// Draws the diagram into the rectangle of top-left corner (x, y), in the context's units.
    void draw(const Proportion& proportion, wxDC& dc, int x, int y, int width, int height);
    /// Draws the four axis labels and shrinks the rectangle to the plot area; a rectangle too small
    /// for the labels is kept whole and unlabelled.
    void drawFrame(const Proportion& proportion, wxDC& dc, int& x, int& y, int& width, int& height) const;
    /// The band polygons from the cumulated shares (band b of level l at b * levels + l), levels
    /// upward and shares rightward.
    void fillHorizontal(wxDC& dc, const std::vector<double>& cumulated, int x, int y, int width, int height,
                        int levels, int bands) const;
    /// The same with levels rightward and shares upward.
    void fillVertical(wxDC& dc, const std::vector<double>& cumulated, int x, int y, int width, int height,
                      int levels, int bands) const;

    FaciesColorMap* _colorMap = nullptr;
    /// 0 facies, 1 grain size, 2 attributes.
    int _mode = 0;
    bool _showRemoved = true;
    bool _showUnavailable = true;
    /// The pens of the bands of the last drawing.
    std::vector<wxPen> _pens;
    const wxPen _framePen{wxColour(0, 0, 0), 1, wxPENSTYLE_SOLID};
    /// Levels upward and shares rightward; otherwise levels rightward and shares upward.
    bool _horizontal = true;
    /// Not read by the drawing: the viewer's tables then leave out the unavailable column.
    bool _noUnavailableColumn = false;

private:
    /// One pen per band shown, in band order.
    void makePens(const Proportion& proportion);
    /// Running sums of the shown bands of each level, each level scaled to end at 1.
    std::vector<double> cumulate(const Proportion& proportion) const;
    /// Fills one band's polygon in its pen's colour.
    void paintBand(wxDC& dc, const std::vector<wxPoint>& points, const wxPen& pen) const;
};

}  // namespace ravol
