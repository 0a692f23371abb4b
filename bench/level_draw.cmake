ropeshot_bench(bench_level_draw SOURCES level_draw/LevelDrawBench.cpp game/GameBenchMain.cpp DEPS ropeshot_app)
