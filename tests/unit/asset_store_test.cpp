#include "framework/asset_store.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "perfect_hash.hpp"

namespace devodiz::framework::asset_tables {
extern const AssetTable fixture;  // packed from tests/fixtures/dist by the build
}  // namespace devodiz::framework::asset_tables

namespace {

using namespace devodiz::framework;
namespace fs = std::filesystem;

const fs::path k_fixture_dist{DEVODIZ_FIXTURE_DIST};

AssetStore fixture_store() {
    return AssetStore{asset_tables::fixture};
}

std::vector<std::uint8_t> fixture_bytes(std::string_view key) {
    std::ifstream in{k_fixture_dist / fs::path{key.substr(1)}, std::ios::binary};
    EXPECT_TRUE(in) << key;
    return {std::istreambuf_iterator<char>{in}, std::istreambuf_iterator<char>{}};
}

std::vector<std::string> fixture_keys() {
    std::vector<std::string> keys;
    for (const auto& entry : fs::recursive_directory_iterator{k_fixture_dist}) {
        if (entry.is_regular_file()) {
            keys.push_back("/" + entry.path().lexically_relative(k_fixture_dist).generic_string());
        }
    }
    std::ranges::sort(keys);
    return keys;
}

TEST(AssetStore, HoldsEveryFixtureFileByteForByteInKeyOrder) {
    const AssetStore store = fixture_store();
    const std::vector<std::string> keys = fixture_keys();
    ASSERT_EQ(store.size(), keys.size());
    for (std::size_t i = 0; i < store.size(); ++i) {
        const AssetEntry entry = store.at(i);
        EXPECT_EQ(entry.key, keys[i]);
        const auto bytes = decompress(entry);
        ASSERT_TRUE(bytes) << bytes.error();
        EXPECT_EQ(*bytes, fixture_bytes(entry.key)) << entry.key;
        EXPECT_EQ(entry.original_size, bytes->size());

        const std::optional<AssetEntry> found = store.lookup(entry.key);
        ASSERT_TRUE(found) << entry.key;
        EXPECT_EQ(found->compressed.data(), entry.compressed.data());
    }
    EXPECT_THROW(store.at(store.size()), std::out_of_range);
}

TEST(AssetStore, LookupIsExactIncludingCase) {
    const AssetStore store = fixture_store();
    EXPECT_TRUE(store.lookup("/index.html"));
    EXPECT_TRUE(store.lookup("/assets/hello world.txt"));
    for (const std::string_view miss :
         {"/Index.html", "/INDEX.HTML", "index.html", "/index.html/", "/index.htm",
          "/assets/APP-abc123.js", "/assets/", "/", ""}) {
        EXPECT_FALSE(store.lookup(miss)) << miss;
    }
}

TEST(AssetStore, ListsOneSourceHashPerScript) {
    const AssetStore store = fixture_store();
    ASSERT_EQ(store.script_hashes().size(), 1U);  // the fixture has one JavaScript file
    EXPECT_EQ(store.script_hashes()[0], "'sha256-dH9mn5njxvp2N8ZZbbKgazJbJE7ajz/gOm0Hj/ijZUs='");
}

struct ServeCase {
    std::string_view request;
    std::string_view key;  // the entry expected to answer
    std::string_view mime_type;
};

TEST(ServeAsset, ResolvesRequestPathsToEntries) {
    const ServeCase cases[] = {
        {"/", "/index.html", "text/html"},
        {"", "/index.html", "text/html"},
        {"/index.html", "/index.html", "text/html"},
        {"index.html?screen=second", "/index.html", "text/html"},
        {"/index.html#top", "/index.html", "text/html"},
        {"/nope", "/index.html", "text/html"},
        // no "/assets/app-abc123.html" and no ".../index.html": the page answers
        {"/assets/app-abc123", "/index.html", "text/html"},
        {"/assets/app-abc123.js", "/assets/app-abc123.js", "text/javascript"},
        {"/assets/app-abc123.js?v=2#x", "/assets/app-abc123.js", "text/javascript"},
        // an encoded '?' is part of the path, not a query
        {"/assets/app-abc123.js%3Fv=2", "/index.html", "text/html"},
        {"/assets/%61pp-abc123.js", "/assets/app-abc123.js", "text/javascript"},
        {"/assets/hello%20world.txt", "/assets/hello world.txt", "text/plain"},
        {"/assets/empty.txt", "/assets/empty.txt", "text/plain"},
        {"/assets/style-x1.css", "/assets/style-x1.css", "text/css"},
        {"/assets/font-y2.woff2", "/assets/font-y2.woff2", "font/woff2"},
        {"/assets/sub/dir/data.json", "/assets/sub/dir/data.json", "application/json"},
        {"/docs", "/docs/index.html", "text/html"},
        {"/docs/index", "/docs/index.html", "text/html"},
        {"/assets/APP-abc123.js", "/index.html", "text/html"},
        // keys are exact: ".." is not resolved, it just misses
        {"/assets/../assets/app-abc123.js", "/index.html", "text/html"},
        {"/assets/sub/../sub/dir/data.json", "/index.html", "text/html"},
    };
    const AssetStore store = fixture_store();
    for (const ServeCase& c : cases) {
        const auto served = serve_asset(store, c.request);
        ASSERT_TRUE(served) << c.request << ": " << served.error();
        EXPECT_EQ(served->key, c.key) << c.request;
        EXPECT_EQ(served->mime_type, c.mime_type) << c.request;
        EXPECT_EQ(served->bytes, fixture_bytes(c.key)) << c.request;
    }
}

TEST(ServeAsset, RejectsPathsThatCannotBeDecoded) {
    const AssetStore store = fixture_store();
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"/index.html%00", "containing NUL"},  {"/a%00b.js", "containing NUL"},
        {"/a%zz", "malformed percent escape"}, {"/a%4", "malformed percent escape"},
        {"/a%", "malformed percent escape"},
    };
    for (const auto& [request, reason] : cases) {
        const auto served = serve_asset(store, request);
        ASSERT_FALSE(served) << request;
        EXPECT_NE(served.error().find(reason), std::string::npos) << served.error();
    }
}

// A one-entry table written by hand: with one slot every key hashes to slot 0.
struct SingleEntryTable {
    explicit SingleEntryTable(std::string_view key, std::vector<std::uint8_t> bytes,
                              std::size_t original_size)
        : blob(std::move(bytes)),
          records{AssetRecord{key, 0, blob.size(), original_size}},
          table{records, seeds, slots, blob.data(), blob.data() + blob.size(), {}} {}

    std::vector<std::uint8_t> blob;
    AssetRecord records[1];
    std::uint32_t seeds[1] = {0};
    std::uint32_t slots[1] = {0};
    AssetTable table;
};

TEST(ServeAsset, FailsWhenNothingAnswersAndThereIsNoPage) {
    const SingleEntryTable only_script{"/app.js", {0x01}, 1};
    const auto served = serve_asset(AssetStore{only_script.table}, "/elsewhere");
    ASSERT_FALSE(served);
    EXPECT_NE(served.error().find("no \"/index.html\" to fall back to"), std::string::npos)
        << served.error();
}

TEST(ServeAsset, ReportsACorruptEntryInsteadOfServingIt) {
    const SingleEntryTable corrupt_page{"/index.html", {0xff, 0xff, 0xff, 0xff}, 10};
    const auto served = serve_asset(AssetStore{corrupt_page.table}, "/");
    ASSERT_FALSE(served);
    EXPECT_NE(served.error().find("\"/index.html\""), std::string::npos) << served.error();
}

TEST(Decompress, RejectsStreamsThatDoNotMatchTheirRecord) {
    const AssetEntry page = *fixture_store().lookup("/index.html");
    const std::vector<std::uint8_t> stream{page.compressed.begin(), page.compressed.end()};
    std::vector<std::uint8_t> with_trailing_byte = stream;
    with_trailing_byte.push_back(0);
    const std::vector<std::uint8_t> garbage{0xff, 0xff, 0xff, 0xff, 0xff, 0xff};

    struct Case {
        std::string_view what;
        std::span<const std::uint8_t> compressed;
        std::size_t original_size;
        std::string_view reason;
    };
    const Case cases[] = {
        {"garbage", garbage, page.original_size, "is corrupt"},
        {"truncated", std::span{stream}.first(stream.size() - 1), page.original_size,
         "is truncated"},
        {"empty", std::span<const std::uint8_t>{}, page.original_size, "is truncated"},
        {"trailing byte", with_trailing_byte, page.original_size, "after its end"},
        {"recorded too small", stream, page.original_size - 1, "more than its recorded"},
        {"recorded too large", stream, page.original_size + 1, "not the recorded"},
    };
    for (const Case& c : cases) {
        const auto bytes = decompress(AssetEntry{"/index.html", c.compressed, c.original_size});
        ASSERT_FALSE(bytes) << c.what;
        EXPECT_NE(bytes.error().find(c.reason), std::string::npos)
            << c.what << ": " << bytes.error();
    }
}

// The packer's table builder against the run-time lookup, over table sizes the fixture does not
// reach (the interface's table has a few hundred entries).
TEST(PerfectHash, EveryKeyFindsItsOwnRecordAndNoOtherKeyDoes) {
    for (const std::size_t count : {1U, 2U, 5U, 6U, 237U, 4000U}) {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < count; ++i) {
            names.push_back("/assets/chunk-" + std::to_string(i) + ".js");
        }
        const std::vector<std::string_view> keys{names.begin(), names.end()};
        const auto hash = devodiz::pack_assets::build_perfect_hash(keys);
        ASSERT_TRUE(hash) << hash.error();
        EXPECT_EQ(hash->seeds.size(), (count + 4) / 5);
        ASSERT_EQ(hash->slots.size(), count);

        std::vector<AssetRecord> records;
        for (const std::string_view key : keys) {
            records.push_back(AssetRecord{key, 0, 0, 0});
        }
        const AssetTable table{records, hash->seeds, hash->slots, nullptr, nullptr, {}};
        const AssetStore store{table};
        for (const std::string_view key : keys) {
            const auto entry = store.lookup(key);
            ASSERT_TRUE(entry) << key;
            EXPECT_EQ(entry->key, key);
        }
        for (std::size_t i = count; i < count + 50; ++i) {
            const std::string other = "/assets/chunk-" + std::to_string(i) + ".js";
            EXPECT_FALSE(store.lookup(other)) << other;
        }
    }
}

TEST(PerfectHash, RefusesKeySetsItCannotHash) {
    EXPECT_FALSE(devodiz::pack_assets::build_perfect_hash({}));
    const std::string_view twice[] = {"/a.js", "/b.js", "/a.js"};
    const auto hash = devodiz::pack_assets::build_perfect_hash(twice);
    ASSERT_FALSE(hash);
    EXPECT_NE(hash.error().find("\"/a.js\" occurs twice"), std::string::npos) << hash.error();
}

}  // namespace
