#include "apps/fieldwork/layout_check_run.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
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
    std::map<std::string, int> failures;
    for (const BuildEntry& scene : scenes) {
        for (Size size : kSizes) {
            harness::RunOptions o = options;
            TempFolder data;
            o.dataDir = data.path;
            o.quiet = true;
            o.offline = true;
            std::vector<LayoutIssue> issues;
            std::string loadError;
            harness::RunHooks hooks;
            hooks.play = [&](World& world) {
                world.device().setScreenSize(size.width, size.height);
                auto op = world.loadSceneAsync(std::to_string(scene.index), LoadMode::Single);
                world.runFor(kSettleSeconds);
                loadError = op->error;
                if (loadError.empty()) issues = checkLayout(world);
                return 0;
            };
            harness::runHeadless(o, out, err, hooks);
            std::string at = scene.name + " at " + std::to_string(size.width) + "x" +
                             std::to_string(size.height);
            if (!loadError.empty()) {
                out << at << ": does not load: " << loadError << "\n";
                ++failures[scene.name];
                continue;
            }
            out << at << ": " << (issues.empty() ? "ok" : std::to_string(issues.size()) + " issues")
                << "\n";
            for (const LayoutIssue& i : issues)
                out << "  " << i.kind << ": " << i.path << ": " << i.detail << "\n";
            if (!issues.empty()) ++failures[scene.name];
        }
    }
    int status = 0;
    for (const BuildEntry& scene : scenes) {
        bool failed = failures.count(scene.name) > 0;
        bool allow = allowed.count(scene.name) > 0;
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
