#include "lib/agent_exit.hpp"
#include "lib/app_context.hpp"
#include "lib/manifest_reader.hpp"
#include "lib/rendering_env.hpp"
#include "lib/startup_thread.hpp"
#include "manifest_data.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdlib>

using namespace devodiz;

TEST(AgentManaged, OnlyExactlyOneMeansManaged) {
    EXPECT_TRUE(lib::agent_is_managed("1"));
    for (const char* v : {"", "true", "01", " 1", "1 ", "yes", "0"}) {
        EXPECT_FALSE(lib::agent_is_managed(std::string_view(v))) << '"' << v << '"';
    }
    EXPECT_FALSE(lib::agent_is_managed(std::nullopt));
}

TEST(RenderingEnv, KeepsPresentValuesEvenEmpty) {
    ::setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "", 1);
    ::unsetenv("WEBKIT_DISABLE_COMPOSITING_MODE");
    lib::prepare_rendering_environment();
    EXPECT_STREQ(std::getenv("WEBKIT_DISABLE_DMABUF_RENDERER"), "");
    EXPECT_STREQ(std::getenv("WEBKIT_DISABLE_COMPOSITING_MODE"), "1");
}

TEST(StartupThread, RunsWithTheAskedStack) {
    std::size_t seen = 0;
    auto ok = lib::run_on_thread_with_stack(lib::k_startup_stack_size, [&] {
        pthread_attr_t attr;
        pthread_getattr_np(pthread_self(), &attr);
        pthread_attr_getstacksize(&attr, &seen);
        pthread_attr_destroy(&attr);
    });
    ASSERT_TRUE(ok);
    EXPECT_GE(seen, lib::k_startup_stack_size);
}

TEST(AppContext, CompiledManifestCarriesTheIdentityAndWindow) {
    auto ctx =
        lib::build_context_from(manifest::manifest_json(), {}, framework::AssetStore::embedded());
    ASSERT_TRUE(ctx) << ctx.error();
    EXPECT_EQ(ctx->config.product_name, "DevodIZ");
    EXPECT_EQ(ctx->config.version, DEVODIZ_VERSION);
    EXPECT_EQ(ctx->config.identifier, "com.dorvelquist.devodiz");
    EXPECT_EQ(ctx->package.name, "DevodIZ");
    ASSERT_EQ(ctx->config.windows.size(), 1u);
    const auto& w = ctx->config.windows[0];
    EXPECT_EQ(w.label, "main");
    EXPECT_EQ(w.url, "index.html");
    EXPECT_EQ(w.title, "DevodIZ");
    EXPECT_EQ(w.width, 1000);
    EXPECT_EQ(w.height, 800);
    EXPECT_TRUE(w.center && w.fullscreen && w.transparent);
    EXPECT_FALSE(w.decorations || w.devtools);
    EXPECT_EQ(ctx->config.asset_protocol_scope.size(), 9u);
    EXPECT_EQ(manifest::window_icon_rgba().size(), 32u * 32u * 4u);
}

TEST(AppContext, BadManifestIsAnError) {
    for (const char* bad : {"", "[]", "{\"productName\":\"x\"}", "{not json"}) {
        EXPECT_FALSE(lib::build_context_from(bad, {}, framework::AssetStore::embedded())) << bad;
    }
}

TEST(AppContext, WindowSizeOutsideIntIsAnError) {
    const auto manifest = [](const std::string& key, const std::string& value) {
        return R"({"productName":"x","version":"1","identifier":"a.b","app":{"windows":[{"label":"main",")" +
               key + "\":" + value + R"(}],"security":{}}})";
    };
    for (const char* key : {"width", "height"}) {
        for (const char* value : {"2147483647", "-2147483648", "0"}) {
            auto ctx = lib::read_manifest(manifest(key, value));
            ASSERT_TRUE(ctx) << key << " " << value << ": " << ctx.error();
            const auto& w = ctx->windows.at(0);
            EXPECT_EQ(std::string_view(key) == "width" ? w.width : w.height, std::stoi(value));
        }
        for (const char* value : {"2147483648", "-2147483649", "4294967296", "18446744073709551615",
                                  "1e20", "-1e300", "800.5", "\"800\""}) {
            auto ctx = lib::read_manifest(manifest(key, value));
            ASSERT_FALSE(ctx) << key << " " << value;
            EXPECT_EQ(ctx.error(), std::string("the manifest's window \"main\" has a ") + key +
                                       " that is not a whole number of pixels within the range "
                                       "of int")
                << value;
        }
    }
}
