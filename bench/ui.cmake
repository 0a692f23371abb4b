ropeshot_bench(bench_ui SOURCES ui/UiBench.cpp DEPS engine_ui engine_tween engine_anim)
