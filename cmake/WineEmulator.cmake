# A Windows build made on Linux runs its tests under Wine: this writes the runner that ctest puts
# before every test command (CMAKE_CROSSCOMPILING_EMULATOR) and that scripts use to start any
# program of the build. It gives Wine a prefix of the build's own, finds the DLLs of Qt, of the
# other libraries and of the MinGW runtime, and hands the Qt variables of the Linux environment to
# the Windows program (Wine passes WINEQT_X on as QT_X).
find_program(QUILLMARK_WINE wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(QUILLMARK_WINE wine64)
find_program(QUILLMARK_WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(QUILLMARK_WINESERVER NAMES wineserver64 wineserver)
if(NOT QUILLMARK_WINE OR NOT QUILLMARK_WINESERVER)
    message(WARNING "wine64 not found: the Windows tests cannot run here")
    return()
endif()

# The folders holding DLLs, as Windows paths (Wine's drive Z: is the Linux root).
set(dll_dirs "")
get_filename_component(qt_prefix "${Qt6_DIR}/../../.." ABSOLUTE)
list(APPEND dll_dirs "${qt_prefix}/bin")
foreach(prefix IN LISTS CMAKE_PREFIX_PATH)
    if(EXISTS "${prefix}/bin")
        list(APPEND dll_dirs "${prefix}/bin")
    endif()
endforeach()
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
    OUTPUT_VARIABLE libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(runtime_dir "${libstdcxx}" DIRECTORY)
list(APPEND dll_dirs "${runtime_dir}" "/usr/${QUILLMARK_MINGW_TRIPLE}/lib")
list(REMOVE_DUPLICATES dll_dirs)
set(QUILLMARK_WINDOWS_DLL_DIRS "${dll_dirs}" CACHE INTERNAL "Folders holding the DLLs the program needs")
set(wine_path "")
foreach(dir IN LISTS dll_dirs)
    string(REPLACE "/" "\\" dir "${dir}")
    list(APPEND wine_path "Z:${dir}")
endforeach()

# The offscreen platform finds its fonts through FreeType in this folder.
set(QUILLMARK_WINE_FONT_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH
    "Fonts for the offscreen platform under Wine")
string(REPLACE "/" "\\" wine_font_dir "Z:${QUILLMARK_WINE_FONT_DIR}")

set(QUILLMARK_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine" CACHE PATH "The Wine prefix the tests run in")

# Keeps Wine's desktop process for the tests, started by the runner with no output of its own.
add_executable(quillmark_wine_desktop ${PROJECT_SOURCE_DIR}/tools/wine/desktop_keeper.cpp)
if(MINGW)
    target_link_options(quillmark_wine_desktop PRIVATE -municode)
endif()
set(QUILLMARK_WINE_DESKTOP "${CMAKE_BINARY_DIR}/quillmark_wine_desktop.exe")
set_target_properties(quillmark_wine_desktop PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_BINARY_DIR}/wine-run")
