#pragma once

#include <cstdint>
#include <fstream>
#include <streambuf>
#include <string>
#include <vector>

namespace ravol {

/// A journal file read one chunk at a time, so that reading holds no more than a chunk of it
/// whatever its size. "\r\n" and a lone "\r" are handed out as "\n", so that journals written on
/// Windows or an old Mac read the same everywhere, and the line feeds handed out are counted to tell on which
/// line a value lies. Nothing beyond the size the file had when it was opened is handed out.
class JournalFileBuffer : public std::streambuf {
public:
    JournalFileBuffer();
    JournalFileBuffer(const JournalFileBuffer&) = delete;
    JournalFileBuffer& operator=(const JournalFileBuffer&) = delete;

    /// Opens the file from its start; false when it cannot be opened or its size cannot be told.
    bool open(const std::string& path);
    void close();
    /// The file's size when it was opened [bytes].
    uint64_t size() const { return _size; }
    /// The line of the next character to be read, from 1.
    int64_t line() const;
    /// The characters from the next one to be read up to the end of its line, without taking them.
    std::string peekLine();

protected:
    int_type underflow() override;

private:
    static constexpr size_t CHUNK = 1 << 16;

    /// Reads the next chunk of the file into the buffer from `offset` on; the count kept.
    size_t takeChunk(size_t offset);
    /// Drops each "\r" of the `count` characters of the buffer from `offset` on that a "\n" follows
    /// and turns any other into "\n"; the count kept.
    size_t dropCarriageReturns(size_t offset, size_t count);

    std::filebuf _file;
    std::vector<char> _chunk = std::vector<char>(CHUNK);
    uint64_t _size = 0;
    /// Bytes of the file taken into chunks so far.
    uint64_t _taken = 0;
    /// Line feeds of the chunks handed out before the current one.
    int64_t _linesBefore = 0;
};

}  // namespace ravol
