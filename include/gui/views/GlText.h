#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ravol {

class Well;
struct RGBColor;

/// Longest text drawn by drawText; the rest is cut.
inline constexpr size_t TEXT_MAX_LENGTH = 255;
/// Advance of one character of the 8 x 13 bitmap font [pixels].
inline constexpr int TEXT_ADVANCE = 8;

/// Draws plain text (never a format) in the 8 x 13 bitmap font at window pixel (x, y), origin at the
/// lower-left corner of the canvas, left-aligned or centred on x, in the current colour, whatever
/// the projection; inside a list being compiled it is recorded with the list.
void drawText(int x, int y, bool centred, const std::string& text);

/// The pixel column where drawText places each character of a text of `length` characters.
std::vector<int> textColumns(int x, bool centred, size_t length);

/// Makes the colour the current OpenGL colour.
void setColor(const RGBColor& color);

/// Makes the well's colour (ViewColors::well) the current OpenGL colour.
void setWellColor(const Well& well, bool highlight);

}  // namespace ravol
