#pragma once

#include <map>
#include <string>

namespace ravol {

/// The lines of one section of a batch file, kept once the file is read so that a check made on the
/// whole file names the line at fault: the section's header line and, for each keyword, the last line
/// that gave it with its value.
class SectionLines {
public:
    SectionLines() = default;
    SectionLines(std::string path, std::string header);

    /// Records the keyword line `line` giving `value` to `key`; a later line of the same key replaces it.
    void note(const std::string& key, const std::string& line, const std::string& value);
    bool gives(const std::string& key) const { return _given.contains(key); }
    /// The value the key's last line gives; empty when no line gives the key.
    std::string value(const std::string& key) const;
    /// "batch file <path>, line '<line>'" of the key's last line, or of the header when no line gives
    /// the key.
    std::string place(const std::string& key) const;
    /// "Value refused in <place of key>: <reason>" when a line gives the key, else "Section refused in
    /// <place of the header>: <reason>"; `reason` alone for lines read from no file.
    std::string refusal(const std::string& key, const std::string& reason) const;

private:
    struct Given {
        std::string line;
        std::string value;
    };

    std::string _path;
    std::string _header;
    std::map<std::string, Given> _given;
};

}  // namespace ravol
