ropeshot_bench(bench_app SOURCES app/ContainerBench.cpp DEPS game_app)
