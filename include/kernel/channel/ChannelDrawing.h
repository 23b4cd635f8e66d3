#pragma once

#include <cstdint>
#include <vector>

namespace ravol {

class Channel;
class ChannelPoint;
class Point2D;

/// The drawing geometry of a channel, for the views: its bank outline, the vertices of its bed
/// surface and its profile along a section line, in the domain's local frame [m], elevations
/// multiplied by a vertical scale. Reads the channel's points and hydraulic state; writes nothing.
class ChannelDrawing {
public:
    explicit ChannelDrawing(const Channel& channel) : _channel(channel) {}

    /// Per point: x, y of the left bank, then x, y of the right bank.
    void bankOutline(std::vector<double>& out) const;
    /// Per point, n samples across the section: x, y and the scaled bed elevation.
    void surfaceVertices(int32_t n, std::vector<double>& out, double verticalScale) const;
    /// Per sample of the segment ab: x, y, scaled surface and scaled bed elevation.
    void sectionProfile(const Point2D& a, const Point2D& b, int32_t n, std::vector<double>& out,
                        double verticalScale) const;

private:
    const ChannelPoint* nearestPoint(const Point2D& location) const;

    const Channel& _channel;
};

}  // namespace ravol
