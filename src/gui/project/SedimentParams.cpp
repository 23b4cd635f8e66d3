/*
 * Carries the sediment settings between the kernel, the project's record and the journal. The mean
 * concentration goes through a field table shared by all directions, while the class percentages
 * are moved one by one after it. Applying and reading return true on failure, and stop there.
 */
#include "gui/project/SedimentParams.h"

#include <string>
#include <vector>

#include "gui/console/KernelAccess.h"
#include "gui/project/JournalReader.h"
#include "gui/project/JournalWriter.h"
#include "gui/project/KeywordField.h"
#include "interface/iParameters.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {

namespace {

/// The class percentages are indexed keywords, handled apart.
const KeywordField<SedimentParams> SEDIMENT_FIELDS[] = {
    {kw::SED_LOAD_MEAN, &SedimentParams::meanConcentration, "Global Concentration"}};

}  // namespace

// The class percentages start from the kernel's current ones.
SedimentParams::SedimentParams() {
    takeDefaults(SEDIMENT_FIELDS, *this);
    const iParameters* parameters = KernelAccess::parameters();
    if (parameters == nullptr) return;
    const std::vector<int32_t> current = parameters->getSedLoadVol();
    // Bounded by both sizes: classes the kernel does not list keep the value they had.
    for (size_t k = 0; k < classPercentages.size() && k < current.size(); ++k)
        classPercentages[k] = current[k];
}

void SedimentParams::fromKernel() {
    takeCurrent(SEDIMENT_FIELDS, *this);
    const iParameters* parameters = KernelAccess::parameters();
    // Without a kernel the percentages stay as they are.
    if (parameters == nullptr) return;
    for (int32_t k = 0; k < CLASS_COUNT; ++k)
        classPercentages[k] = parameters->getIndexedInt(kw::SED_LOAD_VOL, k);
}

bool SedimentParams::applyToKernel(bool /*initial*/) const {
    // True is a failure here, so the percentages are set only once the table's fields have gone
    // in.
    if (applyFields(SEDIMENT_FIELDS, *this)) return true;
    iParameters* parameters = KernelAccess::parameters();
    for (int32_t k = 0; k < CLASS_COUNT; ++k)
        parameters->setIndexedInt(kw::SED_LOAD_VOL, k, classPercentages[k]);
    return false;
}

// Items are read in the order writeJournal puts them, so both must change together. A failure part
// way leaves the percentages already read in the record.
bool SedimentParams::readJournal(JournalReader& reader) {
    if (readFields(reader, SEDIMENT_FIELDS, *this)) return true;
    for (int32_t& percentage : classPercentages) {
        if (reader.readInt(percentage)) return true;
    }
    return false;
}

void SedimentParams::writeJournal(JournalWriter& writer) const {
    writer.beginSection("Sediment");
    writeFields(writer, SEDIMENT_FIELDS, *this);
    for (int32_t k = 0; k < CLASS_COUNT; ++k) {
        // Labels count from 1 while the index counts from 0: index 0 is written as class #1.
        writer.writeInt("Sediment volume for class #" + NumberText::integer(k + 1), classPercentages[k]);
    }
    writer.endSection();
}

}  // namespace ravol
