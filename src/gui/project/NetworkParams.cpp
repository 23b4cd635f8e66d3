#include "gui/project/NetworkParams.h"

#include "gui/console/KernelAccess.h"
#include "gui/project/DistributionJournal.h"
#include "gui/project/DistributionKeywords.h"
#include "gui/project/JournalLog.h"
#include "gui/project/JournalReader.h"
#include "gui/project/JournalWriter.h"
#include "gui/project/KeywordField.h"
#include "interface/iParameters.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {
namespace {

const DistributionKeywords SCALE = {
    kw::CHNL_SCALE_DIST,         kw::CHNL_SCALE_CONST,         kw::CHNL_SCALE_MIN,
    kw::CHNL_SCALE_MAX,          kw::CHNL_SCALE_NORM_MEAN,     kw::CHNL_SCALE_NORM_STDEV,
    kw::CHNL_SCALE_LOGNORM_MEAN, kw::CHNL_SCALE_LOGNORM_STDEV,
};

const std::string NETWORK_NONE = "none";
const std::string TOSS = "toss_from_point";

/// The margin of the journals older than the margin item, whatever the system type
/// [multiple of the channel width].
constexpr double OLD_JOURNAL_MARGIN = 12.0;

/// A centerline file, a toss point or neither: a file flag with the name "none" or an empty name
/// writes no centerline.
void writeCenterline(JournalWriter& writer, const char* label, const NetworkParams& record) {
    const std::string& file = record.centerlineFile;
    if (record.useCenterlineFile && file != NETWORK_NONE && !file.empty()) {
        writer.writeText(label, file);
    } else if (record.tossCenterline) {
        writer.writeText("Centerline Toss From Point", TOSS);
        writer.writeDouble("Toss point abscissa", record.tossX);
        writer.writeDouble("Toss point ordinate", record.tossY);
    } else {
        writer.writeText(label, NETWORK_NONE);
    }
}

/// "none" or an empty line: no centerline; "toss_from_point" and the point; any other text is the
/// name of the file.
bool takeCenterline(JournalReader& reader, NetworkParams& record, const std::string& line) {
    record.useCenterlineFile = false;
    record.tossCenterline = false;
    if (line == TOSS) {
        record.centerlineFile.clear();
        record.tossCenterline = true;
        return reader.readDouble(record.tossX) || reader.readDouble(record.tossY);
    }
    record.useCenterlineFile = line != NETWORK_NONE && !line.empty();
    record.centerlineFile = record.useCenterlineFile ? line : "";
    return false;
}

bool readCenterline(JournalReader& reader, NetworkParams& record) {
    std::string line = record.centerlineFile;  // kept by a "*"
    return reader.readLine(line) || takeCenterline(reader, record, line);
}

/// Journals older than the dimension factor begin with the centerline line.
bool readDimensionFactorOrOlder(JournalReader& reader, NetworkParams& record) {
    std::string line;  // a "*" leaves it empty, which reads as that older layout
    if (reader.readLine(line)) return true;
    double factor = 0.0;
    if (NumberText::parseDoubleExact(line, factor)) {
        record.dimensionFactor = factor;
        return readCenterline(reader, record);
    }
    JournalLog::warning("Old journal detected < 8.6. Dimension factor is set to default value");
    if (const iParameters* parameters = KernelAccess::parameters())
        record.dimensionFactor = parameters->getDoubleDefault(kw::CHNL_DIM_FAC);
    return takeCenterline(reader, record, line);
}

/// Journals older than the margin item hold a scale that is none of the distributions: a scale whose
/// word is unknown is read as that older layout, without a margin line; a refused value is not.
bool readScaleOrOlder(JournalReader& reader, NetworkParams& record) {
    if (!readJournal(reader, record.scale)) return reader.readDouble(record.margin);
    if (reader.stoppedOnValue() && !reader.endedBeforeValue()) return true;
    JournalLog::warning("Old journal detected < 5.701. Domain margin is set to default value");
    record.margin = OLD_JOURNAL_MARGIN;
    return false;
}

/// The centerline file and the toss point are the project's, not the kernel's. The fields the Channel
/// page shows on rows of their own carry the page's description of them.
const KeywordField<NetworkParams> NETWORK_FIELDS[] = {
    {kw::CHNL_DIM_FAC,
     &NetworkParams::dimensionFactor,
     "Dimension Factor",
     {.read = readDimensionFactorOrOlder, .covers = 2},
     {.label = "Dimension Factor:",
      .format = POSITIVE_REAL,
      .name = "dimensionFactor",
      .summary = "Dimension Factor"}},
    {NO_KEYWORD,
     &NetworkParams::centerlineFile,
     "Centerline file",
     {.write = writeCenterline, .read = readCenterline}},
    {kw::CHNL_WIDTH, &NetworkParams::width, "Width (m)"},
    {kw::CHNL_MAX_DEPTH,
     &NetworkParams::maxDepth,
     "Max Depth (m)",
     {},
     {.label = "Maximum Depth (m):",
      .format = POSITIVE_REAL,
      .name = "maxDepth",
      .summary = "Max Depth",
      .unit = "m"}},
    {kw::CHNL_WAVELENGTH, &NetworkParams::wavelength, "Wavelength (m)"},
    {SCALE, &NetworkParams::scale, "Scale", {.read = readScaleOrOlder, .covers = 2}},
    {kw::CHNL_MARGIN,
     &NetworkParams::margin,
     "Domain Margin (multiple of channel width)",
     {},
     {.label = "Domain Margin\n(Multiple of Channel Width) : ", .format = POSITIVE_REAL, .name = "margin"}},
    {kw::CHNL_FLW_DIR,
     &NetworkParams::flowDirection,
     "Flow Direction (degrees)",
     {},
     {.label = "Flow Direction\n(Degrees Clockwise):",
      .format = SIGNED_REAL,
      .name = "flowDirection",
      .tooltip = "Note: West to East direction is 90 degrees"}},
    {kw::DOMAIN_SLOPE,
     &NetworkParams::slope,
     "Slope along flow direction",
     {},
     {.label = "Slope Along Flow Direction:", .format = POSITIVE_REAL, .name = "slope"}},
};

}  // namespace

NetworkParams::NetworkParams() {
    takeDefaults(NETWORK_FIELDS, *this);
}

std::span<const KeywordField<NetworkParams>> NetworkParams::keywordFields() {
    return NETWORK_FIELDS;
}

void NetworkParams::fromKernel() {
    takeCurrent(NETWORK_FIELDS, *this);
}

bool NetworkParams::applyToKernel(bool /*initial*/) const {
    return applyFields(NETWORK_FIELDS, *this);
}

void NetworkParams::writeJournal(JournalWriter& writer) const {
    writer.beginSection("Channel");
    writeFields(writer, NETWORK_FIELDS, *this);
    writer.endSection();
}

bool NetworkParams::readJournal(JournalReader& reader) {
    return readFields(reader, NETWORK_FIELDS, *this);
}

}  // namespace ravol
