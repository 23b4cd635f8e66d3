#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ravol {

class Core;
class Domain;
class Parameters;
class Tracer;
class UserClassList;
class Well;

/// Turning a cored well into conditioning wells: the core's attributes become facies through the
/// user classes, the core is cut into one vertical piece per grid column it crosses (each standing
/// at its column's centre), and every piece becomes a `Well`; the first is the main well and owns
/// the others. The given core is left unchanged.

/// The main well owning its child wells, or null when none could be made, with the reason in `reason`
/// when asked (the caller reports it) and logged otherwise.
std::unique_ptr<Well> createWellsFromCore(Parameters* parameters, Tracer* tracer, const std::string& name,
                                          const Core& core, const UserClassList& classes,
                                          const Domain& domain, std::string* reason = nullptr);

/// Cuts `core` into one vertical core per grid column crossed; `pieces` stays empty on failure,
/// with the reason in `message`. The pieces it leaves out are told in one warning with their count.
void splitIntoColumns(const Core& core, std::vector<Core>& pieces, const Domain& domain,
                      std::string& message);

/// Adds one vertical piece of `core` (numbered `n` in the warnings) to the pieces, joining it with
/// the piece of the same column; false when the piece is dropped, with the reason in `reason` when
/// asked (the caller tells it) and a warning otherwise.
bool addColumnPiece(const Core& core, Core piece, std::vector<Core>& pieces, const Domain& domain, int32_t n,
                    std::string* reason = nullptr);

}  // namespace ravol
