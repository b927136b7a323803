// A data folder that cannot be written: the stored progress still reads, and changes are
// reported as not stored. Root ignores file modes, so the store is opened in a child process
// that gives up root first.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/prefs/preferences.h"
#include "tests/platform/prefs/temp_dir.h"

namespace fw {
namespace {

namespace fs = std::filesystem;

// What the child found, as its exit status: 0 when everything held, else the first check that
// failed.
int openReadOnlyAndCheck(const std::string& path) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 10;
    if (access(fs::path(path).parent_path().c_str(), W_OK) == 0) return 11;
    Log log;
    auto prefs = Preferences::open(path, log);
    if (prefs->getInt("money") != 1234) return 1;
    if (prefs->getInt("unlockedlevel") != 5) return 2;
    if (prefs->getString("name") != "Ann") return 3;
    if (prefs->durable()) return 4;
    if (log.lines().size() != 1 || log.lines()[0].level != LogLevel::Error ||
        log.lines()[0].text.find("cannot be written") == std::string::npos ||
        log.lines()[0].text.find("the stored preferences are read") == std::string::npos)
        return 5;
    if (prefs->setInt("money", 2000)) return 6;
    if (prefs->getInt("money") != 2000) return 7;  // The change holds for this run.
    if (prefs->setInt("money", 3000) || prefs->deleteKey("name")) return 8;
    if (log.lines().size() != 2 ||
        log.lines()[1].text.find("could not store \"money\"") == std::string::npos)
        return 9;
    return 0;
}

TEST(PreferencesReadOnly, StoredValuesStillReadAndWritesAreReportedAsFailing) {
    struct Case {
        bool cleanClose;
        bool fileWriteProtected;
    } cases[] = {{true, false}, {true, true}, {false, false}, {false, true}};
    for (const auto& [cleanClose, fileWriteProtected] : cases) {
        SCOPED_TRACE(std::string(cleanClose ? "closed cleanly" : "left with its write-ahead log") +
                     (fileWriteProtected ? ", write-protected file" : ""));
        test::TempDir dir;
        const std::string path = dir.file("data/preferences.sqlite");
        Log log;
        {
            auto writer = Preferences::open(path, log);
            ASSERT_TRUE(writer->setInt("money", 1234));
            ASSERT_TRUE(writer->setInt("unlockedlevel", 5));
            ASSERT_TRUE(writer->setString("name", "Ann"));
            if (!cleanClose) {
                // A killed game leaves its last commits in the log beside the file: copies of
                // the three files as they are now stand for that.
                fs::create_directories(dir.path() / "killed");
                for (const char* suffix : {"", "-wal", "-shm"})
                    if (fs::exists(path + suffix))
                        fs::copy_file(
                            path + suffix,
                            (dir.path() / "killed" / "preferences.sqlite").string() + suffix);
            }
        }
        const fs::path folder = cleanClose ? dir.path() / "data" : dir.path() / "killed";
        const std::string file = (folder / "preferences.sqlite").string();
        ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
        if (fileWriteProtected)
            for (const auto& entry : fs::directory_iterator(folder))
                chmod(entry.path().c_str(), 0444);
        ASSERT_EQ(chmod(folder.c_str(), 0555), 0);

        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) _exit(openReadOnlyAndCheck(file));
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        chmod(folder.c_str(), 0755);
        for (const auto& entry : fs::directory_iterator(folder)) chmod(entry.path().c_str(), 0644);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "check " << WEXITSTATUS(status) << " failed";

        // Nothing on disk changed: the file still opens for writing with the stored values.
        Log after;
        auto again = Preferences::open(file, after);
        EXPECT_EQ(again->getInt("money"), 1234);
        EXPECT_TRUE(again->durable());
    }
}

}  // namespace
}  // namespace fw
