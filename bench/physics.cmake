ropeshot_bench(bench_physics
    SOURCES
        physics/RopeSwingBench.cpp
        physics/RopeSwingScene.cpp
    DEPS engine_rope)
