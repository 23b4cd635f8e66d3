#pragma once

#include <string>

namespace ravol {

/// Empty when `path` names nothing or a regular file (a link is followed to what it names); otherwise
/// the refusal "<path> is a <kind>, not a regular file". Every opener asks first: opening a named pipe
/// blocks until a writer comes, and replacing a device by a regular file destroys it.
std::string nonRegularFileRefusal(const std::string& path);
/// The same refusal for a file of `mode` (a `stat` mode) already examined; empty for a regular file.
std::string nonRegularModeRefusal(const std::string& path, unsigned mode);

}  // namespace ravol
