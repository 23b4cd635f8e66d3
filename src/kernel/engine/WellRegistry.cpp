/*
 * Owns the wells by name and keeps them in step with the domain and the channel that point to
 * them. Adding runs canAdd, builds the well from a Core, attaches it to the domain and only then
 * stores it; removing cuts the outside links before the well is freed. Refusals on the way in are
 * traced and kept in _refusal for the caller. The reports look a well up through the domain's
 * columns rather than by name.
 */
#include "kernel/engine/WellRegistry.h"

#include "kernel/channel/Channel.h"
#include "kernel/channel/ChannelPoint.h"
#include "kernel/deposition/Domain.h"
#include "kernel/engine/StateFolder.h"
#include "kernel/foundation/base/NumericCast.h"
#include "kernel/foundation/base/PlainFileName.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/grids/GridParams.h"
#include "kernel/wells/Core.h"
#include "kernel/wells/Well.h"
#include "kernel/wells/WellsFromCore.h"

namespace ravol {

namespace {

/// Unlinks the piece from the channel point that holds it and from the channel's list.
void detachFromChannel(Well* piece, Channel* channel) {
    if (piece->channelPoint() != nullptr) piece->channelPoint()->clearWell();
    if (channel != nullptr) channel->detachWell(piece);
}

}  // namespace

// The size is tested before the addition, so MAX_WELLS wells can be held and the next one is
// refused. Reaching MANY_WELLS only warns, and the warning may come even when a later check turns
// the name down.
bool WellRegistry::canAdd(const std::string& name, uint32_t iteration) const {
    if (iteration != 0 || _domain == nullptr) return refuse("Only add well before first iteration");
    if (_wells.size() >= MAX_WELLS) return refuse("Cannot add more than 100 wells!");
    if (_wells.size() >= MANY_WELLS)
        _tracer.warning("Using more than 55 wells could really slow down the simulation!");
    if (_wells.count(name) != 0) return refuse("Well " + name + " already added");
    if (!isPlainFileName(name)) return refuse("Well name '" + name + "' must be a plain file name");
    const std::string refusal = StateFolder::wellNameRefusal(name);
    // refuse returns false, so the result is true only for an empty refusal.
    return refusal.empty() || refuse(refusal);
}

bool WellRegistry::add(const std::string& name, const Core& core, uint32_t iteration) {
    return canAdd(name, iteration) &&
           insert(name, core, "Unable to load well " + name, "Cannot add well " + name);
}

bool WellRegistry::addFromFile(const std::string& name, const std::string& wellFile,
                               const std::string& trajectoryFile, uint32_t iteration) {
    // Checked before any file is opened, so a refused name costs no parsing.
    if (!canAdd(name, iteration)) return false;
    Core core(name, &_tracer);
    if (!core.readFromFile(wellFile, trajectoryFile))
        return refuse("Error when reading well file " + wellFile + "\n" + core.getMessage());
    return insert(name, core, "Unable to load well " + name + " from file " + wellFile,
                  "Cannot add well " + wellFile);
}

// Needs a non-null _domain, which canAdd has established for both callers. Until the emplace the
// local pointer owns the well, so a failed attachment destroys it on return; that is why no piece
// may stay attached then.
bool WellRegistry::insert(const std::string& name, const Core& core, const std::string& loadError,
                          const std::string& attachError) {
    std::string reason;
    std::unique_ptr<Well> well =
        createWellsFromCore(_parameters, &_tracer, name, core, _classes, *_domain, &reason);
    // One line says which well and why.
    if (well == nullptr) return refuse(loadError + ": " + reason);
    // A failed attachment leaves none of the pieces attached.
    if (!_domain->addWell(well.get())) {
        // The trace gets the short text and _refusal the longer one with the cause, so refuse,
        // which uses one text for both, does not fit here.
        _tracer.error(attachError);
        _refusal =
            attachError + ": a piece of it lies outside the domain or on a column that holds another well";
        return false;
    }
    // Moving the unique_ptr leaves the Well at its address, so the pointer given to the domain
    // stays valid.
    _wells.emplace(name, std::move(well));
    return true;
}

bool WellRegistry::refuse(const std::string& text) const {
    _tracer.error(text);
    _refusal = text;
    return false;
}

bool WellRegistry::canDelete(uint32_t iteration) const {
    if (iteration == 0) return true;
    _tracer.error("Only delete well before first iteration");
    return false;
}

bool WellRegistry::remove(const std::string& name, Channel* channel) {
    const auto found = _wells.find(name);
    if (found == _wells.end()) {
        _tracer.error("Unknown well " + name);
        return false;
    }
    Well* well = found->second.get();
    // The domain and the channel hold plain pointers, so they must let go before the erase below
    // frees the well.
    if (_domain != nullptr) _domain->removeWell(well);
    // The channel lists the children too: none may stay behind the deleted well.
    detachFromChannel(well, channel);
    for (const auto& child : well->children()) detachFromChannel(child.get(), channel);
    _wells.erase(found);
    return true;
}

// On failure, out keeps the cores converted before the well that failed.
bool WellRegistry::cores(std::vector<Core>& out) const {
    out.clear();
    for (const auto& [name, well] : _wells) {
        Core core("", nullptr);
        if (!well->toCore(core)) return false;
        out.push_back(core);
    }
    return true;
}

std::string WellRegistry::reportAtIndices(int32_t i, int32_t j) const {
    // Indices count from 1 here and from 0 in the domain: (1, 1) reads column (0, 0), and i equal
    // to get_nx() is the last valid column.
    if (_domain == nullptr || i < 1 || j < 1 || i > _domain->get_nx() || j > _domain->get_ny()) return "";
    const Well* well = _domain->at(i - 1, j - 1)->getWell();
    return well != nullptr ? well->toText(1) : "";
}

std::string WellRegistry::reportAtLocation(double x, double y) const {
    if (_domain == nullptr) return "";
    Point2D p(x, y);
    _domain->getGridParams().world_to_index(p, true);
    int32_t i = 0;
    int32_t j = 0;
    // Adding 1.0 moves to the 1-based indices that reportAtIndices expects: an index of 4.0 is
    // passed on as 5. A coordinate that toInt32 refuses gives an empty report, and one outside the
    // grid is caught by the range test there.
    if (!NumericCast::toInt32(p.get_abscissa() + 1.0, i) ||
        !NumericCast::toInt32(p.get_ordinate() + 1.0, j)) {
        return "";
    }
    return reportAtIndices(i, j);
}

}  // namespace ravol
