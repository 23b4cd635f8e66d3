#pragma once

#include <functional>
#include <string>

#include "kernel/foundation/grids/GridParams.h"

namespace ravol {

/// What a grid import asks the window about a grid file that carries no geometry of its own (GSLIB,
/// plain ASCII, GRDECL): the Domain page's geometry, the preset before the simulation exists, and the
/// geometry the user confirms in the grid import dialog. The window installs both answers; tests
/// install their own. Without them there is no page preset and every dialog is cancelled.
class GridGeometryQuery {
public:
    /// Fills the geometry from the Domain page; false when there is no page to ask.
    using PagePreset = std::function<bool(GridParams& geometry)>;
    /// Shows the dialog for the file at `path`, preset with `geometry`, which receives the user's
    /// answer; false for Cancel.
    using Dialog = std::function<bool(const std::string& path, GridParams& geometry)>;

    /// Replaces both answers; empty ones restore the unattended default.
    static void install(PagePreset preset, Dialog dialog);

    /// The page's geometry in `geometry`, left as it was when there is no page.
    static bool pagePreset(GridParams& geometry);
    /// The user's geometry in `geometry`; false, with `geometry` unspecified, for Cancel.
    static bool ask(const std::string& path, GridParams& geometry);
};

}  // namespace ravol
