/*
 * Ties the equilibrium profile settings to kernel keywords and journal items through one table of
 * three rows: an elevation, a time process and a distribution. Every method passes that table to
 * shared helpers, so the default, kernel and journal transfers cover the same settings.
 */
#include "gui/project/EquilibriumProfileParams.h"

#include "gui/project/DistributionKeywords.h"
#include "gui/project/JournalWriter.h"
#include "gui/project/KeywordField.h"
#include "gui/project/TimeProcessKeywords.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {
namespace {

const TimeProcessKeywords CHANGES = {kw::AG_EP_FREQ, kw::AG_EP_PERIOD, kw::AG_EP_POISSON};

// The entries are matched by position: the kind first, then the constant, the two limits and the
// two mean and deviation pairs. Swapping two of them would still compile but would tie a value to
// the wrong keyword.
const DistributionKeywords VARIATION = {
    kw::AG_EP_DIST,      kw::AG_EP_CONST,      kw::AG_EP_MIN,          kw::AG_EP_MAX,
    kw::AG_EP_NORM_MEAN, kw::AG_EP_NORM_STDEV, kw::AG_EP_LOGNORM_MEAN, kw::AG_EP_LOGNORM_STDEV,
};

// A time process and a distribution each take one row here, although each stands for several
// keywords.
const KeywordField<EquilibriumProfileParams> EQUILIBRIUM_PROFILE_FIELDS[] = {
    {kw::AG_EP_INIT_ELEV, &EquilibriumProfileParams::initialElevation, "Initial Elevation"},
    {CHANGES, &EquilibriumProfileParams::changes, "Frequency"},
    {VARIATION, &EquilibriumProfileParams::variation, "Intensity"},
};

}  // namespace

EquilibriumProfileParams::EquilibriumProfileParams() {
    takeDefaults(EQUILIBRIUM_PROFILE_FIELDS, *this);
}

std::span<const KeywordField<EquilibriumProfileParams>> EquilibriumProfileParams::keywordFields() {
    return EQUILIBRIUM_PROFILE_FIELDS;
}

void EquilibriumProfileParams::fromKernel() {
    takeCurrent(EQUILIBRIUM_PROFILE_FIELDS, *this);
}

bool EquilibriumProfileParams::applyToKernel(bool /*initial*/) const {
    return applyFields(EQUILIBRIUM_PROFILE_FIELDS, *this);
}

void EquilibriumProfileParams::writeJournal(JournalWriter& writer) const {
    writer.beginSection("Equilibrium Profile");
    writeFields(writer, EQUILIBRIUM_PROFILE_FIELDS, *this);
    writer.endSection();
}

bool EquilibriumProfileParams::readJournal(JournalReader& reader) {
    return readFields(reader, EQUILIBRIUM_PROFILE_FIELDS, *this);
}

}  // namespace ravol
