/*
 * Opens the store once and turns the reported problem into one line on stderr, leaving the caller
 * only a null check. Game::Create calls it after setting up the log file, which the message for an
 * unopenable store refers to.
 */
#include "apps/PrefStoreOpen.h"

#include "engine/prefs/SqlitePrefStore.h"

#include <cstdio>

namespace dribbix {

std::unique_ptr<engine::SqlitePrefStore> OpenPrefStoreOrExplain(const std::string& path) {
    using Problem = engine::SqlitePrefStore::OpenProblem;
    // Open reports its reason through this variable, separately from the pointer it returns; None
    // prints nothing.
    Problem problem = Problem::None;
    auto store = engine::SqlitePrefStore::Open(path, &problem);
    // There is no default case, so a compiler that warns about unhandled enumerators can point
    // here when a new problem is added.
    switch (problem) {
    case Problem::None:
        break;
    case Problem::Damaged:
        std::fprintf(
            stderr,
            "error: the preference store %s is damaged and was left as it is; `dribbix prefs repair` "
            "keeps a copy of it and builds a new store from every value that can still be read\n",
            path.c_str());
        break;
    case Problem::Refused:
        std::fprintf(stderr,
                     "error: the preference store %s is not a regular file (or a journal beside it is "
                     "not); it was not opened\n",
                     path.c_str());
        break;
    case Problem::InUse:
        std::fprintf(stderr,
                     "error: the preference store %s is in use by a running game; try again once it has "
                     "ended\n",
                     path.c_str());
        break;
    case Problem::Unopenable:
        std::fprintf(stderr, "error: cannot open the preference store %s (see the log)\n", path.c_str());
        break;
    }
    return store;
}

} // namespace dribbix
