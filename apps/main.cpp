#include "engine/core/Log.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    CLI::App app{"Dribbix: augmented-reality basketball"};
    app.set_version_flag("--version", DRIBBIX_VERSION);
    CLI11_PARSE(app, argc, argv);
    return 0;
}
