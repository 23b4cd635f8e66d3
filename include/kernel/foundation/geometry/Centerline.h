#pragma once

#include <string>

#include "kernel/foundation/base/InDataFile.h"
#include "kernel/foundation/geometry/PointsSet.h"

namespace ravol {

/// A channel centerline: the channel's points in world coordinates [m] with their elevation,
/// saved and read back as a points-set file of type "Centerline". Remembers the file it was read
/// from, so that a refusal of its points can name it.
class Centerline : public PointsSet {
public:
    Centerline() = default;
    explicit Centerline(const PointsSet& points) : PointsSet(points) {}
    ~Centerline() override = default;

    /// Reads a centerline file; false with the reason in errorText().
    bool read(const std::string& path) {
        _source = path;
        return PointsSet::read(path);
    }
    bool read(InDataFile& file) {
        _source = file.getFileName();
        return PointsSet::read(file);
    }
    /// Writes the centerline file; false with the reason in errorText().
    using PointsSet::write;
    bool write(const std::string& path) { return PointsSet::write(path, "Centerline"); }

    /// "centerline file <path>" for a centerline read from a file, "centerline" otherwise.
    std::string source() const { return _source.empty() ? "centerline" : "centerline file " + _source; }

private:
    std::string _source;
};

}  // namespace ravol
