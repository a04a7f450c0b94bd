# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (POSIX threads), e.g.
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/windows-mingw-w64.cmake \
#         -DCMAKE_PREFIX_PATH="<Windows libraries>" -DQT_HOST_PATH=/usr ...
# scripts/windows-check builds the libraries and passes these.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUILLMARK_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUILLMARK_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUILLMARK_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QUILLMARK_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${QUILLMARK_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${QUILLMARK_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries and headers come from the MinGW root and the Windows prefixes only, never from the
# Linux system; programs (moc, rcc, the compilers) are the host's.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${QUILLMARK_MINGW_TRIPLE} ${CMAKE_PREFIX_PATH})
list(REMOVE_DUPLICATES CMAKE_FIND_ROOT_PATH)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# pkg-config must hand out the Windows libraries, not the host's.
set(quillmark_pc_dirs "")
foreach(prefix IN LISTS CMAKE_PREFIX_PATH)
    list(APPEND quillmark_pc_dirs "${prefix}/lib/pkgconfig" "${prefix}/share/pkgconfig")
endforeach()
string(REPLACE ";" ":" quillmark_pc_dirs "${quillmark_pc_dirs}")
set(ENV{PKG_CONFIG_LIBDIR} "${quillmark_pc_dirs}")
set(ENV{PKG_CONFIG_PATH} "")
