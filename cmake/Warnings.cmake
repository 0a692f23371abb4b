# Strict warnings for our own targets only; third-party headers come in as SYSTEM. No -Wnull-dereference:
# at -O2 GCC reports it for inlined Ref and component accessors that are checked, hundreds of lines of noise.
function(ropeshot_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
        -Wnon-virtual-dtor -Woverloaded-virtual -Wdouble-promotion
        -Wimplicit-fallthrough -Werror=return-type)
    # In a unity build every source is an included file, so GCC takes a class of a source that holds a type
    # of its anonymous namespace for one in a header; the builds of files one by one keep the warning.
    if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
    endif()
endfunction()

# One engine or game library: ropeshot_library(name SOURCES ... DEPS ...)
function(ropeshot_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    ropeshot_warnings(${name})
    ropeshot_use_pch(${name})
endfunction()
