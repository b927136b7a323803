/*
 * Runs writeFileAtomically on real files. Each test gets an empty folder named after the process
 * id, reads contents back as raw bytes with readAll() and lists the folder with names(), where a
 * leftover temporary would show up as an extra entry.
 */
#include "platform/base/atomic_file.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fw {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class AtomicFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("fw-atomic-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Directory order is unspecified, so comparing this list directly is dependable only while one
    // entry is expected, as in both tests here.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
        return out;
    }
    fs::path dir;
};

TEST_F(AtomicFileTest, WritesOrReplacesTheWholeFileAndLeavesNoTemporary) {
    // The second content is far shorter, 3 bytes after 100,000, so any tail of the old file would
    // show in the comparison.
    const std::vector<std::uint8_t> first(100'000, 7), second{1, 2, 3};
    ASSERT_TRUE(writeFileAtomically((dir / "icon.png").string(), first));
    EXPECT_EQ(readAll(dir / "icon.png"), std::string(first.begin(), first.end()));
    ASSERT_TRUE(writeFileAtomically((dir / "icon.png").string(), second));
    EXPECT_EQ(readAll(dir / "icon.png"), std::string(second.begin(), second.end()));
    EXPECT_EQ(names(), std::vector<std::string>{"icon.png"});
    // A file created for its owner alone, as mkstemp does, would fail this unless its mode were
    // widened.
    EXPECT_EQ(fs::status(dir / "icon.png").permissions() & fs::perms::others_read,
              fs::perms::others_read);
}

TEST_F(AtomicFileTest, AFailedWriteLeavesNothingBehind) {
    const std::vector<std::uint8_t> bytes(10, 1);
    EXPECT_FALSE(writeFileAtomically((dir / "missing" / "icon.png").string(), bytes));
    // A folder in the way of the rename.
    fs::create_directories(dir / "taken" / "inside");
    // A file cannot be renamed over a directory, so this write fails late, and the listing then
    // proves the temporary was removed.
    EXPECT_FALSE(writeFileAtomically((dir / "taken").string(), bytes));
    EXPECT_EQ(names(), std::vector<std::string>{"taken"});
    if (fs::exists("/dev/full")) {
        // Not a regular folder: the temporary cannot even be made there.
        EXPECT_FALSE(writeFileAtomically("/dev/full/icon.png", bytes));
    }
}

}  // namespace
}  // namespace fw
