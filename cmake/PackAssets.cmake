# devodiz_pack_assets(TARGET <target> DIST <dir> [NAME <table>] [QUALITY <0-11>] [WINDOW <10-24>]
#                     [DEPENDS <files or targets>...])
#
# Builds the static library <target> holding the asset table <table> (default "app") packed from
# the build output directory <dir>: the generated index plus the compressed blob, placed by the
# assembler (the caller's project enables ASM). The program reaches the table as
# devodiz::framework::asset_tables::<table>.
#
# The packer re-runs when a file or directory under <dir> changes (it writes a dependency file
# listing them), when the pack-assets tool is rebuilt, or when anything in DEPENDS changes; pass
# the output of the step that produces <dir> there, e.g. frontend/dist/index.html. Outputs whose
# content is unchanged keep their time, so a re-run with the same input relinks nothing.
#
# Needs the host tool target `pack-assets` (add_subdirectory(tools/pack-assets)) first.
include_guard(GLOBAL)

function(devodiz_pack_assets)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "TARGET;DIST;NAME;QUALITY;WINDOW" "DEPENDS")
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "devodiz_pack_assets: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT arg_TARGET OR NOT arg_DIST)
        message(FATAL_ERROR "devodiz_pack_assets: TARGET and DIST are required")
    endif()
    if(NOT TARGET pack-assets)
        message(FATAL_ERROR
            "devodiz_pack_assets: add_subdirectory(tools/pack-assets) must come first")
    endif()
    if(NOT arg_NAME)
        set(arg_NAME app)
    endif()

    cmake_path(ABSOLUTE_PATH arg_DIST BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE)
    set(out "${CMAKE_CURRENT_BINARY_DIR}/${arg_TARGET}")
    set(stamp "${out}/packed.stamp")
    set(depfile "${out}/packed.d")
    set(index "${out}/assets_index.cpp")
    set(blob_source "${out}/assets_blob.S")
    set(blob "${out}/assets.bin")

    set(options --name "${arg_NAME}")
    if(DEFINED arg_QUALITY)
        list(APPEND options --quality "${arg_QUALITY}")
    endif()
    if(DEFINED arg_WINDOW)
        list(APPEND options --window "${arg_WINDOW}")
    endif()

    # The packer leaves unchanged outputs alone, so the stamp is what tells the build it ran.
    cmake_policy(PUSH)
    cmake_policy(SET CMP0116 NEW)
    add_custom_command(
        OUTPUT "${stamp}"
        BYPRODUCTS "${index}" "${blob_source}" "${blob}"
        COMMAND pack-assets ${options} --depfile "${depfile}" --depfile-target "${stamp}"
                "${arg_DIST}" "${out}"
        COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
        DEPENDS pack-assets ${arg_DEPENDS}
        DEPFILE "${depfile}"
        COMMENT "Packing ${arg_DIST} into the asset table \"${arg_NAME}\""
        VERBATIM
    )
    cmake_policy(POP)

    # The stamp as a source ties the custom command to this target in every generator.
    add_library(${arg_TARGET} STATIC "${index}" "${blob_source}" "${stamp}")
    set_source_files_properties("${blob_source}" PROPERTIES OBJECT_DEPENDS "${blob}")
    target_compile_features(${arg_TARGET} PRIVATE cxx_std_23)
    target_include_directories(${arg_TARGET} PRIVATE "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../src")
    set_target_properties(${arg_TARGET} PROPERTIES LINKER_LANGUAGE CXX)
endfunction()
