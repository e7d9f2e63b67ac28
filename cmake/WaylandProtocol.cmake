# Generates the C glue of a Wayland protocol from its XML with wayland-scanner, at build time.
#
#   devodiz_wayland_protocol(TARGET name XML path SIDE client|server)
#
# makes a static library `name` holding the protocol's private code, whose include directory
# provides "<xml base name>-client-protocol.h" (or "-server-protocol.h").
find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)

function(devodiz_wayland_protocol)
  cmake_parse_arguments(ARG "" "TARGET;XML;SIDE" "" ${ARGN})
  get_filename_component(base "${ARG_XML}" NAME_WE)
  set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/${ARG_TARGET}")
  set(header "${out_dir}/${base}-${ARG_SIDE}-protocol.h")
  set(code "${out_dir}/${base}-protocol.c")
  add_custom_command(
    OUTPUT "${header}" "${code}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${out_dir}"
    COMMAND "${WAYLAND_SCANNER}" ${ARG_SIDE}-header "${ARG_XML}" "${header}"
    COMMAND "${WAYLAND_SCANNER}" private-code "${ARG_XML}" "${code}"
    DEPENDS "${ARG_XML}"
    COMMENT "Generating the ${ARG_SIDE} code of ${base}"
    VERBATIM)
  add_library(${ARG_TARGET} STATIC "${code}" "${header}")
  target_include_directories(${ARG_TARGET} PUBLIC "${out_dir}")
  set_target_properties(${ARG_TARGET} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()
