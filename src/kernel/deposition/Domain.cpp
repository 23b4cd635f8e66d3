#include "kernel/deposition/Domain.h"

#include "kernel/foundation/NumberText.h"
#include "kernel/foundation/NumericCast.h"
#include "kernel/foundation/OutDataFile.h"
#include "kernel/foundation/Parameters.h"
#include "kernel/foundation/Tracer.h"
#include "kernel/wells/Well.h"
#include "kernel/wells/WellStat.h"

namespace ravol {

namespace {

std::string num(double value) {
    return NumberText::general(value, 6);
}

// "<label> , <value> , " of the global lines.
std::string valueLine(const std::string& label, double value) {
    return label + " , " + num(value) + " , ";
}

std::string matchingLine(const std::string& label, const WellStat& total, WellStat::Row row) {
    const double data = total.value(row, WellStat::Data);
    if (data > 0) return label + " , " + num(total.value(row, WellStat::Match) * 100 / data) + " %, ";
    return label + " , N/A, ";
}

}  // namespace

Domain::Domain(Tracer* tracer, Parameters* parameters, double dx, double dy, int32_t nx, int32_t ny,
               const Point2D& location, double rotation, double referenceElevation)
    : Grid2D<DepositionSet>(dx, dy, nx, ny, 0.0, 0.0, 1), _tracer(tracer), _parameters(parameters) {
    set_location(location.get_abscissa(), location.get_ordinate(), referenceElevation);
    set_rotation(rotation);
    for (int32_t j = 0; j < ny; ++j) {
        for (int32_t i = 0; i < nx; ++i) {
            DepositionSet* column = at(i, j);
            column->_location = index_to_local(i, j);
            column->_location_geo = index_to_world(i, j);
            column->setReferenceElevation(referenceElevation);
        }
    }
}

Point2D Domain::geoToIndex(const Point2D& world) const {
    Point2D index = world;
    world_to_index(index, true);
    return index;
}

bool Domain::isInside(int32_t i, int32_t j) const {
    return is_inside_nodes(Point2D(i, j));
}

Point2D Domain::indexToGeo(int32_t i, int32_t j) const {
    return index_to_world(i, j);
}

double Domain::getReferenceElevation() const {
    return get_location().get_z();
}

bool Domain::attachWell(Well* well) {
    const Point2D index = geoToIndex(well->worldPosition());
    int32_t i = 0;
    int32_t j = 0;
    if (!NumericCast::toInt32(index.get_abscissa(), i) || !NumericCast::toInt32(index.get_ordinate(), j) ||
        !isInside(i, j)) {
        if (_tracer != nullptr) _tracer->error("Well " + well->name() + " goes out of the domain!");
        return false;
    }
    DepositionSet* column = at(i, j);
    if (column->getWell() != nullptr) {
        if (_tracer != nullptr) _tracer->error("There is already a well at " + index.to_string());
        return false;
    }
    well->setGridIndex(Point2D(i + 1, j + 1));
    column->attachWell(well);
    return true;
}

bool Domain::computeGlobalConditioningStats(WellStat& total, std::vector<WellStat>& perWell) const {
    total.reset();
    total._name = WellStat::GLOBAL_NAME;
    perWell.clear();
    for (int32_t j = 0; j < _ny; ++j) {
        for (int32_t i = 0; i < _nx; ++i) {
            const DepositionSet* column = at(i, j);
            if (column->getWell() == nullptr) continue;
            WellStat record;
            column->getWell()->computeStatistics(*column, record, total);
            perWell.push_back(record);
        }
    }
    if (perWell.empty()) {
        if (_tracer != nullptr) _tracer->error("No deposits found inside wells to compute statistics");
        return false;
    }
    total.normalize();
    if (_tracer != nullptr && _tracer->isTraceConditioning() && _tracer->isLevelEnabled(6)) {
        _tracer->emit(Tracer::CONTINUATION + "Global conditioning statistics\n" + total.toText(), 6);
    }
    return true;
}

std::vector<WellStat> Domain::getConditioningStats() const {
    WellStat total;
    std::vector<WellStat> records;
    if (!computeGlobalConditioningStats(total, records)) return {};
    records.push_back(total);
    return records;
}

bool Domain::writeConditioningStats(const std::string& path, const WellStat& total,
                                    const std::vector<WellStat>& perWell) const {
    OutDataFile file(path);
    if (!file.is_open()) {
        if (_tracer != nullptr) _tracer->error("Unable to open output file for writing!");
        return false;
    }
    file.writeComment("Statistics on conditioning");
    file.writeLine(valueLine("Global Well Data Sand Proportion (Net to Gross)",
                             total.value(WellStat::Sand, WellStat::Data)));
    file.writeLine(valueLine("Global Well Data Simulated Sand Proportion (Net to Gross)",
                             total.value(WellStat::Sand, WellStat::Simu)));
    file.writeLine(matchingLine("% Matching at Sand", total, WellStat::Sand));
    file.writeLine("");
    file.writeLine(valueLine("Global Well Data Channelized Facies Proportion",
                             total.value(WellStat::Channel, WellStat::Data)));
    file.writeLine(valueLine("Global Well Data Simulated Channelized Facies Proportion",
                             total.value(WellStat::Channel, WellStat::Simu)));
    file.writeLine(matchingLine("% Matching at Channelized Facies", total, WellStat::Channel));
    const bool turbidite = _parameters != nullptr && _parameters->isTurbiditeOrLobe();
    writeWellStatReport(turbidite, file, total);
    for (const WellStat& record : perWell) writeWellStatReport(turbidite, file, record);
    return true;
}

}  // namespace ravol
