#pragma once

#include <istream>
#include <memory>
#include <string>

namespace ravol {

class Parameters;
class Tracer;
class Well;

/// The binary state file of one conditioning well: the count of records (the well and its child
/// wells), then each record. Written through a temporary file renamed into place, so that a failed
/// save keeps the previous file. Read with the count checked against the bytes of the file and the
/// records actually found, so a crafted count neither allocates wildly nor passes unnoticed.
class WellStateFile {
public:
    /// Writes `well` (null when the simulation holds no well of that name) into `path`. Errors:
    /// "Cannot save well <name> into file <path>" when the file cannot be written, "Unknown well <name>"
    /// when there is no well; false in both cases, and a previous file stays as it was.
    static bool write(const Well* well, const std::string& name, const std::string& path, Tracer& tracer);

    /// A new top well read from `path`, or null after the error "Cannot open well from binary file
    /// <path>", "Binary well file <path> format not correct", or one saying that the well's name is not a
    /// plain file name.
    static std::unique_ptr<Well> read(const std::string& path, Parameters* parameters, Tracer& tracer);
    /// The same from a stream at the file's start, the file named `path`.
    static std::unique_ptr<Well> read(std::istream& in, const std::string& path, Parameters* parameters,
                                      Tracer& tracer);
};

}  // namespace ravol
