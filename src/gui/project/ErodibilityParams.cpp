#include "gui/project/ErodibilityParams.h"

#include "gui/project/JournalLog.h"
#include "gui/project/JournalReader.h"
#include "gui/project/JournalWords.h"
#include "gui/project/JournalWriter.h"
#include "gui/project/KeywordField.h"
#include "gui/shell/KernelAccess.h"
#include "interface/iParameters.h"
#include "kernel/foundation/parameters/Keywords.h"
#include "kernel/foundation/parameters/UpperLimitType.h"

namespace ravol {
namespace {

const JournalWords MODES = {{ErodibilityParams::CONSTANT, "constant"},
                            {ErodibilityParams::ABSOLUTE_MAP, "loaded"},
                            {ErodibilityParams::RELATIVE_MAP, "loaded_conv"},
                            {ErodibilityParams::UPPER_LIMIT, "built"}};

const std::string NONE = "none";

constexpr int32_t UPPER_LIMIT_TYPE = static_cast<int32_t>(UpperLimitType::ERODIBILITY);

/// The kernel's part of the group; the mode is read from and written to the upper-limit type.
const KeywordField<ErodibilityParams> ERODIBILITY_FIELDS[] = {
    {kw::EROD_COEF, &ErodibilityParams::coefficient},
    {kw::EROD_OFFSET, &ErodibilityParams::offset},
};

bool usesMap(int32_t mode) {
    return mode == ErodibilityParams::ABSOLUTE_MAP || mode == ErodibilityParams::RELATIVE_MAP;
}

}  // namespace

ErodibilityParams::ErodibilityParams() {
    takeDefaults(ERODIBILITY_FIELDS, *this);
}

void ErodibilityParams::fromKernel() {
    takeCurrent(ERODIBILITY_FIELDS, *this);
    if (const iParameters* parameters = KernelAccess::parameters())
        mode = parameters->getInt(kw::ZUL_TYPE) == UPPER_LIMIT_TYPE ? UPPER_LIMIT : CONSTANT;
}

bool ErodibilityParams::applyToKernel(bool /*initial*/) const {
    iParameters* parameters = KernelAccess::parameters();
    if (parameters != nullptr && mode == UPPER_LIMIT) parameters->setInt(kw::ZUL_TYPE, UPPER_LIMIT_TYPE);
    return applyFields(ERODIBILITY_FIELDS, *this);
}

void ErodibilityParams::writeJournal(JournalWriter& writer) const {
    const std::string from = MODES.wordOf(mode);
    // Before the section opens: the window's sink ends the writing at a fatal message, and the
    // writer's sections must stay balanced.
    if (from.empty()) JournalLog::fatal("Erodibility Type Unknown");
    writer.beginSection("Erodibility");
    writer.writeDouble("Coefficient", coefficient);
    if (!from.empty()) writer.writeText("From", from);
    if (mode == RELATIVE_MAP) writer.writeDouble("Offset Value", offset);
    // An empty value would read as a comment line and shift every item after it.
    writer.writeText("Erodibility Map File", usesMap(mode) && !mapFile.empty() ? mapFile : NONE);
    writer.endSection();
}

bool ErodibilityParams::readJournal(JournalReader& reader) {
    std::string word;  // a word that cannot be read stays empty, an unknown word
    if (!reader.readDouble(coefficient)) reader.readWord(word);
    if (!MODES.codeOf(word, mode)) {
        JournalLog::error("Unknown erodibility option in input journal");
        return true;
    }
    if (mode == RELATIVE_MAP && reader.readDouble(offset)) return true;
    std::string file = mapFile;  // kept by a "*"
    if (reader.readWord(file)) return true;
    if (usesMap(mode)) mapFile = file;
    return false;
}

}  // namespace ravol
