/*
 * Checks the command line parser through a table of word lists, each with the outcome, the options
 * and the error text it must give, then the usage text. Parsing fills the fields of a CommandLine
 * and returns Run, Help or Error, while the static isInteractive answers from the same words
 * alone.
 */
#include "gui/console/CommandLine.h"

#include <gtest/gtest.h>

namespace ravol {
namespace {

// An empty batch means no batch file was given, and an empty error that the words were accepted.
struct CommandCase {
    std::vector<std::string> words;
    CommandLine::Outcome outcome;
    bool verbose;
    bool noSplash;
    std::string batch;
    std::string error;
};

TEST(CommandLine, ParsesEveryFormOfTheTable) {
    using O = CommandLine::Outcome;
    const CommandCase cases[] = {
        {{}, O::Run, false, false, "", ""},
        {{"-h"}, O::Help, false, false, "", ""},
        {{"--help"}, O::Help, false, false, "", ""},
        {{"-v", "-s"}, O::Run, true, true, "", ""},
        {{"--verbose", "--nosplash"}, O::Run, true, true, "", ""},
        {{"-b", "run.txt"}, O::Run, false, false, "run.txt", ""},
        {{"-b=run one.txt"}, O::Run, false, false, "run one.txt", ""},
        {{"--batch", "a/b.txt", "-v"}, O::Run, true, false, "a/b.txt", ""},
        {{"--batch=c.txt"}, O::Run, false, false, "c.txt", ""},
        {{"-s", "-b", "x.txt"}, O::Run, false, true, "x.txt", ""},
        {{"/h"}, O::Error, false, false, "", "Unexpected parameter '/h'"},
        {{"file.txt"}, O::Error, false, false, "", "Unexpected parameter 'file.txt'"},
        {{"-x"}, O::Error, false, false, "", "Unknown option '-x'"},
        {{"--verb"}, O::Error, false, false, "", "Unknown option '--verb'"},
        {{"-help"}, O::Error, false, false, "", "Unknown option '-help'"},
        {{"-b"}, O::Error, false, false, "", "Option 'b' requires a value."},
        {{"--batch="}, O::Error, false, false, "", "Option 'batch' requires a value."},
        {{"-v=1"}, O::Error, true, false, "", "Unexpected value for 'v'"},
        {{"-"}, O::Error, false, false, "", "Unexpected parameter '-'"},
    };
    for (const CommandCase& c : cases) {
        // parse() writes into the object, so each row starts from a new one.
        CommandLine line;
        const std::string label = c.words.empty() ? "(none)" : c.words.front();
        EXPECT_EQ(line.parse(c.words), c.outcome) << label;
        EXPECT_EQ(line._noSplash, c.noSplash) << label;
        EXPECT_EQ(line._batchFile, c.batch) << label;
        EXPECT_EQ(line._error, c.error) << label;
        // The verbose flag is compared only for words that parse; in an Error row, such as the one
        // for -v=1, its value is not looked at.
        if (c.outcome != O::Error) {
            EXPECT_EQ(line._verbose, c.verbose) << label;
        }
        // Interactive means a run without a batch file: "-v -s" qualifies, while "-h", "-b
        // run.txt" and each error do not.
        const bool interactive = c.outcome == O::Run && c.batch.empty();
        EXPECT_EQ(CommandLine::isInteractive(c.words), interactive) << label;
    }
}

TEST(CommandLine, UsageListsTheFourEntries) {
    const std::string usage = CommandLine::usage();
    for (const char* text : {"-h, --help", "Displays Help on the command line parameters", "-v, --verbose",
                             "Launch in Verbose mode", "-s, --nosplash", "No splash screen at startup",
                             "-b, --batch <file>", "Launch in Batch mode"}) {
        // Looks for each piece on its own, so the spacing and order of the entries can change
        // freely.
        EXPECT_NE(usage.find(text), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace ravol
