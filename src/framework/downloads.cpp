#include "framework/downloads.hpp"

#include "framework/gobject_ptr.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace devodiz::framework {
namespace {

constexpr std::size_t k_max_name_bytes = 255;  // NAME_MAX of the usual file systems
// The engine writes a download under its name plus this suffix and renames it at the end, so
// the suffixed form of the longest numbered name must fit too.
constexpr std::string_view k_engine_partial_suffix = ".wkdownload";
constexpr std::size_t k_number_room = 7;  // " (1000)"
constexpr std::size_t k_max_clean_name_bytes =
    k_max_name_bytes - k_engine_partial_suffix.size() - k_number_room;
constexpr mode_t k_download_mode = 0644;

// The reserved destination, kept on the download until it ends.
constexpr const char* k_path_key = "devodiz-download-path";

const char* path_of(WebKitDownload* download) {
    return static_cast<const char*>(g_object_get_data(G_OBJECT(download), k_path_key));
}

const char* source_of(WebKitDownload* download) {
    WebKitURIRequest* request = webkit_download_get_request(download);
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    return uri ? uri : "(no address)";
}

// Creates the file exclusively, so two downloads of one name never share it; the engine then
// writes over this empty placeholder.
bool reserve(const std::string& path) {
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, k_download_mode);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer) {
    const std::string dir = download_dir();
    if (g_mkdir_with_parents(dir.c_str(), 0755) != 0) {
        std::fprintf(stderr, "[download] refused %s: cannot create %s: %s\n", source_of(download),
                     dir.c_str(), std::strerror(errno));
        webkit_download_cancel(download);
        return TRUE;
    }
    const std::string name = sanitised_download_name(suggested ? suggested : "");
    for (int n = 0; n <= k_max_numbered_download_names; ++n) {
        const std::string path = dir + "/" + numbered_download_name(name, n);
        if (!reserve(path)) {
            if (errno == EEXIST) {
                continue;
            }
            break;
        }
        g_object_set_data_full(G_OBJECT(download), k_path_key, g_strdup(path.c_str()), g_free);
        GCharPtr uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
        webkit_download_set_allow_overwrite(download, TRUE);  // over the placeholder only
        webkit_download_set_destination(download, uri.get());
        return TRUE;
    }
    std::fprintf(stderr, "[download] refused %s: no free name for \"%s\" in %s\n",
                 source_of(download), name.c_str(), dir.c_str());
    webkit_download_cancel(download);
    return TRUE;
}

void on_finished(WebKitDownload* download, gpointer) {
    const char* path = path_of(download);
    if (!path || g_object_get_data(G_OBJECT(download), "devodiz-download-failed")) {
        return;
    }
    ::chmod(path, k_download_mode);
    std::fprintf(
        stderr, "[download] saved %s (%llu bytes) from %s\n", path,
        static_cast<unsigned long long>(webkit_download_get_received_data_length(download)),
        source_of(download));
}

void on_failed(WebKitDownload* download, GError* error, gpointer) {
    g_object_set_data(G_OBJECT(download), "devodiz-download-failed", GINT_TO_POINTER(1));
    const char* path = path_of(download);
    if (!path) {
        return;  // refused before a name was reserved; already logged
    }
    ::unlink(path);  // the placeholder or a partial file of ours
    std::fprintf(stderr, "[download] failed %s from %s: %s\n", path, source_of(download),
                 error ? error->message : "unknown error");
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
    g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), nullptr);
    g_signal_connect(download, "failed", G_CALLBACK(on_failed), nullptr);
    g_signal_connect(download, "finished", G_CALLBACK(on_finished), nullptr);
}

}  // namespace

void route_downloads(WebKitWebContext* context) {
    g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), nullptr);
}

std::string download_dir() {
    const std::string home = g_get_home_dir();
    const char* xdg = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
    if (xdg && *xdg == '/' && home != xdg) {
        return xdg;
    }
    return (home == "/" ? std::string() : home) + "/Downloads";
}

std::string sanitised_download_name(std::string_view suggested) {
    std::string out;
    for (unsigned char c : suggested) {
        if (c < 0x20 || c == 0x7f) {
            continue;
        }
        out += (c == '/' || c == '\\') ? '_' : static_cast<char>(c);
    }
    const auto start = out.find_first_not_of(". ");
    out = start == std::string::npos ? std::string() : out.substr(start);
    while (!out.empty() && (out.back() == ' ' || out.back() == '.')) {
        out.pop_back();
    }
    if (out.size() > k_max_clean_name_bytes) {
        std::size_t cut = k_max_clean_name_bytes;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) {
            --cut;  // never split a UTF-8 sequence
        }
        out.resize(cut);
    }
    return out.empty() ? "download" : out;
}

std::string numbered_download_name(const std::string& name, int n) {
    if (n == 0) {
        return name;
    }
    const auto dot = name.rfind('.');
    const auto stem_end = dot == std::string::npos || dot == 0 ? name.size() : dot;
    return name.substr(0, stem_end) + " (" + std::to_string(n) + ")" + name.substr(stem_end);
}

}  // namespace devodiz::framework
