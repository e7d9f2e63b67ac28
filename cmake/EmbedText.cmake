# devodiz_embed_text(INPUT <file> OUTPUT <file.cpp> FUNCTION <qualified name> HEADER <header>)
#
# Writes OUTPUT, a C++ source that defines `std::string_view FUNCTION()` (declared in HEADER) as
# INPUT's text: a data file compiled in as it stands, without an assembler step, so that the
# fuzz build (another compiler, no blob) takes it the same way. A change of INPUT configures the
# build again. INPUT must not contain the raw string's closing `)devodiz_text"`.
function(devodiz_embed_text)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "INPUT;OUTPUT;FUNCTION;HEADER" "")
  file(READ "${arg_INPUT}" devodiz_embedded_text)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${arg_INPUT}")
  string(FIND "${devodiz_embedded_text}" ")devodiz_text\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${arg_INPUT} holds the embedding's closing delimiter")
  endif()
  string(CONCAT source
    "// Generated from ${arg_INPUT} by cmake/EmbedText.cmake; edit that file instead.\n"
    "#include \"${arg_HEADER}\"\n\n"
    "std::string_view ${arg_FUNCTION}() {\n"
    "    return R\"devodiz_text(${devodiz_embedded_text})devodiz_text\";\n"
    "}\n")
  file(CONFIGURE OUTPUT "${arg_OUTPUT}" CONTENT "${source}" @ONLY)
endfunction()
