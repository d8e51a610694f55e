#pragma once
// What every relay enforces, the in-memory hub and `dribbix relay` alike: the shape of session names,
// the size of datagrams and the texts of refusals, so that a phone sees the same answers from both.
#include <cstddef>
#include <string_view>

namespace platform::net {

/// Longest session name or device name a relay accepts, in bytes.
inline constexpr std::size_t MAX_NAME_BYTES = 64;
/// Longest datagram a phone may send. ENet's default MTU of 1400 leaves 1372 bytes of payload; the
/// relay's forwarding header takes 5 of them and the rest is kept as headroom for smaller path MTUs.
inline constexpr std::size_t MAX_DATAGRAM_BYTES = 1200;
/// Longest reason text carried with a refusal or a closing.
inline constexpr std::size_t MAX_REASON_BYTES = 96;

/// Printable ASCII (space to tilde) and no longer than maxBytes; empty only when allowEmpty.
inline bool IsPrintableAscii(std::string_view text, std::size_t maxBytes, bool allowEmpty) {
    if (text.size() > maxBytes || (text.empty() && !allowEmpty)) return false;
    for (const char c : text)
        if (c < ' ' || c > '~') return false;
    return true;
}

/// A session's public name: 1 to MAX_NAME_BYTES printable ASCII characters.
inline bool IsValidSessionName(std::string_view name) {
    return IsPrintableAscii(name, MAX_NAME_BYTES, false);
}
/// A host's device name: up to MAX_NAME_BYTES printable ASCII characters.
inline bool IsValidHostName(std::string_view name) {
    return IsPrintableAscii(name, MAX_NAME_BYTES, true);
}

/// Why a relay refused or ended something; these are the reason texts phones receive.
namespace reason {
inline constexpr std::string_view NOT_CONNECTED = "not connected to the relay";
inline constexpr std::string_view ALREADY_IN_SESSION = "already in a session";
inline constexpr std::string_view BAD_NAME = "bad session name";
inline constexpr std::string_view NAME_TAKEN = "session name taken";
inline constexpr std::string_view TOO_MANY_SESSIONS = "too many sessions";
inline constexpr std::string_view NO_SUCH_SESSION = "no such session";
inline constexpr std::string_view SESSION_FULL = "session full";
inline constexpr std::string_view NOT_IN_SESSION = "not in a session";
inline constexpr std::string_view TOO_LARGE = "datagram too large";
inline constexpr std::string_view HOST_LEFT = "host left";
inline constexpr std::string_view HOST_TIMED_OUT = "host timed out";
inline constexpr std::string_view HOST_REMOVED = "host removed by the relay";
inline constexpr std::string_view LEFT = "left";
inline constexpr std::string_view KICKED = "kicked: ";
inline constexpr std::string_view TIMED_OUT = "timed out";
inline constexpr std::string_view IDLE = "idle";
inline constexpr std::string_view RELAY_STOPPED = "relay stopped";
inline constexpr std::string_view RELAY_FULL = "relay full";
inline constexpr std::string_view TOO_MANY_FROM_NETWORK = "too many phones from your network";
inline constexpr std::string_view TOO_MANY_SESSIONS_FROM_NETWORK = "too many sessions from your network";
inline constexpr std::string_view NO_SESSION_IN_TIME = "neither hosted nor joined in time";
inline constexpr std::string_view MESSAGE_TOO_LARGE = "message too large";
inline constexpr std::string_view TOO_MUCH_QUEUED = "too much unacknowledged traffic";
inline constexpr std::string_view BAD_MAGIC = "not a Dribbix phone (wrong magic number)";
inline constexpr std::string_view RELIABLE_FLOOD = "too many reliable messages";
} // namespace reason

} // namespace platform::net
