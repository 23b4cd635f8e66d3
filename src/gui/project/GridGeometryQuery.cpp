/*
 * Holds two process-wide callbacks that fill in a grid geometry and calls them on request. Until
 * install() has set them, both queries answer false.
 */
#include "gui/project/GridGeometryQuery.h"

#include <utility>

namespace ravol {

namespace {

GridGeometryQuery::PagePreset& installedPreset() {
    static GridGeometryQuery::PagePreset preset;
    return preset;
}

GridGeometryQuery::Dialog& installedDialog() {
    static GridGeometryQuery::Dialog dialog;
    return dialog;
}

}  // namespace

void GridGeometryQuery::install(PagePreset preset, Dialog dialog) {
    installedPreset() = std::move(preset);
    installedDialog() = std::move(dialog);
}

bool GridGeometryQuery::pagePreset(GridParams& geometry) {
    if (!installedPreset()) return false;
    // The preset works on a copy, so one that gives up halfway leaves the caller's geometry
    // unchanged.
    GridParams page = geometry;
    if (!installedPreset()(page)) return false;
    geometry = page;
    return true;
}

bool GridGeometryQuery::ask(const std::string& path, GridParams& geometry) {
    return installedDialog() && installedDialog()(path, geometry);
}

}  // namespace ravol
