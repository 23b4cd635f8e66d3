#pragma once

#include <wx/dialog.h>

#include <memory>
#include <vector>

class wxGrid;

namespace ravol {

class Proportion;

/// The numbers behind a proportion viewer: one read-only grid per proportion, one row per level
/// with its bounds [m], the class shares, the shown bands, the sand share and, with a global
/// proportion, a row total and a last row of the global proportion. Save answers OK.
class ProportionGridDialog : public wxDialog {
public:
    using Proportions = std::vector<std::unique_ptr<Proportion>>;

    ProportionGridDialog(const Proportions& props, const Proportion& global, bool removed, bool unavailable,
                         wxWindow* parent);
    ProportionGridDialog(const Proportions& props, bool removed, bool unavailable, wxWindow* parent);

private:
    void build(const Proportions& props, const Proportion* global, bool removed, bool unavailable);
    /// One grid of the proportion's levels, then the global row when given.
    wxGrid* newGrid(const Proportion& proportion, const Proportion* global, bool removed, bool unavailable);
};

}  // namespace ravol
