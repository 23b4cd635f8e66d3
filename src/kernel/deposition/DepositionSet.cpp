#include "kernel/deposition/DepositionSet.h"

#include "kernel/foundation/KernelException.h"
#include "kernel/wells/Well.h"

namespace ravol {

void DepositionSet::setUpperLimit(double z) {
    DepositionUnitCollection::setUpperLimit(z);
    if (_well != nullptr) _well->setUpperLimit(z);
}

void DepositionSet::setUpperLimitGeo(double z) {
    DepositionUnitCollection::setUpperLimitGeo(z);
    if (_well != nullptr) _well->setUpperLimitGeo(z);
}

void DepositionSet::setReferenceElevation(double z) {
    DepositionUnitCollection::setReferenceElevation(z);
    if (_well != nullptr) _well->setReferenceElevation(z);
}

void DepositionSet::setFlatteningShift(double shift) {
    DepositionUnitCollection::setFlatteningShift(shift);
    if (_well != nullptr) _well->setFlatteningShift(shift);
}

void DepositionSet::attachWell(Well* well) {
    _well = well;
    if (_well == nullptr) return;
    _well->setUpperLimit(_zlimit);
    _well->setFlatteningShift(_zflat);
    _well->setWet(_wd != 0.0);
}

void DepositionSet::setWaterDepth(double wd) {
    RAVOL_CHECK(wd >= 0.);
    _wd = wd;
    if (_well != nullptr) _well->setWet(_wd != 0.0);
}

}  // namespace ravol
