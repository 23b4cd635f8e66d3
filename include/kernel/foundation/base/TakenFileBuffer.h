#pragma once

#include <cstdint>
#include <streambuf>
#include <vector>

namespace ravol {

class TakenFile;

/// Reads a taken file from its start through a buffer of its own, by position, so that any number of
/// readers share one open file without moving each other; seeks anywhere within the file.
class TakenFileBuffer : public std::streambuf {
public:
    explicit TakenFileBuffer(const TakenFile& file);

protected:
    int_type underflow() override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction,
                     std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

private:
    /// The file's offset of the next character to read.
    uint64_t position() const;

    int _fd;
    uint64_t _size;
    std::vector<char> _buffer;
    /// The file's offset of the buffer's first character.
    uint64_t _start = 0;
};

}  // namespace ravol
