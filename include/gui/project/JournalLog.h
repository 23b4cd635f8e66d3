#pragma once

#include <string>

namespace ravol {

/// The messages of the journal readers and writers of the parameter groups, sent to the kernel's
/// message log with the prefix of their level when its verbosity lets the level through; nothing
/// when no kernel is installed.
namespace JournalLog {

/// "### FATAL ### : " and the text: a record that cannot be written. The window's message sink
/// then ends the operation in progress.
void fatal(const std::string& text);
/// "##  ERROR  ## : " and the text: an unknown word, a value that cannot be taken.
void error(const std::string& text);
/// "#  WARNING  # : " and the text: an older journal layout, read with defaults.
void warning(const std::string& text);

}  // namespace JournalLog
}  // namespace ravol
