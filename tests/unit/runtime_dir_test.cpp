#include "runtime/runtime_dir.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using devodiz::runtime::prepare_runtime_dir;
using devodiz::runtime::runtime_dir_for;
namespace fs = std::filesystem;

namespace {

class TempDir {
  public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "runtime-dir-test.XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

mode_t mode_of(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

}  // namespace

TEST(RuntimeDirRule, UsesTarniInsideAnExistingXdgRuntimeDir) {
    TempDir xdg;
    const std::string dir = xdg.path().string();
    EXPECT_EQ(runtime_dir_for(dir.c_str(), 1000), dir + "/tarni");
    EXPECT_EQ(runtime_dir_for((dir + "/").c_str(), 1000), dir + "/tarni") << "no doubled slash";
    fs::create_directory(xdg.path() / "real");
    fs::create_directory_symlink(xdg.path() / "real", xdg.path() / "link");
    const std::string link = (xdg.path() / "link").string();
    EXPECT_EQ(runtime_dir_for(link.c_str(), 1000), link + "/tarni") << "links are followed";
}

TEST(RuntimeDirRule, FallsBackToTmpForAnythingButADirectory) {
    TempDir xdg;
    std::ofstream(xdg.path() / "file") << "x";
    const std::string file = (xdg.path() / "file").string();
    const std::string missing = (xdg.path() / "missing").string();
    const std::string not_utf8 = xdg.path().string() + "/\xff";
    fs::create_directory(not_utf8);
    for (const char* value :
         {static_cast<const char*>(nullptr), "", file.c_str(), missing.c_str(), not_utf8.c_str()}) {
        EXPECT_EQ(runtime_dir_for(value, 1000), "/tmp/tarni-1000") << (value ? value : "unset");
    }
    EXPECT_EQ(runtime_dir_for(nullptr, 0), "/tmp/tarni-0");
}

TEST(PrepareRuntimeDir, CreatesAPrivateDirectoryWithItsParents) {
    TempDir base;
    const fs::path dir = base.path() / "a" / "b" / "tarni";
    ASSERT_TRUE(prepare_runtime_dir(dir.string()).has_value());
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_EQ(mode_of(dir), 0700u);
    EXPECT_TRUE(prepare_runtime_dir(dir.string()).has_value()) << "an existing one is fine";
}

TEST(PrepareRuntimeDir, MakesAnOwnOpenDirectoryPrivate) {
    TempDir base;
    const fs::path dir = base.path() / "tarni";
    fs::create_directory(dir);
    ::chmod(dir.c_str(), 0755);
    ASSERT_TRUE(prepare_runtime_dir(dir.string()).has_value());
    EXPECT_EQ(mode_of(dir), 0700u);
}

TEST(PrepareRuntimeDir, RefusesWhatIsNotARealDirectory) {
    TempDir base;
    fs::create_directory(base.path() / "elsewhere");
    ::chmod((base.path() / "elsewhere").c_str(), 0755);
    fs::create_directory_symlink(base.path() / "elsewhere", base.path() / "link");
    std::ofstream(base.path() / "file") << "x";
    for (const char* name : {"link", "file"}) {
        const auto prepared = prepare_runtime_dir((base.path() / name).string());
        ASSERT_FALSE(prepared.has_value()) << name;
        EXPECT_EQ(prepared.error(), "it is not a real directory");
    }
    EXPECT_EQ(mode_of(base.path() / "elsewhere"), 0755u) << "a link's target is left alone";
}

TEST(PrepareRuntimeDir, RefusesADirectoryOfAnotherUser) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to give a directory away";
    }
    TempDir base;
    const fs::path dir = base.path() / "tarni";
    fs::create_directory(dir);
    ::chmod(dir.c_str(), 0777);
    ASSERT_EQ(::chown(dir.c_str(), 65534, 65534), 0);
    const auto prepared = prepare_runtime_dir(dir.string());
    ASSERT_FALSE(prepared.has_value());
    EXPECT_EQ(prepared.error(), "it belongs to user 65534");
    EXPECT_EQ(mode_of(dir), 0777u) << "a foreign directory is not touched";
}
