#pragma once

#include <string>

#include "kernel/foundation/geometry/Centerline.h"
#include "kernel/foundation/grids/EMap.h"
#include "kernel/foundation/grids/TectoMap.h"
#include "kernel/foundation/grids/Topo.h"

namespace ravol {

class BatchSequence;
class GridReal;
class iDomain;
class iParameters;
class iSimulator;
class Tracer;

/// The maps, surfaces and channel a batch sequence names, brought to the simulator in two phases.
/// `read` reads every file the sequence names (erodibility map, erosive surface, tectonic map, new
/// topography, new centerline, upper limit) and checks each as applying it would: its grid against
/// the domain's, its elevations [m], a value for every node of the domain where the map or surface is
/// laid on the domain's grid, a defined value in an erodibility map, a channel the simulator would lay
/// along the flow the sequence gives. It changes nothing in the simulator. `apply` then loads the
/// maps, replaces the topography and the channel and loads the upper limit, in this order. A file
/// refused by `read` thus leaves the block, the maps, the surfaces and the channel as they were; the
/// sequence's parameter lines, set before its files are read, stay set.
class SequenceSurfaces {
public:
    SequenceSurfaces(const BatchSequence& sequence, iSimulator& simulator);

    /// Reads and checks what the sequence names; false, with the refusal logged, at the first refused.
    bool read();
    /// Applies what `read` took; false, with the failure logged, at the first step that fails.
    bool apply();

private:
    Tracer& tracer() const;
    iParameters& parameters() const;
    const iDomain& domain() const;
    /// Logs `message` as an error; false.
    bool fail(const std::string& message) const;
    /// A limit that steers the erodibility gave the map in force: a run that goes on keeps it, even when
    /// the limit is reached before its first iteration.
    bool keepsErodibility() const;
    /// A surface file without geometry (GSLIB, plain ASCII) takes the domain's when its count of values
    /// matches; otherwise logs `failure`, the file and both counts.
    bool takeDomainGeometry(const std::string& file, GridReal& grid, const std::string& failure) const;
    /// Reads a grid file, taking the domain's geometry when the file gives none.
    bool readGrid(const std::string& file, GridReal& grid, const std::string& failure) const;
    /// `readGrid` of a surface of elevations, which must lie within the elevation limits and give a
    /// value at every node of the domain once resampled on it.
    bool readSurface(const std::string& file, GridReal& grid, const std::string& failure) const;
    /// True when `grid` resampled on the domain gives every node a value; otherwise logs `failure`,
    /// the file and the first node left without one.
    bool coversDomain(const GridReal& grid, const std::string& file, const std::string& failure) const;

    bool readErodibility();
    bool readErosive();
    bool readTectonics();
    bool readTopography();
    /// The centerline file, whose points the channel must reach, or the point it starts from, which must
    /// lie on a node of the domain.
    bool readCenterline();
    /// The upper limit file, refused when it limits no column; a constant limit within the elevation
    /// limits.
    bool readUpperLimit();

    bool loadErodibility();
    bool loadErosive();
    bool loadTectonics();
    bool replaceTopography();
    bool replaceCenterline();
    bool loadUpperLimit();

    const BatchSequence& _sequence;
    iSimulator& _simulator;
    /// What `read` took, for `apply`.
    EMap _erodibility;
    Topo _erosive;
    TectoMap _tectonics;
    Topo _topography;
    Centerline _centerline;
    Topo _upper_limit;
};

}  // namespace ravol
