/*
 * Turns a channel's linked points into flat coordinate lists for drawing: bank outline, surface
 * vertices and a section along a line. Each list is cleared before it is filled. The surface and
 * the section share the width and depth fallbacks, and the section starts each sample from the
 * nearest channel point.
 */
#include "kernel/channel/ChannelDrawing.h"

#include <algorithm>
#include <cmath>

#include "kernel/channel/Channel.h"
#include "kernel/channel/ChannelPoint.h"
#include "kernel/foundation/geometry/Point2D.h"

namespace ravol {
namespace {

/// A point's flow width and mean depth as drawn [m]: the channel's where the point has none (negative).
double drawnWidth(const Channel& channel, const ChannelPoint& p) {
    // Zero counts as a set width; only negative values fall back.
    return p.flow().width() < 0.0 ? channel.width() : p.flow().width();
}

double drawnMeanDepth(const Channel& channel, const ChannelPoint& p) {
    return p.getFlowHmean() < 0.0 ? channel.meanDepth() : p.getFlowHmean();
}

}  // namespace

void ChannelDrawing::bankOutline(std::vector<double>& out) const {
    out.clear();
    for (const ChannelPoint* p = _channel.first(); p != nullptr; p = p->next()) {
        const Point2D half = (p->flow().width() / 2.0) * p->normal();
        // Four doubles per point: x and y on the normal's side, then x and y on the opposite side.
        out.insert(out.end(), {p->x() + half.get_abscissa(), p->y() + half.get_ordinate(),
                               p->x() - half.get_abscissa(), p->y() - half.get_ordinate()});
    }
}

void ChannelDrawing::surfaceVertices(int32_t n, std::vector<double>& out, double verticalScale) const {
    out.clear();
    // At least two vertices are needed, since the step divides by n - 1; otherwise the list stays
    // empty.
    if (n < 2 || _channel.first() == nullptr) return;
    const double step = drawnWidth(_channel, *_channel.first()) / (n - 1);
    for (const ChannelPoint* p = _channel.first(); p != nullptr; p = p->next()) {
        const double W = drawnWidth(_channel, *p);
        const double h = drawnMeanDepth(_channel, *p);
        // S starts half a width against the normal and advances with k. At the first point, width
        // 10 and n = 5 give offsets -5, -2.5, 0, 2.5 and 5.
        Point2D S = Point2D(p->x(), p->y()) - (W / 2.0) * p->normal();
        for (int32_t k = 0; k < n; ++k) {
            out.insert(out.end(),
                       {S.get_abscissa(), S.get_ordinate(),
                        (p->z() - _channel.parabolicDepth(k * step - W / 2.0, W, h)) * verticalScale});
            S += step * p->normal();
        }
    }
}

const ChannelPoint* ChannelDrawing::nearestPoint(const Point2D& location) const {
    const ChannelPoint* nearest = nullptr;
    double best = 0.0;
    for (const ChannelPoint* p = _channel.first(); p != nullptr; p = p->next()) {
        const double d = Point2D(p->x(), p->y()).distance(location);
        // The strict comparison keeps the earlier point on a tie; a channel without points returns
        // null.
        if (nearest == nullptr || d < best) {
            nearest = p;
            best = d;
        }
    }
    return nearest;
}

void ChannelDrawing::sectionProfile(const Point2D& a, const Point2D& b, int32_t n, std::vector<double>& out,
                                    double verticalScale) const {
    out.clear();
    if (n < 2 || _channel.first() == nullptr) return;
    for (int32_t c = 0; c < n; ++c) {
        // Both ends are included: with n = 5, c = 1 lies a quarter of the way from a to b.
        const Point2D S = a + (static_cast<double>(c) / (n - 1)) * (b - a);
        const ChannelPoint* P = nearestPoint(S);
        // With no neighbour to interpolate towards, G and M both stay P, and the sample takes that
        // point's own values.
        const ChannelPoint* G = P;
        const ChannelPoint* M = P;
        double t = -1.0;
        if (P->prev() != nullptr) {
            G = P->prev();
            t = _channel.segmentFraction(S, G, P);
        }
        // A fraction above 1 puts S beyond P, so the following segment is used instead.
        if (P->next() != nullptr && t > 1.0) {
            G = P;
            M = P->next();
            t = _channel.segmentFraction(S, G, M);
        }
        // Clamping keeps Q between G and M: 1.3 becomes 1, which places Q on M. At t = 0.25,
        // widths 8 and 12 give 9.
        t = std::clamp(t, 0.0, 1.0);
        const Point2D Q = (1.0 - t) * Point2D(G->x(), G->y()) + t * Point2D(M->x(), M->y());
        const double depth = _channel.parabolicDepth(
            Q.distance(S), std::lerp(drawnWidth(_channel, *G), drawnWidth(_channel, *M), t),
            std::lerp(drawnMeanDepth(_channel, *G), drawnMeanDepth(_channel, *M), t));
        const double z = std::lerp(G->z(), M->z(), t);
        // Four doubles per sample: x, y, interpolated elevation and that elevation less the depth;
        // only the last two are scaled.
        out.insert(out.end(),
                   {S.get_abscissa(), S.get_ordinate(), z * verticalScale, (z - depth) * verticalScale});
    }
}

}  // namespace ravol
