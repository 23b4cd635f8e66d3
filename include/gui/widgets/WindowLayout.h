#pragma once

namespace ravol {

/// Spacing and sizes, in pixels, that the window's pages and dialogs share.
/// The border around every control of a sizer.
constexpr int BORDER = 5;
/// A page's column of labels and the fields beside them.
constexpr int LABEL_WIDTH = 200;
constexpr int FIELD_WIDTH = 80;
/// The step of a scrolled page and its scrolled extent before its rows are laid out, in steps.
constexpr int SCROLL_UNIT = 20;
constexpr int SCROLL_UNITS = 50;

}  // namespace ravol
