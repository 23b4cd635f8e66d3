#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/console/KernelAccess.h"
#include "gui/project/JournalReader.h"
#include "gui/project/JournalWriter.h"
#include "interface/iParameters.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/random/DistributionParams.h"
#include "kernel/foundation/random/TimeProcessParams.h"
#include "support/RecordingSink.h"
#include "support/TempDir.h"

namespace ravol::test {

/// The journal writes reals in full: they read back as the very same double.
inline bool sameAsWritten(double a, double b) {
    return a == b;
}

/// The kind and the period that the kind uses: the journal carries no other.
inline void expectSameProcess(const TimeProcessParams& read, const TimeProcessParams& written) {
    EXPECT_EQ(read.kind, written.kind);
    if (written.kind == 1) {
        EXPECT_EQ(read.period, written.period);
    }
    if (written.kind == 2) {
        EXPECT_EQ(read.meanPeriod, written.meanPeriod);
    }
}

/// The kind and the values that the kind uses, as written.
inline void expectSameDistribution(const DistributionParams& read, const DistributionParams& written) {
    using Value = double DistributionParams::*;
    const std::vector<std::vector<Value>> valuesOfKind = {
        {&DistributionParams::constant},
        {&DistributionParams::min, &DistributionParams::max},
        {&DistributionParams::mean, &DistributionParams::stdev},
        {&DistributionParams::logMean, &DistributionParams::logStdev},
    };
    EXPECT_EQ(read.kind, written.kind);
    if (written.kind < 0 || written.kind > 3) return;
    for (const Value value : valuesOfKind[written.kind]) {
        EXPECT_TRUE(sameAsWritten(read.*value, written.*value)) << read.*value << " " << written.*value;
    }
}

/// A kernel installed for the interface with its messages recorded, and one journal file: written
/// through `writer()` and read back whole with `written()`, or read through `reader()`.
class ProjectTest : public ::testing::Test {
protected:
    ProjectTest() {
        KernelAccess::install(_simulator.get());
        _sink.attach(*KernelAccess::tracer());
        _writer.setFileName(_dir.file("journal.txt"));
        _reader.setFileName(_dir.file("journal.txt"));
    }
    ~ProjectTest() override { KernelAccess::install(nullptr); }

    iParameters& parameters() { return *KernelAccess::parameters(); }

    /// The writer, open on an empty journal.
    JournalWriter& writer() {
        EXPECT_FALSE(_writer.reset());
        EXPECT_FALSE(_writer.open());
        return _writer;
    }
    /// Everything written since `writer()`.
    std::string written() {
        _writer.close();
        return TempDir::read(_dir.file("journal.txt"));
    }
    /// The reader, open on what was written.
    JournalReader& reader() {
        _writer.close();
        EXPECT_FALSE(_reader.open());
        return _reader;
    }
    /// The reader, open on a journal holding `text`.
    JournalReader& readerOn(const std::string& text) {
        _dir.write("journal.txt", text);
        EXPECT_FALSE(_reader.open());
        return _reader;
    }

    RecordingSink _sink;  // outlives the simulator's message log
    std::unique_ptr<iSimulator> _simulator{createSimulator()};
    TempDir _dir;
    JournalWriter _writer;
    JournalReader _reader;
};

}  // namespace ravol::test
