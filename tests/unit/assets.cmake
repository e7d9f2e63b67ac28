# Unit tests of the embedded asset store, the MIME table and the pack-assets tool.
# Included from the unit tests' CMakeLists, after cmake/PackAssets.cmake and tools/pack-assets.

cmake_path(SET _devodiz_assets_root NORMALIZE "${CMAKE_CURRENT_LIST_DIR}/../..")
set(_devodiz_fixture_dist "${_devodiz_assets_root}/tests/fixtures/dist")
file(GLOB_RECURSE _devodiz_fixture_files CONFIGURE_DEPENDS "${_devodiz_fixture_dist}/*")

devodiz_pack_assets(
    TARGET devodiz_fixture_assets
    NAME fixture
    DIST "${_devodiz_fixture_dist}"
    DEPENDS ${_devodiz_fixture_files}
)

# The store's sources are compiled in directly so these tests need nothing of the shell's
# framework library (GTK, WebKit). perfect_hash.cpp is the packer's table builder, checked here
# against the run-time lookup over many more keys than the fixture has.
devodiz_gtest(asset_store_test
  SOURCES
    "${_devodiz_assets_root}/tests/unit/asset_store_test.cpp"
    "${_devodiz_assets_root}/src/framework/asset_store.cpp"
    "${_devodiz_assets_root}/src/framework/mime_type.cpp"
    "${_devodiz_assets_root}/src/text/ascii_case.cpp"
    "${_devodiz_assets_root}/tools/pack-assets/perfect_hash.cpp"
  INCLUDES "${_devodiz_assets_root}/src" "${_devodiz_assets_root}/tools/pack-assets"
  DEFINITIONS DEVODIZ_FIXTURE_DIST="${_devodiz_fixture_dist}"
  LINKS devodiz_fixture_assets PkgConfig::BROTLIDEC)

devodiz_gtest(mime_type_test
  SOURCES
    "${_devodiz_assets_root}/tests/unit/mime_type_test.cpp"
    "${_devodiz_assets_root}/src/framework/mime_type.cpp"
    "${_devodiz_assets_root}/src/text/ascii_case.cpp"
  INCLUDES "${_devodiz_assets_root}/src")

# The packer refuses what it cannot pack, saying why.
set(_devodiz_empty_dist "${CMAKE_CURRENT_BINARY_DIR}/pack-assets-empty-dist")
file(MAKE_DIRECTORY "${_devodiz_empty_dist}")
add_test(NAME pack_assets_rejects_empty_dist
    COMMAND pack-assets "${_devodiz_empty_dist}" "${CMAKE_CURRENT_BINARY_DIR}/pack-assets-empty-out")
set_tests_properties(pack_assets_rejects_empty_dist PROPERTIES
    PASS_REGULAR_EXPRESSION "holds no files; build the front end first")
add_test(NAME pack_assets_rejects_missing_dist
    COMMAND pack-assets "${CMAKE_CURRENT_BINARY_DIR}/pack-assets-no-such-dist"
            "${CMAKE_CURRENT_BINARY_DIR}/pack-assets-missing-out")
set_tests_properties(pack_assets_rejects_missing_dist PROPERTIES
    PASS_REGULAR_EXPRESSION "cannot read the build output directory")
add_test(NAME pack_assets_rejects_bad_table_name
    COMMAND pack-assets --name "no-dashes" "${_devodiz_fixture_dist}"
            "${CMAKE_CURRENT_BINARY_DIR}/pack-assets-bad-name-out")
set_tests_properties(pack_assets_rejects_bad_table_name PROPERTIES
    PASS_REGULAR_EXPRESSION "is not made of letters, digits and '_'")
set_tests_properties(
    pack_assets_rejects_empty_dist
    pack_assets_rejects_missing_dist
    pack_assets_rejects_bad_table_name
    PROPERTIES LABELS "unit")
