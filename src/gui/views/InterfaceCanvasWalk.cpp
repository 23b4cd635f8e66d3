/*
 * Moves the walking position along a heading and redraws; heading 0 becomes 270 degrees, which
 * lowers _walk_y by the distance.
 */
#include <cmath>

#include "gui/views/InterfaceCanvas.h"

namespace ravol {

void InterfaceCanvas::walk(double heading, double distance) {
    double angle = std::fmod(-(heading + 90), 360.0);
    if (angle < 0) angle += 360;
    const double radians = angle * 3.14159265 / 180;
    _walk_x += distance * std::cos(radians);
    _walk_y += distance * std::sin(radians);
    render();
}

}  // namespace ravol
