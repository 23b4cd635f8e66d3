#pragma once

#include <cstdint>
#include <string>

namespace ravol {

class GridReal;
class Tracer;

/// Turns the numbers and file names of a batch file into settings, logging on the Tracer what it has to
/// change: integers out of the 32-bit range (kept as -2147483648), facies ids kept modulo 256, negative
/// counts turned unsigned, and "\" separators read as "/" when a named file is opened.
class BatchInput {
public:
    explicit BatchInput(Tracer& tracer) : _tracer(tracer) {}

    /// True for a keyword whose value is a whole number: the integer keywords of the parameter store
    /// (choices included) and the batch's own counts, codes and levels.
    static bool takesWholeNumber(const std::string& key);
    /// True when `value` is one whole number, a comment after a blank and "#" aside ("5", "-1",
    /// "5 # five"), not "5.5", "5 6", "1e3", "nan" or nothing.
    static bool isWholeNumber(const std::string& value);

    /// Integer part of `number`; outside the int32 range -2147483648, with a warning naming the key.
    int32_t integer(const std::string& key, double number) const;
    /// Integer part modulo 256; a warning when it does not lie in 0..255.
    uint8_t byte(const std::string& key, double number) const;
    /// Integer part modulo 4294967296; a warning when it is negative.
    uint32_t unsignedInteger(const std::string& key, double number) const;

    /// The name under which a named file is opened on this system ("\" read as "/", with a debug line).
    std::string localPath(const std::string& name) const;
    /// True when the named file exists, is not a folder and opens for reading.
    bool isReadable(const std::string& name) const;
    /// `isAppendableFile` of the named file.
    bool isAppendable(const std::string& name) const;
    /// Reads the named grid file into `grid`; on failure logs the error `failure` + name + ":", a line
    /// break and the grid's last error.
    bool readGrid(const std::string& name, GridReal& grid, const std::string& failure) const;
    /// `readGrid` of a surface of elevations [m]: a value beyond the elevation limits fails it too, with
    /// the error `failure` + name + ": " and the extreme value refused.
    bool readSurface(const std::string& name, GridReal& grid, const std::string& failure) const;

private:
    Tracer& _tracer;
};

}  // namespace ravol
