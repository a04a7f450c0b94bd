# The libraries of the report's PDF backend and text handling, as imported targets:
#   text::harfbuzz  HarfBuzz with hb-subset (shaping, font subsetting)
#   text::fribidi   GNU FriBidi (the Unicode bidirectional algorithm)
#   text::qpdf      qpdf's C++ library (PDF object model and writer)
#
# CMake packages are used where the library installs one (vcpkg's ports, Debian's qpdf and
# HarfBuzz); otherwise pkg-config finds them (Debian's fribidi).
find_package(PkgConfig QUIET)

function(quillmark_text_library target)
    cmake_parse_arguments(ARG "" "" "CONFIG_PACKAGE;CONFIG_TARGETS;PKG_MODULES" ${ARGN})
    if(TARGET ${target})
        return()
    endif()
    add_library(${target} INTERFACE IMPORTED GLOBAL)
    if(ARG_CONFIG_PACKAGE)
        find_package(${ARG_CONFIG_PACKAGE} CONFIG QUIET)
        set(found TRUE)
        foreach(config_target IN LISTS ARG_CONFIG_TARGETS)
            if(NOT TARGET ${config_target})
                set(found FALSE)
            endif()
        endforeach()
        if(found)
            target_link_libraries(${target} INTERFACE ${ARG_CONFIG_TARGETS})
            return()
        endif()
    endif()
    if(PkgConfig_FOUND)
        string(MAKE_C_IDENTIFIER "${target}" prefix)
        pkg_check_modules(${prefix} QUIET IMPORTED_TARGET ${ARG_PKG_MODULES})
        if(${prefix}_FOUND)
            target_link_libraries(${target} INTERFACE PkgConfig::${prefix})
            return()
        endif()
    endif()
    message(FATAL_ERROR "${ARG_PKG_MODULES} not found. On Debian run scripts/install-deps; elsewhere "
        "install them (vcpkg: harfbuzz, fribidi, qpdf).")
endfunction()

quillmark_text_library(text::harfbuzz CONFIG_PACKAGE harfbuzz
    CONFIG_TARGETS harfbuzz::harfbuzz harfbuzz::subset PKG_MODULES harfbuzz harfbuzz-subset)
quillmark_text_library(text::fribidi PKG_MODULES fribidi)
quillmark_text_library(text::qpdf CONFIG_PACKAGE qpdf CONFIG_TARGETS qpdf::libqpdf PKG_MODULES libqpdf)
