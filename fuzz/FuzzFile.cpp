/*
 * Keeps one input file in a fresh temporary folder, overwritten by each write and deleted with the
 * folder by the destructor. A folder or file that cannot be made aborts the process, so no target
 * runs on stale input.
 */
#include "FuzzFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace ravol::fuzz {

namespace {

std::string makePrivateFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ravol-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    return buffer.data();
}

void writeFile(const std::string& path, const char* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    // A failed open or write leaves the stream failed, so this one test covers them too.
    if (!out.flush()) {
        std::perror(path.c_str());
        std::abort();
    }
}

}  // namespace

// The path needs the folder, which is declared first and so initialised first.
FuzzFile::FuzzFile(const std::string& name) : _folder(makePrivateFolder()), _path(_folder + "/" + name) {}

FuzzFile::~FuzzFile() {
    std::error_code ignored;
    std::filesystem::remove_all(_folder, ignored);
}

const std::string& FuzzFile::write(const uint8_t* data, size_t size) {
    writeFile(_path, reinterpret_cast<const char*>(data), size);
    return _path;
}

std::string FuzzFile::writeBeside(const std::string& name, const std::string& content) const {
    const std::string path = _folder + "/" + name;
    writeFile(path, content.data(), content.size());
    return path;
}

}  // namespace ravol::fuzz
