# Links with lld when the compiler can use it. Every test executable links a large part of the
# core, and with full debug information the default linker spends most of a link reading and
# copying it: lld does the same work in about a third of the CPU time. Without lld the default
# linker is used and the build is only slower; the programs are the same.
#
# DEVODIZ_FAST_LINKER=OFF keeps the default linker.
include_guard(GLOBAL)

option(DEVODIZ_FAST_LINKER "Link with lld when it is installed" ON)
if(NOT DEVODIZ_FAST_LINKER)
  return()
endif()
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld DEVODIZ_HAVE_LLD)
if(DEVODIZ_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()
