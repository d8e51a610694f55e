#pragma once
// A small observer list. Connect() returns a Connection; the slot lives as long as the Connection,
// so a component that keeps its Connections as members is disconnected when it is destroyed.
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Connection {
public:
    Connection() = default;
    explicit Connection(std::shared_ptr<bool> live) : live_(std::move(live)) {}
    Connection(Connection&& other) noexcept = default;
    Connection& operator=(Connection&& other) noexcept {
        Disconnect();
        live_ = std::move(other.live_);
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (live_) *live_ = false;
        live_.reset();
    }
    bool Connected() const { return live_ && *live_; }

private:
    std::shared_ptr<bool> live_;
};

template <class... Args> class Signal {
public:
    using Slot = std::function<void(Args...)>;

    [[nodiscard]] Connection Connect(Slot slot) {
        auto live = std::make_shared<bool>(true);
        slots_.push_back({live, std::move(slot)});
        return Connection(live);
    }

    /// Calls every connected slot in connection order. Slots connected during the call wait for the next one.
    void Emit(Args... args) {
        auto snapshot = slots_;
        for (auto& entry : snapshot)
            if (*entry.live) entry.slot(args...);
        std::erase_if(slots_, [](const Entry& e) { return !*e.live; });
    }

    int ConnectedCount() const {
        int n = 0;
        for (auto& e : slots_)
            n += *e.live ? 1 : 0;
        return n;
    }

private:
    struct Entry {
        std::shared_ptr<bool> live;
        Slot slot;
    };
    std::vector<Entry> slots_;
};

} // namespace engine
