#include "gui/project/NetworkParams.h"

#include "gui/project/DistributionJournal.h"
#include "gui/project/DistributionKeywords.h"
#include "gui/project/JournalLog.h"
#include "gui/project/JournalReader.h"
#include "gui/project/JournalWriter.h"
#include "gui/project/KeywordField.h"
#include "gui/shell/KernelAccess.h"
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

/// The kernel's part of the group; the centerline file and the toss point are the project's. The
/// fields the Channel page shows on rows of their own carry the page's description of them.
const KeywordField<NetworkParams> NETWORK_FIELDS[] = {
    {kw::CHNL_WIDTH, &NetworkParams::width},
    {kw::CHNL_MAX_DEPTH,
     &NetworkParams::maxDepth,
     {.label = "Maximum Depth (m):",
      .format = POSITIVE_REAL,
      .name = "maxDepth",
      .summary = "Max Depth",
      .unit = "m"}},
    {kw::CHNL_WAVELENGTH, &NetworkParams::wavelength},
    {kw::CHNL_MARGIN,
     &NetworkParams::margin,
     {.label = "Domain Margin\n(Multiple of Channel Width) : ", .format = POSITIVE_REAL, .name = "margin"}},
    {kw::CHNL_FLW_DIR,
     &NetworkParams::flowDirection,
     {.label = "Flow Direction\n(Degrees Clockwise):",
      .format = SIGNED_REAL,
      .name = "flowDirection",
      .tooltip = "Note: West to East direction is 90 degrees"}},
    {kw::DOMAIN_SLOPE,
     &NetworkParams::slope,
     {.label = "Slope Along Flow Direction:", .format = POSITIVE_REAL, .name = "slope"}},
    {kw::CHNL_DIM_FAC,
     &NetworkParams::dimensionFactor,
     {.label = "Dimension Factor:",
      .format = POSITIVE_REAL,
      .name = "dimensionFactor",
      .summary = "Dimension Factor"}},
    {SCALE, &NetworkParams::scale},
};

const std::string NETWORK_NONE = "none";
const std::string TOSS = "toss_from_point";

/// The margin of the journals older than the margin item, whatever the system type
/// [multiple of the channel width].
constexpr double OLD_JOURNAL_MARGIN = 12.0;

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
    writer.writeDouble("Dimension Factor", dimensionFactor);
    if (useCenterlineFile && centerlineFile != NETWORK_NONE && !centerlineFile.empty()) {
        writer.writeText("Centerline file", centerlineFile);
    } else if (tossCenterline) {
        writer.writeText("Centerline Toss From Point", TOSS);
        writer.writeDouble("Toss point abscissa", tossX);
        writer.writeDouble("Toss point ordinate", tossY);
    } else {
        writer.writeText("Centerline file", NETWORK_NONE);
    }
    writer.writeDouble("Width (m)", width);
    writer.writeDouble("Max Depth (m)", maxDepth);
    writer.writeDouble("Wavelength (m)", wavelength);
    ravol::writeJournal(writer, "Scale", scale);
    writer.writeDouble("Domain Margin (multiple of channel width)", margin);
    writer.writeDouble("Flow Direction (degrees)", flowDirection);
    writer.writeDouble("Slope along flow direction", slope);
    writer.endSection();
}

bool NetworkParams::readJournal(JournalReader& reader) {
    if (readDimensionFactorAndCenterline(reader) || reader.readDouble(width) || reader.readDouble(maxDepth) ||
        reader.readDouble(wavelength)) {
        return true;
    }
    return readScaleAndMargin(reader) || reader.readDouble(flowDirection) || reader.readDouble(slope);
}

/// Journals older than the dimension factor begin with the centerline line.
bool NetworkParams::readDimensionFactorAndCenterline(JournalReader& reader) {
    std::string line;  // a "*" leaves it empty, which reads as that older layout
    if (reader.readLine(line)) return true;
    double factor = 0.0;
    if (NumberText::parseDoubleExact(line, factor)) {
        dimensionFactor = factor;
        line = centerlineFile;
        if (reader.readLine(line)) return true;
    } else {
        JournalLog::warning("Old journal detected < 8.6. Dimension factor is set to default value");
        if (const iParameters* parameters = KernelAccess::parameters())
            dimensionFactor = parameters->getDoubleDefault(kw::CHNL_DIM_FAC);
    }
    return readCenterline(reader, line);
}

/// "none" or an empty line: no centerline; "toss_from_point" and the point; any other text is the
/// name of the file.
bool NetworkParams::readCenterline(JournalReader& reader, const std::string& line) {
    useCenterlineFile = false;
    tossCenterline = false;
    if (line == TOSS) {
        centerlineFile.clear();
        tossCenterline = true;
        return reader.readDouble(tossX) || reader.readDouble(tossY);
    }
    useCenterlineFile = line != NETWORK_NONE && !line.empty();
    centerlineFile = useCenterlineFile ? line : "";
    return false;
}

/// Journals older than the margin item hold a scale that is none of the distributions: whatever
/// makes the scale fail is read as that older layout, without a margin line.
bool NetworkParams::readScaleAndMargin(JournalReader& reader) {
    if (!ravol::readJournal(reader, scale)) return reader.readDouble(margin);
    JournalLog::warning("Old journal detected < 5.701. Domain margin is set to default value");
    margin = OLD_JOURNAL_MARGIN;
    return false;
}

}  // namespace ravol
