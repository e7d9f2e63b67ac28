# Unit tests of the embedded asset store, the MIME table and the pack-assets tool.
# Included from the top-level CMakeLists after cmake/PackAssets.cmake and tools/pack-assets.
find_package(GTest REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(DEVODIZ_TEST_BROTLIDEC REQUIRED IMPORTED_TARGET libbrotlidec)
include(GoogleTest)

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
add_executable(asset_store_test
    "${_devodiz_assets_root}/tests/unit/asset_store_test.cpp"
    "${_devodiz_assets_root}/src/framework/asset_store.cpp"
    "${_devodiz_assets_root}/src/framework/mime_type.cpp"
    "${_devodiz_assets_root}/src/text/ascii_case.cpp"
    "${_devodiz_assets_root}/tools/pack-assets/perfect_hash.cpp"
)
target_compile_features(asset_store_test PRIVATE cxx_std_23)
target_include_directories(asset_store_test PRIVATE
    "${_devodiz_assets_root}/src"
    "${_devodiz_assets_root}/tools/pack-assets"
)
target_compile_definitions(asset_store_test PRIVATE
    DEVODIZ_FIXTURE_DIST="${_devodiz_fixture_dist}"
)
target_link_libraries(asset_store_test PRIVATE
    devodiz_fixture_assets
    PkgConfig::DEVODIZ_TEST_BROTLIDEC
    GTest::gtest_main
)
gtest_discover_tests(asset_store_test DISCOVERY_TIMEOUT ${DEVODIZ_GTEST_DISCOVERY_TIMEOUT} PROPERTIES LABELS "unit")

add_executable(mime_type_test
    "${_devodiz_assets_root}/tests/unit/mime_type_test.cpp"
    "${_devodiz_assets_root}/src/framework/mime_type.cpp"
    "${_devodiz_assets_root}/src/text/ascii_case.cpp"
)
target_compile_features(mime_type_test PRIVATE cxx_std_23)
target_include_directories(mime_type_test PRIVATE "${_devodiz_assets_root}/src")
target_link_libraries(mime_type_test PRIVATE GTest::gtest_main)
gtest_discover_tests(mime_type_test DISCOVERY_TIMEOUT ${DEVODIZ_GTEST_DISCOVERY_TIMEOUT} PROPERTIES LABELS "unit")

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
