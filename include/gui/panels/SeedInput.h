#pragma once

#include <wx/panel.h>

#include <cstdint>

namespace ravol {

class NumericControl;

/// The entry of the random seed [-]: a positive integer field that never lets through a seed of
/// 2147483647 or more (the unset integer, also what an empty or unreadable field reads as): it
/// warns and shows the kernel's current `SIM_SEED` instead.
class SeedInput : public wxPanel {
public:
    SeedInput(int32_t seed, wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
              long style, const wxString& name);

    /// Shows the seed, or the kernel's current seed after the warning when it is too large.
    void setSeed(int32_t seed);
    /// The seed the field holds, or the kernel's current seed (then shown) after the warning when
    /// the field holds no seed below 2147483647; always true.
    bool getSeed(int32_t& seed);

private:
    /// Warns, then shows and answers the kernel's current seed.
    int32_t resetToKernelSeed();

    NumericControl* _field = nullptr;
    /// The seed shown in place of the kernel's while no kernel is installed.
    int32_t _initialSeed;
};

}  // namespace ravol
