# Compiles C and C++ sources with the clang command that emcc itself would run, flags and all: emcc is a
# Python wrapper that costs a quarter of a second of processor time for every file it compiles, which
# over the game, its tests and their libraries is a few minutes of CI. Linking still goes through emcc.
# Pass the options that change emcc's clang command (the exception mode) as arguments.
function(emscripten_compile_directly)
    foreach(lang IN ITEMS C CXX)
        if(NOT CMAKE_${lang}_COMPILER)
            continue()
        endif()
        # emcc picks clang or clang++ by the source's extension.
        set(source "${CMAKE_BINARY_DIR}/CMakeFiles/emcc-probe.c")
        if(lang STREQUAL CXX)
            set(source "${source}pp")
        endif()
        file(WRITE "${source}" "")
        execute_process(
            COMMAND "${CMAKE_${lang}_COMPILER}" ${ARGN} -v -E "${source}" -o /dev/null
            ERROR_VARIABLE probe RESULT_VARIABLE failed OUTPUT_QUIET)
        string(REGEX MATCH "\"[^\n]*clang[^\n]*\" -target wasm32[^\n]*" command "${probe}")
        if(failed OR NOT command)
            message(FATAL_ERROR "cannot read the clang command of ${CMAKE_${lang}_COMPILER}:\n${probe}")
        endif()
        string(FIND "${command}" " -v -E " probe_args REVERSE)
        string(SUBSTRING "${command}" 0 ${probe_args} command)
        set(CMAKE_${lang}_COMPILE_OBJECT
            "${command} <DEFINES> <INCLUDES> <FLAGS> -o <OBJECT> -c <SOURCE>" PARENT_SCOPE)
    endforeach()
endfunction()
