#include "SmallSimulator.h"

#include <cstdlib>

#include "interface/iParameters.h"
#include "kernel/engine/Simulator.h"
#include "kernel/foundation/parameters/Keywords.h"

namespace ravol::fuzz {

SmallSimulator::SmallSimulator() : _simulator(std::make_unique<Simulator>()) {
    _simulator->getTracer()->setVerbosity(0);
    _simulator->getParameters()->setInt(kw::DOMAIN_NX, NX);
    _simulator->getParameters()->setInt(kw::DOMAIN_NY, NY);
    // A harness that cannot start would report every input as clean.
    if (_simulator->init(true) != 0) std::abort();
}

SmallSimulator::~SmallSimulator() = default;

}  // namespace ravol::fuzz
