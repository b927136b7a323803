/*
 * Gives each test its own folders and a World built only on demand. SetUp writes an empty build
 * list; a test can replace it or add files before its first world() call creates the World on
 * those folders. Test components add notes to one journal shared by all tests, which SetUp clears
 * and drain() hands over.
 */
#pragma once
// A world on a stepped clock over a temporary content folder that each test fills.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/world.h"
#include "tests/platform/core/test_components.h"

namespace fw::test {

class CoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        journal().clear();
        dir_ = std::filesystem::temp_directory_path() /
               ("fw-core-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "content" / "templates");
        std::filesystem::create_directories(dir_ / "data");
        buildList({});
    }
    void TearDown() override {
        // The world goes first, while the folders it was given still exist.
        world_.reset();
        std::filesystem::remove_all(dir_);
    }

    // Writes a file under the content folder.
    void write(const std::string& relative, const std::string& text) {
        std::ofstream(dir_ / "content" / relative) << text;
    }
    // Writes the build list: scenes named in order, each from NAME.json.
    void buildList(std::initializer_list<std::string> names) {
        // Two names A and B become index 0 with A.json and index 1 with B.json. Names are inserted
        // unescaped, so they must not contain quotes or backslashes.
        std::string s = R"({"scenes": [)";
        int i = 0;
        for (const auto& n : names) {
            if (i) s += ",";
            s += R"({"index": )" + std::to_string(i++) + R"(, "name": ")" + n + R"(", "file": ")" +
                 n + R"(.json"})";
        }
        write("build.json", s + "]}");
    }
    World& world() {
        // A test that needs another configuration can fill world_ itself beforehand.
        if (!world_) {
            WorldConfig c;
            c.contentDir = (dir_ / "content").string();
            c.dataDir = (dir_ / "data").string();
            world_ = std::make_unique<World>(std::move(c));
        }
        return *world_;
    }
    // Returns the notes so far and leaves the journal empty, so each check sees only what happened
    // since the last one.
    std::vector<std::string> drain() { return std::exchange(journal(), {}); }

    std::filesystem::path dir_;
    std::unique_ptr<World> world_;
};

}  // namespace fw::test
