#pragma once

#include <string>

namespace ravol {

/// Characters removed at both ends of every line of a keyword text file.
inline const std::string DATA_FILE_TRIM_SET = " \t\r\n";

/// The text without its leading and trailing characters that belong to `set`.
std::string trim(const std::string& text, const std::string& set);
/// The text without its leading characters that belong to `set`.
std::string trimLeft(const std::string& text, const std::string& set);
/// The text without its trailing characters that belong to `set`.
std::string trimRight(const std::string& text, const std::string& set);

/// The characters that give a line of a keyword text file its meaning:
/// "#" opens a comment, "~" a section, and "=" splits a keyword line into key and value.
/// A separator of '\0' makes a key match the first characters of a line.
class BaseDataFile {
public:
    explicit BaseDataFile(const std::string& fileName);

    void setSeparator(char separator) { _separatorChar = separator; }
    char getSeparator() const { return _separatorChar; }
    const std::string& getFileName() const { return _fileName; }
    /// Why the file was not opened because it is not a regular file; empty otherwise.
    const std::string& refusal() const { return _refusal; }

    /// True when the trimmed line is not empty and begins with the comment character.
    bool isComment(const std::string& line) const;
    /// True when the line is a keyword line of `key`; `value` is set only when something follows the
    /// separator.
    bool parseKeyLine(const std::string& line, const std::string& key, std::string& value) const;
    /// True when the trimmed line is the section character followed by a text beginning with `section`.
    bool isSection(const std::string& line, const std::string& section) const;

    char _commentChar = '#';
    char _sectionChar = '~';
    char _separatorChar = '=';
    std::string _fileName;

protected:
    std::string _refusal;
};

}  // namespace ravol
