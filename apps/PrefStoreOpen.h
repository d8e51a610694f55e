#pragma once
// Opening the data folder's preference store for a front door of the binary, with a message that says
// what to do when it cannot be opened.
#include <memory>
#include <string>

namespace engine {
class SqlitePrefStore;
}

namespace dribbix {

/// The store at path; null, with one line on stderr, when it cannot be opened. A damaged store is left
/// as it is and the message points to `dribbix prefs repair`.
std::unique_ptr<engine::SqlitePrefStore> OpenPrefStoreOrExplain(const std::string& path);

} // namespace dribbix
