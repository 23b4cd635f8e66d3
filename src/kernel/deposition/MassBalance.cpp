/*
 * Keeps a budget of sediment per grain class and cuts channel deposits into pieces according to
 * what is left. Amounts are thicknesses, that is volumes divided by _area, and print turns them
 * back into volumes. setInputVolumes or startIteration opens the budget; addEroded then adds to
 * it, while takeDeposit and bookDeposit draw on it through book. Apart from rounding, _available
 * equals _input + _eroded - _deposited for each class.
 */
#include "kernel/deposition/MassBalance.h"

#include <algorithm>
#include <string>

#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/base/NumberText.h"

namespace ravol {

namespace {

/// Wetland, draping and pelagic deposits come from outside the channel's load.
bool isOutsideBudget(const Facies& facies) {
    const uint8_t code = facies.code();
    return code == FACIES_WL._code || code == FACIES_DR._code || code == FACIES_PL._code;
}

/// Channel facies whose grain classes the budget chooses while it is active.
bool isBudgetedChannel(const Facies& facies) {
    const uint8_t code = facies.code();
    return code == FACIES_CL._code || code == FACIES_PB._code || code == FACIES_SP._code ||
           code == FACIES_MP._code || code == FACIES_HP._code;
}

/// The budget's class of a facies byte; class 15 is booked with class 14.
size_t budgetClass(const Facies& facies) {
    return std::min<size_t>(facies.grain_class(), MD_NB_CLASS_GR - 1);
}

double classGrain(size_t k) {
    return Facies::grain_class_to_size(static_cast<uint8_t>(k));
}

/// Right-aligns a field without touching the stream's own formatting flags.
std::string padLeft(const std::string& text, size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

void writeRow(std::ostream& out, const std::string& label, const std::array<double, 5>& volumes) {
    out << padLeft(label, 11) << " |";
    for (size_t i = 0; i < volumes.size(); ++i) {
        out << padLeft(NumberText::general(volumes[i], 3), 11) << (i + 1 < volumes.size() ? " |" : "");
    }
    out << "\n";
}

}  // namespace

void MassBalance::setInputVolumes(const ClassAmounts& volumes) {
    for (size_t k = 0; k < MD_NB_CLASS_GR; ++k) {
        _input[k] = volumes[k] / _area;
        _available[k] = _input[k];
    }
    _eroded.fill(0.0);
    _deposited.fill(0.0);
}

void MassBalance::startIteration() {
    _available = _input;
    _eroded.fill(0.0);
    _deposited.fill(0.0);
}

void MassBalance::book(size_t k, double thickness) {
    _available[k] -= thickness;
    _deposited[k] += thickness;
}

void MassBalance::takeDeposit(double thickness, Facies facies, std::vector<GrainPiece>& pieces) {
    if (!splitsDeposit(facies)) {
        bookDeposit(thickness, facies);
        pieces.push_back({facies.grain_size(), thickness});
        return;
    }
    // Coarsest first, so that channel deposits fine upward as the iteration's coarse load runs out.
    double left = thickness;
    for (size_t k = MD_NB_CLASS_GR; k-- > 0 && left > 0.0;) {
        // A class can be overdrawn, and a negative amount must not be taken as a piece.
        if (_available[k] <= 0.0) continue;
        // When the class suffices, taken is left itself, so the subtraction gives exactly 0 and no
        // sliver remains for the finest class.
        const double taken = std::min(left, _available[k]);
        book(k, taken);
        pieces.push_back({classGrain(k), taken});
        left -= taken;
    }
    // What the load cannot supply still deposits, as the finest class, overdrawing it.
    if (left > 0.0) {
        book(0, left);
        pieces.push_back({classGrain(0), left});
    }
}

bool MassBalance::splitsDeposit(Facies facies) const {
    return _active && isBudgetedChannel(facies);
}

// Books the whole thickness on the facies' own class, hence the check that the budget would not
// have split it. Deposits from outside the budget leave no trace here.
void MassBalance::bookDeposit(double thickness, Facies facies) {
    RAVOL_CHECK(!splitsDeposit(facies));
    if (!isOutsideBudget(facies)) book(budgetClass(facies), thickness);
}

// Eroded material becomes available at once to later deposits of the same iteration.
void MassBalance::addEroded(double thickness, Facies facies) {
    if (isOutsideBudget(facies)) return;
    RAVOL_CHECK(thickness >= 0.);
    const size_t k = budgetClass(facies);
    _available[k] += thickness;
    _eroded[k] += thickness;
}

std::ostream& MassBalance::print(std::ostream& out) const {
    out << "\n";
    for (const char* title :
         {"Gr. Class |", "Input Vol. |", "Eroded |", "Deposited |", "Eroded-Dep.|", "Avail. Vol."}) {
        out << padLeft(title, 13);
    }
    out << "\n";
    std::array<double, 5> total{};
    for (size_t k = 0; k < MD_NB_CLASS_GR; ++k) {
        const std::array<double, 5> row = {_input[k] * _area, _eroded[k] * _area, _deposited[k] * _area,
                                           (_eroded[k] - _deposited[k]) * _area, _available[k] * _area};
        writeRow(out, NumberText::integer(static_cast<int64_t>(k)), row);
        total[0] += row[0];
        total[1] += row[1];
        total[2] += row[2];
        total[4] += row[4];
    }
    // The difference is taken from the two totals, so the loop above leaves index 3 out.
    total[3] = total[1] - total[2];
    writeRow(out, "All", total);
    return out;
}

}  // namespace ravol
