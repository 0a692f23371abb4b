ropeshot_bench(bench_level_draw SOURCES level_draw/LevelDrawBench.cpp game/GameBenchMain.cpp game/HeaviestLevel.cpp
               DEPS ropeshot_app)
target_compile_definitions(bench_level_draw PRIVATE ROPESHOT_LEVEL_TABLE="${PROJECT_SOURCE_DIR}/docs/levels.json")
