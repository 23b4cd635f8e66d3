// Deposition column throughput: deposit and erosion pairs on a tall column, and block records
// written and read.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "kernel/deposition/DepositionSet.h"
#include "kernel/deposition/MassBalance.h"
#include "kernel/foundation/base/BinaryReader.h"
#include "kernel/foundation/base/BinaryWriter.h"
#include "kernel/foundation/facies/FaciesInfo.h"

namespace {

using ravol::DepositionSet;
using ravol::Facies;
using ravol::MassBalance;

/// A budget whose coarse classes run out inside one deposit, so that a deposit splits in pieces.
MassBalance budget(bool active) {
    MassBalance mb(active);
    // Value-initialised, so that the classes not set below bring in nothing.
    MassBalance::ClassAmounts input{};
    input[14] = 0.1;
    input[12] = 0.1;
    input[9] = 0.05;
    mb.setInputVolumes(input);
    return mb;
}

/// A column of `units` units of alternating overbank and point bar, one iteration apart.
void fill(DepositionSet& column, int64_t units, MassBalance& mb) {
    const Facies ob(ravol::FACIES_OB._code);
    const Facies pb(ravol::FACIES_PB._code);
    // Ages run from 1 to `units`, oldest first, and the facies changes at every step, so that
    // neighbours differ in both. For 1000 units the deposits asked for add up to 1000 x 0.05 = 50
    // m.
    for (int64_t k = 0; k < units; ++k) {
        column.deposit(0.05, k % 2 == 0 ? ob : pb, static_cast<uint32_t>(k + 1), mb);
    }
}

void BM_DepositErodePair(benchmark::State& state) {
    MassBalance mb = budget(state.range(1) != 0);
    DepositionSet column;
    fill(column, state.range(0), mb);
    const Facies cl(ravol::FACIES_CL._code);
    // Fixed once after filling, so that every pass deposits at the same age, one past the age the
    // filled column reports.
    const uint32_t next = column.age() + 1;
    for (auto _ : state) {
        mb.startIteration();
        column.deposit(0.37, cl, next, mb);
        // Eroding the thickness just asked for undoes the deposit. Without it the column would
        // grow with the number of passes, and the time per pass would depend on how many the
        // library chooses to run.
        column.erode(0.37, &mb);
        benchmark::DoNotOptimize(column.getTop(false));
    }
    state.SetItemsProcessed(state.iterations());
    // Counted after the loop from the column itself, as the number of units held can differ from
    // the number requested when deposits split.
    state.counters["units"] = static_cast<double>(column.units().size());
}
BENCHMARK(BM_DepositErodePair)->ArgNames({"units", "active"})->Args({1000, 0})->Args({1000, 1});

constexpr int64_t COLUMNS = 1000;

/// The records of COLUMNS columns of `units` units each, back to back.
std::string block(int64_t units) {
    MassBalance mb(false);
    DepositionSet column;
    fill(column, units, mb);
    column.setErodibility({0.5, 1.0, 2.0, 4.0}, 2.0, 0.0);
    std::ostringstream out(std::ios::binary);
    ravol::BinaryWriter writer(out);
    for (int64_t c = 0; c < COLUMNS; ++c) column.write(writer);
    // The string is copied from the stream, not from the writer, so anything the writer still
    // holds has to be pushed out first.
    writer.flush();
    return out.str();
}

void BM_ColumnRecordWrite(benchmark::State& state) {
    MassBalance mb(false);
    DepositionSet column;
    fill(column, state.range(0), mb);
    std::ostringstream out(std::ios::binary);
    ravol::BinaryWriter writer(out);
    for (auto _ : state) {
        // Each pass overwrites the bytes of the one before, which keeps the stream from growing
        // with the number of passes.
        out.seekp(0);
        for (int64_t c = 0; c < COLUMNS; ++c) column.write(writer);
        if (!writer.good()) state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(state.iterations() * COLUMNS);
    state.SetBytesProcessed(static_cast<int64_t>(out.tellp()) * state.iterations());
}
// The case of 0 units gives the fixed cost of a column record; 100 and 1000 show what the units
// add to it.
BENCHMARK(BM_ColumnRecordWrite)->ArgName("units")->Arg(0)->Arg(100)->Arg(1000);

void BM_ColumnRecordRead(benchmark::State& state) {
    const std::string bytes = block(state.range(0));
    std::vector<DepositionSet> columns(COLUMNS);
    std::istringstream in(bytes, std::ios::binary);
    for (auto _ : state) {
        // A pass that ends on a failed read leaves the stream's fail bit set, and seekg does
        // nothing while it is set, so the state is cleared before rewinding.
        in.clear();
        in.seekg(0);
        ravol::BinaryReader reader(in);
        // The records carry no separator here and are read in the order they were written. The
        // columns are kept between passes, so from the second pass on each read replaces units
        // already there.
        for (DepositionSet& column : columns) {
            if (!column.read(reader)) state.SkipWithError("read failed");
        }
    }
    state.SetItemsProcessed(state.iterations() * COLUMNS);
    state.SetBytesProcessed(static_cast<int64_t>(bytes.size()) * state.iterations());
}
BENCHMARK(BM_ColumnRecordRead)->ArgName("units")->Arg(0)->Arg(100)->Arg(1000);

}  // namespace
