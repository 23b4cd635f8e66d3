/*
 * Draws one proportion as stacked coloured bands inside a rectangle of a device context. draw
 * fixes the order: drawFrame writes the axis labels and shrinks the rectangle, makePens chooses a
 * colour for each band, cumulate turns the shares into running sums, and one of the two fill
 * methods paints them before the outline closes the picture. _pens is the shared state: its size
 * is the number of bands, and its order must be the one in which cumulate adds the shares.
 * _horizontal decides whether the levels climb the y axis or run along x.
 */
#include "gui/analysis/ProportionObserver.h"

#include <wx/dc.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/facies/FaciesColorMap.h"
#include "kernel/wells/Proportion.h"

namespace ravol {
namespace {

/// A colour component in [0, 1] as a byte, truncated.
unsigned char byteOf(double component) {
    // The fraction is cut off, not rounded: 0.5 gives 127.5 and so 127.
    return static_cast<unsigned char>(static_cast<int>(component * 255.0));
}

wxPen penOf(const RGBColor& color) {
    return wxPen(wxColour(byteOf(color._red), byteOf(color._green), byteOf(color._blue), 255), 1,
                 wxPENSTYLE_SOLID);
}

/// An axis bound with two significant digits.
wxString boundText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2g", value);
    return text;
}

}  // namespace

// The rectangle is passed by value, so drawFrame narrows these copies to the plot area and the
// caller's numbers stay as they are. If there are bands, the proportion needs at least one level,
// which both fill methods check.
void ProportionObserver::draw(const Proportion& proportion, wxDC& dc, int x, int y, int width, int height) {
    drawFrame(proportion, dc, x, y, width, height);
    makePens(proportion);
    const int bands = static_cast<int>(_pens.size());
    if (bands > 0) {
        const std::vector<double> cumulated = cumulate(proportion);
        const int levels = static_cast<int>(proportion._nl);
        if (_horizontal) {
            fillHorizontal(dc, cumulated, x, y, width, height, levels, bands);
        } else {
            fillVertical(dc, cumulated, x, y, width, height, levels, bands);
        }
    }
    // The outline comes last so that the bands do not cover it, and its transparent brush leaves
    // them visible.
    dc.SetPen(_framePen);
    dc.SetBrush(wxBrush(_framePen.GetColour(), wxBRUSHSTYLE_TRANSPARENT));
    const wxPoint outline[] = {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
    dc.DrawPolygon(4, outline, 0, 0, wxODDEVEN_RULE);
}

// Takes the room for the labels out of the rectangle through the reference parameters. The end
// labels are centred on the corners, so only half of their size counts there. With a 20, b 24, c
// 10 and d 30 pixels wide, left is 25 and a width of 200 becomes 200 - (25 + 15) = 160.
void ProportionObserver::drawFrame(const Proportion& proportion, wxDC& dc, int& x, int& y, int& width,
                                   int& height) const {
    dc.SetTextForeground(_framePen.GetColour());
    dc.SetTextBackground(_framePen.GetColour());
    const wxString low = boundText(proportion._min);
    const wxString high = boundText(proportion._max);
    // A and B stand left of the plot area at its bottom and top, C and D under its left and right ends.
    const wxString a = _horizontal ? low : "0";
    const wxString b = _horizontal ? high : "1";
    const wxString c = _horizontal ? "0" : low;
    const wxString d = _horizontal ? "1" : high;
    const wxSize sa = dc.GetTextExtent(a);
    const wxSize sb = dc.GetTextExtent(b);
    const wxSize sc = dc.GetTextExtent(c);
    const wxSize sd = dc.GetTextExtent(d);
    const int left = std::max({sa.x, sb.x, sc.x / 2}) + 1;
    const int bottom = std::max({sc.y, sd.y, sa.y / 2}) + 1;
    // When the labels do not fit, none is drawn and the rectangle stays whole for the bands.
    if (left >= width || bottom >= height) return;
    x += left;
    width -= left + sd.x / 2;
    y += sb.y / 2;
    height -= sb.y / 2 + bottom;
    dc.DrawText(c, x - sc.x / 2, y + height + 1);
    dc.DrawText(d, x + width - sd.x / 2, y + height + 1);
    dc.DrawText(a, x - sa.x - 1, y + height - sa.y / 2);
    dc.DrawText(b, x - sb.x - 1, y - sb.y / 2);
}

// Rebuilds the pens for each drawing: the classes first, then the removed band, then the
// unavailable one. cumulate fills its bands in this same order, so both must change together.
void ProportionObserver::makePens(const Proportion& proportion) {
    _pens.clear();
    for (MP_int i = 0; i < proportion.nb_attribute(); ++i) {
        _pens.push_back(_mode == 1 ? penOf(_colorMap->grainColor(static_cast<uint8_t>(i)))
                                   : penOf(_colorMap->faciesColorAt(static_cast<int>(i))));
    }
    if (_showRemoved) _pens.emplace_back(wxColour(255, 255, 255), 1, wxPENSTYLE_SOLID);
    if (_showUnavailable) _pens.emplace_back(wxColour(0, 0, 0), 1, wxPENSTYLE_SOLID);
}

// Returns the values band after band: band b at level l is at b * levels + l. Shares of 1, 1 and 2
// in one level add up to 1, 2 and 4, and dividing by 4 gives 0.25, 0.5 and 1.
std::vector<double> ProportionObserver::cumulate(const Proportion& proportion) const {
    const size_t levels = static_cast<size_t>(proportion._nl);
    const size_t classes = static_cast<size_t>(proportion.nb_attribute());
    const size_t bands = _pens.size();
    std::vector<double> cumulated(bands * levels, 0.0);
    for (size_t l = 0; l < levels; ++l) {
        double sum = 0.0;
        size_t b = 0;
        for (; b < classes; ++b) cumulated[b * levels + l] = sum += proportion._patt[b][l];
        if (_showRemoved) cumulated[b++ * levels + l] = sum += proportion._premoved[l];
        if (_showUnavailable) cumulated[b * levels + l] = sum += proportion._punavailable[l];
        // A level without any share stays an empty bar.
        if (sum == 0.0) continue;
        // Dividing by the level's own sum makes its last band end at 1, even when the shown shares
        // do not add up to 1.
        for (size_t band = 0; band < bands; ++band) cumulated[band * levels + l] /= sum;
    }
    return cumulated;
}

void ProportionObserver::fillHorizontal(wxDC& dc, const std::vector<double>& cumulated, int x, int y,
                                        int width, int height, int levels, int bands) const {
    RAVOL_CHECK(levels != 0);
    // Each level has two points, one for each end of its step, and two corners on the axis close
    // the polygon: 3 levels need 8 points.
    std::vector<wxPoint> points(2 * static_cast<size_t>(levels) + 2);
    points.front() = wxPoint(x, y + height);
    // The position stays a double and only the points are truncated, so errors do not pile up.
    // From 10 over a height of 10, 3 levels give the edges 10, 6, 3 and 0.
    double v = y + height;
    for (int l = 0; l < levels; ++l) {
        points[2 * l + 1].y = static_cast<int>(v);
        v -= static_cast<double>(height) / levels;
        points[2 * l + 2].y = static_cast<int>(v);
    }
    // The first and last steps are set on the exact edges, as the repeated subtraction may end
    // slightly beside y.
    points[1].y = y + height;
    points[2 * levels].y = y;
    points.back() = wxPoint(x, y);
    // Each polygon reaches from the axis to its running sum, so the widest must be painted first.
    // For sums of 0.25, 0.5 and 1 on a width of 200, the polygons are 200, 100 and 50 wide, and
    // the middle band shows from 50 to 100. The opposite order would hide the earlier bands.
    for (int b = bands - 1; b >= 0; --b) {
        for (int l = 0; l < levels; ++l) {
            const int share = static_cast<int>(width * cumulated[b * levels + l] + x);
            points[2 * l + 1].x = points[2 * l + 2].x = share;
        }
        paintBand(dc, points, _pens[b]);
    }
}

// The same staircase turned by a quarter: the levels advance along x and the shares rise from the
// bottom edge.
void ProportionObserver::fillVertical(wxDC& dc, const std::vector<double>& cumulated, int x, int y, int width,
                                      int height, int levels, int bands) const {
    RAVOL_CHECK(levels != 0);
    std::vector<wxPoint> points(2 * static_cast<size_t>(levels) + 2);
    points.front() = wxPoint(x, y + height);
    double v = x;
    for (int l = 0; l < levels; ++l) {
        points[2 * l + 1].x = static_cast<int>(v);
        v += static_cast<double>(width) / levels;
        points[2 * l + 2].x = static_cast<int>(v);
    }
    points[1].x = x;
    points[2 * levels].x = x + width;
    points.back() = wxPoint(x + width, y + height);
    for (int b = bands - 1; b >= 0; --b) {
        for (int l = 0; l < levels; ++l) {
            // Device y grows downwards, so the share is subtracted: with y 10, height 100 and a
            // sum of 0.25 the edge lies at 110 - 25 = 85.
            const int share = static_cast<int>((y + height) - height * cumulated[b * levels + l]);
            points[2 * l + 1].y = points[2 * l + 2].y = share;
        }
        paintBand(dc, points, _pens[b]);
    }
}

void ProportionObserver::paintBand(wxDC& dc, const std::vector<wxPoint>& points, const wxPen& pen) const {
    // The pen has the colour of the brush, so no foreign line appears between neighbouring bands.
    dc.SetPen(pen);
    dc.SetBrush(wxBrush(pen.GetColour(), wxBRUSHSTYLE_SOLID));
    dc.DrawPolygon(static_cast<int>(points.size()), points.data(), 0, 0, wxODDEVEN_RULE);
}

}  // namespace ravol
