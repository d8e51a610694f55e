#pragma once
// The state each phone keeps for itself although the game reads it through process-wide names
// (GameStateTracker::gameMode, PlayerPrefs, AdSwitch, the ad handlers' subscriptions, tuning values).
// One phone per process needs nothing: the names hold its values. A process that runs several phones
// (tests, headless multi-phone games) gives each phone a PhoneContext and makes it live while that
// phone runs: Scope swaps the context's values with the live ones and back, so every name and call
// site of the game stays as it is. What each phone keeps, and what the phones share on purpose, is
// listed in PhoneContext.cpp.
//
// Contexts are switched on the main loop only, between frames or around a phone's frame; a scope
// inside another one (of a different phone) puts the outer phone back when it ends.
#include <memory>

namespace game {

class PhoneContext {
public:
    /// A phone whose values are those of a freshly started program.
    PhoneContext();
    ~PhoneContext();
    PhoneContext(const PhoneContext&) = delete;
    PhoneContext& operator=(const PhoneContext&) = delete;

    /// Makes a phone's values live for the scope's lifetime.
    class Scope {
    public:
        explicit Scope(PhoneContext& phone);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        PhoneContext* phone_;
        PhoneContext* outer_;
    };

    /// The phone whose values are live; null when they are the process's own.
    static PhoneContext* Active();

private:
    struct Values;
    void Swap();

    /// While this phone is live: the values it displaced; otherwise its own.
    std::unique_ptr<Values> held_;
};

} // namespace game
