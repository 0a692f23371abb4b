# Precompiled headers: most of a file's front-end time goes into parsing the standard library, nlohmann/json,
# glm and fmt again, so each build tree compiles them once (ropeshot_pch, and ropeshot_test_pch with
# GoogleTest and GoogleMock for the tests) and every target of ours reuses that. GCC takes a precompiled
# header only when the macros it was built with are defined alike (-Wpedantic among them), so the two targets
# carry our warning flags and no definitions of their own; -Winvalid-pch (which CMake adds) says when a target
# falls back to plain parsing.
# Include this after the global compile options (the sanitizers, the release hardening): the header is
# compiled with them.
#
# ccache caches nothing that uses a precompiled header unless its sloppiness allows it, so the default is off
# when a compiler launcher is set. The browser build's clang takes the header through the same flags
# (cmake/EmscriptenDirectCompile.cmake keeps <FLAGS> in its compile command).
if(CMAKE_CXX_COMPILER_LAUNCHER OR DEFINED ENV{CMAKE_CXX_COMPILER_LAUNCHER})
    set(ropeshot_pch_default OFF)
else()
    set(ropeshot_pch_default ON)
endif()
option(ROPESHOT_PCH "Precompile the heavy third-party headers" ${ropeshot_pch_default})

# Third-party headers only, with the standard headers they already pull in; Bullet, CLI11 and benchmark are
# each used by a handful of files and stay out.
set(ROPESHOT_PCH_HEADERS
    <algorithm> <array> <cmath> <cstdint> <filesystem> <fstream> <functional> <map> <memory> <optional> <set>
    <span> <string> <string_view> <unordered_map> <utility> <vector>
    <nlohmann/json.hpp>
    <fmt/format.h>
    <glm/vec2.hpp> <glm/vec3.hpp> <glm/vec4.hpp> <glm/mat3x3.hpp> <glm/mat4x4.hpp> <glm/geometric.hpp>
    <glm/common.hpp> <glm/trigonometric.hpp> <glm/gtc/constants.hpp> <glm/gtc/quaternion.hpp>
    <glm/gtc/matrix_transform.hpp>)

if(ROPESHOT_PCH)
    file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/ropeshot_pch.cpp"
        CONTENT "// Empty: the target only carries the precompiled header.\n")
    add_library(ropeshot_pch OBJECT "${PROJECT_BINARY_DIR}/ropeshot_pch.cpp")
    target_link_libraries(ropeshot_pch PRIVATE fmt::fmt glm::glm nlohmann_json::nlohmann_json)
    target_precompile_headers(ropeshot_pch PRIVATE ${ROPESHOT_PCH_HEADERS})
    ropeshot_warnings(ropeshot_pch)
    if(ROPESHOT_BUILD_TESTS)
        add_library(ropeshot_test_pch OBJECT "${PROJECT_BINARY_DIR}/ropeshot_pch.cpp")
        target_link_libraries(ropeshot_test_pch PRIVATE fmt::fmt glm::glm nlohmann_json::nlohmann_json
            GTest::gmock GTest::gtest)
        target_precompile_headers(ropeshot_test_pch PRIVATE ${ROPESHOT_PCH_HEADERS}
            <gtest/gtest.h> <gmock/gmock.h>)
        ropeshot_warnings(ropeshot_test_pch)
    endif()
endif()

# Libraries whose flags the header cannot match: SDL2_ttf's and SDL2_mixer's pkg-config flags define
# _REENTRANT and _DEFAULT_SOURCE, and engine_routine builds without fmt (so without FMT_SHARED).
set(ROPESHOT_PCH_MISMATCHED engine_audio engine_audio_sdl engine_render engine_routine)

# ropeshot_use_pch(target [FROM pch_target]): the target's files start from the precompiled headers
# (ropeshot_pch unless told). A target that already reuses one keeps it.
function(ropeshot_use_pch target)
    cmake_parse_arguments(ARG "" "FROM" "" ${ARGN})
    if(NOT ROPESHOT_PCH OR target IN_LIST ROPESHOT_PCH_MISMATCHED)
        return()
    endif()
    if(NOT ARG_FROM)
        set(ARG_FROM ropeshot_pch)
    endif()
    get_target_property(reuse ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    if(NOT reuse)
        target_precompile_headers(${target} REUSE_FROM ${ARG_FROM})
    endif()
endfunction()
