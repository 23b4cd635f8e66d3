#pragma once

#include <string>

namespace ravol {

/// Path and file helpers of the batch mode. Paths are plain byte texts in which both "/" and "\"
/// count as separators. None of them throws; the creation and copy failures are written directly to
/// the standard output (creation) and the standard error stream (copy), callers add their own log.

/// Folder part of `path`, separator included: empty without a separator, "./" when the only
/// separator starts the path (data/run.txt gives data/).
std::string getDirectory(const std::string& path);

/// Last component of `path`, with or without its extension: empty for an empty path, for a path
/// whose last separator starts it, and for a path ending with a separator. Without the extension the
/// name is cut before its last "." unless it has none or that "." is its first character
/// (a.b.c gives a.b, .cfg stays .cfg).
std::string getFileName(const std::string& path, bool keepExtension);

/// True when `path` exists afterwards (as a folder or a file); creates one level when missing. The
/// system's reason of a failure in `reason`.
bool createDirectory(const std::string& path, std::string& reason);

/// Copies `source` into `folder` (which ends with a separator, created when missing) under its own
/// name. The copy goes through a temporary file renamed into place, so a failure never leaves a
/// partial target and a file copied onto itself is kept whole.
bool copyFile(const std::string& source, const std::string& folder);

/// True when an existing file opens for reading and writing; nothing is created or changed.
bool isWritableFile(const std::string& path);

/// Empty when the file opens for appending; a missing file is created empty. Otherwise why not: the
/// kind of a file that is not a regular one, or the system's reason ("File name too long"). A link is
/// followed to a file that exists; a link that names nothing is accepted as it stands, and no file is
/// created through it. The writer of the output never writes through a link: it replaces the link at
/// the name with a file of its own.
std::string appendRefusal(const std::string& path);

}  // namespace ravol
