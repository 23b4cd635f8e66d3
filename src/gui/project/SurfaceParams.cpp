#include "gui/project/SurfaceParams.h"

#include "gui/console/KernelAccess.h"
#include "gui/project/JournalLog.h"
#include "gui/project/JournalReader.h"
#include "gui/project/JournalWords.h"
#include "gui/project/JournalWriter.h"
#include "gui/project/KeywordField.h"
#include "interface/iParameters.h"
#include "kernel/foundation/facies/FaciesCode.h"
#include "kernel/foundation/parameters/Keywords.h"
#include "kernel/foundation/parameters/UpperLimitType.h"

namespace ravol {
namespace {

constexpr int32_t GRID_FILE = 2;

const JournalWords SURFACE_TYPES = {{0, "none"}, {1, "constant"}, {GRID_FILE, "file"}};

const JournalWords OPERATIONS = {
    {SurfaceParams::EXCEED, "exceed"}, {1, "replace"}, {2, "aggrade"}, {3, "erode_top"}, {4, "erode_bottom"}};

/// "channelfill", the word of journals older than the hemipelagic plug, is still read.
const JournalWords FILLING_FACIES = {
    {toCode(FaciesCode::UNDEFINED), "undefined"},
    {toCode(FaciesCode::DRAPING), "draping"},
    {toCode(FaciesCode::PELAGIC), "pelagic"},
    {toCode(FaciesCode::POINT_BAR), "pointbar"},
    {toCode(FaciesCode::OVERBANK), "overbank"},
    {toCode(FaciesCode::LEVEE), "levee"},
    {toCode(FaciesCode::HEMIPELAGIC_PLUG), "hemipelagicplug"},
    {toCode(FaciesCode::HEMIPELAGIC_PLUG), "channelfill"},
    {toCode(FaciesCode::MUD_PLUG), "mudplug"},
    {toCode(FaciesCode::WETLAND), "wetland"},
};

const std::string SURFACE_NONE = "none";

const std::string& orNone(const std::string& file) {
    return file.empty() ? SURFACE_NONE : file;
}

void writeType(JournalWriter& writer, const char* label, const SurfaceParams& record) {
    writer.writeText(label, SURFACE_TYPES.wordOf(record.type, SURFACE_NONE));
}

void writeOperation(JournalWriter& writer, const char* label, const SurfaceParams& record) {
    writer.writeText(label, OPERATIONS.wordOf(record.operation, OPERATIONS.wordOf(SurfaceParams::EXCEED)));
}

/// Only a grid file names its file.
void writeSurfaceFile(JournalWriter& writer, const char* label, const SurfaceParams& record) {
    writer.writeText(label, record.type == GRID_FILE ? orNone(record.surfaceFile) : SURFACE_NONE);
}

void writeErosiveFile(JournalWriter& writer, const char* label, const SurfaceParams& record) {
    writer.writeText(label, orNone(record.erosiveFile));
}

/// An unknown facies is logged and written undefined: the items are read by position, the section
/// keeps all seven.
void writeFillingFacies(JournalWriter& writer, const char* label, const SurfaceParams& record) {
    std::string facies = FILLING_FACIES.wordOf(record.fillingFacies);
    if (facies.empty()) {
        JournalLog::error("Unknown filling facies");
        facies = FILLING_FACIES.wordOf(toCode(FaciesCode::UNDEFINED));
    }
    writer.writeText(label, facies);
}

void writeTectonicFile(JournalWriter& writer, const char* label, const SurfaceParams& record) {
    writer.writeText(label, orNone(record.tectonicFile));
}

/// No keyword holds these items: the operation reaches the kernel as the upper-limit type, the
/// rest through the project. The section is read by the record: the older layouts carry a word
/// from one item to the next.
const KeywordField<SurfaceParams> SURFACE_FIELDS[] = {
    {NO_KEYWORD, &SurfaceParams::type, "Surface type", {.write = writeType}},
    {NO_KEYWORD, &SurfaceParams::operation, "Import option", {.write = writeOperation}},
    {NO_KEYWORD, &SurfaceParams::constantElevation, "Constant Surface Elevation (m)"},
    {NO_KEYWORD, &SurfaceParams::surfaceFile, "Surface File", {.write = writeSurfaceFile}},
    {NO_KEYWORD, &SurfaceParams::erosiveFile, "Erosive Surface File", {.write = writeErosiveFile}},
    {NO_KEYWORD, &SurfaceParams::fillingFacies, "Filling Facies", {.write = writeFillingFacies}},
    {NO_KEYWORD, &SurfaceParams::tectonicFile, "Tectonic File", {.write = writeTectonicFile}},
};

}  // namespace

void SurfaceParams::fromKernel() {
    const iParameters* parameters = KernelAccess::parameters();
    if (parameters != nullptr && parameters->getInt(kw::ZUL_TYPE) != 0) operation = SurfaceParams::EXCEED;
}

bool SurfaceParams::applyToKernel(bool /*initial*/) const {
    iParameters* parameters = KernelAccess::parameters();
    if (parameters == nullptr) return true;
    const UpperLimitType limit =
        operation == SurfaceParams::EXCEED ? UpperLimitType::STOP : UpperLimitType::NONE;
    parameters->setInt(kw::ZUL_TYPE, static_cast<int32_t>(limit));
    return false;
}

void SurfaceParams::writeJournal(JournalWriter& writer) const {
    writer.beginSection("Surface");
    writeFields(writer, SURFACE_FIELDS, *this);
    writer.endSection();
}

bool SurfaceParams::readJournal(JournalReader& reader) {
    std::string word;  // a "*" keeps the previous word, empty at first
    const bool failed = readErosiveAndFacies(reader, word, readSurface(reader, word));
    if (tectonicFile == SURFACE_NONE) tectonicFile.clear();
    if (failed) {
        tectonicFile.clear();
        JournalLog::error("Missing tectonic file name (v < 5.8)");
    }
    return failed;
}

/// The type, the operation, the elevation and the surface file; leaves the next word in `word`.
bool SurfaceParams::readSurface(JournalReader& reader, std::string& word) {
    bool failed = reader.readWord(word);
    if (!SURFACE_TYPES.codeOf(word, type)) {
        JournalLog::error("Unknown surface type in input journal");
        failed = true;
    } else if (!failed) {
        failed = reader.readWord(word);
    }
    if (!OPERATIONS.codeOf(word, operation)) {
        JournalLog::error("Unknown surface option in input journal");
        return true;
    }
    return failed || reader.readDouble(constantElevation) || reader.readLine(surfaceFile) ||
           reader.readWord(word);
}

/// The erosive file, missing from journals older than erosive surfaces (a facies word comes
/// straight after the surface file), the filling facies and the tectonic file.
bool SurfaceParams::readErosiveAndFacies(JournalReader& reader, std::string& word, bool failed) {
    int32_t code = 0;
    if (FILLING_FACIES.codeOf(word, code)) {
        JournalLog::warning("Old journal detected < 8.6. No erosive surface file specified");
        erosiveFile.clear();
    } else {
        erosiveFile = word;
        if (!failed) failed = reader.readWord(word);
    }
    if (!FILLING_FACIES.codeOf(word, fillingFacies)) {
        JournalLog::error("Unknown filling facies option in input journal");
        return true;
    }
    return failed || reader.readLine(tectonicFile);
}

}  // namespace ravol
