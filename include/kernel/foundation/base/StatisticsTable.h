#pragma once

#include <fstream>
#include <memory>
#include <string>

#include "kernel/foundation/base/FileReplacement.h"

namespace ravol {

/// One ";"-separated statistics table written line by line during a run. While it is open its lines go
/// to a temporary file beside it (`FileReplacement`), which holds the table's earlier lines when it was
/// reopened to go on; `close` puts the temporary in the table's place once every line reached it. A
/// write that fails (a full disk) loses the new lines only: the table keeps what it held before.
class StatisticsTable {
public:
    StatisticsTable() = default;
    ~StatisticsTable();
    StatisticsTable(const StatisticsTable&) = delete;
    StatisticsTable& operator=(const StatisticsTable&) = delete;

    const std::string& path() const { return _path; }
    bool isOpen() const { return _out.is_open(); }
    /// The table's file from now on; an open table is closed under its former name and goes on under
    /// the new one with every line written so far. False when either fails.
    bool rename(const std::string& path);
    /// Starts the table afresh with the header line; false, `failure` saying why, when it cannot.
    bool restart(const std::string& header);
    /// Opens the table to go on after its present lines (none when it does not exist yet); true when
    /// it is open already.
    bool open();
    /// Appends the line when the table is open; false at the first write that fails (the later ones are
    /// lost without a word).
    bool write(const std::string& line);
    /// Puts what was written in the table's place; true when closed already, false, `failure` saying
    /// why, when a write failed or the replacement did not happen (the table is left as it was).
    bool close();
    /// Why the last operation failed.
    const std::string& failure() const { return _failure; }

private:
    bool begin(const std::string& content);
    bool fail(const std::string& reason);

    std::string _path;
    std::unique_ptr<FileReplacement> _replacement;
    std::ofstream _out;
    std::string _failure;
};

}  // namespace ravol
