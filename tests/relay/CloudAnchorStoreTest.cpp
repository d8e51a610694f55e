// The cloud-anchor stores: an anchor hosted through one phone's store resolves through another's, in one
// process or across a relay, and every answer comes from Poll.
#include "platform/desktop/ar/InProcessCloudAnchorStore.h"
#include "platform/desktop/net/RelayCloudAnchorStore.h"
#include "tests/relay/LoopbackRelay.h"

#include <gtest/gtest.h>
#include <optional>

using namespace platform;

namespace {

// Two phones' stores that share one cloud, stepped by the test.
struct SharedCloud {
    virtual ~SharedCloud() = default;
    std::unique_ptr<CloudAnchorStore> first, second;
    // Polls both stores until done() holds. A false return means the cloud gave up first, so
    // callers assert on it before they read an answer.
    virtual bool Until(const std::function<bool()>& done) = 0;
};

struct InProcessCloud final : SharedCloud {
    SimulatedCloudAnchorStore cloud;
    InProcessCloud() {
        first = std::make_unique<InProcessCloudAnchorStore>(cloud);
        second = std::make_unique<InProcessCloudAnchorStore>(cloud);
    }
    bool Until(const std::function<bool()>& done) override {
        // The step number serves as the clock, so no real time passes. done() is tested before
        // each round, and polling stops as soon as it holds.
        for (int step = 0; step < 10 && !done(); ++step) {
            first->Poll(step);
            second->Poll(step);
        }
        // Asked once more, so that an answer arriving in the tenth and last round still counts.
        return done();
    }
};

struct RelayCloud final : SharedCloud {
    test_support::LoopbackRelay relay;
    RelayCloud() {
        first = net::CreateRelayCloudAnchorStore(relay.address());
        second = net::CreateRelayCloudAnchorStore(relay.address());
        // The relay steps only its own phones and these callbacks. Registered here, both stores
        // are polled with the same wall time right after the relay is served, all on the test's
        // thread.
        relay.alsoPolled.push_back([this](double now) {
            first->Poll(now);
            second->Poll(now);
        });
    }
    bool Until(const std::function<bool()>& done) override { return relay.Until(done); }
};

template <class Cloud> void HostThenResolveElsewhere() {
    Cloud cloud;
    // The quaternion is given w first: a turn of about 51 degrees around y. Its raw length is
    // about 0.997, hence the normalize.
    const Pose hosted{{1.5f, 0.75f, -2.0f}, glm::normalize(glm::quat(0.9f, 0.0f, 0.43f, 0.0f))};
    // An empty optional means not answered yet, which stays distinct from an answer whose ok is
    // false.
    std::optional<CloudAnchorAnswer> host, found, unknown, malformed;
    cloud.first->Host(hosted, [&](const CloudAnchorAnswer& a) { host = a; });
    // Nothing is answered inside the call itself.
    EXPECT_FALSE(host);
    ASSERT_TRUE(cloud.Until([&] { return host.has_value(); }));
    ASSERT_TRUE(host->ok) << host->error;
    EXPECT_TRUE(SimulatedCloudAnchorStore::IsWellFormedId(host->cloudId));

    // All three requests are pending together. Each callback fills its own optional, so the
    // answers may come in any order.
    cloud.second->Resolve(host->cloudId, [&](const CloudAnchorAnswer& a) { found = a; });
    cloud.second->Resolve("ua-0000", [&](const CloudAnchorAnswer& a) { unknown = a; });
    cloud.second->Resolve("not an id", [&](const CloudAnchorAnswer& a) { malformed = a; });
    ASSERT_TRUE(cloud.Until([&] { return found && unknown && malformed; }));
    ASSERT_TRUE(found->ok) << found->error;
    EXPECT_EQ(found->cloudId, host->cloudId);
    // Compared exactly, without a tolerance: the pose must come back from the other store with
    // every component unchanged.
    EXPECT_EQ(found->roomPose.position, hosted.position);
    EXPECT_EQ(found->roomPose.rotation, hosted.rotation);
    EXPECT_FALSE(unknown->ok);
    EXPECT_FALSE(malformed->ok);
    EXPECT_FALSE(unknown->error.empty());
}

} // namespace

TEST(CloudAnchorStoreTest, PhonesOfOneProcessShareTheirAnchors) {
    HostThenResolveElsewhere<InProcessCloud>();
}

TEST(CloudAnchorStoreTest, PhonesOfSeparateProcessesShareAnchorsThroughTheRelay) {
    HostThenResolveElsewhere<RelayCloud>();
}

TEST(CloudAnchorStoreTest, WithNoRelayToAskEveryRequestIsAnsweredWithTheReason) {
    // A port nothing listens on: the link gives up after its connect time and says why.
    auto store = net::CreateRelayCloudAnchorStore({"127.0.0.1", 9}, 2.0);
    std::optional<CloudAnchorAnswer> answer;
    store->Host(Pose{}, [&](const CloudAnchorAnswer& a) { answer = a; });
    const double start = test_support::WallSeconds();
    // Five seconds outlast the two given to the link, and a store that stays silent ends at the
    // assertion below instead of hanging the test.
    while (!answer && test_support::WallSeconds() - start < 5.0)
        store->Poll(test_support::WallSeconds());
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->ok);
    EXPECT_NE(answer->error.find("no relay answered"), std::string::npos) << answer->error;
}
