#pragma once

#include <cstdint>
#include <string>

namespace ravol {

class GridReal;
class Tracer;

/// Judges the whole numbers of a batch file against what their fields hold, and opens the files it
/// names, logging on the Tracer what it has to change: SINUOSITY_INTERVAL = -1 turned into the largest
/// interval, and "\" separators read as "/" when a named file is opened.
class BatchInput {
public:
    explicit BatchInput(Tracer& tracer) : _tracer(tracer) {}

    /// True for a keyword whose value is a whole number: the integer keywords of the parameter store
    /// (choices included) and the batch's own counts, codes and levels.
    static bool takesWholeNumber(const std::string& key);
    /// Why `value` is refused for the whole-number keyword `key`; empty when it is taken, with the number
    /// in `number`. It must be one whole number, a comment after a blank and "#" aside ("5", "-1",
    /// "5 # five"; not "5.5", "5 6", "1e3", "nan" or nothing): "<key> takes a whole number, not
    /// '<value>'". A keyword of the batch's own must hold it: "<key> = <number> is out of [<low>,
    /// <high>], the whole numbers <key> holds", where 2147483647 marks a value not given and a facies id
    /// is one byte. A keyword with hard limits is left to them, which lie within its field.
    static std::string wholeNumberRefusal(const std::string& key, const std::string& value, double& number);

    /// SINUOSITY_INTERVAL, within its hard limits: -1 is the largest interval, with a warning.
    uint32_t unsignedInteger(const std::string& key, double number) const;

    /// The name under which a named file is opened on this system ("\" read as "/", with a debug line).
    std::string localPath(const std::string& name) const;
    /// True when the named file exists, is not a folder and opens for reading.
    bool isReadable(const std::string& name) const;
    /// Why the named file cannot be read, in the system's words where it gave them; empty when it can.
    std::string readRefusal(const std::string& name) const;
    /// `appendRefusal` of the named file: empty when it can be written.
    std::string appendRefusal(const std::string& name) const;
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
