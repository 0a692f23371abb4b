ropeshot_bench(bench_store SOURCES store/StoreBench.cpp DEPS engine_store)
