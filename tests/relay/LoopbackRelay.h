#pragma once
// A relay on a free loopback port, served on the test's own thread between the phones' polls, so a
// test steps relay and phones in turn with real ENet links and no second thread.
#include "platform/desktop/net/RelayServer.h"
#include "platform/desktop/net/RelayTransport.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace test_support {

inline double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// A loopback port no relay holds (one was just opened there and closed again).
inline std::uint16_t FreePort() {
    platform::net::RelaySettings settings;
    settings.listen = {"127.0.0.1", 0};
    std::string error;
    return platform::net::RelayServer::Open(settings, error)->address().port;
}

struct LoopbackRelay {
    struct Phone {
        std::unique_ptr<platform::net::Transport> link;
        std::vector<platform::net::TransportEvent> seen;
        /// A phone that stops being polled answers nothing, like one whose process was killed.
        bool frozen = false;

        std::vector<platform::net::TransportEvent> Events(platform::net::TransportEventKind kind) const {
            std::vector<platform::net::TransportEvent> out;
            for (const auto& e : seen)
                if (e.kind == kind) out.push_back(e);
            return out;
        }
        bool Saw(platform::net::TransportEventKind kind) const { return !Events(kind).empty(); }
    };

    std::unique_ptr<platform::net::RelayServer> relay;
    std::vector<std::unique_ptr<Phone>> phones;
    std::vector<std::function<void(double)>> alsoPolled;

    explicit LoopbackRelay(platform::net::RelaySettings settings = {}) {
        settings.listen = {"127.0.0.1", 0};
        std::string error;
        relay = platform::net::RelayServer::Open(settings, error);
        EXPECT_TRUE(relay) << error;
    }
    platform::net::RelayAddress address() const { return relay->address(); }
    std::uint64_t Drops(const std::string& key) const { return relay->Counters().drops.at(key); }

    /// A phone connected to the relay (its RelayConnected awaited).
    Phone& AddPhone() {
        phones.push_back(std::make_unique<Phone>());
        Phone& phone = *phones.back();
        phone.link = platform::net::CreateRelayTransport(address());
        phone.link->ConnectRelay();
        EXPECT_TRUE(Until([&] { return phone.Saw(platform::net::TransportEventKind::RelayConnected); }));
        return phone;
    }

    void Step() {
        relay->Serve(0);
        const double now = WallSeconds();
        for (auto& phone : phones)
            if (!phone->frozen) phone->link->Poll(now, phone->seen);
        for (auto& poll : alsoPolled)
            poll(now);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    /// Steps until done() holds, for at most the given seconds; false if it never did.
    bool Until(const std::function<bool()>& done, double seconds = 5.0) {
        const double end = WallSeconds() + seconds;
        while (WallSeconds() < end) {
            Step();
            if (done()) return true;
        }
        return false;
    }
    /// Steps for the given seconds, whatever happens.
    void For(double seconds) {
        Until([] { return false; }, seconds);
    }
};

} // namespace test_support
