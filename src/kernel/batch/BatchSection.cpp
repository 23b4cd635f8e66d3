#include "kernel/batch/BatchSection.h"

#include "interface/iParameters.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/parameters/Keywords.h"
#include "kernel/foundation/parameters/ParameterTable.h"

namespace ravol {

namespace {

// Written elsewhere in the section: the system type from USE_TURBIDITE, the seed and the upper-limit type.
const char* const SKIPPED_KEYWORDS[] = {kw::SIM_TYPE, kw::SIM_SEED, kw::ZUL_TYPE};

std::string flag(bool on) {
    return on ? "1" : "0";
}

bool isSkipped(const std::string& keyword) {
    for (const char* skipped : SKIPPED_KEYWORDS) {
        if (keyword == skipped) return true;
    }
    return false;
}

/// An unset value (1e30) that the batch reader would refuse: no run uses it, and left out the batch
/// keeps its default.
bool isUnsetAndRefused(const iParameters& parameters, const std::string& keyword) {
    const double value = parameters.getValue(keyword);
    return value == UNDEFINED_REAL && !ParameterTable::checkHardLimits(keyword, value).empty();
}

}  // namespace

void BatchSection::takeParameters(const iParameters& parameters, int32_t seed) {
    std::vector<std::string>& lines = parameterLines;
    lines = {"SIM_SEED=" + NumberText::integer(seed)};
    for (const auto& [keyword, line] : parameters.exportLines()) {
        // A value its switch leaves unused is left out, set or not: the batch keeps its default.
        if (!isSkipped(keyword) && !parameters.isSwitchedOff(keyword) &&
            !isUnsetAndRefused(parameters, keyword))
            lines.push_back(line);
    }
    lines.push_back("SINUOSITY_INTERVAL=" + NumberText::integer(parameters.getSinuosityInterval()));
    lines.push_back("CURVATURE_PTS_NB=" + NumberText::integer(parameters.getCurvaturePointsNb()));
    lines.push_back("SCOUR_FACTOR=" + NumberText::roundTrip(parameters.getScourFactor()));
    lines.push_back("FRICTION_COEFF=" + NumberText::roundTrip(parameters.getFrictionCoeff()));
    if (parameters.isBankErodActive())
        lines.push_back("BANK_EROD_COEFF=" + NumberText::roundTrip(parameters.getBankErodCoeff()));
    if (parameters.isCondMigWellsActive())
        lines.push_back("COND_MIG_WELLS_FACTOR=" + NumberText::integer(parameters.getCondMigWellsFactor()));
    lines.push_back("COND_AV_WELLS=" + flag(parameters.getCondAvWells()));
    lines.push_back("COND_WELLS_FORCE_AV=" + flag(parameters.getCondWellsForceAv()));
    lines.push_back("COND_WELLS_AV_MP=" + flag(parameters.getCondWellsAvMp()));
    lines.push_back("COND_WELLS_BLOCK_AV=" + flag(parameters.getCondWellsBlockAv()));
    lines.push_back("COND_WELLS_BLOCK_AV_RATIO=" +
                    NumberText::roundTrip(parameters.getCondWellsBlockAvRatio()));
    // Off unless a line says otherwise.
    if (parameters.getNoAbandonedChannelFilling()) lines.push_back("NO_ABANDONED_CHANNEL_FILLING=1");
    if (parameters.getOldFillingAlgorithm()) lines.push_back("OLD_FILLING_ALGORITHM=1");
}

}  // namespace ravol
