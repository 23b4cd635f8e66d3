#include "gui/project/GrainsizeParams.h"

#include "gui/project/JournalReader.h"
#include "gui/project/JournalWriter.h"
#include "gui/project/KeywordField.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol {

namespace {

const KeywordField<GrainsizeParams> GRAINSIZE_FIELDS[] = {
    {kw::GR_QUICK_C0, &GrainsizeParams::quickC0},
    {kw::GR_THRESHOLD, &GrainsizeParams::rouseThreshold},
    {kw::GR_PB, &GrainsizeParams::pb},
    {kw::GR_PB_PROXY, &GrainsizeParams::pbProxy},
    {kw::GR_PB_OPTIM, &GrainsizeParams::pbOptim},
    {kw::GR_PB_OPTIM_MIN, &GrainsizeParams::optimMinClass},
    {kw::GR_PB_OPTIM_MAX, &GrainsizeParams::optimMaxClass},
    {kw::GR_PB_OPTIM_ALPHA, &GrainsizeParams::optimAlpha},
};

}  // namespace

GrainsizeParams::GrainsizeParams() {
    takeDefaults(GRAINSIZE_FIELDS, *this);
}

void GrainsizeParams::fromKernel() {
    takeCurrent(GRAINSIZE_FIELDS, *this);
}

bool GrainsizeParams::applyToKernel(bool /*initial*/) const {
    return applyFields(GRAINSIZE_FIELDS, *this);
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
