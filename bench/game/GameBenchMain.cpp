#include <benchmark/benchmark.h>

#include "engine/core/Log.h"

// The runs log every start and stop; errors still reach the benchmarks, which stop with the first one.
int main(int argc, char** argv) {
    engine::Log::SetEchoToStderr(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
