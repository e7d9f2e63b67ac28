// The permission rules as pure functions and tables: path globs with the hidden-component rule,
// URL patterns, canonical paths, the two compiled-in sets, byte ranges and the local-file
// scheme's answers.
#include "framework/asset_response.hpp"
#include "framework/byte_ranges.hpp"
#include "framework/permissions/canonical_path.hpp"
#include "framework/permissions/loopback_url.hpp"
#include "framework/permissions/path_glob.hpp"
#include "framework/permissions/permission_authority.hpp"
#include "framework/permissions/url_pattern.hpp"
#include "lib/permission_sets.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace {

namespace perm = devodiz::framework::permissions;
using devodiz::framework::asset_response;
using devodiz::framework::parse_byte_ranges;

struct GlobCase {
    const char* pattern;
    const char* path;
    bool matches;
};

TEST(PathGlob, WildcardsStayInsideComponentsAndOutOfHiddenOnes) {
    const GlobCase cases[] = {
        {"/", "/", true},
        {"/", "/etc", false},
        {"/*", "/etc", true},
        {"/*", "/etc/hostname", false},
        {"/**", "/", true},
        {"/**", "/etc/hostname", true},
        {"/**", "/home/u/.config", false},
        {"/**", "/home/u/.config/x", false},
        {"/home/u/**", "/home/u/.ssh/id_rsa", false},
        {"/home/u/**", "/home/u/a/.hidden/x", false},
        {"/home/u/*", "/home/u/.bashrc", false},
        {"/home/u/*rc", "/home/u/.bashrc", false},
        {"/home/u/.*", "/home/u/.bashrc", true},
        {"/home/u/.local/share/applications/**", "/home/u/.local/share/applications/a.desktop",
         true},
        {"/home/u/.local/share/applications/**", "/home/u/.local/share/applications/.x", false},
        {"/home/u/.local/share/applications", "/home/u/.local/share", false},
        {"/home/u/f?le", "/home/u/file", true},
        {"/home/u/f?le", "/home/u/fle", false},
        {"/home/u/f?le", "/home/u/f/le", false},
        {"/usr/**/icons", "/usr/share/icons", true},
        {"/usr/**/icons", "/usr/icons", true},
        {"/a/**/b/**", "/a/x/b/y/z", true},
        {"relative/**", "/relative/x", false},
        {"/**", "relative", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(perm::path_glob_matches(c.pattern, c.path), c.matches)
            << c.pattern << " vs " << c.path;
    }
}

struct UrlCase {
    const char* pattern;
    const char* url;
    bool matches;
};

TEST(UrlPattern, MatchesParsedParts) {
    const UrlCase cases[] = {
        {"http://localhost:*", "http://localhost:8000/api?x=1", true},
        {"http://localhost:*", "http://localhost/", true},
        {"http://localhost:*", "http://localhost.evil.example/", false},
        {"http://localhost:*", "http://localhost:80@evil.example/", false},
        {"http://127.0.0.1:*", "https://127.0.0.1:8000/", false},
        {"https://**", "https://example.org/a/b", true},
        {"http://**", "file:///etc/passwd", false},
        {"https://*", "https://example.org", true},
        {"https://*/*", "https://example.org/x/y", true},
        {"http://*", "HTTP://Example.org/", true},
        {"mailto:*", "mailto:a@b.c", true},
        {"mailto:*", "javascript:alert(1)", false},
        {"tel:*", "tel:+123", true},
        {"https://*", "not a url", false},
        {"https://a.example:443/p/*", "https://a.example/p/x", true},
        {"https://a.example:8443", "https://a.example/", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(perm::url_matches(c.pattern, c.url), c.matches) << c.pattern << " vs " << c.url;
    }
}

class TempTree : public ::testing::Test {
  protected:
    void SetUp() override {
        char templ[] = "/tmp/devodiz-perm-XXXXXX";
        ASSERT_NE(::mkdtemp(templ), nullptr);
        root_ = std::filesystem::canonical(templ).string();
        home_ = root_ + "/home";
        std::filesystem::create_directories(home_ + "/docs");
        std::filesystem::create_directories(home_ + "/.config");
        std::filesystem::create_directories(home_ + "/.ssh");
        std::filesystem::create_directories(home_ + "/.local/share/applications");
        std::filesystem::create_directories(home_ + "/.local/share/com.example.app/maps");
        std::ofstream(home_ + "/docs/a.txt") << "0123456789abcdefghijklmnopqrstuvwxyz";
        std::ofstream(home_ + "/.ssh/id") << "secret";
        std::filesystem::create_symlink(home_ + "/.ssh", home_ + "/docs/keys");
        std::filesystem::create_symlink(home_ + "/.ssh/new", home_ + "/docs/dangling");
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    perm::PermissionAuthority authority(bool loopback_only = false) const {
        const devodiz::lib::ScopeDirs dirs{home_, root_ + "/tmp",
                                           home_ + "/.local/share/com.example.app"};
        auto config =
            devodiz::lib::permission_config(dirs, {"$HOME/**", "$TEMP/**", "/usr/share/icons/**"});
        config.loopback_only = loopback_only;
        return perm::PermissionAuthority(std::move(config));
    }
    static perm::Caller main_page() { return {"main", "main", "devodiz://localhost/index.html"}; }

    std::string root_;
    std::string home_;
};

TEST_F(TempTree, CanonicalPathsFollowLinksAndRefuseClimbingPastMissingParts) {
    EXPECT_EQ(perm::canonical_path(home_ + "/docs/../docs/./a.txt").value(), home_ + "/docs/a.txt");
    EXPECT_EQ(perm::canonical_path(home_ + "/docs/keys/id").value(), home_ + "/.ssh/id");
    EXPECT_EQ(perm::canonical_path(home_ + "/docs/new.txt").value(), home_ + "/docs/new.txt");
    // A dangling link is checked where it points: a write there would land in ~/.ssh.
    EXPECT_EQ(perm::canonical_path(home_ + "/docs/dangling").value(), home_ + "/.ssh/new");
    EXPECT_FALSE(perm::canonical_path(home_ + "/missing/../.ssh/id2").has_value());
    EXPECT_FALSE(perm::canonical_path("relative/path").has_value());
    EXPECT_FALSE(perm::canonical_path("").has_value());
}

TEST_F(TempTree, FileScopesReachEverythingButHiddenDirectories) {
    const auto a = authority();
    auto list = a.authorize(main_page(), "plugin:fs|read_dir").value();
    auto read = a.authorize(main_page(), "plugin:fs|read_file").value();
    auto change = a.authorize(main_page(), "plugin:fs|remove").value();
    EXPECT_TRUE(a.check_path(*list, "/").has_value());
    EXPECT_TRUE(a.check_path(*list, home_ + "/docs").has_value());
    EXPECT_TRUE(a.check_path(*list, home_ + "/.local/share/applications").has_value());
    EXPECT_TRUE(a.check_path(*list, home_ + "/.local/share/com.example.app/maps").has_value());
    EXPECT_EQ(a.check_path(*list, home_ + "/.config").error(),
              "forbidden path: " + home_ + "/.config");
    EXPECT_FALSE(a.check_path(*list, home_ + "/.local/share").has_value());
    EXPECT_FALSE(a.check_path(*read, home_ + "/.ssh/id").has_value());
    // A link into a hidden directory is judged by its target.
    EXPECT_EQ(a.check_path(*read, home_ + "/docs/keys/id").error(),
              "forbidden path: " + home_ + "/docs/keys/id");
    EXPECT_FALSE(a.check_path(*change, home_ + "/docs/dangling").has_value());
    EXPECT_FALSE(a.check_path(*change, home_ + "/.local/share/applications/x.desktop").has_value());
    EXPECT_TRUE(a.check_path(*change, home_ + "/docs/new.txt").has_value());
}

TEST_F(TempTree, EntryCommandsGetTheLinkItselfCheckedWhereItLiesAndWhereItLeads) {
    const auto a = authority();
    auto change = a.authorize(main_page(), "plugin:fs|remove").value();
    std::filesystem::create_directories(home_ + "/data/projects");
    std::filesystem::create_symlink(home_ + "/data/projects", home_ + "/Projects");
    std::filesystem::create_symlink(home_ + "/gone", home_ + "/dead");
    std::filesystem::create_symlink(home_ + "/loop", home_ + "/loop");
    std::filesystem::create_symlink(home_ + "/docs", home_ + "/.docs-link");
    struct Case {
        std::string path;
        std::optional<std::string> operand;  // nullopt: refused
    };
    const std::vector<Case> cases = {
        {home_ + "/Projects", home_ + "/Projects"},   // not ~/data/projects
        {home_ + "/Projects/", home_ + "/Projects"},  // a trailing slash names the link too
        {home_ + "/dead", home_ + "/dead"},
        {home_ + "/loop", home_ + "/loop"},                 // leads nowhere: only itself
        {home_ + "/docs/keys/../a.txt", home_ + "/a.txt"},  // ".." as the kernel takes it
        {home_ + "/docs/new/deeper", home_ + "/docs/new/deeper"},
        {home_ + "/docs/keys", std::nullopt},      // a link into ~/.ssh
        {home_ + "/docs/dangling", std::nullopt},  // would land in ~/.ssh
        {home_ + "/.docs-link", std::nullopt},     // the link itself lies in a hidden place
        {home_ + "/docs/keys/id", std::nullopt},   // below a link into ~/.ssh
        {"relative", std::nullopt},
    };
    for (const auto& c : cases) {
        auto got = a.check_entry(*change, c.path);
        const std::string text = got ? *got : "refused: " + got.error();
        EXPECT_EQ(text, c.operand ? *c.operand : "refused: forbidden path: " + c.path) << c.path;
    }
}

TEST_F(TempTree, PickedAndDroppedPathsAreAdmitted) {
    auto a = authority();
    auto read = a.authorize(main_page(), "plugin:fs|read_file").value();
    ASSERT_FALSE(a.check_path(*read, home_ + "/.ssh/id").has_value());
    ASSERT_FALSE(a.asset_allows(home_ + "/.ssh/id"));
    a.admit(home_ + "/.ssh", false);
    EXPECT_FALSE(a.check_path(*read, home_ + "/.ssh/id").has_value()) << "not recursive";
    a.admit(home_ + "/.ssh", true);
    EXPECT_TRUE(a.check_path(*read, home_ + "/.ssh/id").has_value());
    EXPECT_TRUE(a.asset_allows(home_ + "/.ssh/id"));
    EXPECT_FALSE(a.asset_allows(home_ + "/.sshx")) << "a sibling that shares the prefix";
    // The HTTP and opener scopes take no admissions.
    auto http = a.authorize(main_page(), "plugin:http|fetch").value();
    EXPECT_FALSE(http->takes_admissions);
}

struct CallCase {
    perm::Caller caller;
    const char* command;
    bool allowed;
};

TEST_F(TempTree, GrantsFollowWindowLabelsAndPageKinds) {
    const auto a = authority();
    const std::string own = "devodiz://localhost/index.html";
    const std::string second_page = "devodiz://localhost/index.html?screen=second";
    const std::string remote = "http://127.0.0.1:9/page.html";
    const CallCase cases[] = {
        {{"main", "main", own}, "plugin:fs|read_dir", true},
        {{"second", "second", second_page}, "plugin:fs|read_dir", true},
        {{"main", "main", own}, "plugin:clipboard-manager|read_image", false},
        {{"main", "main", own}, "plugin:opener|open_path", false},
        {{"main", "main", own}, "plugin:shell|execute", false},
        {{"main", "main", own}, "plugin:shell|spawn", false},
        {{"main", "main", own}, "plugin:window|set_fullscreen", false},
        {{"main", "main", remote}, "plugin:fs|read_dir", false},
        {{"main", "main", "devodiz://localhost.evil/x"}, "plugin:fs|read_dir", false},
        {{"other", "other", own}, "plugin:fs|read_dir", false},
        {{"tarni-browser-t", "main", remote}, "plugin:event|emit", true},
        {{"tarni-browser-t", "main", remote}, "plugin:event|listen", false},
        {{"tarni-browser-t", "main", remote}, "plugin:fs|read_dir", false},
        {{"tarni-browser-t", "main", "file:///etc/passwd"}, "plugin:event|emit", false},
        {{"child-1", "other", remote}, "plugin:event|emit", false},
    };
    for (const auto& c : cases) {
        auto r = a.authorize(c.caller, c.command);
        EXPECT_EQ(r.has_value(), c.allowed)
            << c.caller.webview_label << " " << c.caller.page_url << " " << c.command;
        if (!c.allowed) {
            EXPECT_EQ(r.error(), std::string("Command ") + c.command + " not allowed by ACL");
        }
    }
    // `second` has exactly `main`'s grants: every command of one is one of the other.
    for (const char* cmd : {"plugin:fs|stat", "plugin:http|fetch", "plugin:updater|check",
                            "plugin:process|restart", "plugin:dialog|open"}) {
        EXPECT_TRUE(a.authorize({"second", "second", second_page}, cmd).has_value()) << cmd;
    }
}

TEST_F(TempTree, HostCommandsOnlyFromTheWindowsOwnPages) {
    const auto a = authority();
    EXPECT_TRUE(
        a.allows_host_command({"main", "main", "devodiz://localhost/index.html"}, "run_command"));
    EXPECT_TRUE(a.allows_host_command(
        {"second", "second", "devodiz://localhost/index.html?screen=second"}, "open_path"));
    EXPECT_FALSE(a.allows_host_command({"main", "main", "http://127.0.0.1:9/"}, "run_command"));
    EXPECT_FALSE(a.allows_host_command(
        {"tarni-browser-t", "main", "devodiz://localhost/index.html"}, "run_command"));
    EXPECT_FALSE(
        a.allows_host_command({"other", "other", "devodiz://localhost/index.html"}, "run_command"));
}

TEST_F(TempTree, BrowserPagesEmitOnlyTheirOwnEventToNativeListeners) {
    const auto a = authority();
    const std::string remote = "https://example.org/";
    using R = perm::EventRoute;
    EXPECT_EQ(a.route_page_event({"tarni-browser-t", "main", remote}, "tarni://browser"),
              R::NativeOnly);
    EXPECT_EQ(a.route_page_event({"tarni-browser-t", "main", remote}, "state_event"), R::Refused);
    EXPECT_EQ(a.route_page_event({"tarni-browser-t", "main", remote}, "voice-final"), R::Refused);
    // On an application page inside `main` the browser label still decides.
    EXPECT_EQ(a.route_page_event({"tarni-browser-t", "main", "devodiz://localhost/index.html"},
                                 "session-close-requested"),
              R::Refused);
    EXPECT_EQ(a.route_page_event({"main", "main", "devodiz://localhost/index.html"}, "x"),
              R::Everywhere);
    EXPECT_EQ(a.route_page_event({"browser-x", "main", remote}, "tarni://browser"), R::Refused);
}

TEST_F(TempTree, UrlScopes) {
    const auto a = authority();
    auto http = a.authorize(main_page(), "plugin:http|fetch").value();
    EXPECT_TRUE(a.check_url(*http, "http://127.0.0.1:8080/x").has_value());
    EXPECT_TRUE(a.check_url(*http, "https://example.org/").has_value());
    EXPECT_EQ(a.check_url(*http, "file:///etc/passwd").error(),
              "url not allowed on the configured scope: file:///etc/passwd");
    auto opener = a.authorize(main_page(), "plugin:opener|open_url").value();
    EXPECT_TRUE(a.check_url(*opener, "mailto:a@b.c").has_value());
    EXPECT_FALSE(a.check_url(*opener, "file:///home").has_value());
    EXPECT_FALSE(a.check_url(*opener, "ftp://example.org/").has_value());
}

TEST(LoopbackUrl, OnlyThisMachineAndTheLocalSchemesStay) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"http://127.0.0.1:43209/geo/json/", true},
        {"https://127.1.2.3/", true},
        {"ws://localhost:8000/x", true},
        {"http://LOCALHOST/", true},
        {"http://[::1]:9/", true},
        {"devodiz://localhost/index.html", true},
        {"data:text/plain,hi", true},
        {"blob:devodiz://localhost/1234", true},
        {"about:blank", true},
        {"http://127.0.0.1.example.org/", false},
        {"http://127.0.0/", false},
        {"http://128.0.0.1/", false},
        {"https://example.org/", false},
        {"http://203.0.113.7/weather", false},
        {"file:///etc/passwd", false},
        {"not a url", false},
    };
    for (const auto& [url, stays] : cases) {
        EXPECT_EQ(perm::stays_on_loopback(url), stays) << url;
    }
}

TEST_F(TempTree, TheTestBuildsFenceRefusesInScopeUrlsOutsideLoopback) {
    const auto a = authority(true);
    auto http = a.authorize(main_page(), "plugin:http|fetch").value();
    EXPECT_TRUE(a.check_url(*http, "http://127.0.0.1:8080/x").has_value());
    EXPECT_EQ(a.check_url(*http, "https://example.org/").error(),
              "url outside loopback refused by the test build: https://example.org/");
    // Out of scope stays refused as such.
    EXPECT_EQ(a.check_url(*http, "file:///etc/passwd").error(),
              "url not allowed on the configured scope: file:///etc/passwd");
}

TEST(ByteRanges, Table) {
    using devodiz::framework::ByteRange;
    auto one = [](std::uint64_t a, std::uint64_t b) { return std::vector<ByteRange>{{a, b}}; };
    auto eq = [](const std::optional<std::vector<ByteRange>>& got,
                 const std::vector<ByteRange>& want) {
        if (!got || got->size() != want.size()) {
            return false;
        }
        for (std::size_t i = 0; i < want.size(); ++i) {
            if ((*got)[i].first != want[i].first || (*got)[i].last != want[i].last) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(eq(parse_byte_ranges("bytes=10-19", 100), one(10, 19)));
    EXPECT_TRUE(eq(parse_byte_ranges("bytes=90-200", 100), one(90, 99)));
    EXPECT_TRUE(eq(parse_byte_ranges("bytes=95-", 100), one(95, 99)));
    EXPECT_TRUE(eq(parse_byte_ranges("bytes=-5", 100), one(95, 99)));
    EXPECT_TRUE(eq(parse_byte_ranges("bytes=-500", 100), one(0, 99)));
    EXPECT_TRUE(eq(parse_byte_ranges("bytes=0-1, 5-6", 100), {{0, 1}, {5, 6}}));
    EXPECT_TRUE(eq(parse_byte_ranges("bytes=200-300", 100), {}));  // unsatisfiable
    EXPECT_FALSE(parse_byte_ranges("items=0-1", 100).has_value());
    EXPECT_FALSE(parse_byte_ranges("bytes=5-1", 100).has_value());
    EXPECT_FALSE(parse_byte_ranges("bytes=x-1", 100).has_value());
    EXPECT_FALSE(parse_byte_ranges("bytes=", 100).has_value());
}

TEST(ByteRanges, ServedPartsAreFewMergedAndNoMoreThanTheFile) {
    using devodiz::framework::ByteRange;
    using devodiz::framework::ranges_to_serve;
    const auto parts = [](std::vector<ByteRange> ranges) {
        std::string out;
        for (const ByteRange& r : ranges_to_serve(std::move(ranges), 100)) {
            out += std::to_string(r.first) + "-" + std::to_string(r.last) + " ";
        }
        return out;
    };
    EXPECT_EQ(parts({{10, 19}}), "10-19 ");
    EXPECT_EQ(parts({{50, 59}, {0, 9}}), "0-9 50-59 ");  // in file order
    EXPECT_EQ(parts({{0, 9}, {5, 14}}), "0-14 ");        // overlapping
    EXPECT_EQ(parts({{0, 9}, {10, 19}}), "0-19 ");       // adjacent
    EXPECT_EQ(parts({{20, 29}, {0, 99}, {5, 6}}), "");   // 112 bytes of a 100-byte file
    EXPECT_EQ(parts({{0, 49}, {0, 49}}), "0-49 ");       // 100 bytes: still the file's size
    EXPECT_EQ(parts({{0, 99}, {99, 99}}), "");
    std::vector<ByteRange> sixteen(16, ByteRange{0, 0});
    EXPECT_EQ(parts(sixteen), "0-0 ");
    sixteen.push_back({1, 1});
    EXPECT_EQ(parts(sixteen), "");  // 17 ranges
}

TEST_F(TempTree, AssetAnswers) {
    const auto a = authority();
    const std::string origin = "devodiz://localhost";
    auto get = [&](const std::string& path, const std::string& range = "") {
        return asset_response(a, path, range, "BOUNDARY", origin);
    };
    auto enc = [](const std::string& p) {
        std::string out = "/";
        for (char c : p) {
            out += c == '/' ? std::string("%2F") : std::string(1, c);
        }
        return out;
    };
    auto whole = get(enc(home_ + "/docs/a.txt"));
    EXPECT_EQ(whole.status, 200);
    EXPECT_EQ(whole.file.value(), home_ + "/docs/a.txt");
    EXPECT_EQ(whole.length, 36u);
    EXPECT_EQ(whole.mime.rfind("text/plain", 0), 0u) << whole.mime;

    auto part = get(enc(home_ + "/docs/a.txt"), "bytes=10-19");
    EXPECT_EQ(part.status, 206);
    EXPECT_EQ(part.body, "abcdefghij");
    bool has_range = false;
    for (const auto& [k, v] : part.headers) {
        has_range = has_range || (k == "Content-Range" && v == "bytes 10-19/36");
        if (k == "Access-Control-Allow-Origin") {
            EXPECT_EQ(v, origin);
        }
    }
    EXPECT_TRUE(has_range);

    auto multi = get(enc(home_ + "/docs/a.txt"), "bytes=0-1,34-35");
    EXPECT_EQ(multi.status, 206);
    EXPECT_EQ(multi.mime, "multipart/byteranges; boundary=BOUNDARY");
    EXPECT_NE(multi.body.find("Content-Range: bytes 0-1/36\r\n\r\n01\r\n"), std::string::npos);
    EXPECT_NE(multi.body.find("Content-Range: bytes 34-35/36\r\n\r\nyz\r\n--BOUNDARY--"),
              std::string::npos);

    EXPECT_EQ(get(enc(home_ + "/docs/a.txt"), "bytes=99-").status, 416);

    // A thousand ranges, or ranges that add up to more than the file, are refused at once.
    std::string many = "bytes=0-35";
    for (int i = 1; i < 1000; ++i) {
        many += "," + std::to_string(i % 30) + "-" + std::to_string(i % 30 + 5);
    }
    for (const std::string& refused : {many, std::string("bytes=0-35,0-0"),
                                       std::string("bytes=0-1,2-3,4-5,6-7,8-9,10-11,12-13,14-15,"
                                                   "16-17,18-19,20-21,22-23,24-25,26-27,28-29,"
                                                   "30-31,32-33")}) {
        auto r = get(enc(home_ + "/docs/a.txt"), refused);
        EXPECT_EQ(r.status, 416) << refused.substr(0, 40);
        EXPECT_TRUE(r.body.empty() && !r.file);
    }
    auto merged = get(enc(home_ + "/docs/a.txt"), "bytes=12-15,10-13");
    EXPECT_EQ(merged.status, 206);
    EXPECT_EQ(merged.body, "abcdef");
    bool merged_range = false;
    for (const auto& [k, v] : merged.headers) {
        merged_range = merged_range || (k == "Content-Range" && v == "bytes 10-15/36");
    }
    EXPECT_TRUE(merged_range);

    // Parts beyond what is read into memory at once: the whole file, streamed.
    {
        std::ofstream big(home_ + "/docs/big.bin");
        big.seekp(16 * 1024 * 1024 - 1);
        big.put('x');
    }
    auto large = get(enc(home_ + "/docs/big.bin"), "bytes=0-3145727,8388608-11534335");
    EXPECT_EQ(large.status, 200);
    EXPECT_EQ(large.file.value(), home_ + "/docs/big.bin");
    EXPECT_EQ(large.length, 16u * 1024 * 1024);
    EXPECT_TRUE(large.body.empty());
    EXPECT_EQ(get(enc(home_ + "/.ssh/id")).status, 403);
    EXPECT_EQ(get(enc(home_ + "/docs/keys/id")).status, 403);
    EXPECT_EQ(get(enc(home_ + "/docs/../.ssh/id")).status, 403);
    EXPECT_EQ(get(enc("/etc/hostname")).status, 403);
    EXPECT_EQ(get(enc(home_ + "/docs/missing.png")).status, 404);
    EXPECT_EQ(get(enc(home_ + "/.local/share/com.example.app/maps/none.pmtiles")).status, 404);

    // Every answer shown as a document runs sandboxed: an opaque origin, no script.
    auto header = [](const auto& answer, const std::string& name) {
        for (const auto& [k, v] : answer.headers) {
            if (k == name) {
                return v;
            }
        }
        return std::string();
    };
    for (const auto& answer : {whole, part, multi, get(enc("/etc/hostname"))}) {
        EXPECT_EQ(header(answer, "Content-Security-Policy"), "sandbox") << answer.status;
        EXPECT_EQ(header(answer, "X-Content-Type-Options"), "nosniff") << answer.status;
    }

    // A refusal must reach the page as its status, not as a failed cross-origin load.
    for (const auto& refused : {get(enc("/etc/hostname")), get(enc(home_ + "/docs/missing.png"))}) {
        bool has_origin = false;
        for (const auto& [k, v] : refused.headers) {
            has_origin = has_origin || (k == "Access-Control-Allow-Origin" && v == origin);
        }
        EXPECT_TRUE(has_origin) << refused.status;
    }
}

}  // namespace
