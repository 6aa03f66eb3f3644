// TempAssets: a throw-away assets folder (scenes/, templates/) under the system temp folder,
// removed with the object; tests write the files they need into it.
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

namespace lf::test {

class TempAssets {
  public:
    TempAssets() {
        static std::atomic<int> serial = 0;
        base_ =
            std::filesystem::temp_directory_path() /
            ("lastfuse_scene_test_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        std::filesystem::remove_all(base_);
        std::filesystem::create_directories(root() / "scenes");
        std::filesystem::create_directories(root() / "templates");
    }
    ~TempAssets() {
        std::error_code ec;
        std::filesystem::remove_all(base_, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    // Named "assets", so that errors name files as they do for the shipped folder.
    std::filesystem::path root() const { return base_ / "assets"; }

    void scene(std::string_view name, std::string_view text) const { write("scenes", name, text); }
    void templ(std::string_view name, std::string_view text) const {
        write("templates", name, text);
    }

  private:
    void write(const char* folder, std::string_view name, std::string_view text) const {
        const auto path = root() / folder / (std::string(name) + ".json");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    std::filesystem::path base_;
};

}  // namespace lf::test
