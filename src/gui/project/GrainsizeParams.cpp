/*
 * Ties the grain size options of a project to their kernel keywords and journal lines through one
 * table. Defaults, current kernel values, applying, and journal writing and reading all go through
 * it, so a row belongs there once and not in each method. The position of the first row matters,
 * because reading skips it by index.
 */
#include "gui/project/GrainsizeParams.h"

#include <span>

#include "gui/project/JournalWriter.h"
#include "gui/project/KeywordField.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {

namespace {

/// The options of variable grain sizes stand in the journal only when they are switched on.
constexpr JournalForm<GrainsizeParams> WITH_PB = {.present = [](const GrainsizeParams& r) { return r.pb; }};
// Both flags count: with pb false and pbOptim still true, the three optimization rows stay out of
// the journal.
constexpr JournalForm<GrainsizeParams> WITH_OPTIM = {
    .present = [](const GrainsizeParams& r) { return r.pb && r.pbOptim; }};

/// The first row is read by the caller, which tells the journals without the section by it.
const KeywordField<GrainsizeParams> GRAINSIZE_FIELDS[] = {
    {kw::GR_QUICK_C0, &GrainsizeParams::quickC0, "Calculate initial concentration quickly"},
    {kw::GR_THRESHOLD, &GrainsizeParams::rouseThreshold, "Threshold for Rouse profile"},
    {kw::GR_PB, &GrainsizeParams::pb, "Activate variable grain size in PB"},
    {kw::GR_PB_PROXY, &GrainsizeParams::pbProxy, "Activate proxy of variable grain size in PB", WITH_PB},
    {kw::GR_PB_OPTIM, &GrainsizeParams::pbOptim, "Activate optimization of variable grain size in PB",
     WITH_PB},
    {kw::GR_PB_OPTIM_MIN, &GrainsizeParams::optimMinClass, "Minimum grain size class in PB", WITH_OPTIM},
    {kw::GR_PB_OPTIM_MAX, &GrainsizeParams::optimMaxClass, "Maximum grain size class in PB", WITH_OPTIM},
    {kw::GR_PB_OPTIM_ALPHA, &GrainsizeParams::optimAlpha, "Power value for optimized grain size formula",
     WITH_OPTIM},
};

}  // namespace

GrainsizeParams::GrainsizeParams() {
    takeDefaults(GRAINSIZE_FIELDS, *this);
}

void GrainsizeParams::fromKernel() {
    takeCurrent(GRAINSIZE_FIELDS, *this);
}

// The flag for the first apply changes nothing: the same rows are applied either way.
bool GrainsizeParams::applyToKernel(bool /*initial*/) const {
    return applyFields(GRAINSIZE_FIELDS, *this);
}

void GrainsizeParams::writeJournal(JournalWriter& writer) const {
    writer.beginSection("Grain Size");
    writeFields(writer, GRAINSIZE_FIELDS, *this);
    writer.endSection();
}

// The caller has already taken the first line, so its value is stored as given and reading goes on
// at the second row. If another row were put first, that row would be skipped here and quickC0
// looked for twice.
bool GrainsizeParams::readJournal(JournalReader& reader, bool quickC0Read) {
    quickC0 = quickC0Read;
    return readFields(reader, std::span(GRAINSIZE_FIELDS).subspan(1), *this);
}

}  // namespace ravol
