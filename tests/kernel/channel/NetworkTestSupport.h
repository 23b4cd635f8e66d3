#pragma once

#include <memory>
#include <string>

#include "ChannelDomainSupport.h"
#include "kernel/channel/Network.h"
#include "kernel/foundation/random/UniformDistributionGenerator.h"

namespace ravol::test {

/// A network over a domain of the kernel services of a fluvial run, with the simulator's uniform
/// generator.
class NetworkTest : public ChannelDomainTest {
protected:
    /// A domain of nx by ny cells of `cell` metres and its network, parameters applied.
    void build(int32_t nx, int32_t ny, double cell = 10.0) {
        _net.reset();
        _dom = makeDomain(nx, ny, cell);
        _net = std::make_unique<Network>(&_calc, &_parameters, _dom.get(), &_seed, &_mb, &_random);
        _net->initFromParameters();
    }

    /// Number of recorded messages that contain `part`.
    int32_t countMessages(const std::string& part) const {
        int32_t n = 0;
        for (const auto& m : _sink.messages()) n += m.text.find(part) != std::string::npos ? 1 : 0;
        return n;
    }

    UniformDistributionGenerator _random{_seed, 0.0, 1.0};
    std::unique_ptr<Domain> _dom;
    std::unique_ptr<Network> _net;
};

}  // namespace ravol::test
