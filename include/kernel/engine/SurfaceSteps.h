#pragma once

#include <cstdint>
#include <string>

#include "kernel/foundation/grids/GridFormat.h"

namespace ravol {

class Domain;
class GridParams;
class GridReal;
class Tracer;

/// The steps that every imported-surface operation shares: the KVX check of a file, reading a grid
/// file, the event texts that name a surface by its mean or its constant, resampling a kept surface
/// onto the domain grid and writing a named grid file. Failures are logged as errors.
class SurfaceSteps {
public:
    /// True for a KVX file; otherwise (a missing, unreadable or other file) logs `error`.
    static bool isKvx(const std::string& path, const std::string& error, Tracer& tracer);
    /// Reads the file into the grid, failing when it gives no node; on failure logs `error` + path + ":" +
    /// line feed + the grid's last error.
    static bool read(GridReal& grid, const std::string& path, const std::string& error, Tracer& tracer);
    /// The same report for a read already done, whose answer is `ok`.
    static bool reportRead(bool ok, const GridReal& grid, const std::string& path, const std::string& error,
                           Tracer& tracer);
    /// `text` + " (mean=" + mean of the defined values + ")".
    static std::string withMean(const std::string& text, const GridReal& grid);
    /// `text` + " (val=" + value + ")".
    static std::string withValue(const std::string& text, double value);
    /// Gives `kept` the domain's geometry, each node the source value at its place; false when a
    /// node stays undefined (uncovered nodes are warned of).
    static bool resample(GridReal& kept, const Domain& domain, const GridReal& source, Tracer& tracer);
    /// Names the grid and writes it; on failure logs `error` + path.
    static bool write(GridReal& grid, const std::string& name, const std::string& path, GridFormat format,
                      const std::string& order, const std::string& error, Tracer& tracer);
    /// True when every defined value of the surface `what` is an elevation within the limits of
    /// input; otherwise logs the lowest or highest value with the limits.
    static bool isWithinElevations(const GridReal& surface, const std::string& what, Tracer& tracer);
    /// A GSLIB or plain ASCII file carries no geometry: when its count of values is the node count of
    /// `geometry`, gives `grid` that geometry for the reading to fill; otherwise false with `error`
    /// naming both counts. True and nothing done for a file of any other format.
    static bool takeGeometry(GridReal& grid, const std::string& path, const GridParams& geometry,
                             std::string& error);
    /// The first words of the refusal of a grid whose every value is undefined.
    static constexpr const char* EVERY_VALUE_UNDEFINED = "Every value of the grid is undefined";
    /// Why `surface` gives no value at any node of a domain of `geometry` (every value undefined, or
    /// the grid wholly outside the domain); empty when it gives one.
    static std::string noValueOver(const GridReal& surface, const GridParams& geometry);
    /// Why an erodibility map gives no column an erodibility (every value undefined: the import would
    /// give each column the mean of none); empty when it gives one.
    static std::string noErodibility(const GridReal& map);
    /// Values in the value section of a GSLIB or plain ASCII file.
    static int64_t valueCount(const std::string& path, GridFormat format);
    /// Smallest and largest defined value; false when there is none.
    static bool range(const GridReal& grid, double& minimum, double& maximum);
};

}  // namespace ravol
