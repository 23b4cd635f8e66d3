#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/channel/Channel.h"
#include "kernel/channel/MeanderCalculator.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/geometry/Point3D.h"
#include "kernel/foundation/parameters/Parameters.h"
#include "support/RecordingSink.h"

namespace ravol::test {

/// A formula service over fresh fluvial parameters, its messages recorded, and helpers that build
/// small channels with answers worked out by hand.
class ChannelTest : public ::testing::Test {
protected:
    void SetUp() override { _sink.attach(_tracer); }

    /// Positions (x, y) at elevation 0.
    static std::vector<Point3D> positions(const std::vector<std::pair<double, double>>& xy) {
        std::vector<Point3D> result;
        for (const auto& [x, y] : xy) result.emplace_back(x, y, 0.0);
        return result;
    }

    /// Points along x, `spacing` apart.
    static std::vector<Point3D> straight(int count, double spacing) {
        std::vector<Point3D> result;
        for (int k = 0; k < count; ++k) result.emplace_back(k * spacing, 0.0, 0.0);
        return result;
    }

    /// Every point gets a fresh flow state of the given width [m] and mean depth 2 m.
    void setWidths(Channel& channel, double width) {
        const std::vector<double> fractions = _parameters.getSedLoadFractions();
        for (ChannelPoint* p = channel.first(); p != nullptr; p = p->next()) {
            p->flow().init(width, 2.0, 1.0, 0.0, 0.01, fractions);
        }
    }

    static std::vector<double> xs(const Channel& channel) {
        std::vector<double> result;
        for (const ChannelPoint* p = channel.first(); p != nullptr; p = p->next()) result.push_back(p->x());
        return result;
    }

    /// The list holds as many points as it counts, linked both ways.
    static void expectConsistent(const Channel& channel) {
        int count = 0;
        const ChannelPoint* previous = nullptr;
        for (const ChannelPoint* p = channel.first(); p != nullptr; p = p->next()) {
            EXPECT_EQ(p->prev(), previous);
            previous = p;
            ++count;
        }
        EXPECT_EQ(previous, channel.last());
        EXPECT_EQ(count, channel.pointCount());
    }

    Tracer _tracer;
    RecordingSink _sink;
    Parameters _parameters{_tracer};
    MeanderCalculator _calc{&_parameters, &_tracer};
};

/// Runs `action` and expects the invariant failure of `expression` raised in `source`.
template <typename Action>
void expectInvariant(Action action, const std::string& expression, const std::string& source) {
    try {
        action();
        ADD_FAILURE() << "no invariant failure for " << expression;
    } catch (const KernelException& e) {
        const std::string text = e.what();
        EXPECT_EQ(text.substr(0, text.find(" failed at [")), expression);
        EXPECT_NE(text.find(" failed at [" + source + ", line: "), std::string::npos) << text;
    }
}

inline const std::string CHANNEL_SOURCE = "src/kernel/channel/Channel.cpp";

}  // namespace ravol::test
