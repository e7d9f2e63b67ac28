# The speech runtime: the shared libraries of the npm package pinned in third_party/speech-runtime
# (installed there by scripts/install-deps with `npm ci`), copied into the build directory beside
# the executables. The shell opens them at run time, so a build without them still works and
# reports the missing runtime as a voice error.
set(DEVODIZ_SPEECH_RUNTIME_DIR "${CMAKE_SOURCE_DIR}/third_party/speech-runtime/node_modules/sherpa-onnx-linux-x64"
    CACHE PATH "Directory holding libsherpa-onnx-c-api.so and libonnxruntime.so")
set(DEVODIZ_SPEECH_RUNTIME_LIBS libsherpa-onnx-c-api.so libonnxruntime.so)

function(devodiz_copy_speech_runtime target)
  if(NOT TARGET devodiz_speech_runtime)
    set(outputs "")
    foreach(lib IN LISTS DEVODIZ_SPEECH_RUNTIME_LIBS)
      if(EXISTS "${DEVODIZ_SPEECH_RUNTIME_DIR}/${lib}")
        add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/${lib}"
          COMMAND ${CMAKE_COMMAND} -E copy_if_different "${DEVODIZ_SPEECH_RUNTIME_DIR}/${lib}" "${CMAKE_BINARY_DIR}/${lib}"
          DEPENDS "${DEVODIZ_SPEECH_RUNTIME_DIR}/${lib}"
          COMMENT "Copying ${lib} beside the shell"
          VERBATIM)
        list(APPEND outputs "${CMAKE_BINARY_DIR}/${lib}")
      else()
        message(STATUS "speech runtime: ${lib} not found in ${DEVODIZ_SPEECH_RUNTIME_DIR} (run scripts/install-deps); voice output will report it missing")
      endif()
    endforeach()
    add_custom_target(devodiz_speech_runtime ALL DEPENDS ${outputs})
  endif()
  add_dependencies(${target} devodiz_speech_runtime)
endfunction()
