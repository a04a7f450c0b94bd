# libharu as the imported target hpdf::hpdf.
#
# vcpkg's port installs a CMake config (package unofficial-libharu, target unofficial::libharu::hpdf)
# that also brings libharu's own dependencies (zlib, libpng) for static builds; use it when present.
# Debian's package ships neither a CMake config nor a pkg-config file, so otherwise the header and
# library are found by hand. The library's name differs by platform and build: hpdf (Debian, macOS),
# libhpdf (Windows), with an "s" for static and a "d" for debug builds on some of them.
if(NOT TARGET hpdf::hpdf)
    find_package(unofficial-libharu CONFIG QUIET)
    if(TARGET unofficial::libharu::hpdf)
        add_library(hpdf::hpdf INTERFACE IMPORTED)
        target_link_libraries(hpdf::hpdf INTERFACE unofficial::libharu::hpdf)
        message(STATUS "libharu: found the unofficial-libharu CMake package")
    else()
        find_path(HPDF_INCLUDE_DIR hpdf.h PATH_SUFFIXES libharu)
        find_library(HPDF_LIBRARY NAMES hpdf libhpdf hpdfs libhpdfs)
        find_library(HPDF_LIBRARY_DEBUG NAMES hpdfd libhpdfd hpdfsd libhpdfsd)
        if(NOT HPDF_INCLUDE_DIR OR NOT HPDF_LIBRARY)
            message(FATAL_ERROR "libharu (hpdf.h and the hpdf library) not found. On Debian run "
                "scripts/install-deps; elsewhere install libharu (vcpkg: libharu) or set "
                "HPDF_INCLUDE_DIR and HPDF_LIBRARY.")
        endif()
        add_library(hpdf::hpdf UNKNOWN IMPORTED)
        set_target_properties(hpdf::hpdf PROPERTIES
            IMPORTED_LOCATION "${HPDF_LIBRARY}"
            INTERFACE_INCLUDE_DIRECTORIES "${HPDF_INCLUDE_DIR}")
        if(HPDF_LIBRARY_DEBUG)
            set_target_properties(hpdf::hpdf PROPERTIES IMPORTED_LOCATION_DEBUG "${HPDF_LIBRARY_DEBUG}")
        endif()
    endif()
endif()
