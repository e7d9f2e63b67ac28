# devodiz_host_command_files(<target> <registry.hpp>)
#
# Adds to <target> the file of every host command of the list macro in <registry.hpp>
# (`row(name, how[, args])`): `<name>.cpp` beside the registry, so adding a host command is its
# file and its row, as a device command's is. The table is read at configure time and CMake
# configures again when it changes.
function(devodiz_host_command_files target registry)
  set(table "${CMAKE_CURRENT_SOURCE_DIR}/${registry}")
  get_filename_component(folder "${table}" DIRECTORY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${table}")
  file(READ "${table}" text)
  string(REGEX MATCHALL "row\\([a-z0-9_]+" rows "${text}")
  if(NOT rows)
    message(FATAL_ERROR "${table}: no `row(name, how[, args])` rows in its command list")
  endif()
  set(commands)
  foreach(row IN LISTS rows)
    string(SUBSTRING "${row}" 4 -1 name)
    if(NOT EXISTS "${folder}/${name}.cpp")
      message(FATAL_ERROR "${table}: the command ${name} has no file ${name}.cpp")
    endif()
    list(APPEND commands "${folder}/${name}.cpp")
  endforeach()
  target_sources(${target} PRIVATE ${commands})
endfunction()
