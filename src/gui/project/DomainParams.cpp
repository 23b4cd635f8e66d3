/*
 * Carries the simulation domain between the record, the kernel parameters and the journal. The
 * record keeps length and width, while the kernel and the journal hold node counts, so each
 * transfer converts between them with the lags. The domain is applied, written and read only when
 * the initial flag is set. Reading a journal also resets the kernel to the defaults of the system
 * type it names.
 */
#include "gui/project/DomainParams.h"

#include <cmath>

#include "gui/console/KernelAccess.h"
#include "gui/project/JournalLog.h"
#include "gui/project/JournalReader.h"
#include "gui/project/JournalWriter.h"
#include "gui/project/KeywordField.h"
#include "interface/iParameters.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/NumericCast.h"
#include "kernel/foundation/parameters/Constants.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {
namespace {

const std::string FLUVIAL = "Fluvial";
const std::string TURBIDITE = "Turbidite";

/// The kernel holds node counts, which follow from the sizes and the lags.
const KeywordField<DomainParams> DOMAIN_FIELDS[] = {
    {kw::SIM_TYPE, &DomainParams::systemType},    {kw::DOMAIN_OX, &DomainParams::originX},
    {kw::DOMAIN_OY, &DomainParams::originY},      {kw::DOMAIN_DX, &DomainParams::lagX},
    {kw::DOMAIN_DY, &DomainParams::lagY},         {kw::DOMAIN_GRID_DIR, &DomainParams::gridDirection},
    {kw::DOMAIN_ZREF, &DomainParams::zReference},
};

/// R(extent / lag) + 1, or the unset integer where that cannot be an int32 count.
int32_t nodeCount(double extent, double lag) {
    // The negated finite test also catches NaN, and a lag at or above the unset real counts as an
    // empty field; zero would otherwise divide the extent.
    if (!std::isfinite(lag) || lag <= 0.0 || lag >= UNDEFINED_REAL) return UNDEFINED_INT;
    int32_t intervals = 0;
    // A quotient that rounds to the unset integer is refused as well, since the + 1 below would go
    // past the int32 range.
    if (!NumericCast::roundToInt32(extent / lag, intervals) || intervals == UNDEFINED_INT)
        return UNDEFINED_INT;
    // There is one node more than there are intervals: an extent of 1000 with a lag of 50 gives 20
    // intervals and 21 nodes.
    return intervals + 1;
}

}  // namespace

DomainParams::DomainParams() {
    takeDefaults(DOMAIN_FIELDS, *this);
    // The sizes come after the table, because a node count only turns into a size with the lag
    // taken just above.
    if (const iParameters* parameters = KernelAccess::parameters()) {
        lengthFromNodes(parameters->getIntDefault(kw::DOMAIN_NX));
        widthFromNodes(parameters->getIntDefault(kw::DOMAIN_NY));
    }
}

void DomainParams::nodeCounts(int32_t& nx, int32_t& ny) const {
    nx = nodeCount(length, lagX);
    ny = nodeCount(width, lagY);
}

GridParams DomainParams::toGridParams() const {
    int32_t nx = 0;
    int32_t ny = 0;
    nodeCounts(nx, ny);
    GridParams grid(lagX, lagY, nx, ny, 0.0, 0.0);
    grid.set_location(originX, originY, zReference);
    grid.set_rotation(gridDirection);
    return grid;
}

void DomainParams::fromKernel() {
    takeCurrent(DOMAIN_FIELDS, *this);
    if (const iParameters* parameters = KernelAccess::parameters()) {
        lengthFromNodes(parameters->getInt(kw::DOMAIN_NX));
        widthFromNodes(parameters->getInt(kw::DOMAIN_NY));
    }
}

bool DomainParams::applyToKernel(bool initial) const {
    // False means no failure here: a later application leaves the domain in the kernel as it is.
    if (!initial) return false;
    if (applyFields(DOMAIN_FIELDS, *this)) return true;
    int32_t nx = 0;
    int32_t ny = 0;
    // The counts are not in the table, so they are computed from the record and set separately
    // once the other fields are accepted.
    nodeCounts(nx, ny);
    KernelAccess::parameters()->setInt(kw::DOMAIN_NX, nx);
    KernelAccess::parameters()->setInt(kw::DOMAIN_NY, ny);
    return false;
}

void DomainParams::writeJournal(JournalWriter& writer, bool initial) const {
    if (!initial) return;
    int32_t nx = 0;
    int32_t ny = 0;
    nodeCounts(nx, ny);
    writer.beginSection("Simulation");
    writer.writeText("System Type", systemType);
    writer.endSection();
    writer.beginSection("Domain");
    writer.beginSection("Origin");
    writer.writeDouble("X (m)", originX);
    writer.writeDouble("Y (m)", originY);
    writer.endSection();
    writer.beginSection("Dimensions");
    writer.writeInt("Number of nodes along X", nx);
    writer.writeInt("Number of nodes along Y", ny);
    writer.endSection();
    writer.beginSection("Lags");
    writer.writeDouble("Lag X (m)", lagX);
    writer.writeDouble("Lag Y (m)", lagY);
    writer.endSection();
    writer.writeDouble("Grid Direction (degrees)", gridDirection);
    // The word "none" stands for an empty name, and the reader turns it back into one.
    writer.writeText("Flattening Surface File", flatteningFile.empty() ? "none" : flatteningFile);
    writer.writeDouble("Z Reference Level (m)", zReference);
    writer.endSection();
}

bool DomainParams::readJournal(JournalReader& reader, bool initial) {
    if (!initial) return false;
    // The outcome of the grid is passed on rather than returned, so the flattening step runs after
    // a failed grid too and settles the file name.
    const bool failed = readFlatteningAndReference(reader, readGrid(reader));
    // The whole static part is read before any group is applied, so this reset comes first.
    return selectSystemType() || failed;
}

/// The system type and the grid up to its direction; the sizes follow from the counts read.
bool DomainParams::readGrid(JournalReader& reader) {
    int32_t nx = 0;
    int32_t ny = 0;
    // The counts start from the present sizes, so an item that keeps its value with a "*" keeps
    // the present count.
    nodeCounts(nx, ny);
    // The order is that of the written items, and the first failure ends the reading with length
    // and width untouched.
    if (reader.readLine(systemType) || reader.readDouble(originX) || reader.readDouble(originY) ||
        reader.readInt(nx) || reader.readInt(ny) || reader.readDouble(lagX) || reader.readDouble(lagY)) {
        return true;
    }
    // Both lags have been read by now; converting the counts earlier would use the former lags.
    lengthFromNodes(nx);
    widthFromNodes(ny);
    return reader.readDouble(gridDirection);
}

/// A number where the flattening file stands is the Z reference of a journal older than
/// flattening surfaces: no flattening file then.
bool DomainParams::readFlatteningAndReference(JournalReader& reader, bool failed) {
    std::string text;
    if (!failed) {
        text = flatteningFile;  // kept by a "*"
        failed = reader.readLine(text);
        if (failed) text.clear();
    }
    double reference = 0.0;
    // With "-25.5" in the file's place, the Z reference becomes -25.5 and no further item is read,
    // since the journal has no separate one.
    if (NumberText::parseDoubleExact(text, reference)) {
        zReference = reference;
        flatteningFile.clear();
        JournalLog::warning("Old journal detected < 8.3. Flattening surface file not specified");
        return failed;
    }
    flatteningFile = text == "none" ? "" : text;
    // After an earlier failure the Z reference is not read and keeps its value.
    return failed || reader.readDouble(zReference);
}

/// Resets every kernel parameter to the defaults of the system type; true for any other text.
bool DomainParams::selectSystemType() const {
    iParameters* parameters = KernelAccess::parameters();
    // The comparison is exact, so a different case or a stray blank in the word is refused and the
    // kernel is not reset.
    if (systemType != FLUVIAL && systemType != TURBIDITE) {
        JournalLog::error("Cannot open old Ravol projects were version is less than v5.00");
        return true;
    }
    if (parameters == nullptr) return true;
    if (systemType == FLUVIAL) parameters->setFluvial();
    if (systemType == TURBIDITE) parameters->setTurbidite();
    return false;
}

}  // namespace ravol
