/*
 * Checks the build list's scenes at four screen sizes and turns the findings into an exit status.
 * The parent reads the allow-list, gets the scene list from a headless run, then forks one child
 * per scene and size. The child plays the scene and writes its findings down a pipe; the parent
 * reads them to the end, reaps the child and prints the result. Failures gather by scene name, and
 * the allow-list is applied only at the end, so allowed scenes are still checked and reported.
 */
#include "apps/fieldwork/layout_check_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "apps/fieldwork/harness/runner.h"
#include "platform/core/scene.h"
#include "platform/core/ui/layout_check.h"
#include "platform/core/world.h"
#include "platform/device/device.h"

namespace fw::app {

namespace {

struct Size {
    int width, height;
};
constexpr Size kSizes[] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {1024, 768}};
constexpr double kSettleSeconds = 1;

// An empty path succeeds with no names, so no failure is excused. The comment is cut before the
// ends are trimmed: "Main Menu  # later" gives "Main Menu", with its inner space kept. Blank lines
// are skipped and a repeated name counts once.
bool readAllowList(const std::string& path, std::set<std::string>& names, std::string& error) {
    if (path.empty()) return true;
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the allow-list " + path;
        return false;
    }
    for (std::string line; std::getline(in, line);) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        auto b = line.find_first_not_of(" \t\r");
        if (b == std::string::npos) continue;
        auto e = line.find_last_not_of(" \t\r");
        names.insert(line.substr(b, e - b + 1));
    }
    return true;
}

class TempFolder {
  public:
    TempFolder() {
        std::error_code ec;
        // mkdtemp writes the chosen name over the X's, so it needs a writable buffer. When it
        // fails, path stays empty and the destructor removes nothing.
        std::string pattern =
            (std::filesystem::temp_directory_path(ec) / "fieldwork-layout-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) path = made;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

// ran tells the two meanings of loadError apart: when false, it says why the child gave no result;
// when true, it is the scene's own load error.
struct CheckResult {
    bool ran = false;
    std::string loadError;
    std::vector<LayoutIssue> issues;
};

// The game keeps class-wide state for the whole process, as on the phone, so every scene and
// size is checked in a process of its own: a fresh launch each, whatever the one before did.
// The child sends its findings as lines of tab-separated fields: "E" and the load error, or "I",
// kind, path and detail per issue.
CheckResult checkInChild(const harness::RunOptions& options, const BuildEntry& scene, Size size,
                         std::ostream& out, std::ostream& err) {
    CheckResult result;
    int fds[2];
    if (pipe(fds) != 0) {
        result.loadError = "no pipe";
        return result;
    }
    // fork copies unwritten stream buffers too, and text left in them could come out once from
    // each process.
    out.flush();
    err.flush();
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        result.loadError = "no process";
        return result;
    }
    if (pid == 0) {
        close(fds[0]);
        harness::RunOptions o = options;
        TempFolder data;
        o.dataDir = data.path;
        o.quiet = true;
        std::string lines;
        harness::RunHooks hooks;
        hooks.play = [&](World& world) {
            // The size is set before the load, so the scene starts out with it. The load is
            // asynchronous, so its error is read only after the settling time.
            world.device().setScreenSize(size.width, size.height);
            auto op = world.loadSceneAsync(std::to_string(scene.index), LoadMode::Single);
            world.runFor(kSettleSeconds);
            if (!op->error.empty()) {
                lines += "E\t" + op->error + "\n";
                return 0;
            }
            for (const LayoutIssue& i : checkLayout(world))
                lines += "I\t" + i.kind + "\t" + i.path + "\t" + i.detail + "\n";
            return 0;
        };
        harness::runHeadless(o, out, err, hooks);
        // write may take only part of the data; the loop carries on from what was accepted.
        for (std::size_t done = 0; done < lines.size();) {
            ssize_t n = write(fds[1], lines.data() + done, lines.size() - done);
            if (n <= 0) break;
            done += std::size_t(n);
        }
        close(fds[1]);
        // _Exit does not flush the streams and skips the exit handlers inherited from the parent,
        // so the run's output is pushed out first.
        out.flush();
        err.flush();
        std::_Exit(0);
    }
    // The read loop ends only once no write end is open; the parent's own copy would keep it
    // waiting forever.
    close(fds[1]);
    std::string text;
    char buf[4096];
    // Reading comes before waitpid: a child with more output than the pipe holds blocks in write,
    // and a parent already waiting for its exit would never empty the pipe.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, std::size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        result.loadError = "the check's process ended abnormally";
        return result;
    }
    result.ran = true;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> f;
        // Splits at tabs and keeps empty fields, so three tabs give four entries. Even a line
        // without a tab gives one, which makes f[0] valid below.
        for (std::size_t b = 0;;) {
            std::size_t e = line.find('\t', b);
            f.push_back(line.substr(b, e == std::string::npos ? std::string::npos : e - b));
            if (e == std::string::npos) break;
            b = e + 1;
        }
        if (f[0] == "E" && f.size() >= 2) result.loadError = f[1];
        if (f[0] == "I" && f.size() >= 4) result.issues.push_back({f[1], f[2], f[3]});
    }
    return result;
}

}  // namespace

int runLayoutCheck(const harness::RunOptions& options, std::ostream& out, std::ostream& err) {
    std::set<std::string> allowed;
    std::string error;
    if (!readAllowList(options.layoutAllow, allowed, error)) {
        err << "fieldwork: " << error << "\n";
        return 2;
    }
    // The build list, read once from a world of its own.
    std::vector<BuildEntry> scenes;
    {
        harness::RunOptions o = options;
        TempFolder data;
        o.dataDir = data.path;
        o.quiet = true;
        harness::RunHooks hooks;
        hooks.play = [&](World& world) {
            scenes = world.buildList();
            return 0;
        };
        harness::runHeadless(o, out, err, hooks);
    }
    if (scenes.empty()) {
        err << "fieldwork: no scenes to check\n";
        return 2;
    }
    // Counts failing sizes per scene name. Only a name's presence matters below, so one bad size
    // out of four fails the scene.
    std::map<std::string, int> failures;
    for (const BuildEntry& scene : scenes) {
        for (Size size : kSizes) {
            std::string at = scene.name + " at " + std::to_string(size.width) + "x" +
                             std::to_string(size.height);
            CheckResult r = checkInChild(options, scene, size, out, err);
            if (!r.ran) {
                out << at << ": the check did not run (" << r.loadError << ")\n";
                ++failures[scene.name];
                continue;
            }
            if (!r.loadError.empty()) {
                out << at << ": does not load: " << r.loadError << "\n";
                ++failures[scene.name];
                continue;
            }
            out << at << ": "
                << (r.issues.empty() ? "ok" : std::to_string(r.issues.size()) + " issues") << "\n";
            for (const LayoutIssue& i : r.issues)
                out << "  " << i.kind << ": " << i.path << ": " << i.detail << "\n";
            if (!r.issues.empty()) ++failures[scene.name];
        }
    }
    int status = 0;
    for (const BuildEntry& scene : scenes) {
        bool failed = failures.count(scene.name) > 0;
        bool allow = allowed.count(scene.name) > 0;
        // Only a failure outside the allow-list sets the status. A listed scene that passes gets a
        // reminder but does not fail the check.
        if (failed && !allow) {
            out << "layout check: " << scene.name << " fails\n";
            status = 1;
        } else if (failed) {
            out << "layout check: " << scene.name << " fails (allowed by " << options.layoutAllow
                << ")\n";
        } else if (allow) {
            out << "layout check: " << scene.name << " passes: take it off " << options.layoutAllow
                << "\n";
        }
    }
    out << "layout check: " << (status == 0 ? "passed" : "failed") << "\n";
    return status;
}

}  // namespace fw::app
