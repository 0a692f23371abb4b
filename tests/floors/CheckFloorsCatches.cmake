# cmake -DCHECK=<CheckFloors.cmake> -DFIXTURE=<tree> -P CheckFloorsCatches.cmake
#
# Runs the floor check on a small tree in which every line that breaks a floor says "// breaks", and fails
# unless the check fails and names exactly those lines, each as file:line.
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND "${CMAKE_COMMAND}" -DROOT=${FIXTURE} -P "${CHECK}"
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(code EQUAL 0)
    message(FATAL_ERROR "the check passed a tree with forbidden includes:\n${out}${err}")
endif()

file(GLOB_RECURSE files RELATIVE "${FIXTURE}" LIST_DIRECTORIES false "${FIXTURE}/*")
set(expected "")
foreach(file IN LISTS files)
    file(STRINGS "${FIXTURE}/${file}" lines)
    set(line 0)
    foreach(text IN LISTS lines)
        math(EXPR line "${line} + 1")
        if(text MATCHES "// breaks")
            list(APPEND expected "${file}:${line}")
        endif()
    endforeach()
endforeach()

string(REPLACE "\n" ";" reported_lines "${err}")
set(reported "")
foreach(text IN LISTS reported_lines)
    if(text MATCHES "^([^ :]+:[0-9]+): ")
        list(APPEND reported "${CMAKE_MATCH_1}")
    endif()
endforeach()

list(SORT expected)
list(SORT reported)
if(NOT expected STREQUAL reported)
    string(REPLACE ";" "\n  " expected_text "${expected}")
    message(FATAL_ERROR "the check named other lines than those marked \"// breaks\".\n"
        "Expected:\n  ${expected_text}\nThe check said:\n${err}")
endif()
list(LENGTH expected count)
message(STATUS "the check names all ${count} breaking lines of the fixture and no other")
