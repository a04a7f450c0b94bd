# Refuses an include that runs against the layers (run by CTest as the test "layering"):
#   core sees neither the report nor the widgets; the report does not see the widgets;
#   in the widgets, the shared folders (navigation, widgets, theme) see no feature, the features
#   (dashboard, worklog, preview, settings) see no other feature but worklog -> preview, and only
#   app sees the features. No widget code reads or writes a file format itself: nothing under
#   ui includes a JSON library or the JSON file helpers; the pages call core and report for that.
#   The test kit (testkit/) sees core and the report but not the widgets, and nothing under src/
#   sees the test kit. Tests share code through the kit or tests/support, never by reaching into
#   bench/ or fuzz/: no test includes their headers or compiles their sources.
# Usage: cmake -DSOURCE_DIR=<repository> -P CheckLayers.cmake
if(NOT SOURCE_DIR)
    message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

set(features dashboard worklog preview settings)
set(violations "")

function(check_folder folder)
    # `folder` is relative to the repository. Remaining arguments: FORBID and the include prefixes
    # (like "ui/" or "ui/app/") its files must not use, followed by ALLOW <prefix>... exceptions.
    cmake_parse_arguments(ARG "" "" "FORBID;ALLOW" ${ARGN})
    file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
    foreach(file IN LISTS files)
        file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*$" "\\1" included "${line}")
            foreach(forbidden IN LISTS ARG_FORBID)
                string(FIND "${included}" "${forbidden}" at)
                if(at EQUAL 0)
                    set(allowed FALSE)
                    foreach(exception IN LISTS ARG_ALLOW)
                        string(FIND "${included}" "${exception}" allowedAt)
                        if(allowedAt EQUAL 0)
                            set(allowed TRUE)
                        endif()
                    endforeach()
                    if(NOT allowed)
                        file(RELATIVE_PATH where "${SOURCE_DIR}" "${file}")
                        string(APPEND violations "\n  ${where} includes \"${included}\"")
                    endif()
                endif()
            endforeach()
        endforeach()
    endforeach()
    set(violations "${violations}" PARENT_SCOPE)
endfunction()

check_folder(src/core FORBID "report/" "ui/")
check_folder(src/report FORBID "ui/")
check_folder(src/ui FORBID "nlohmann/" "simdjson" "core/json_file.h" "core/json_read.h")
foreach(shared navigation widgets theme)
    set(forbidden "ui/app/")
    foreach(feature IN LISTS features)
        list(APPEND forbidden "ui/${feature}/")
    endforeach()
    check_folder(src/ui/${shared} FORBID ${forbidden})
endforeach()
foreach(feature IN LISTS features)
    set(forbidden "ui/app/")
    foreach(other IN LISTS features)
        if(NOT other STREQUAL feature)
            list(APPEND forbidden "ui/${other}/")
        endif()
    endforeach()
    if(feature STREQUAL "worklog")
        check_folder(src/ui/${feature} FORBID ${forbidden} ALLOW "ui/preview/")
    else()
        check_folder(src/ui/${feature} FORBID ${forbidden})
    endif()
endforeach()

check_folder(src FORBID "testkit/")
check_folder(testkit FORBID "ui/")
check_folder(tests FORBID "bench/" "fuzz/")

# The tests' build files compile no source of bench/ or fuzz/.
file(GLOB_RECURSE test_lists "${SOURCE_DIR}/tests/CMakeLists.txt")
foreach(list IN LISTS test_lists)
    file(STRINGS "${list}" lines REGEX "(bench|fuzz)/[^ \t\)]*\\.(cpp|h)")
    foreach(line IN LISTS lines)
        file(RELATIVE_PATH where "${SOURCE_DIR}" "${list}")
        string(STRIP "${line}" line)
        string(APPEND violations "\n  ${where} compiles \"${line}\"")
    endforeach()
endforeach()

if(violations)
    message(FATAL_ERROR "Against the layers:${violations}")
endif()
message(STATUS "Every include follows the layers")
