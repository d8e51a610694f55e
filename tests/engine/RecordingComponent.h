#pragma once
// A component that writes every engine call it receives into a shared log as "<label>:<Hook>", so a
// test can check the order of hooks across objects. Each hook can also run an action, which lets a
// test act from inside a hook (destroy, deactivate, add components) the way game code does.
#include "engine/core/Engine.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace enginetest {

using EventLog = std::vector<std::string>;

class RecordingComponent : public engine::Component {
public:
    using Action = std::function<void(RecordingComponent&)>;

    RecordingComponent(EventLog& log, std::string label) : log_(log), label_(std::move(label)) {}

    /// Update and LateUpdate run every frame; a test about other events can switch them off.
    bool recordFrameHooks = true;
    /// FixedUpdate runs 50 times a second; off by default so frame logs stay short.
    bool recordFixedUpdate = false;
    Action onAwake, onEnable, onStart, onUpdate, onLateUpdate, onDisable, onDestroy;

    void Awake() override { Record("Awake", onAwake); }
    void OnEnable() override { Record("OnEnable", onEnable); }
    void Start() override { Record("Start", onStart); }
    void FixedUpdate() override { Record("FixedUpdate", {}, recordFixedUpdate); }
    void Update() override { Record("Update", onUpdate, recordFrameHooks); }
    void LateUpdate() override { Record("LateUpdate", onLateUpdate, recordFrameHooks); }
    void OnDisable() override { Record("OnDisable", onDisable); }
    void OnDestroy() override { Record("OnDestroy", onDestroy); }

    const std::string& label() const { return label_; }
    void Note(const std::string& what) { log_.push_back(label_ + ":" + what); }

private:
    void Record(const char* hook, const Action& action, bool note = true) {
        if (note) Note(hook);
        if (action) action(*this);
    }

    EventLog& log_;
    std::string label_;
};

/// Creates an object named label carrying a RecordingComponent labelled the same.
inline RecordingComponent& AddRecorded(engine::Engine& engine, EventLog& log, const std::string& label,
                                       engine::GameObject* parent = nullptr) {
    return engine.CreateObject(label, parent).AddComponent<RecordingComponent>(log, label);
}

} // namespace enginetest
