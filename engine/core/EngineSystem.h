#pragma once

namespace engine {

class Engine;

/// A part of the engine that the frame loop drives (physics, input, audio, ...). Created on first use
/// through Engine::System<T>(), with the Engine as its only constructor argument.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Before any component runs in a frame.
    virtual void BeginFrame() {}
    /// One physics step, after the components' FixedUpdate.
    virtual void FixedStep(float /*dt*/) {}
    /// After the frame's destroys and scene load.
    virtual void EndFrame() {}
};

} // namespace engine
