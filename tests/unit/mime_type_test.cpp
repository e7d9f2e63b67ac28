#include "framework/mime_type.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using devodiz::framework::mime_type_for;

std::vector<std::uint8_t> bytes_of(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(MimeType, FollowsTheExtension) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"/index.html", "text/html"},
        {"/assets/index-rYjZ4rDy.js", "text/javascript"},
        {"/assets/worker.mjs", "text/javascript"},
        {"/assets/index-rYjZ4rDy.css", "text/css"},
        {"/assets/data.json", "application/json"},
        {"/assets/app.js.map", "application/json"},
        {"/assets/module.wasm", "application/wasm"},
        {"/assets/logo.svg", "image/svg+xml"},
        {"/assets/a.png", "image/png"},
        {"/assets/a.jpg", "image/jpeg"},
        {"/assets/a.jpeg", "image/jpeg"},
        {"/assets/a.gif", "image/gif"},
        {"/assets/a.webp", "image/webp"},
        {"/favicon.ico", "image/x-icon"},
        {"/assets/open-sans-latin-400.woff", "font/woff"},
        {"/assets/open-sans-latin-400.woff2", "font/woff2"},
        {"/assets/codicon.ttf", "font/ttf"},
        {"/assets/a.otf", "font/otf"},
        {"/robots.txt", "text/plain"},
        {"/assets/a.xml", "application/xml"},
        {"/assets/a.pdf", "application/pdf"},
        {"/assets/a.mp3", "audio/mpeg"},
        {"/assets/a.wav", "audio/wav"},
        {"/assets/a.ogg", "audio/ogg"},
        {"/assets/a.mp4", "video/mp4"},
        {"/assets/a.webm", "video/webm"},
        {"/assets/LOGO.PNG", "image/png"},
        {"plain-name.Html", "text/html"},
    };
    const std::vector<std::uint8_t> png = bytes_of("\x89PNG\r\n\x1a\n");
    for (const auto& [key, expected] : cases) {
        EXPECT_EQ(mime_type_for(key, {}), expected) << key;
    }
    // A known extension wins over the content.
    EXPECT_EQ(mime_type_for("/notes.txt", png), "text/plain");
}

TEST(MimeType, SniffsTheContentWhenTheExtensionSaysNothing) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"\x89PNG\r\n\x1a\n....", "image/png"},
        {"\xff\xd8\xff\xe0", "image/jpeg"},
        {"GIF87a..", "image/gif"},
        {"GIF89a..", "image/gif"},
        {"wOF2\x00\x01", "font/woff2"},
        {"wOFF\x00\x01", "font/woff"},
        {"%PDF-1.7", "application/pdf"},
        {"\x89PNG", "application/octet-stream"},  // too short to be the magic number
        {"GIF88a", "application/octet-stream"},
        {"plain text", "application/octet-stream"},
        {"", "application/octet-stream"},
    };
    for (const auto& [head, expected] : cases) {
        for (const std::string_view key : {"/assets/blob", "/assets/blob.bin", "/a.b/c"}) {
            EXPECT_EQ(mime_type_for(key, bytes_of(head)), expected) << key << " " << head;
        }
    }
}

}  // namespace
