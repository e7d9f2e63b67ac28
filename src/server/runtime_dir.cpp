#include "server/runtime_dir.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace devodiz::server {

const std::string& runtime_dir_path() {
    static const std::string path = [] {
        if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg) {
            struct stat st {};
            if (::stat(xdg, &st) == 0 && S_ISDIR(st.st_mode)) {
                return std::string(xdg) + "/tarni";
            }
        }
        return "/tmp/tarni-" + std::to_string(::getuid());
    }();
    return path;
}

const std::string& agent_sock_path() {
    static const std::string path = runtime_dir_path() + "/tarni.sock";
    return path;
}

const std::string& shell_sock_path() {
    static const std::string path = runtime_dir_path() + "/shell.sock";
    return path;
}

}  // namespace devodiz::server
