#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ravol {

class Channel;
class Core;
class Domain;
class Parameters;
class Tracer;
class UserClassList;
class Well;

/// The conditioning wells of a run by name, in byte order of the names; each entry owns its well and,
/// through it, the child wells of a deviated well.
using WellMap = std::map<std::string, std::unique_ptr<Well>>;

/// Keeps the wells map of a run: turns cores and well files into conditioning wells attached to the
/// domain, removes them again, and reads them back as cores or text reports.
/// Reads the user classes and the domain; writes the wells map and the columns' well links.
/// Invariant: at most MAX_WELLS entries, each under a name that is a plain file name (the name becomes
/// a file name when the state is saved), every piece of every well attached to its own column.
/// Wells change only before the first iteration; the caller passes the current iteration.
class WellRegistry {
public:
    static constexpr size_t MAX_WELLS = 100;
    /// From this count on, another well is still accepted but slows the run noticeably.
    static constexpr size_t MANY_WELLS = 55;

    WellRegistry(WellMap& wells, const UserClassList& classes, Parameters* parameters, Tracer& tracer,
                 Domain* domain)
        : _wells(wells), _classes(classes), _parameters(parameters), _tracer(tracer), _domain(domain) {}

    /// True when a well of that name may be added now; every refusal is logged as an error.
    bool canAdd(const std::string& name, uint32_t iteration) const;
    /// Adds the wells built from the core under the name; false, with an error, when refused.
    bool add(const std::string& name, const Core& core, uint32_t iteration);
    /// Reads the well file (an LAS file with its trajectory file) and adds its wells under the name.
    bool addFromFile(const std::string& name, const std::string& wellFile, const std::string& trajectoryFile,
                     uint32_t iteration);
    /// True when wells may be deleted now; otherwise an error.
    bool canDelete(uint32_t iteration) const;
    /// Detaches the well and its children from their columns and from the channel (when there is
    /// one), then deletes them; false, with an error, for an unknown name.
    bool remove(const std::string& name, Channel* channel);
    /// One core per main well, in name order; false at the first well that cannot be converted.
    bool cores(std::vector<Core>& out) const;
    /// Why the last well was refused, as logged; empty while none was.
    const std::string& refusal() const { return _refusal; }
    /// Detailed report of the well of column (i, j), counted from 1; empty without such a well.
    std::string reportAtIndices(int32_t i, int32_t j) const;
    /// The same for the column nearest to the geographic point (x, y) [m].
    std::string reportAtLocation(double x, double y) const;

private:
    /// Logs the refusal as an error and keeps it; false.
    bool refuse(const std::string& text) const;
    bool insert(const std::string& name, const Core& core, const std::string& loadError,
                const std::string& attachError);

    WellMap& _wells;
    const UserClassList& _classes;
    Parameters* _parameters = nullptr;
    Tracer& _tracer;
    Domain* _domain = nullptr;
    mutable std::string _refusal;
};

}  // namespace ravol
