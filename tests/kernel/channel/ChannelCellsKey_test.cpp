/*
 * Checks that ChannelCellsKey::update returns true while the channel and the domain stay as they
 * were at the previous update, and false after a change listed in CHANGES. The fixture holds a
 * channel, a domain and a key, and a change alters one of them between two updates. The update
 * after that must return true again, which shows that the new state has been stored.
 */
#include "kernel/channel/ChannelCellsKey.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "ChannelDomainSupport.h"
#include "kernel/channel/ChannelPoint.h"

namespace ravol {
namespace {

// The changes below reach the fixture's channel, domain and key from outside it.
class ChannelCellsKeyTest : public test::ChannelDomainTest {
public:
    // Also called again inside the loop over CHANGES, so that a change starts from a new domain, a
    // new channel and a cleared key, not from what the one before it left.
    void SetUp() override {
        ChannelDomainTest::SetUp();
        _domain = makeDomain(30, 20);
        _channel = straightChannel(8, 30.0, 15.0, 95.0, 50.0);
        _key.clear();
    }

    // The index must lie below the number of points, 8 here, as the walk does not check for the
    // end.
    ChannelPoint* point(int index) const {
        ChannelPoint* p = _channel->first();
        for (int k = 0; k < index; ++k) p = p->next();
        return p;
    }

    using ChannelDomainTest::makeDomain;
    using ChannelDomainTest::straightChannel;

    std::unique_ptr<Domain> _domain;
    std::unique_ptr<Channel> _channel;
    std::unique_ptr<Channel> _former;
    ChannelCellsKey _key;
};

struct Change {
    const char* name;
    std::function<void(ChannelCellsKeyTest&)> apply;
};

// Each input the plain cell list is computed from, changed alone between two updates.
const Change CHANGES[] = {
    {"a point moved along x", [](auto& t) { t.point(3)->setPosition(Point2D(106.0, 95.0)); }},
    {"a point moved along y", [](auto& t) { t.point(5)->setPosition(Point2D(165.0, 96.5)); }},
    {"a point raised", [](auto& t) { t.point(2)->set_z(50.25); }},
    {"an elevation of 0 made -0",
     [](auto& t) {
         // 0.0 == -0.0 holds for doubles, so comparing values would miss this change. The update
         // in between stores +0 first; otherwise the drop from 50 m would change the key by
         // itself.
         t.point(0)->set_z(0.0);
         t._key.update(*t._channel, *t._domain);
         t.point(0)->set_z(-0.0);
     }},
    {"a point widened", [](auto& t) { t.point(4)->flow().update(24.0, 2.0, 1.0, 0.0); }},
    {"a normal turned", [](auto& t) { t.point(6)->setNormal(Vector2D(0.6, 0.8)); }},
    {"another channel on the same points",
     [](auto& t) {
         // The former one stays alive, so that the new one cannot take its address.
         t._former = std::exchange(t._channel, t.straightChannel(8, 30.0, 15.0, 95.0, 50.0));
     }},
    {"finer cells", [](auto& t) { t._domain = t.makeDomain(30, 20, 9.0); }},
    {"more columns", [](auto& t) { t._domain = t.makeDomain(31, 20); }},
    {"forgotten", [](auto& t) { t._key.clear(); }},
};

TEST_F(ChannelCellsKeyTest, AnUnchangedChannelOnAnUnchangedGridKeepsItsKey) {
    EXPECT_FALSE(_key.update(*_channel, *_domain));
    EXPECT_TRUE(_key.update(*_channel, *_domain));
    EXPECT_TRUE(_key.update(*_channel, *_domain));
}

TEST_F(ChannelCellsKeyTest, EveryInputOfTheCellListChangesTheKey) {
    for (const Change& change : CHANGES) {
        SetUp();
        _key.update(*_channel, *_domain);
        change.apply(*this);
        EXPECT_FALSE(_key.update(*_channel, *_domain)) << change.name;
        EXPECT_TRUE(_key.update(*_channel, *_domain)) << change.name << ", then nothing";
    }
}

}  // namespace
}  // namespace ravol
