#pragma once
// Owns the desktop services of one engine and drives their later completions from the frame loop, so
// that loads, file changes and child processes are reported on the main thread at the start of a frame,
// as a phone's SDK would report them. Lives as long as the engine (systems go after the scene objects).
#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

class DesktopServiceHost : public engine::EngineSystem {
public:
    explicit DesktopServiceHost(engine::Engine& engine) : engine_(engine) {}

    /// Creates a service that the host owns; its Tick(double now) runs at every frame start with the
    /// engine's game time in seconds, and its EndFrame(), when it has one, at every frame end.
    template <class T, class... Args> T& Add(Args&&... args) {
        auto service = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *service;
        std::function<void()> endFrame;
        if constexpr (requires { ref.EndFrame(); }) endFrame = [&ref] { ref.EndFrame(); };
        services_.push_back({service, [&ref](double now) { ref.Tick(now); }, std::move(endFrame)});
        return ref;
    }

    void BeginFrame() override {
        const double now = engine_.time().time;
        // By index: a tick may add a service.
        for (size_t i = 0; i < services_.size(); ++i)
            services_[i].tick(now);
    }

    void EndFrame() override {
        for (size_t i = 0; i < services_.size(); ++i)
            if (services_[i].endFrame) services_[i].endFrame();
    }

private:
    struct Hosted {
        std::shared_ptr<void> owner;
        std::function<void(double)> tick;
        std::function<void()> endFrame;
    };
    engine::Engine& engine_;
    std::vector<Hosted> services_;
};

} // namespace platform
