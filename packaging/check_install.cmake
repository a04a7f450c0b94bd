# Installs a configured build into a scratch root and checks what a desktop needs from it: the
# executable, the desktop entry, the icons in every size and the AppStream metadata. When a Debian
# package was built in the build folder, its contents and dependencies are checked too.
#
# cmake -DBUILD_DIR=<build> -DSCRATCH_DIR=<folder> -DAPP_ID=<id> -DICON_SIZES=<sizes> -P check_install.cmake

set(failures "")
macro(fail text)
    list(APPEND failures "${text}")
endmacro()

# Width and height from a PNG header (big-endian integers at bytes 16 and 20), or empty when the
# file is no PNG.
function(png_size file out)
    file(READ "${file}" header LIMIT 24 HEX)
    string(SUBSTRING "${header}" 0 16 signature)
    if(NOT signature STREQUAL "89504e470d0a1a0a")
        set(${out} "" PARENT_SCOPE)
        return()
    endif()
    string(SUBSTRING "${header}" 32 8 width_hex)
    string(SUBSTRING "${header}" 40 8 height_hex)
    math(EXPR width "0x${width_hex}")
    math(EXPR height "0x${height_hex}")
    set(${out} "${width}x${height}" PARENT_SCOPE)
endfunction()

# Value of "Key=" in a desktop entry's text.
function(desktop_value text key out)
    string(REGEX MATCH "\n${key}=([^\n]*)" found "\n${text}")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${SCRATCH_DIR}")
set(prefix "${SCRATCH_DIR}/usr")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${result}):\n${output}")
endif()

# The executable.
set(executable "${prefix}/bin/quillmark")
if(NOT EXISTS "${executable}")
    fail("no executable at bin/quillmark")
else()
    execute_process(COMMAND test -x "${executable}" RESULT_VARIABLE not_executable)
    if(not_executable)
        fail("bin/quillmark is not executable")
    endif()
endif()

# The desktop entry: starts the installed executable and names the installed icon.
set(desktop "${prefix}/share/applications/${APP_ID}.desktop")
if(NOT EXISTS "${desktop}")
    fail("no desktop entry at share/applications/${APP_ID}.desktop")
else()
    file(READ "${desktop}" desktop_text)
    desktop_value("${desktop_text}" "Exec" exec)
    desktop_value("${desktop_text}" "Icon" icon)
    desktop_value("${desktop_text}" "Type" type)
    string(REGEX REPLACE " .*" "" exec_program "${exec}")
    if(NOT EXISTS "${prefix}/bin/${exec_program}")
        fail("desktop entry Exec=${exec} names no installed program")
    endif()
    if(NOT icon STREQUAL APP_ID)
        fail("desktop entry Icon=${icon}, expected ${APP_ID}")
    endif()
    if(NOT type STREQUAL "Application")
        fail("desktop entry Type=${type}, expected Application")
    endif()
    find_program(desktop_file_validate desktop-file-validate)
    if(desktop_file_validate)
        execute_process(COMMAND "${desktop_file_validate}" "${desktop}"
            RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
        if(NOT result EQUAL 0 OR output MATCHES "error|warning")
            fail("desktop-file-validate: ${output}")
        endif()
    endif()
endif()

# The icons: the SVG and one PNG of the right size per size folder.
set(icons "${prefix}/share/icons/hicolor")
set(svg "${icons}/scalable/apps/${APP_ID}.svg")
if(NOT EXISTS "${svg}")
    fail("no scalable icon at share/icons/hicolor/scalable/apps/${APP_ID}.svg")
else()
    file(READ "${svg}" svg_text)
    if(NOT svg_text MATCHES "<svg[ \n]")
        fail("the scalable icon is no SVG")
    endif()
endif()
foreach(size IN LISTS ICON_SIZES)
    set(png "${icons}/${size}x${size}/apps/${APP_ID}.png")
    if(NOT EXISTS "${png}")
        fail("no ${size}x${size} icon at ${png}")
        continue()
    endif()
    png_size("${png}" actual)
    if(NOT actual STREQUAL "${size}x${size}")
        fail("the ${size}x${size} icon is '${actual}'")
    endif()
endforeach()

# The AppStream metadata: the same id, launched through the desktop entry.
set(metainfo "${prefix}/share/metainfo/${APP_ID}.metainfo.xml")
if(NOT EXISTS "${metainfo}")
    fail("no AppStream metadata at share/metainfo/${APP_ID}.metainfo.xml")
else()
    file(READ "${metainfo}" metainfo_text)
    if(NOT metainfo_text MATCHES "<id>${APP_ID}</id>")
        fail("metainfo id is not ${APP_ID}")
    endif()
    if(NOT metainfo_text MATCHES "<launchable type=\"desktop-id\">${APP_ID}.desktop</launchable>")
        fail("metainfo does not launch ${APP_ID}.desktop")
    endif()
    if(metainfo_text MATCHES "@[A-Z_]+@")
        fail("metainfo has an unreplaced placeholder")
    endif()
    find_program(appstreamcli appstreamcli)
    if(appstreamcli)
        execute_process(COMMAND "${appstreamcli}" validate --no-net --explain "${metainfo}"
            RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
        if(NOT result EQUAL 0)
            fail("appstreamcli validate: ${output}")
        endif()
    endif()
endif()

# A built Debian package, when there is one: the same files under /usr, and declared dependencies.
file(GLOB debs "${BUILD_DIR}/*.deb" "${BUILD_DIR}/packages/*.deb")
find_program(dpkg_deb dpkg-deb)
if(debs AND dpkg_deb)
    foreach(deb IN LISTS debs)
        execute_process(COMMAND "${dpkg_deb}" -c "${deb}" OUTPUT_VARIABLE listing RESULT_VARIABLE result)
        if(NOT result EQUAL 0)
            fail("dpkg-deb -c ${deb} failed")
            continue()
        endif()
        foreach(path "./usr/bin/quillmark" "./usr/share/applications/${APP_ID}.desktop"
                "./usr/share/metainfo/${APP_ID}.metainfo.xml"
                "./usr/share/icons/hicolor/scalable/apps/${APP_ID}.svg"
                "./usr/share/icons/hicolor/48x48/apps/${APP_ID}.png")
            string(FIND "${listing}" " ${path}\n" at)
            if(at EQUAL -1)
                fail("${deb} lacks ${path}")
            endif()
        endforeach()
        execute_process(COMMAND "${dpkg_deb}" -f "${deb}" Depends OUTPUT_VARIABLE depends)
        # Libraries linked with --as-needed appear only when the program uses them, so only the
        # ones every build uses (libqt6gui6 also brings the platform plugins) and the fonts named
        # by hand (the window's text font and the report's fallback fonts) are required here.
        foreach(dependency libqt6widgets6 libqt6gui6 fonts-dejavu-core fonts-lohit-deva
                fonts-droid-fallback fonts-symbola)
            if(NOT depends MATCHES "${dependency}")
                fail("${deb} does not depend on ${dependency}: '${depends}'")
            endif()
        endforeach()
    endforeach()
endif()

if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "Install check failed:\n  ${text}")
endif()
list(LENGTH debs deb_count)
message(STATUS "Install layout checked in ${SCRATCH_DIR} (${deb_count} package(s) listed)")
