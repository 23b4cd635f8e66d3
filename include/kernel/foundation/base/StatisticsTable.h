#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "kernel/foundation/base/FileReplacement.h"

namespace ravol {

/// One ";"-separated statistics table written line by line during a run. A table started afresh (or found
/// behind a link, or renamed) goes to a temporary beside its name (`FileReplacement`) that its first
/// close puts in place whole, so that a run failing before then leaves the older table; from then on its
/// lines are appended in place, so that closing and reopening it between two chunks of a run costs the
/// same however long it grew. The table is always a file of its own: what stands at its name when it
/// opens (a link, a file with other names) is read, never written, and a table whose name was taken while
/// it was open is put back whole when it closes. A write that fails (a full disk) ends the table's writing
/// until it closes: a table in place is cut back to its last complete line, a table not yet in place is
/// dropped at its close and the file at its name keeps what it held. A table whose lines give their
/// iteration in their first field can be cut back to an iteration, its header kept, by the same whole
/// rewrite.
class StatisticsTable {
public:
    StatisticsTable() = default;
    ~StatisticsTable();
    StatisticsTable(const StatisticsTable&) = delete;
    StatisticsTable& operator=(const StatisticsTable&) = delete;

    const std::string& path() const { return _path; }
    bool isOpen() const { return _descriptor >= 0; }
    /// The table's file from now on; an open table is closed under its former name and goes on under
    /// the new one with every line written so far. False when either fails.
    bool rename(const std::string& path);
    /// Starts the table afresh with the header line; false, `failure` saying why, when it cannot (the
    /// file at the name is then left as it was).
    bool restart(const std::string& header);
    /// Opens the table to go on after its present lines, or with the header line when it does not exist
    /// yet or is empty; true when it is open already.
    bool open(const std::string& header);
    /// Cuts an open table back to its lines up to `iteration`: from the first line after the header
    /// whose first field is an iteration above it, the lines go. The table then goes on in a temporary
    /// that its next close puts in place, as a table started afresh does; true without a rewrite when
    /// its last line is of no later iteration. False, `failure` saying why, when the temporary cannot be
    /// written: the table is then closed and the file at its name keeps every line.
    bool cutAfter(uint32_t iteration);
    /// `cutAfter` for a table whose lines name no iteration: back to its header.
    bool cutToHeader();
    /// Appends the line when the table is open; false at the first write that fails, `failure` saying
    /// where the file ends (the later lines are lost without a word).
    bool write(const std::string& line);
    /// Closes the table, putting it in place when it is not yet or when something else took its name;
    /// true when closed already, false, `failure` saying why, when a write failed before it was in place
    /// or it could not be put there (the name is then left as it was).
    bool close();
    /// Why the last operation failed.
    const std::string& failure() const { return _failure; }

private:
    /// Opens the file at the name when it is a table of its own (a regular file of one name, no link).
    bool append();
    /// Opens a temporary holding `lines` that `commit` puts at the name.
    bool begin(const std::string& lines);
    bool commit();
    /// Whether the file written is still the one at the name.
    bool inPlace() const;
    /// Opens a temporary holding the table's lines, to put at the name instead of what took it.
    bool putBack();
    /// The table's complete lines, read back from the file written.
    bool readLines(std::string& lines) const;
    /// The bytes of the file written from `offset`, as many as `bytes` holds.
    bool readAt(uint64_t offset, std::string& bytes) const;
    /// The table's last complete line, without its line end, read back from the end of the file.
    bool readLastLine(std::string& line) const;
    /// Rewrites the table with the first `length(lines)` bytes of its lines, unless that is all of them.
    bool keepLines(const std::function<size_t(const std::string&)>& length);
    void release();
    bool fail(const std::string& reason);

    std::string _path;
    /// The temporary of a table not yet in place.
    std::unique_ptr<FileReplacement> _replacement;
    int _descriptor = -1;
    /// Bytes of the complete lines in the file [B].
    uint64_t _size = 0;
    /// A write failed: the table takes no more lines until it closes.
    bool _broken = false;
    /// The line being written, kept so that a line allocates nothing.
    std::string _pending;
    std::string _failure;
};

}  // namespace ravol
