#include "gui/project/GrainsizeParams.h"

#include "gui/project/JournalReader.h"
#include "gui/project/JournalWriter.h"
#include "gui/shell/KernelAccess.h"
#include "interface/iParameters.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {

GrainsizeParams::GrainsizeParams() {
    const iParameters* parameters = KernelAccess::parameters();
    if (parameters == nullptr) return;
    quickC0 = parameters->getBoolDefault(kw::GR_QUICK_C0);
    rouseThreshold = parameters->getDoubleDefault(kw::GR_THRESHOLD);
    pb = parameters->getBoolDefault(kw::GR_PB);
    pbProxy = parameters->getBoolDefault(kw::GR_PB_PROXY);
    pbOptim = parameters->getBoolDefault(kw::GR_PB_OPTIM);
    optimMinClass = parameters->getIntDefault(kw::GR_PB_OPTIM_MIN);
    optimMaxClass = parameters->getIntDefault(kw::GR_PB_OPTIM_MAX);
    optimAlpha = parameters->getDoubleDefault(kw::GR_PB_OPTIM_ALPHA);
}

void GrainsizeParams::fromKernel() {
    const iParameters* parameters = KernelAccess::parameters();
    if (parameters == nullptr) return;
    quickC0 = parameters->getBool(kw::GR_QUICK_C0);
    rouseThreshold = parameters->getDouble(kw::GR_THRESHOLD);
    pb = parameters->getBool(kw::GR_PB);
    pbProxy = parameters->getBool(kw::GR_PB_PROXY);
    pbOptim = parameters->getBool(kw::GR_PB_OPTIM);
    optimMinClass = parameters->getInt(kw::GR_PB_OPTIM_MIN);
    optimMaxClass = parameters->getInt(kw::GR_PB_OPTIM_MAX);
    optimAlpha = parameters->getDouble(kw::GR_PB_OPTIM_ALPHA);
}

bool GrainsizeParams::applyToKernel(bool /*initial*/) const {
    iParameters* parameters = KernelAccess::parameters();
    if (parameters == nullptr) return true;
    parameters->setBool(kw::GR_QUICK_C0, quickC0);
    parameters->setDouble(kw::GR_THRESHOLD, rouseThreshold);
    parameters->setBool(kw::GR_PB, pb);
    parameters->setBool(kw::GR_PB_PROXY, pbProxy);
    parameters->setBool(kw::GR_PB_OPTIM, pbOptim);
    parameters->setInt(kw::GR_PB_OPTIM_MIN, optimMinClass);
    parameters->setInt(kw::GR_PB_OPTIM_MAX, optimMaxClass);
    parameters->setDouble(kw::GR_PB_OPTIM_ALPHA, optimAlpha);
    return false;
}

void GrainsizeParams::writeJournal(JournalWriter& writer) const {
    writer.beginSection("Grain Size");
    writer.writeBool("Calculate initial concentration quickly", quickC0);
    writer.writeDouble("Threshold for Rouse profile", rouseThreshold);
    writer.writeBool("Activate variable grain size in PB", pb);
    if (pb) {
        writer.writeBool("Activate proxy of variable grain size in PB", pbProxy);
        writer.writeBool("Activate optimization of variable grain size in PB", pbOptim);
    }
    if (pb && pbOptim) {
        writer.writeInt("Minimum grain size class in PB", optimMinClass);
        writer.writeInt("Maximum grain size class in PB", optimMaxClass);
        writer.writeDouble("Power value for optimized grain size formula", optimAlpha);
    }
    writer.endSection();
}

bool GrainsizeParams::readJournal(JournalReader& reader, bool quickC0Read) {
    quickC0 = quickC0Read;
    if (reader.readDouble(rouseThreshold) || reader.readBool(pb)) return true;
    if (!pb) return false;
    if (reader.readBool(pbProxy) || reader.readBool(pbOptim)) return true;
    if (!pbOptim) return false;
    return reader.readInt(optimMinClass) || reader.readInt(optimMaxClass) || reader.readDouble(optimAlpha);
}

}  // namespace ravol
