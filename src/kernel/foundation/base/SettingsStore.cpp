/*
 * Keeps small named text values in one file per sub key, under the user's configuration folder. A
 * read loads the whole file into a map and looks the name up; a set or delete locks the folder,
 * loads, changes the map and replaces the file by a rename. Reads take no lock, because the rename
 * shows them either the old file or the new one whole. Names and contents are escaped, so an entry
 * stays on one line with one bare equals sign.
 */
#include "kernel/foundation/base/SettingsStore.h"
#include "kernel/foundation/base/PlainFileName.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace ravol {

namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, std::string>;

constexpr const char* MAKER = "Keldane";
// A value reads back whole only when it fits this buffer with its terminating zero.
constexpr size_t VALUE_BUFFER_SIZE = 1024;
// A settings file holds a few short values; anything larger is not ours.
constexpr uintmax_t MAX_FILE_SIZE = 1u << 20;

// A relative XDG_CONFIG_HOME is passed over in favour of HOME, as the XDG convention asks; with
// neither usable there is no store.
std::optional<fs::path> storeFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') return fs::path(config) / MAKER;
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return fs::path(home) / ".config" / MAKER;
    return std::nullopt;
}

// The sub key becomes the file name as it is, so one with a slash, or equal to "..", gets no path
// and cannot lead out of the folder.
std::optional<fs::path> storeFile(const std::string& subKey) {
    if (!isPlainFileName(subKey)) return std::nullopt;
    const auto folder = storeFolder();
    if (!folder) return std::nullopt;
    return *folder / subKey;
}

// The equals sign is escaped because loadValues splits at the first one, the backslash because it
// opens an escape, and the line feed because it ends an entry.
bool needsEscape(unsigned char c) {
    return c < 0x20 || c == 0x7f || c == '\\' || c == '=';
}

std::string escape(const std::string& text) {
    static const char HEX[] = "0123456789ABCDEF";
    std::string result;
    for (const unsigned char c : text) {
        if (needsEscape(c)) {
            result += "\\x";
            // For '=' (0x3D) the high half is 3 and the low half 13, which gives \x3D.
            result += HEX[c >> 4];
            result += HEX[c & 0xf];
        } else {
            result += static_cast<char>(c);
        }
    }
    return result;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool unescape(const std::string& text, std::string& result) {
    result.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            result += text[i];
            continue;
        }
        // An escape takes four characters, so i + 3 must still be an index into the text: "\x3" at
        // the end is refused.
        if (i + 3 >= text.size() || text[i + 1] != 'x') return false;
        const int high = hexDigit(text[i + 2]);
        const int low = hexDigit(text[i + 3]);
        if (high < 0 || low < 0) return false;
        result += static_cast<char>(high * 16 + low);
        i += 3;
    }
    return true;
}

/// Reads every well-formed line; a missing file is an empty store, an unreadable or oversized one fails.
bool loadValues(const fs::path& file, Values& values) {
    values.clear();
    std::error_code error;
    // A missing file leaves `error` clear and returns true; only a failed look-up returns false.
    if (!fs::exists(file, error)) return !error;
    const uintmax_t size = fs::file_size(file, error);
    if (error || size > MAX_FILE_SIZE) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::string line, name, content;
    while (std::getline(in, line)) {
        const size_t separator = line.find('=');
        // A skipped line never enters the map, so the next save drops it from the file.
        if (separator == std::string::npos) continue;
        if (unescape(line.substr(0, separator), name) && unescape(line.substr(separator + 1), content)) {
            // emplace leaves an existing entry alone: of two lines with one name, the first
            // counts.
            values.emplace(name, content);
        }
    }
    return true;
}

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        // write may take fewer bytes than asked, so the loop goes on from what was accepted.
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0) return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

/// Writes the store to a temporary file of the same folder and renames it over the old one.
bool saveValues(const fs::path& file, const Values& values) {
    std::string text;
    for (const auto& [name, content] : values) text += escape(name) + "=" + escape(content) + "\n";
    std::string temporary = file.string() + ".XXXXXX";
    // mkstemp overwrites the X's in the string, so `temporary` then holds the real name for the
    // rename and the unlink.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return false;
    // The data is flushed to disk before the rename, so that a crash does not leave the store's
    // name on a file whose contents never arrived.
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (written && closed && std::rename(temporary.c_str(), file.c_str()) == 0) return true;
    ::unlink(temporary.c_str());
    return false;
}

/// An exclusive lock on the store's folder for one read-modify-write.
class FolderLock {
public:
    // The folder is locked rather than the file, because each save puts a new file at the name and
    // a lock on the old one would not hold off a writer that opens the new one.
    explicit FolderLock(const fs::path& folder)
        : _fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        _locked = _fd >= 0 && ::flock(_fd, LOCK_EX) == 0;
    }
    ~FolderLock() {
        if (_fd >= 0) ::close(_fd);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool locked() const { return _locked; }

private:
    int _fd = -1;
    bool _locked = false;
};

/// Applies `change` to the store of `file` under the folder lock; false when it could not be saved.
template <typename Change>
bool updateValues(const fs::path& file, Change change) {
    // The lock comes before the load: two writers starting from the same contents would lose one
    // of the changes.
    FolderLock lock(file.parent_path());
    Values values;
    if (!lock.locked() || !loadValues(file, values)) return false;
    // A change that returns false altered nothing, so the file is not rewritten.
    if (!change(values)) return true;
    return saveValues(file, values);
}

}  // namespace

std::string getRegistryValue(const std::string& subKey, const std::string& name) {
    const auto file = storeFile(subKey);
    Values values;
    if (!file || !loadValues(*file, values)) return {};
    const auto found = values.find(name);
    // A value of 1023 bytes is returned; one of 1024 reads as empty, just like a missing one.
    if (found == values.end() || found->second.size() >= VALUE_BUFFER_SIZE) return {};
    return found->second;
}

bool setRegistryValue(const std::string& subKey, const std::string& name, const std::string& content) {
    const auto file = storeFile(subKey);
    if (!file) return false;
    std::error_code error;
    // The folder must exist before updateValues, which opens it to take the lock.
    fs::create_directories(file->parent_path(), error);
    if (error) return false;
    return updateValues(*file, [&](Values& values) {
        values[name] = content;
        return true;
    });
}

void deleteRegistryValue(const std::string& subKey, const std::string& name) {
    const auto file = storeFile(subKey);
    std::error_code error;
    if (!file || !fs::exists(*file, error)) return;
    updateValues(*file, [&](Values& values) { return values.erase(name) > 0; });
}

}  // namespace ravol
