#pragma once

#include <cstdint>
#include <string>

#include "interface/RunStatus.h"
#include "kernel/foundation/random/SeedGenerator.h"

namespace ravol {

class Parameters;

/// The consistency report on the simulation parameters before a run: the channel's shape against its
/// depth, wavelength and the grid, the domain size and node count, the overbank intensity spread, the
/// event periods and the levee width. Reads the parameter store and changes nothing in it; builds its
/// own time processes and generator from a private seed generator, so the run's draws are untouched.
/// Status: 0 nothing found, 5 warnings only, 6 at least one error.
class ParameterConsistency {
public:
    /// The largest grid a simulation may use [nodes].
    static constexpr int64_t MAX_NODES = 25000000;

    explicit ParameterConsistency(const Parameters& parameters) : _parameters(parameters) {}

    /// The one rule of the channel's shape that no FORCE_SIMU overrides, as its error text: a wavelength
    /// [m] below 2 times the width [m] leaves no room for a meander. Empty when it holds.
    static std::string unoverridable(double width, double wavelength);

    /// Runs every check; the findings, each on its own line, are in `report`.
    RunStatus check();
    const std::string& report() const { return _report; }

private:
    void warning(const std::string& finding);
    void error(const std::string& finding);
    void checkChannelShape();
    void checkDomain();
    void checkOverbank();
    void checkLevees();
    double real(const char* keyword) const;
    int32_t integer(const char* keyword) const;
    /// The period of the time process of a kind, period and mean period keyword; 0 when it never fires.
    double period(const char* kind, const char* fixed, const char* poisson);

    const Parameters& _parameters;
    /// The check's own random source, in its default state.
    SeedGenerator _seeds;
    std::string _report;
    RunStatus _status = RunStatusCode::SUCCESS;
};

}  // namespace ravol
