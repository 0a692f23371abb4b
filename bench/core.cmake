ropeshot_bench(bench_core SOURCES core/CoreBench.cpp DEPS engine_core)
