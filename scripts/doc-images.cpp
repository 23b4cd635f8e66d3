// Draws the window's images into the folder given as argument: the splash screen, the Ravol logo,
// the two makers' logos, the status panel's logo and the icon. Built and run by make-doc-images.
// Everything is computed (no font, no input file), so the same toolkit gives the same PNG files.
#include <wx/image.h>
#include <wx/init.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Colour {
    double r, g, b;
};

Colour hex(unsigned value) {
    return {((value >> 16) & 0xff) / 255.0, ((value >> 8) & 0xff) / 255.0, (value & 0xff) / 255.0};
}

Colour mix(const Colour& a, const Colour& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

struct Point {
    double x, y;
};

double segmentDistance(const Point& p, const Point& a, const Point& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    const double t =
        length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

using Shape = std::function<bool(double x, double y)>;
using Paint = std::function<Colour(double x, double y)>;

/// An image drawn with 4 x 4 samples per pixel, so that edges are smooth.
class Canvas {
public:
    Canvas(int width, int height)
        : _width(width), _height(height), _rgb(width * height), _alpha(width * height) {}

    /// Paints the inside of a shape with a paint, at an opacity.
    void draw(const Shape& inside, const Paint& paint, double opacity = 1.0) {
        constexpr int N = 4;
        for (int y = 0; y < _height; ++y) {
            for (int x = 0; x < _width; ++x) {
                int hits = 0;
                Colour sum{0, 0, 0};
                for (int sy = 0; sy < N; ++sy) {
                    for (int sx = 0; sx < N; ++sx) {
                        const double px = x + (sx + 0.5) / N, py = y + (sy + 0.5) / N;
                        if (!inside(px, py)) continue;
                        const Colour c = paint(px, py);
                        sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                        ++hits;
                    }
                }
                if (hits == 0) continue;
                const double cover = opacity * hits / (N * N);
                const Colour mean{sum.r / hits, sum.g / hits, sum.b / hits};
                const size_t k = static_cast<size_t>(y) * _width + x;
                const double alpha = _alpha[k] + cover * (1 - _alpha[k]);
                _rgb[k] = mix(_rgb[k], mean, alpha > 0 ? cover / alpha : 0);
                _alpha[k] = alpha;
            }
        }
    }

    void save(const std::string& path, bool withAlpha) const {
        wxImage image(_width, _height);
        if (withAlpha) image.InitAlpha();
        for (int y = 0; y < _height; ++y) {
            for (int x = 0; x < _width; ++x) {
                const size_t k = static_cast<size_t>(y) * _width + x;
                const auto byte = [](double v) { return static_cast<unsigned char>(std::lround(255 * v)); };
                image.SetRGB(x, y, byte(_rgb[k].r), byte(_rgb[k].g), byte(_rgb[k].b));
                if (withAlpha) image.SetAlpha(x, y, byte(_alpha[k]));
            }
        }
        if (!image.SaveFile(path, wxBITMAP_TYPE_PNG)) std::cerr << "cannot write " << path << "\n";
    }

private:
    int _width, _height;
    std::vector<Colour> _rgb;
    std::vector<double> _alpha;
};

// ---------------------------------------------------------------------------------------------
// Lettering: 5 x 7 glyphs whose lit cells are joined by round strokes.

const std::map<char, std::array<const char*, 7>> GLYPHS = {
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
    {'b', {"#....", "#....", "#.##.", "##..#", "#...#", "#...#", "####."}},
    {'c', {".....", ".....", ".###.", "#....", "#....", "#...#", ".###."}},
    {'d', {"....#", "....#", ".##.#", "#..##", "#...#", "#...#", ".####"}},
    {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."}},
    {'i', {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."}},
    {'l', {".#...", ".#...", ".#...", ".#...", ".#...", ".#...", "..##."}},
    {'n', {".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
    {'o', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
    {'p', {".....", ".....", "####.", "#...#", "####.", "#....", "#...."}},
    {'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
    {'s', {".....", ".....", ".####", "#....", ".###.", "....#", "####."}},
    {'t', {".#...", ".#...", "###..", ".#...", ".#...", ".#..#", "..##."}},
    {'u', {".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"}},
    {'v', {".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
};

/// The first and last lit columns of a glyph.
std::pair<int, int> inkColumns(const std::array<const char*, 7>& rows) {
    int first = 4, last = 0;
    for (const char* row : rows) {
        for (int c = 0; c < 5; ++c) {
            if (row[c] != '#') continue;
            first = std::min(first, c);
            last = std::max(last, c);
        }
    }
    return {first, last};
}

constexpr double LETTER_GAP = 1.6;  // between the inks of two letters [cells]

/// The strokes of a text whose top-left corner is at (x, y), one glyph cell `cell` pixels wide;
/// letters are spaced by their ink, so that a narrow one leaves no hole.
std::vector<std::pair<Point, Point>> strokes(const std::string& text, double x, double y, double cell) {
    std::vector<std::pair<Point, Point>> result;
    double left = x;
    for (const char letter : text) {
        const auto& rows = GLYPHS.at(letter);
        const auto [first, last] = inkColumns(rows);
        const auto lit = [&](int c, int r) {
            return c >= 0 && c < 5 && r >= 0 && r < 7 && rows[r][c] == '#';
        };
        const auto at = [&](int c, int r) {
            return Point{left + (c - first + 0.5) * cell, y + (r + 0.5) * cell};
        };
        for (int r = 0; r < 7; ++r) {
            for (int c = 0; c < 5; ++c) {
                if (!lit(c, r)) continue;
                result.push_back({at(c, r), at(c, r)});
                if (lit(c + 1, r)) result.push_back({at(c, r), at(c + 1, r)});
                if (lit(c, r + 1)) result.push_back({at(c, r), at(c, r + 1)});
                // Diagonals only where no square corner already joins the two cells.
                if (lit(c + 1, r + 1) && !lit(c + 1, r) && !lit(c, r + 1))
                    result.push_back({at(c, r), at(c + 1, r + 1)});
                if (lit(c - 1, r + 1) && !lit(c - 1, r) && !lit(c, r + 1))
                    result.push_back({at(c, r), at(c - 1, r + 1)});
            }
        }
        left += (last - first + 1 + LETTER_GAP) * cell;
    }
    return result;
}

double textWidth(const std::string& text, double cell) {
    double width = -LETTER_GAP;
    for (const char letter : text) {
        const auto [first, last] = inkColumns(GLYPHS.at(letter));
        width += last - first + 1 + LETTER_GAP;
    }
    return width * cell;
}

Shape lettering(const std::string& text, double x, double y, double cell, double weight = 0.62) {
    const auto lines = strokes(text, x, y, cell);
    const double radius = weight * cell;
    return [lines, radius](double px, double py) {
        for (const auto& [a, b] : lines) {
            if (segmentDistance({px, py}, a, b) <= radius) return true;
        }
        return false;
    };
}

/// Draws a text centred on x with a soft shadow below it.
void title(Canvas& canvas, const std::string& text, double cx, double y, double cell, const Colour& colour) {
    const double x = cx - textWidth(text, cell) / 2;
    const double offset = std::max(1.0, cell * 0.35);
    canvas.draw(
        lettering(text, x + offset, y + offset, cell), [](double, double) { return hex(0x2b2118); }, 0.55);
    canvas.draw(lettering(text, x, y, cell), [colour](double, double) { return colour; });
}

// ---------------------------------------------------------------------------------------------
// The geological motif: layered sand and mud seen in section, and a meandering channel seen from above.

const std::array<Colour, 6> BEDS = {hex(0xe3c58b), hex(0x8c7b63), hex(0xd2ad6c),
                                    hex(0xa89679), hex(0xc79a5b), hex(0x746652)};

/// Layered beds in section between `top` and `bottom`, gently undulating, `count` of them.
Paint beds(double top, double bottom, int count, double scale) {
    return [=](double x, double y) {
        const double thickness = (bottom - top) / count;
        const double wave = 0.18 * thickness * std::sin(x / (37.0 * scale)) +
                            0.1 * thickness * std::sin(x / (13.0 * scale) + 1.3);
        const double position = (y - top + wave) / thickness;
        const int bed = std::clamp(static_cast<int>(std::floor(position)), 0, count - 1);
        // A faint lamination inside each bed.
        const double lamina = 0.04 * std::sin(position * 6 * M_PI);
        return mix(BEDS[bed % BEDS.size()], hex(0xffffff), 0.05 + lamina);
    };
}

/// A channel fill cut into the beds: a lens of cross-bedded sand, concave up.
Shape channelLens(double cx, double top, double halfWidth, double depth) {
    return [=](double x, double y) {
        const double u = (x - cx) / halfWidth;
        return std::abs(u) < 1 && y >= top && y <= top + depth * (1 - u * u);
    };
}

Paint lensFill(double cx, double top, double scale) {
    return [=](double x, double y) {
        const double cross = std::sin(((x - cx) * 0.6 + (y - top)) / (2.2 * scale));
        return mix(hex(0xf7e6b5), hex(0xd4a85c), 0.5 + 0.4 * cross);
    };
}

/// A line of many points, its segments filed by square tiles for quick distance queries.
class Polyline {
public:
    Polyline(std::vector<Point> points, double reach) : _points(std::move(points)) {
        for (size_t i = 1; i < _points.size(); ++i) {
            const Point& a = _points[i - 1];
            for (int tx = tile(std::min(a.x, _points[i].x) - reach);
                 tx <= tile(std::max(a.x, _points[i].x) + reach); ++tx)
                for (int ty = tile(std::min(a.y, _points[i].y) - reach);
                     ty <= tile(std::max(a.y, _points[i].y) + reach); ++ty)
                    _tiles[{tx, ty}].push_back(i);
        }
    }

    /// The distance to the line, or a large value beyond the reach given at construction.
    double distance(double x, double y) const {
        const auto found = _tiles.find({tile(x), tile(y)});
        double best = 1e30;
        if (found == _tiles.end()) return best;
        for (const size_t i : found->second)
            best = std::min(best, segmentDistance({x, y}, _points[i - 1], _points[i]));
        return best;
    }

private:
    static int tile(double v) { return static_cast<int>(std::floor(v / 8)); }

    std::vector<Point> _points;
    std::map<std::pair<int, int>, std::vector<size_t>> _tiles;
};

Shape near(const std::shared_ptr<Polyline>& line, double radius) {
    return [line, radius](double x, double y) { return line->distance(x, y) <= radius; };
}

Paint flat(unsigned colour) {
    return [c = hex(colour)](double, double) { return c; };
}

Shape rectangle(double x0, double y0, double x1, double y1) {
    return [=](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
}

Shape roundedRectangle(double x0, double y0, double x1, double y1, double radius) {
    return [=](double x, double y) {
        const double dx = std::max({x0 + radius - x, 0.0, x - (x1 - radius)});
        const double dy = std::max({y0 + radius - y, 0.0, y - (y1 - radius)});
        return x >= x0 && x <= x1 && y >= y0 && y <= y1 && dx * dx + dy * dy <= radius * radius;
    };
}

Shape both(Shape a, Shape b) {
    return [a, b](double x, double y) { return a(x, y) && b(x, y); };
}

Paint floodplain() {
    return [](double x, double y) {
        const double patch = 0.5 + 0.25 * std::sin(x / 23.0 + std::sin(y / 17.0)) + 0.25 * std::sin(y / 11.0);
        return mix(hex(0xb9c58f), hex(0xa3b27a), patch);
    };
}

/// The centerline of a meandering channel seen from above, from (x0, y0) down the valley (along x)
/// over `span`: its direction swings as a sine of the distance travelled along it (a sine-generated
/// curve, Langbein and Leopold 1966); `wavelength` is measured down the valley.
std::shared_ptr<Polyline> meander(double x0, double y0, double span, double wavelength, double swing,
                                  double reach) {
    const double alongChannel = wavelength / std::cyl_bessel_j(0.0, swing);
    std::vector<Point> points{{x0, y0}};
    constexpr double STEP = 0.5;
    for (double s = 0; points.back().x < x0 + span; s += STEP) {
        // Starting at a quarter wavelength centres the loops on y0.
        const double angle = swing * std::cos(2 * M_PI * s / alongChannel);
        points.push_back(
            {points.back().x + STEP * std::cos(angle), points.back().y + STEP * std::sin(angle)});
    }
    double low = 1e30, high = -1e30;
    for (const Point& p : points) {
        low = std::min(low, p.y);
        high = std::max(high, p.y);
    }
    for (Point& p : points) p.y += y0 - (low + high) / 2;
    return std::make_shared<Polyline>(std::move(points), reach);
}

/// The map of a floodplain with its meandering channel, point bars on the channel's sides.
void map(Canvas& canvas, const Shape& area, const std::shared_ptr<Polyline>& channel, double width) {
    canvas.draw(area, floodplain());
    canvas.draw(both(area, near(channel, width * 2)), flat(0xe2cc94));
    canvas.draw(both(area, near(channel, width)), [](double x, double y) {
        return mix(hex(0x4a7ea6), hex(0x5f93b8), 0.5 + 0.5 * std::sin(x / 9.0 + y / 7.0));
    });
}

/// A channel fill cut into the beds, its erosional base drawn dark.
void channelFill(Canvas& canvas, const Shape& area, double cx, double top, double halfWidth, double depth,
                 double scale) {
    canvas.draw(both(area, channelLens(cx, top, halfWidth + 1.2 * scale, depth + 1.2 * scale)),
                flat(0x3d3126));
    canvas.draw(both(area, channelLens(cx, top, halfWidth, depth)), lensFill(cx, top, scale));
}

/// A block: the map on top, the beds in section below with two channel fills cut into them.
void block(Canvas& canvas, double x0, double y0, double x1, double y1, double split, double scale) {
    const double width = 4 * scale;
    const auto channel =
        meander(x0 - 30 * scale, (y0 + split) / 2, x1 - x0 + 60 * scale, 80 * scale, 1.65, 2 * width);
    map(canvas, rectangle(x0, y0, x1, split), channel, width);
    const Shape section = rectangle(x0, split, x1, y1);
    canvas.draw(section, beds(split, y1, 7, scale));
    const double depth = y1 - split;
    channelFill(canvas, section, x0 + (x1 - x0) * 0.14, split + depth * 0.08, 40 * scale, depth * 0.18,
                scale);
    channelFill(canvas, section, x0 + (x1 - x0) * 0.8, split, 48 * scale, depth * 0.3, scale);
    canvas.draw(rectangle(x0, split - scale, x1, split + scale), flat(0x3d3126));
}

void splash(const std::string& folder) {
    Canvas canvas(480, 300);
    block(canvas, 0, 0, 480, 300, 112, 1.0);
    // A quiet band behind the name, so that it reads on the beds.
    canvas.draw(rectangle(0, 156, 480, 262), flat(0x2b2118), 0.3);
    title(canvas, "Ravol", 240, 170, 11, hex(0xfffaf0));
    canvas.save(folder + "/ravol_splash.png", false);
}

void ravolLogo(const std::string& folder) {
    Canvas canvas(120, 120);
    const Shape tile = roundedRectangle(10, 2, 110, 82, 10);
    canvas.draw(tile, flat(0xffffff));
    const Shape tileTop = both(tile, rectangle(0, 0, 120, 40));
    map(canvas, tileTop, meander(0, 21, 120, 28, 1.7, 8), 2.4);
    const Shape tileBottom = both(tile, rectangle(0, 40, 120, 90));
    canvas.draw(tileBottom, beds(40, 82, 4, 0.5));
    channelFill(canvas, tileBottom, 74, 40, 22, 15, 0.5);
    canvas.draw(rectangle(10, 39.5, 110, 40.5), flat(0x3d3126));
    title(canvas, "Ravol", 60, 91, 3.6, hex(0x5a4632));
    canvas.save(folder + "/logo_ravol.png", true);
}

/// A maker's logo: a round emblem and a word beside it.
void makerLogo(const std::string& folder, const std::string& file, const std::string& word, bool loops) {
    constexpr double CELL = 1.75;
    Canvas canvas(static_cast<int>(std::ceil(66 + textWidth(word, CELL))), 60);
    const Shape disc = [](double x, double y) { return std::hypot(x - 30, y - 30) <= 26; };
    canvas.draw(disc, beds(4, 56, 5, 0.4));
    if (loops) {
        map(canvas, disc, meander(0, 30, 60, 26, 1.8, 6), 2.2);
    } else {
        channelFill(canvas, disc, 30, 20, 20, 16, 0.4);
    }
    canvas.draw([&](double x, double y) { return disc(x, y) && std::hypot(x - 30, y - 30) > 24.5; },
                flat(0x5a4632));
    canvas.draw(lettering(word, 64, 24, CELL), flat(0x5a4632));
    canvas.save(folder + "/" + file, true);
}

void smallLogo(const std::string& folder) {
    Canvas canvas(100, 60);
    const Shape tile = roundedRectangle(1, 1, 99, 59, 8);
    canvas.draw(tile, beds(1, 59, 5, 0.5));
    channelFill(canvas, tile, 72, 1, 24, 18, 0.5);
    canvas.draw(tile, flat(0x2b2118), 0.25);
    title(canvas, "Ravol", 50, 19, 3.0, hex(0xfffaf0));
    canvas.save(folder + "/logo_small.png", true);
}

void icon(const std::string& folder) {
    Canvas canvas(64, 64);
    const Shape tile = roundedRectangle(1, 1, 63, 63, 10);
    canvas.draw(tile, beds(1, 63, 5, 0.4));
    channelFill(canvas, tile, 46, 1, 18, 18, 0.4);
    title(canvas, "R", 32, 12, 5.6, hex(0xfffaf0));
    canvas.save(folder + "/ravol_icon.png", true);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: doc-images <folder>\n";
        return 2;
    }
    const wxInitializer toolkit;
    wxImage::AddHandler(new wxPNGHandler);
    const std::string folder = argv[1];
    splash(folder);
    ravolLogo(folder);
    makerLogo(folder, "logo_developers.png", "developers", true);
    makerLogo(folder, "logo_contributors.png", "contributors", false);
    smallLogo(folder);
    icon(folder);
    return 0;
}
