#pragma once
// A phone decodes a camera picture faster than it draws a frame. Phones stepped in turns in one process
// wait for the decode in flight before the phone's next frame, so when a code is read does not hang on
// the decoding thread's timing (or the machine's load) and a run repeats for its seed.
namespace engine {
class Engine;
}

namespace dribbix::sim {

/// Waits until the phone's QR scanner, when it has one, has no decode running; bounded by a few seconds
/// of wall time, after which the phone goes on as it would on a slow device.
void FinishDecodeInFlight(const engine::Engine& engine);

} // namespace dribbix::sim
