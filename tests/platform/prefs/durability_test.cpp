/*
 * A write that reported success must be on disk even if the process dies without closing the
 * store. A forked child writes, sends one byte through a pipe and waits; the parent blocks on that
 * byte, kills the child, reaps it and reads the file back.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/prefs/preferences.h"
#include "tests/platform/prefs/temp_dir.h"

namespace fw {
namespace {

constexpr int kKeys = 300;

// The child never closes the store: it is killed right after its last write returned, so what
// the parent reads back is only what each write had made durable by itself.
[[noreturn]] void writeThenWait(const std::string& path, int signalFd) {
    Log log;
    auto prefs = Preferences::open(path, log);
    bool stored = true;
    for (int i = 0; i < kKeys; ++i) {
        // The call stands before && so that it still runs after an earlier write has failed.
        stored = prefs->setInt("i" + std::to_string(i), i * 7) && stored;
        stored = prefs->setString("s" + std::to_string(i), std::string(i, 'v')) && stored;
        stored = prefs->setInt("counter", i) && stored;
    }
    char done = stored ? 'y' : 'n';
    if (write(signalFd, &done, 1) != 1) _exit(2);
    // pause() returns after a handled signal, hence the loop.
    for (;;) pause();
}

TEST(PreferencesDurability, EveryReturnedWriteSurvivesAKilledProcess) {
    test::TempDir dir;
    std::string path = dir.file("prefs.db");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        writeThenWait(path, fds[1]);
    }
    // With this end left open in the parent, read() would never see end of file if the child died
    // before writing, and the test would hang.
    close(fds[1]);
    char done = 0;
    ssize_t got = read(fds[0], &done, 1);
    // Killing and reaping come before the assertions, so a failed one leaves no child behind.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(fds[0]);
    ASSERT_EQ(got, 1);
    ASSERT_EQ(done, 'y') << "a write in the child did not report success";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    Log log;
    auto prefs = Preferences::open(path, log);
    EXPECT_TRUE(log.lines().empty());
    int missing = 0;
    for (int i = 0; i < kKeys; ++i) {
        if (prefs->getInt("i" + std::to_string(i), -1) != i * 7) ++missing;
        // The default "-" tells a lost "s0" from its stored value, which is the empty string.
        if (prefs->getString("s" + std::to_string(i), "-") != std::string(i, 'v')) ++missing;
    }
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(prefs->getInt("counter", -1), kKeys - 1);
}

}  // namespace
}  // namespace fw
