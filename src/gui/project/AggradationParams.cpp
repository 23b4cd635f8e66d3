#include "gui/project/AggradationParams.h"

#include "gui/console/KernelAccess.h"
#include "gui/project/DistributionJournal.h"
#include "gui/project/DistributionKeywords.h"
#include "gui/project/JournalLog.h"
#include "gui/project/JournalReader.h"
#include "gui/project/JournalWords.h"
#include "gui/project/JournalWriter.h"
#include "gui/project/KeywordField.h"
#include "gui/project/TimeProcessJournal.h"
#include "gui/project/TimeProcessKeywords.h"
#include "interface/iParameters.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/facies/FaciesCode.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {
namespace {

const TimeProcessKeywords OCCURRENCE = {kw::AG_OB_FREQ, kw::AG_OB_PERIOD, kw::AG_OB_POISSON};

const DistributionKeywords THICKNESS = {
    kw::AG_OB_DIST,      kw::AG_OB_CONST,      kw::AG_OB_MIN,          kw::AG_OB_MAX,
    kw::AG_OB_NORM_MEAN, kw::AG_OB_NORM_STDEV, kw::AG_OB_LOGNORM_MEAN, kw::AG_OB_LOGNORM_STDEV,
};

/// "channelfill", the word of journals older than ghost migration, is still read.
const JournalWords TYPES = {{0, "none"},           {1, "draping"},     {2, "overbank"},
                            {3, "ghostmigration"}, {3, "channelfill"}, {4, "erosive"}};

const JournalWords DRAPING_FACIES = {{toCode(FaciesCode::UNDEFINED), "undefined"},
                                     {toCode(FaciesCode::DRAPING), "draping"},
                                     {toCode(FaciesCode::PELAGIC), "pelagic"}};

/// Asked at each use: the journal's own system type reaches the kernel only once the static part
/// has been read and applied.
bool isFluvial() {
    const iParameters* parameters = KernelAccess::parameters();
    return parameters != nullptr && parameters->isFluvial();
}

void writeType(JournalWriter& writer, const char* label, const AggradationParams& record) {
    writer.writeText(label, TYPES.wordOf(record.type, TYPES.wordOf(0)));
}

void writeDrapingFacies(JournalWriter& writer, const char* label, const AggradationParams& record) {
    writer.writeText(label, DRAPING_FACIES.wordOf(record.drapingFacies, DRAPING_FACIES.wordOf(0)));
}

/// The peatland proportion is kept apart from the keyword rows: only a fluvial system holds it, and
/// the record asks the system type at each use. The section is read by the record: the older
/// layouts carry a word from one item to the next.
const KeywordField<AggradationParams> AGGRADATION_FIELDS[] = {
    {kw::AG_TYPE, &AggradationParams::type, "Type", {.write = writeType}},
    {kw::AG_EXP_DEC_THICK, &AggradationParams::thicknessDecrease, "Thickness exp. decrease (m)"},
    {kw::AG_LV_WIDTH, &AggradationParams::leveeWidth, "Levee width (multiple of channel width)"},
    {kw::AG_TURB_HEIGHT_COEF, &AggradationParams::turbiditeHeightCoef,
     "Turbiditic aggradation height coefficient"},
    {kw::AG_RAND_LAMBDA, &AggradationParams::randomizeLambda, "Randomize lambda ?"},
    {OCCURRENCE, &AggradationParams::occurrence, "Frequency"},
    {THICKNESS, &AggradationParams::thickness, "Intensity"},
    {NO_KEYWORD,
     &AggradationParams::peatlandProportion,
     "Peatland proportion (%)",
     {.present = [](const AggradationParams&) { return isFluvial(); }}},
    {kw::AG_OB_PEL_DRAP_INT, &AggradationParams::drapingIntensity,
     "Pelagic/Draping intensity (m / 10000 it)"},
    {kw::AG_DRAP, &AggradationParams::drapingFacies, "Draping Facies", {.write = writeDrapingFacies}},
};

}  // namespace

AggradationParams::AggradationParams() {
    takeDefaults(AGGRADATION_FIELDS, *this);
    if (const iParameters* parameters = KernelAccess::parameters())
        peatlandProportion = parameters->getDoubleDefault(kw::AG_OB_PEAT);
}

std::span<const KeywordField<AggradationParams>> AggradationParams::keywordFields() {
    return AGGRADATION_FIELDS;
}

void AggradationParams::fromKernel() {
    takeCurrent(AGGRADATION_FIELDS, *this);
    if (isFluvial()) peatlandProportion = KernelAccess::parameters()->getDouble(kw::AG_OB_PEAT);
}

bool AggradationParams::applyToKernel(bool /*initial*/) const {
    if (isFluvial()) KernelAccess::parameters()->setDouble(kw::AG_OB_PEAT, peatlandProportion);
    return applyFields(AGGRADATION_FIELDS, *this);
}

void AggradationParams::writeJournal(JournalWriter& writer) const {
    writer.beginSection("Aggradation");
    writeFields(writer, AGGRADATION_FIELDS, *this);
    writer.endSection();
}

bool AggradationParams::readJournal(JournalReader& reader, const std::string& typeWord, bool /*initial*/) {
    std::string word;
    const bool failed = readType(reader, typeWord, word);
    // Journals older than the draping facies fail on the way to it (a failed value shows one read
    // late), and so does anything read wrong before it: all of them keep what was read.
    if (readCoefficient(reader, word, failed) || readEvents(reader)) {
        JournalLog::warning("Old journal detected < 5.906. Draping facies is set to default value");
        drapingFacies = toCode(FaciesCode::UNDEFINED);
        return false;
    }
    return readDrapingFacies(reader);
}

/// The type, the thickness decrease, the levee width and the word after them in `next`; an
/// unknown type word fails and is left in `next`.
bool AggradationParams::readType(JournalReader& reader, const std::string& typeWord, std::string& next) {
    std::string word = typeWord;  // a word that cannot be read stays empty, an unknown word
    if (word.empty()) reader.readWord(word);
    if (!TYPES.codeOf(word, type)) {
        JournalLog::error("Unknown aggradation option in input journal");
        next = word;
        return true;
    }
    return reader.readDouble(thicknessDecrease) || reader.readDouble(leveeWidth) || reader.readWord(next);
}

/// Journals older than the turbidite coefficient hold the randomize bool where it stands.
bool AggradationParams::readCoefficient(JournalReader& reader, const std::string& word, bool failed) {
    if (word == "true" || word == "false") {
        randomizeLambda = word == "true";
        JournalLog::warning(
            "Old journal detected < 8.7. Turbiditic aggradation height coefficient is set to default value");
        if (const iParameters* parameters = KernelAccess::parameters())
            turbiditeHeightCoef = parameters->getDoubleDefault(kw::AG_TURB_HEIGHT_COEF);
        return failed;
    }
    double coefficient = 0.0;
    if (failed || !NumberText::parseDoubleExact(word, coefficient)) return true;
    turbiditeHeightCoef = coefficient;
    return reader.readBool(randomizeLambda);
}

/// The occurrence, the thickness, the peatland proportion of fluvial systems and the intensity.
bool AggradationParams::readEvents(JournalReader& reader) {
    if (ravol::readJournal(reader, occurrence) || ravol::readJournal(reader, thickness)) return true;
    if (isFluvial() && reader.readDouble(peatlandProportion)) return true;
    return reader.readDouble(drapingIntensity);
}

bool AggradationParams::readDrapingFacies(JournalReader& reader) {
    std::string word;  // a word that cannot be read stays empty, an unknown word
    reader.readWord(word);
    if (DRAPING_FACIES.codeOf(word, drapingFacies)) return false;
    JournalLog::error("Unknown draping option in input journal");
    return true;
}

}  // namespace ravol
