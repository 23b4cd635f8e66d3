#include "gui/project/ErodibilityParams.h"

#include "gui/console/KernelAccess.h"
#include "gui/project/JournalLog.h"
#include "gui/project/JournalReader.h"
#include "gui/project/JournalWords.h"
#include "gui/project/JournalWriter.h"
#include "gui/project/KeywordField.h"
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

bool usesMap(int32_t mode) {
    return mode == ErodibilityParams::ABSOLUTE_MAP || mode == ErodibilityParams::RELATIVE_MAP;
}

bool unknownMode() {
    JournalLog::error("Unknown erodibility option in input journal");
    return true;
}

/// "From": the mode's word; a mode outside the four writes no item.
void writeMode(JournalWriter& writer, const char* label, const ErodibilityParams& record) {
    const std::string from = MODES.wordOf(record.mode);
    if (!from.empty()) writer.writeText(label, from);
}

/// A word that cannot be read stays empty, an unknown word.
bool readMode(JournalReader& reader, ErodibilityParams& record) {
    std::string word;
    reader.readWord(word);
    return !MODES.codeOf(word, record.mode) && unknownMode();
}

/// A coefficient that cannot be read leaves no mode word: it is logged as an unknown one.
bool readCoefficientAndMode(JournalReader& reader, ErodibilityParams& record) {
    if (reader.readDouble(record.coefficient)) return unknownMode();
    return readMode(reader, record);
}

/// "none" for the map outside the map modes and for a map without a name: an empty value would
/// read as a comment line and shift every item after it.
void writeMapFile(JournalWriter& writer, const char* label, const ErodibilityParams& record) {
    const bool named = usesMap(record.mode) && !record.mapFile.empty();
    writer.writeText(label, named ? record.mapFile : NONE);
}

bool readMapFile(JournalReader& reader, ErodibilityParams& record) {
    std::string file = record.mapFile;  // kept by a "*"
    if (reader.readWord(file)) return true;
    if (usesMap(record.mode)) record.mapFile = file;
    return false;
}

/// The mode and the map file are not the kernel's: the mode is read from and written to the
/// upper-limit type, and the project hands the map over.
const KeywordField<ErodibilityParams> ERODIBILITY_FIELDS[] = {
    {kw::EROD_COEF,
     &ErodibilityParams::coefficient,
     "Coefficient",
     {.read = readCoefficientAndMode, .covers = 2}},
    {NO_KEYWORD, &ErodibilityParams::mode, "From", {.write = writeMode, .read = readMode}},
    {kw::EROD_OFFSET,
     &ErodibilityParams::offset,
     "Offset Value",
     {.present = [](const ErodibilityParams& r) { return r.mode == ErodibilityParams::RELATIVE_MAP; }}},
    {NO_KEYWORD,
     &ErodibilityParams::mapFile,
     "Erodibility Map File",
     {.write = writeMapFile, .read = readMapFile}},
};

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
    // Before the section opens: the window's sink ends the writing at a fatal message, and the
    // writer's sections must stay balanced.
    if (MODES.wordOf(mode).empty()) JournalLog::fatal("Erodibility Type Unknown");
    writer.beginSection("Erodibility");
    writeFields(writer, ERODIBILITY_FIELDS, *this);
    writer.endSection();
}

bool ErodibilityParams::readJournal(JournalReader& reader) {
    return readFields(reader, ERODIBILITY_FIELDS, *this);
}

}  // namespace ravol
