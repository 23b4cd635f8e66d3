#include "gui/project/EquilibriumProfileParams.h"

#include "gui/project/DistributionJournal.h"
#include "gui/project/DistributionKeywords.h"
#include "gui/project/JournalReader.h"
#include "gui/project/JournalWriter.h"
#include "gui/project/KeywordField.h"
#include "gui/project/TimeProcessJournal.h"
#include "gui/project/TimeProcessKeywords.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {
namespace {

const TimeProcessKeywords CHANGES = {kw::AG_EP_FREQ, kw::AG_EP_PERIOD, kw::AG_EP_POISSON};

const DistributionKeywords VARIATION = {
    kw::AG_EP_DIST,      kw::AG_EP_CONST,      kw::AG_EP_MIN,          kw::AG_EP_MAX,
    kw::AG_EP_NORM_MEAN, kw::AG_EP_NORM_STDEV, kw::AG_EP_LOGNORM_MEAN, kw::AG_EP_LOGNORM_STDEV,
};

const KeywordField<EquilibriumProfileParams> EQUILIBRIUM_PROFILE_FIELDS[] = {
    {kw::AG_EP_INIT_ELEV, &EquilibriumProfileParams::initialElevation},
    {CHANGES, &EquilibriumProfileParams::changes},
    {VARIATION, &EquilibriumProfileParams::variation},
};

}  // namespace

EquilibriumProfileParams::EquilibriumProfileParams() {
    takeDefaults(EQUILIBRIUM_PROFILE_FIELDS, *this);
}

void EquilibriumProfileParams::fromKernel() {
    takeCurrent(EQUILIBRIUM_PROFILE_FIELDS, *this);
}

bool EquilibriumProfileParams::applyToKernel(bool /*initial*/) const {
    return applyFields(EQUILIBRIUM_PROFILE_FIELDS, *this);
}

void EquilibriumProfileParams::writeJournal(JournalWriter& writer) const {
    writer.beginSection("Equilibrium Profile");
    writer.writeDouble("Initial Elevation", initialElevation);
    ravol::writeJournal(writer, "Frequency", changes);
    ravol::writeJournal(writer, "Intensity", variation);
    writer.endSection();
}

bool EquilibriumProfileParams::readJournal(JournalReader& reader) {
    return reader.readDouble(initialElevation) || ravol::readJournal(reader, changes) ||
           ravol::readJournal(reader, variation);
}

}  // namespace ravol
