// Starting the window's executable: beside dribbix in the build tree, in the game's library folder when
// installed. Only those two places, found from dribbix's own path: never one the build left behind.
#include "apps/Commands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace dribbix {

int StartFrontEnd(char** argv, const char* frontEnd) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        std::fprintf(stderr, "error: the window front end cannot be found: %s\n", error.message().c_str());
        return 1;
    }
    const std::filesystem::path places[] = {
        self.parent_path() / frontEnd,
        (self.parent_path() / DRIBBIX_PRIVATE_FROM_BIN / frontEnd).lexically_normal(),
    };
    std::vector<char*> args;
    args.push_back(argv[0]); // the name the player typed, for its messages
    for (char** a = argv + 1; *a; ++a)
        args.push_back(*a);
    args.push_back(nullptr);
    std::fflush(nullptr);
    std::string tried;
    for (const std::filesystem::path& place : places) {
        ::execv(place.c_str(), args.data());
        tried += (tried.empty() ? "" : ", ") + place.string() + " (" + std::strerror(errno) + ")";
    }
    std::fprintf(stderr, "error: the window front end could not start: %s\n", tried.c_str());
    return 1;
}

} // namespace dribbix
