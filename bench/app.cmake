ropeshot_bench(bench_app SOURCES app/ContainerBench.cpp DEPS ropeshot_game)
