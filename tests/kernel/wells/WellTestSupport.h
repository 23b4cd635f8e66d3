#pragma once

#include <memory>
#include <vector>

#include "kernel/deposition/DepositionSet.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/parameters/Parameters.h"
#include "kernel/wells/Well.h"
#include "support/FaciesCodes.h"
#include "support/RecordingSink.h"

namespace ravol::test {

// Facies codes used by the well fixtures.
using namespace codes;

/// A stretch of a well or of a column: a facies code and a thickness [m].
struct Layer {
    uint8_t code = 0;
    double thickness = 0.0;
};

/// A message log that records everything, with the conditioning trace on, and a parameter store.
struct WellWorld {
    Tracer tracer;
    RecordingSink sink;
    Parameters parameters{tracer};

    WellWorld() {
        sink.attach(tracer);
        tracer.setVerbosity(6);
        tracer.setTraceConditioning(true);
    }

    /// A well of the given bricks (bottom first) from elevation zb, at the local and world origin,
    /// initialised on its first brick.
    std::unique_ptr<Well> well(const std::vector<Layer>& bricks, double zb = 0.0, double maxDepth = 4.0,
                               double width = 100.0, Well* parent = nullptr) {
        auto w = std::make_unique<Well>(&parameters, &tracer, parent);
        double top = zb;
        for (const Layer& b : bricks) {
            w->_units.emplace_back(Facies(b.code), b.thickness, 0);
            top += b.thickness;
        }
        w->setBottomTop(zb, top);
        w->setName("W1");
        WellSettings settings;
        settings.maxDepth = maxDepth;
        settings.width = width;
        w->setConditioningSettings(settings);
        w->initialize(Point2D(0, 0), Point2D(0, 0));
        return w;
    }
};

/// Fills a column with units of whole steps (bottom first) from elevation zb.
inline void fillColumn(DepositionSet& column, const std::vector<Layer>& units, double zb = 0.0) {
    column._units.clear();
    int32_t steps = 0;
    for (const Layer& u : units) {
        const auto s = static_cast<uint8_t>(u.thickness / DU_STEP + 0.5);
        column._units.emplace_back(Facies(u.code), s, 0);
        steps += s;
    }
    column._zb = zb;
    column._zt = zb + steps * DU_STEP;
}

}  // namespace ravol::test
