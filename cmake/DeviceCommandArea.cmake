# devodiz_device_command_area(<target> [SOURCES <file>...] [LINKS <target>...])
#
# One area of device commands as a static library. Its commands are the rows of the list macro
# in the area's registry.hpp (`row(name, ...)`), each defined in the file of its name, so adding
# a command is its file and its row. SOURCES are the area's other files (option readers, texts,
# registry.cpp); LINKS the access layers it runs on. The table is read at configure time and
# CMake configures again when it changes.
function(devodiz_device_command_area target)
  cmake_parse_arguments(PARSE_ARGV 1 area "" "" "SOURCES;LINKS")
  set(table "${CMAKE_CURRENT_SOURCE_DIR}/registry.hpp")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${table}")
  file(READ "${table}" text)
  string(REGEX MATCHALL "row\\([a-z0-9_]+" rows "${text}")
  if(NOT rows)
    message(FATAL_ERROR "${table}: no `row(name, ...)` rows in its command list")
  endif()
  set(commands)
  foreach(row IN LISTS rows)
    string(SUBSTRING "${row}" 4 -1 name)
    if(NOT EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp")
      message(FATAL_ERROR "${table}: the command ${name} has no file ${name}.cpp")
    endif()
    list(APPEND commands "${name}.cpp")
  endforeach()
  add_library(${target} STATIC ${commands} ${area_SOURCES})
  # One small file per command: compiled in batches, the headers they share are read once.
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
  # A batch includes each file, so GCC takes a coroutine frame holding a type of the file's
  # unnamed namespace for one declared in a header and warns; each file keeps its own names.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  target_link_libraries(${target} PUBLIC devodiz_device_command devodiz_runtime devodiz_text
                        ${area_LINKS})
endfunction()
