ropeshot_bench(bench_game
    SOURCES
        game/GameBenchMain.cpp
        game/GameRun.cpp
        game/HeaviestLevel.cpp
        game/LevelBuildBench.cpp
        game/LevelFrameBench.cpp
        game/RopeLevel.cpp
        game/RopeScalingBench.cpp
        game/StartupBench.cpp
    DEPS ropeshot_app)
target_compile_definitions(bench_game PRIVATE ROPESHOT_E2E_LEVELS_DIR="${PROJECT_SOURCE_DIR}/tests/e2e/levels")
target_compile_definitions(bench_game PRIVATE ROPESHOT_LEVEL_TABLE="${PROJECT_SOURCE_DIR}/docs/levels.json")
