#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/foundation/geometry/Point2D.h"
#include "kernel/foundation/geometry/Point3D.h"
#include "kernel/wells/CoreSample.h"

namespace ravol {

class Tracer;

/// A well as a list of intervals (samples) from its head, the top point (_x, _y, _z), down to its
/// bottom. All lengths and elevations in [m], z positive upwards. Each sample's top point is the
/// bottom point of the sample above it (the head for the first sample).
/// A failing operation keeps its reason in _message and logs nothing.
class Core {
public:
    /// Facies sets of the merge, recoding and bed measures.
    static constexpr int32_t SAND_MODE = 0;
    static constexpr int32_t CHANNELIZED_MODE = 1;
    static constexpr int32_t ALL_FACIES_MODE = 2;

    /// An empty core headed at (0, 0, 0); `tracer` may be null and is not owned.
    Core(const std::string& name, Tracer* tracer);
    Core(const Core&) = default;
    Core(Core&&) = default;
    Core& operator=(const Core&) = default;
    Core& operator=(Core&&) = default;
    virtual ~Core() = default;

    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    Tracer* getTracer() const { return _tracer; }
    const std::string& getMessage() const { return _message; }
    const std::vector<CoreSample>& samples() const { return _samples; }
    std::vector<CoreSample>& samples() { return _samples; }
    bool isVertical() const { return _vertical; }
    bool isStandard() const { return _standard; }
    void setStandard(bool standard) { _standard = standard; }

    double getZ() const { return _z; }
    void setZ(double z) { _z = z; }
    Point2D getLocation() const { return Point2D(_x, _y); }
    void setLocation(const Point2D& location);
    Point3D getHead() const { return Point3D(_x, _y, _z); }
    /// The last sample's bottom, or the head elevation of a core without samples.
    double getBottom() const;
    /// "x y" of the head: two cores with the same text stand on the same grid column.
    std::string locationText() const { return getLocation().to_string(); }

    /// Appends a sample whose bottom point is (x, y, z), measured from the previous point.
    bool addSample(int32_t facies, double x, double y, double z, int32_t age, uint8_t grain,
                   const std::string& label, double value, const std::string& attribute);
    /// Appends a sample of the given bottom and thickness right under the previous point.
    bool addSampleAt(int32_t facies, double bottom, double thickness, int32_t age, uint8_t grain,
                     const std::string& label, double value, const std::string& attribute);
    /// Appends a sample right under the previous point, as thick as the step down to `bottom`.
    bool addDepositSample(int32_t facies, double bottom, int32_t age, uint8_t grain, const std::string& label,
                          double value, const std::string& attribute);

    /// Removes every sample; head and message are kept.
    void clear();
    /// Removes the undefined samples at both ends; the head comes down to the first defined sample.
    void trimUndefinedSamples();
    /// Collapses runs of neighbours of the same code and label, or of the same facies set of `mode`.
    void mergeConsecutiveSamples(int32_t mode);
    /// Shares every non-sand run thinner than `threshold` between the sands around it.
    void mergeThinBeds(double threshold);
    /// Recodes the samples into PB (in the facies set of `mode`) and OB (outside it).
    void binarizeFacies(int32_t mode);
    /// Keeps the part between two elevations; 1e30 means no limit on that side. A range that misses
    /// the core empties it (below the core, the head comes down to the core's bottom).
    void clipToElevations(double bottom, double top);
    /// Rebuilds the samples as a continuous column, top first; false on a gap (with a message log) or
    /// an inconsistent top.
    bool checkContinuity();

    /// Thickness of the non-sand deposits (codes 5 and above) between two elevations.
    double thicknessBetween(double bottom, double top) const;
    /// Thickest bed of the facies set of `mode`; 0 when none counts.
    double maxBedThickness(int32_t mode) const;
    /// Thinnest bed of the facies set of `mode`; 1e30 when none counts, 0 for an empty core.
    double minBedThickness(int32_t mode) const;

    /// The head line, then one line per sample.
    std::string toText() const;

    /// Empties the core and reads a keyword well file into it.
    bool readWellFile(const std::string& path);
    /// Writes the core as a keyword well file under one line of header text.
    bool writeWellFile(const std::string& path, const std::string& header);
    /// Empties the core (not standard) and imports a LAS file placed on its trajectory file.
    bool readLasWell(const std::string& lasPath, const std::string& trajectoryPath);
    /// Reads a keyword well file or a LAS file, by its content; false, untouched, for any other file.
    bool readFromFile(const std::string& path, const std::string& trajectoryPath);

private:
    /// Top point of sample `i`: the head, or the bottom point of the sample above.
    Point3D previousPoint(size_t i) const;
    static Point3D bottomPoint(const CoreSample& sample);
    static void setBottomPoint(CoreSample& sample, const Point3D& point);
    /// False, with the message, for a code outside 0 to 13.
    bool acceptFacies(int32_t facies);
    /// Appends a sample under the previous point with `age` cleaned of undefined and negative values.
    bool appendUnder(int32_t facies, double bottom, double height, int32_t age, uint8_t grain,
                     const std::string& label, double value, const std::string& attribute);
    /// Thicknesses of the beds (runs of one code) whose code is in the set of `mode`.
    std::vector<double> bedThicknesses(int32_t mode) const;

    std::string _name;
    Tracer* _tracer = nullptr;
    std::vector<CoreSample> _samples;
    double _x = 0.0;
    double _y = 0.0;
    double _z = 0.0;
    bool _vertical = true;
    bool _standard = true;
    std::string _message;
};

}  // namespace ravol
