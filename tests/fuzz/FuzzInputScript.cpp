// Any text as a `dribbix play --script` file: it parses into steps or fails with a message that names
// the file and a line.
#include "apps/play/InputScript.h"
#include "tests/fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)fuzz::Folder(); // quiets the log
    std::string error;
    auto script = dribbix::play::ParseInputScript(std::string_view(reinterpret_cast<const char*>(data), size),
                                                  "f", error);
    fuzz::Check(script.has_value() == error.empty());
    if (!script) fuzz::Check(error.rfind("f:", 0) == 0);
    return 0;
}
