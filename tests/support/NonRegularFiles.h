#pragma once

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace ravol::test {

/// Files that are not regular files, each with the refusal an opener must give for it: a named pipe
/// (whose open would block), a folder, a socket and a link to that socket, which names a socket as
/// the socket itself does. All live in a temporary folder, so that a writer that wrongly replaces one
/// replaces only what the test made.
class NonRegularFiles {
public:
    struct Entry {
        std::string path;
        std::string kind;
        std::string refusal() const { return path + " is a " + kind + ", not a regular file"; }
    };

    NonRegularFiles() {
        const std::string pipe = _dir.file("pipe");
        EXPECT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        const std::string folder = _dir.file("folder");
        std::filesystem::create_directory(folder);
        const std::string socket = _dir.file("socket");
        _socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket.c_str(), sizeof(address.sun_path) - 1);
        EXPECT_EQ(::bind(_socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        const std::string link = _dir.file("to-socket");
        std::filesystem::create_symlink(socket, link);
        _entries = {{pipe, "named pipe"}, {folder, "folder"}, {socket, "socket"}, {link, "socket"}};
    }
    ~NonRegularFiles() { ::close(_socket); }
    NonRegularFiles(const NonRegularFiles&) = delete;
    NonRegularFiles& operator=(const NonRegularFiles&) = delete;

    const std::vector<Entry>& entries() const { return _entries; }

    /// True when every entry is still what it was: nothing replaced it with a regular file.
    bool untouched() const {
        namespace fs = std::filesystem;
        return fs::is_fifo(_entries[0].path) && fs::is_directory(_entries[1].path) &&
               fs::is_empty(_entries[1].path) && fs::is_socket(_entries[2].path) &&
               fs::is_symlink(_entries[3].path) && fs::is_socket(_entries[3].path);
    }

    /// A link named `name` in `dir` to a named pipe made beside it: a link that leads to what is no
    /// regular file, and whose open would block.
    static std::string linkToPipe(const TempDir& dir, const std::string& name) {
        const std::string pipe = dir.file(name + ".pipe");
        EXPECT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        std::filesystem::create_symlink(pipe, dir.file(name));
        return dir.file(name);
    }

private:
    TempDir _dir;
    int _socket = -1;
    std::vector<Entry> _entries;
};

}  // namespace ravol::test
