#pragma once

#include <cstdint>
#include <string>

namespace ravol {

/// A regular file held open: what it holds stays readable as it was when it was opened, whatever is
/// renamed, removed or written in its place under its name afterwards. Read through `TakenFileBuffer`s,
/// each with a position of its own. Remembers the path it was taken under, for messages.
class TakenFile {
public:
    /// Takes the open descriptor `fd` of a regular file of `size` bytes, and closes it when destroyed.
    TakenFile(int fd, std::string path, uint64_t size) : _fd(fd), _path(std::move(path)), _size(size) {}
    ~TakenFile();
    TakenFile(const TakenFile&) = delete;
    TakenFile& operator=(const TakenFile&) = delete;

    int descriptor() const { return _fd; }
    const std::string& path() const { return _path; }
    uint64_t size() const { return _size; }

private:
    int _fd;
    std::string _path;
    uint64_t _size;
};

}  // namespace ravol
