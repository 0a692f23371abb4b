ropeshot_bench(bench_assets SOURCES assets/AssetBench.cpp DEPS engine_assets)
