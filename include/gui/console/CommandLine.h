#pragma once

#include <span>
#include <string>
#include <vector>

namespace ravol {

/// The program's command line: -h/--help, -v/--verbose, -s/--nosplash and -b/--batch <file>.
/// Only "-" starts a switch; an option's value follows it as the next word or after "=".
class CommandLine {
public:
    enum class Outcome { Run, Help, Error };

    /// One entry of the command line: its short and long names, whether a value follows, and the
    /// text of the usage line. The toolkit's parser of the window start reads the same table.
    struct Entry {
        const char* shortName;
        const char* longName;
        bool takesValue;
        const char* description;
    };

    /// The four entries, in the order of the usage text.
    static std::span<const Entry> entries();

    /// True when the words ask for the window: they parse and name no batch file nor help.
    static bool isInteractive(const std::vector<std::string>& words);

    /// Parses the words after the program name.
    Outcome parse(const std::vector<std::string>& words);

    /// The usage text printed for help and after an error, one line per entry.
    static std::string usage();

    bool _verbose = false;
    bool _noSplash = false;
    std::string _batchFile;
    /// Why the parse failed (empty unless parse answered Error).
    std::string _error;

private:
    Outcome fail(const std::string& text);
    bool takeValue(const std::vector<std::string>& words, size_t& i, const std::string& attached,
                   bool hasAttached);
};

}  // namespace ravol
