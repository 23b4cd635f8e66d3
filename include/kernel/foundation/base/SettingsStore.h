#pragma once

#include <string>

namespace ravol {

/// Per-user store of small text values that survive between sessions (the recent-projects list).
/// Each sub-key is one file named after it in the maker's folder "Keldane" of the user's configuration
/// folder ($XDG_CONFIG_HOME, else ~/.config). The file holds one "name=content" line per value, with
/// control characters, "\" and "=" written as "\xHH", so no name or content can break a line.
/// A write is serialised by a lock on the folder and replaces the file through a temporary file and a
/// rename, so running programs never see a torn file and never lose each other's values.
/// A sub-key must be a plain file name; nothing raises or logs.

/// The stored text; empty when the sub-key, the file or the value is missing, or the text has 1024
/// characters or more.
std::string getRegistryValue(const std::string& subKey, const std::string& name);

/// Stores the content under the name, creating what is missing; false when it could not be stored.
bool setRegistryValue(const std::string& subKey, const std::string& name, const std::string& content);

/// Removes the value; a missing sub-key or value is silently ignored.
void deleteRegistryValue(const std::string& subKey, const std::string& name);

}  // namespace ravol
