/*
 * Splits paths, creates folders, copies files and probes whether files can be written, for the
 * batch code. copyFile joins most of these: it creates the folder, fills a temporary file through
 * copyBytes and renames it to the target, so that a failed copy does not leave a partial target.
 * Failures come back as a false return or a reason text, where an empty text means no objection.
 */
#include "kernel/batch/FileHelpers.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

#include "kernel/foundation/base/FileReplacement.h"
#include "kernel/foundation/base/NonRegularFile.h"

namespace ravol {

namespace {

constexpr const char* SEPARATORS = "/\\";

// Follows links, so a link to nothing counts as absent; an error while looking also counts as
// absent instead of throwing.
bool pathExists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::path(path), ignored);
}

// Looks at the link itself, so it also recognises one whose target is missing.
bool isLink(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_symlink(std::filesystem::path(path), ignored);
}

// Creates one folder level; the system's reason of a failure in `reason`.
bool makeOneFolder(const std::string& path, std::string& reason) {
    std::error_code error;
    std::filesystem::create_directory(std::filesystem::path(path), error);
    // The return value of create_directory is of no use here: it is false without an error when
    // the folder already exists, for example if another process made it first. The error code and
    // a fresh look decide instead.
    if (!error && pathExists(path)) return true;
    reason = error ? error.message() : "nothing stands at its name afterwards";
    return false;
}

// Copies every byte of `source` to `target`; the reason of a failure in `failure`.
bool copyBytes(const std::string& source, const std::string& target, std::string& failure) {
    // This check precedes the opening because opening something like a named pipe could block.
    failure = nonRegularFileRefusal(source);
    if (!failure.empty()) return false;
    std::ifstream in(source, std::ios::binary);
    if (!in.is_open()) {
        failure = "cannot open source file " + source;
        return false;
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out.is_open()) {
        failure = "cannot create target file " + target;
        return false;
    }
    char buffer[65536];
    // The last read usually fails for want of a full buffer, yet gcount tells how much it got. A
    // file of 150000 bytes is written as 65536, 65536 and 18928; the next read gets nothing and
    // ends the loop.
    while (in.read(buffer, sizeof(buffer)) || in.gcount() > 0) {
        if (!out.write(buffer, in.gcount())) break;
    }
    if (in.bad() || !out.flush()) {
        failure = "cannot write target file " + target;
        return false;
    }
    return true;
}

}  // namespace

// Keeps the trailing separator so that a name can be appended directly: out/run.txt gives out/,
// and run.txt gives an empty text.
std::string getDirectory(const std::string& path) {
    const size_t p = path.find_last_of(SEPARATORS);
    if (path.empty() || p == std::string::npos) return "";
    if (p == 0) return "./";
    return path.substr(0, p + 1);
}

std::string getFileName(const std::string& path, bool keepExtension) {
    const size_t p = path.find_last_of(SEPARATORS);
    if (path.empty() || p == 0) return "";
    const std::string name = p == std::string::npos ? path : path.substr(p + 1);
    if (keepExtension) return name;
    // Only the last extension goes, so run.v2.txt gives run.v2, and a leading dot is part of the
    // name, so .conf stays whole.
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || dot == 0) return name;
    return name.substr(0, dot);
}

// Makes a single level, so the parent must already exist. `reason` is set only on failure.
bool createDirectory(const std::string& path, std::string& reason) {
    return pathExists(path) || makeOneFolder(path, reason);
}

bool copyFile(const std::string& source, const std::string& folder) {
    if (std::string reason; !createDirectory(folder, reason)) {
        std::cerr << "Error copying file: cannot create the folder " << folder << ": " << reason << "\n";
        return false;
    }
    const std::string name = getFileName(source, true);
    // `folder` must end with a separator, as none is added here.
    const std::string target = folder + name;
    std::string failure = "no file name in " + source;
    try {
        if (!name.empty()) {
            FileReplacement replacement(target);
            failure = replacement.refusal();
            // copyBytes closes its streams on return, so the temporary file is complete before it
            // is renamed.
            if (failure.empty() && copyBytes(source, replacement.tempPath(), failure)) {
                if (replacement.commit()) return true;
                failure = "cannot rename a copy of " + source + " to " + target;
            }
        }
    } catch (const std::exception& exception) {
        failure = exception.what();
    }
    std::cerr << "Error copying file: " << failure << "\n";
    return false;
}

bool isWritableFile(const std::string& path) {
    // Opening for both reading and writing neither creates nor empties the file, so a missing one
    // gives false.
    std::fstream file(path, std::ios::in | std::ios::out);
    return file.is_open();
}

std::string appendRefusal(const std::string& path) {
    const std::string kind = nonRegularFileRefusal(path);
    if (!kind.empty()) return kind;
    // A missing name is made a file of its own: a link planted there never gets a file created for it.
    int descriptor = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // The name exists, so it is opened without O_CREAT; O_NONBLOCK keeps the probe from hanging
    // should a pipe stand there.
    if (descriptor < 0 && errno == EEXIST)
        descriptor = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor >= 0 && ::close(descriptor) == 0) return {};
    // Saved at once, since the link test below may change errno.
    const int failure = errno;
    // A link to a missing target fails the first open with EEXIST and the second with ENOENT. It
    // is accepted without its target being created.
    if (descriptor < 0 && failure == ENOENT && isLink(path)) return {};
    return std::strerror(failure);
}

}  // namespace ravol
