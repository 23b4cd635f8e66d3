#pragma once

#include <array>
#include <ostream>
#include <vector>

#include "kernel/foundation/facies/Facies.h"

namespace ravol {

/// One piece of a deposit: a normalised grain value and the thickness it covers [m].
struct GrainPiece {
    double grain = 0.0;
    double thickness = 0.0;
};

/// Sediment budget of one simulation, per grain-size class.
/// Holds, per unit area (a volume divided by the cell area, i.e. a thickness [m] over one cell),
/// the input of one iteration, what is still available, and what was eroded and deposited in the
/// current iteration. Columns ask it how a deposit splits into grain classes and give back what
/// they erode. While active, the budgeted channel facies (CL, PB, SP, MP, HP) take the coarsest
/// available sediment first; WL, DR and PL stay outside the budget.
/// A facies byte of grain class 15 (a normalised grain of 1) is booked as class 14, the coarsest
/// class the budget keeps.
class MassBalance {
public:
    using ClassAmounts = std::array<double, MD_NB_CLASS_GR>;

    explicit MassBalance(bool active) : _active(active) {}
    virtual ~MassBalance() = default;

    void setArea(double area) { _area = area; }
    void setActive(bool active) { _active = active; }
    /// Restarts the budget from the volumes of one iteration [m3], class 0 first.
    void setInputVolumes(const ClassAmounts& volumes);
    /// Makes every class available again from its input, with nothing eroded or deposited.
    void startIteration();

    /// Appends to `pieces` the grain pieces of a deposit of `thickness` [m], coarsest first;
    /// their thicknesses sum to `thickness`.
    void takeDeposit(double thickness, Facies facies, std::vector<GrainPiece>& pieces);
    /// True when the budget chooses the grain classes of a deposit of `facies`; otherwise a deposit
    /// is one piece of the facies' own grain.
    bool splitsDeposit(Facies facies) const;
    /// Books, as `takeDeposit` does, a deposit of `thickness` [m] of a facies it does not split.
    void bookDeposit(double thickness, Facies facies);
    /// Books an erosion of `thickness` [m] of a unit of `facies`: available again at once.
    void addEroded(double thickness, Facies facies);

    /// Writes the budget table in volumes [m3], one line per class and a total line.
    std::ostream& print(std::ostream& out) const;

    const ClassAmounts& input() const { return _input; }
    const ClassAmounts& available() const { return _available; }
    const ClassAmounts& eroded() const { return _eroded; }
    const ClassAmounts& deposited() const { return _deposited; }
    double area() const { return _area; }
    bool isActive() const { return _active; }

private:
    void book(size_t k, double thickness);

    ClassAmounts _input{};
    ClassAmounts _available{};
    ClassAmounts _eroded{};
    ClassAmounts _deposited{};
    double _area = 1.0;
    bool _active = false;
};

}  // namespace ravol
