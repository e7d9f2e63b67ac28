# Compiles C and C++ through ccache when it is installed and no launcher was chosen already
# (CMAKE_<LANG>_COMPILER_LAUNCHER set on the command line or in the environment wins). The cache
# is ccache's own, in the user's cache directory, never inside the clone; a build with an empty
# cache or without ccache produces the same program.
#
# The settings that let one clone's objects serve another (CI checks out a fresh clone every
# run) and the precompiled headers hit at all are passed to each call through the environment,
# so the user's own ccache configuration file is left alone:
#   CCACHE_BASEDIR     the source directory: paths under it are hashed relative to the build
#                      directory, so clones in different places share their entries.
#   CCACHE_NOHASHDIR   the working directory is not hashed; the debug information of a hit then
#                      names the directory of the clone that compiled it first.
#   CCACHE_SLOPPINESS  pch_defines and time_macros are what ccache needs to use a precompiled
#                      header; include_file_mtime/ctime accept headers of a fresh checkout.
# Assembly is left out on purpose: the blobs' .S files include binary data (.incbin) that the
# preprocessor never sees, so a cached object could hold stale data.
#
# DEVODIZ_CCACHE=OFF compiles without it.
include_guard(GLOBAL)

option(DEVODIZ_CCACHE "Compile through ccache when it is installed" ON)
if(NOT DEVODIZ_CCACHE)
  return()
endif()
find_program(DEVODIZ_CCACHE_PROGRAM ccache)
if(NOT DEVODIZ_CCACHE_PROGRAM)
  return()
endif()

set(_devodiz_ccache_launcher env
  "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}"
  CCACHE_NOHASHDIR=1
  CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  "${DEVODIZ_CCACHE_PROGRAM}")
foreach(lang C CXX)
  if(NOT CMAKE_${lang}_COMPILER_LAUNCHER)
    set(CMAKE_${lang}_COMPILER_LAUNCHER ${_devodiz_ccache_launcher})
  endif()
endforeach()
unset(_devodiz_ccache_launcher)
