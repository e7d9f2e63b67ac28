# Product binaries ship stripped; their debug information is kept beside them as
# "<file>.debug", linked by a GNU debug link, so that a crash report can still be read.
option(DEVODIZ_SPLIT_DEBUG_INFO "Strip the shipped executables and keep their debug information beside them" OFF)
if(DEVODIZ_SPLIT_DEBUG_INFO)
  add_compile_options(-g)
  find_program(DEVODIZ_OBJCOPY NAMES objcopy REQUIRED)
endif()

function(devodiz_split_debug_info target)
  if(NOT DEVODIZ_SPLIT_DEBUG_INFO)
    return()
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${DEVODIZ_OBJCOPY}" --only-keep-debug "$<TARGET_FILE_NAME:${target}>"
            "$<TARGET_FILE_NAME:${target}>.debug"
    COMMAND "${DEVODIZ_OBJCOPY}" --strip-all
            "--add-gnu-debuglink=$<TARGET_FILE_NAME:${target}>.debug" "$<TARGET_FILE_NAME:${target}>"
    WORKING_DIRECTORY "$<TARGET_FILE_DIR:${target}>"
    COMMENT "Stripping ${target}; debug information in $<TARGET_FILE_NAME:${target}>.debug"
    VERBATIM)
endfunction()
