/*
 * Polls the decoding flag from the thread that steps the phones, sleeping briefly between looks.
 */
#include "apps/sim/DecodeWait.h"

#include "engine/core/Engine.h"
#include "game/multiplayer/CameraQRScanner.h"

#include <chrono>
#include <thread>

namespace dribbix::sim {
namespace {

// A decode that never ends holds the caller this long, then the wait returns without an error.
constexpr auto DECODE_WAIT_LIMIT = std::chrono::seconds(5);

} // namespace

void FinishDecodeInFlight(const engine::Engine& engine) {
    const auto* scanner = engine.FindObjectOfType<game::CameraQRScanner>(true);
    if (!scanner) return;
    const auto until = std::chrono::steady_clock::now() + DECODE_WAIT_LIMIT;
    while (scanner->isDecoding.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
}

} // namespace dribbix::sim
