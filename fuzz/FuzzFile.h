#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ravol::fuzz {

/// The file a fuzz target hands to a reader: it lives in a folder of its own, made with a unique name
/// under the system's temporary folder (mkdtemp) and removed with its content when the process ends.
/// No name of the folder is fixed or shared, so no other process can plant a link there.
class FuzzFile {
public:
    /// `name` is the file's plain name inside the folder (its extension can matter to a reader).
    explicit FuzzFile(const std::string& name);
    ~FuzzFile();
    FuzzFile(const FuzzFile&) = delete;
    FuzzFile& operator=(const FuzzFile&) = delete;

    /// Replaces the file's content with the input and returns its path.
    const std::string& write(const uint8_t* data, size_t size);
    /// Writes another file of the folder and returns its path.
    std::string writeBeside(const std::string& name, const std::string& content) const;
    const std::string& folder() const { return _folder; }

private:
    std::string _folder;
    std::string _path;
};

}  // namespace ravol::fuzz
