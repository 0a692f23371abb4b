# The browser build (emscripten): its code generation flags, and its libraries, compiled from Debian's
# source packages by scripts/web.sh into ROPESHOT_WEB_DEPS and wrapped here in the targets that
# cmake/Dependencies.cmake gives the desktop build.

# Exceptions as WebAssembly instructions: smaller and faster than emscripten's JavaScript ones.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# clang 14 warns at every coroutine that libc++ 13's types come from <experimental/coroutine>
# (engine/routine/Coroutine.h).
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
include(cmake/EmscriptenDirectCompile.cmake)
emscripten_compile_directly(-fwasm-exceptions)

set(ROPESHOT_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "The libraries built for the browser (scripts/web.sh deps)")
if(NOT EXISTS "${ROPESHOT_WEB_DEPS}/stamp")
    message(FATAL_ERROR "${ROPESHOT_WEB_DEPS} holds no libraries built for the browser: run scripts/web.sh deps")
endif()
set(web_include "${ROPESHOT_WEB_DEPS}/include")
set(web_lib "${ROPESHOT_WEB_DEPS}/lib")

# web_dependency(target [LIBS name...] [INCLUDES folder...] [DEFINES definition...])
function(web_dependency target)
    cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;DEFINES" ${ARGN})
    add_library(${target} INTERFACE IMPORTED GLOBAL)
    set(libs ${ARG_LIBS})
    list(TRANSFORM libs REPLACE "(.+)" "${web_lib}/lib\\1.a")
    set(includes "${web_include}" ${ARG_INCLUDES})
    set_target_properties(${target} PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES "${includes}"
        INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${includes}"
        INTERFACE_LINK_LIBRARIES "${libs}"
        INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}")
endfunction()

web_dependency(SQLite::SQLite3 LIBS sqlite3)
web_dependency(nlohmann_json::nlohmann_json)
web_dependency(glm::glm)
web_dependency(fmt::fmt LIBS fmt)
web_dependency(CLI11::CLI11)
web_dependency(SDL2::SDL2 LIBS SDL2 INCLUDES "${web_include}/SDL2")
# SDL's JavaScript calls emscripten helpers that are linked only when asked for; their names start with "$",
# so they come from a file rather than through the shell.
set_property(TARGET SDL2::SDL2 APPEND PROPERTY INTERFACE_LINK_OPTIONS
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/sdl-library-functions.json")
web_dependency(PkgConfig::SDL2_TTF LIBS SDL2_ttf freetype z INCLUDES "${web_include}/SDL2")
web_dependency(PkgConfig::SDL2_MIXER LIBS SDL2_mixer INCLUDES "${web_include}/SDL2")
web_dependency(PkgConfig::STB LIBS stb INCLUDES "${web_include}/stb")
web_dependency(ropeshot_bullet LIBS BulletDynamics BulletCollision LinearMath INCLUDES "${web_include}/bullet")
# OpenGL ES 3.0 (WebGL 2) comes with emscripten's own GL library, linked by the -sMAX_WEBGL_VERSION flag.
web_dependency(ropeshot_gl)
# One thread: std::thread is not used in the browser build (engine/core/BackgroundTask).
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

if(ROPESHOT_BUILD_TESTS)
    web_dependency(GTest::gtest LIBS gtest)
    web_dependency(GTest::gmock LIBS gmock gtest)
    web_dependency(GTest::gtest_main LIBS gtest_main gtest)
endif()
