# cmake -DROOT=<source tree> -P CheckFloors.cmake
#
# Reads every quoted #include of engine/, game/ and app/ under ROOT and fails, naming file and line, on each
# one that breaks the floors written down in docs/game.md. Keep the two in step.
cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
    message(FATAL_ERROR "CheckFloors: pass -DROOT=<source tree>")
endif()

set(FEATURES gameplay props meta ui ads_analytics app)
# The orchestrators' headers that a feature folder may include.
set(ORCHESTRATOR_FACES game/core/GameManager.h game/core/LevelManager.h game/core/Level.h)
# The exceptions of docs/game.md: a feature folder, then a header of another feature folder it may include.
set(EXCEPTIONS
    "gameplay game/meta/CustomizationManager.h"
    "gameplay game/app/VibroSettings.h"
    "gameplay game/props/ColorManager.h"
    "gameplay game/ui/CanvasGroupBased.h"
    "props game/meta/CustomizationManager.h"
    "ui game/props/ColorManager.h"
    "ui game/gameplay/Ammunition.h"
    "ui game/gameplay/InputHandler.h"
    "ui game/props/ColorSet.h"
    "ui game/meta/ChestScreen.h"
    "ui game/meta/ShopWindow.h"
    "ui game/app/GameSettings.h"
    "ui game/meta/GiftManager.h"
    "ui game/meta/GiftItemViewer.h"
    "ui game/meta/CustomizationManager.h"
    "ui game/meta/CustomItem.h"
    "ui game/ads_analytics/MyAdsManager.h"
    "ui game/ads_analytics/MyAnalyticsManager.h"
    "meta game/ui/CanvasGroupBased.h"
    "meta game/ui/Button.h"
    "meta game/ui/PageArea.h"
    "meta game/ui/SparkleEffect.h"
    "meta game/ads_analytics/MyAdsManager.h"
    "meta game/ads_analytics/MyAnalyticsManager.h"
    "ads_analytics game/app/AppAnalyticsInstaller.h")

# The floor of a path: engine, base, core, app (the executable's folder), feature:<name>, or none:<folder>.
function(floor_of path out)
    if(path MATCHES "^engine/")
        set(${out} engine PARENT_SCOPE)
    elseif(path MATCHES "^app/")
        set(${out} app PARENT_SCOPE)
    elseif(path MATCHES "^game/([^/]+)/")
        set(folder "${CMAKE_MATCH_1}")
        if(folder STREQUAL "base" OR folder STREQUAL "core")
            set(${out} ${folder} PARENT_SCOPE)
        elseif(folder IN_LIST FEATURES)
            set(${out} "feature:${folder}" PARENT_SCOPE)
        else()
            set(${out} "none:game/${folder}" PARENT_SCOPE)
        endif()
    else()
        set(${out} "none:" PARENT_SCOPE)
    endif()
endfunction()

# Sets `out` to why `file` may not include `target`, or to "" when it may.
function(breach file target out)
    set(${out} "" PARENT_SCOPE)
    floor_of("${file}" from)
    floor_of("${target}" to)
    if(to STREQUAL "none:")
        set(${out} "a quoted include names its header from the source root (engine/, game/, app/)" PARENT_SCOPE)
        return()
    endif()
    if(to STREQUAL "engine")
        return()
    endif()
    if(from STREQUAL "engine")
        set(${out} "the engine includes only the engine" PARENT_SCOPE)
    elseif(to STREQUAL "app" AND NOT from STREQUAL "app")
        set(${out} "app/ is the top: nothing in game/ includes it" PARENT_SCOPE)
    elseif(from STREQUAL "app")
        return()
    elseif(from STREQUAL "base")
        if(NOT to STREQUAL "base")
            set(${out} "base/ is the vocabulary: it includes only the engine and base/" PARENT_SCOPE)
        endif()
    elseif(from STREQUAL "core")
        if(file MATCHES "\\.h$" AND NOT to STREQUAL "base" AND NOT to STREQUAL "core")
            set(${out} "a header of core/ includes only the engine, base/ and core/ (declare the rest)" PARENT_SCOPE)
        endif()
    elseif(from MATCHES "^feature:(.*)$")
        set(folder "${CMAKE_MATCH_1}")
        if(to STREQUAL "base" OR to STREQUAL "feature:${folder}")
            return()
        endif()
        if(to STREQUAL "core")
            if(NOT target IN_LIST ORCHESTRATOR_FACES)
                set(${out} "of core/ a feature folder includes only GameManager.h, LevelManager.h and Level.h" PARENT_SCOPE)
            endif()
            return()
        endif()
        if(NOT "${folder} ${target}" IN_LIST EXCEPTIONS)
            set(${out} "a feature folder includes another only where docs/game.md lists an exception" PARENT_SCOPE)
        endif()
    endif()
endfunction()

file(GLOB_RECURSE files RELATIVE "${ROOT}" LIST_DIRECTORIES false
    "${ROOT}/engine/*.h" "${ROOT}/engine/*.cpp" "${ROOT}/game/*.h" "${ROOT}/game/*.cpp"
    "${ROOT}/app/*.h" "${ROOT}/app/*.cpp")
list(SORT files)
set(faults "")
set(includes 0)
foreach(file IN LISTS files)
    floor_of("${file}" from)
    if(from MATCHES "^none:(.+)$")
        list(APPEND faults "${file}:1: ${CMAKE_MATCH_1}/ stands on no floor of docs/game.md")
        continue()
    endif()
    file(READ "${ROOT}/${file}" content)
    set(line 1)
    while(TRUE)
        string(REGEX MATCH "(^|\n)[ \t]*#[ \t]*include[ \t]*\"([^\"\n]*)\"" found "${content}")
        if(found STREQUAL "")
            break()
        endif()
        set(target "${CMAKE_MATCH_2}")
        string(FIND "${content}" "${found}" at)
        string(LENGTH "${found}" length)
        math(EXPR end "${at} + ${length}")
        string(SUBSTRING "${content}" 0 ${end} before)
        string(REPLACE "\n" "" joined "${before}")
        string(LENGTH "${before}" all)
        string(LENGTH "${joined}" kept)
        math(EXPR line "${line} + ${all} - ${kept}")
        string(SUBSTRING "${content}" ${end} -1 content)
        math(EXPR includes "${includes} + 1")
        breach("${file}" "${target}" why)
        if(why)
            list(APPEND faults "${file}:${line}: #include \"${target}\": ${why}")
        endif()
    endwhile()
endforeach()

list(LENGTH files count)
if(faults)
    list(LENGTH faults broken)
    list(JOIN faults "\n" report)
    message("${report}")
    message(FATAL_ERROR "${broken} lines break the floors of docs/game.md")
endif()
message(STATUS "floors kept: ${includes} includes in ${count} files")
