// The libFuzzer entry of one reader, chosen by ROPESHOT_FUZZ_READER (CMakeLists.txt builds one executable per
// reader; docs/fuzzing.md gives the commands). An input that breaks a promise of the reader aborts, with the
// broken promises on standard error.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> broken = fuzz::ROPESHOT_FUZZ_READER(input);
    engine::Log::ClearLines();
    for (const std::string& promise : broken) std::fprintf(stderr, "broken promise: %s\n", promise.c_str());
    if (!broken.empty()) std::abort();
    return 0;
}
