#include "apps/fieldwork/harness/runner.h"

#include "apps/fieldwork/harness/interruption.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <system_error>
#include <thread>

#include "apps/fieldwork/autopilot/level_player.h"
#include "apps/fieldwork/harness/session.h"
#include "apps/fieldwork/harness/state_dump.h"
#include "platform/core/class_state.h"
#include "platform/core/frame_report.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/net/http.h"

namespace fw::harness {

namespace {

// A fresh folder under the system's temporary folder, removed when this goes unless kept.
class TempDataDir {
  public:
    TempDataDir() {
        std::error_code ec;
        std::string pattern =
            (std::filesystem::temp_directory_path(ec) / "fieldwork-data-XXXXXX").string();
        if (ec) pattern = "/tmp/fieldwork-data-XXXXXX";
        if (char* made = mkdtemp(pattern.data())) path_ = made;
    }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;
    ~TempDataDir() {
        std::error_code ec;
        if (!path_.empty() && !keep) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    bool keep = false;

  private:
    std::string path_;
};

// The ad subsystem's mediation trace, reached by name: a build without it has no trace.
CallResult callTrace(const char* op, std::span<const Value> args = {}) {
    const TypeInfo* trace = Registry::get().find("MediationTrace");
    const StaticOpInfo* info = trace ? trace->staticOp(op) : nullptr;
    if (!info) return CallResult{false, "this build has no mediation trace", {}};
    return info->call(args);
}

// The stepped clock runs frames far faster than real time, so a transfer to a live server would
// be outrun by the frames waiting for it. Each frame of a headless run therefore ends only when
// the transfers in flight have finished (each bounded by its own time-outs): to the game a
// request completes in the frame after the one that made it, on every run alike.
void settleTransfers(HttpClient& http) {
    for (http.poll(); http.inFlight() > 0; http.poll())
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}

int runWorld(World& world, const RunOptions& o, std::ostream& out, std::ostream& err,
             const RunHooks& hooks) {
    if (!o.script.empty()) {
        Session session(world, err);
        return session.runFile(o.script);
    }
    if (o.autoplay) return autopilot::autoplayLevels(world, o.level, out, err);
    if (hooks.play) return hooks.play(world);
    if (world.buildList().empty()) {
        err << "fieldwork: no scenes to run: " << world.contentDir()
            << "/build.json is missing or empty\n";
        return kScriptError;
    }
    std::string first = std::to_string(world.buildList().front().index);
    auto op = world.loadSceneAsync(first, LoadMode::Single);
    if (o.frames) {
        world.runFrames(*o.frames);
    } else {
        world.runFor(o.seconds.value_or(kDefaultRunSeconds));
    }
    if (!op->error.empty()) {
        err << "fieldwork: the first scene did not load: " << op->error << "\n";
        return kScriptError;
    }
    if (!o.quiet)
        out << "fieldwork: ran " << world.time().unscaledTime << " s in " << world.time().frameCount
            << " frames; active scene " << world.activeScene()->name() << "\n";
    return kPassed;
}

// Sets a class-wide field by name, so a build without its subsystem runs too.
void setClassField(const char* type, const char* name, const Value& value) {
    const TypeInfo* info = Registry::get().find(type);
    const StaticFieldInfo* field = info ? info->staticField(name) : nullptr;
    if (field) field->set(value);
}

}  // namespace

int runHeadless(const RunOptions& o, std::ostream& out, std::ostream& err, const RunHooks& hooks) {
    std::unique_ptr<TempDataDir> temp;
    WorldConfig config;
    config.contentDir = o.contentDir;
    config.streamingDir = o.streamingDir;
    config.dataDir = o.dataDir;
    // A player's run keeps progress in the player's folder; a script or an autopilot run gets a
    // fresh one below.
    bool trial = !o.script.empty() || o.autoplay;
    if (config.dataDir.empty() && !trial) config.dataDir = defaultDataDir();
    if (config.dataDir.empty() && trial) {
        temp = std::make_unique<TempDataDir>();
        if (temp->path().empty()) {
            err << "fieldwork: cannot make a temporary data folder\n";
            return kScriptError;
        }
        temp->keep = o.keepData;
        config.dataDir = temp->path();
        if (o.keepData) err << "fieldwork: persistent data in " << config.dataDir << "\n";
    }
    const bool realTime = bool(hooks.clock);
    config.clock = realTime ? hooks.clock() : std::make_unique<SteppedClock>(o.step);
    config.echoLog = o.quiet ? nullptr : &out;

    // Every run starts from the start-of-process class-wide state, whatever a run before it in
    // this process left behind; what this run sets comes after.
    restoreClassState();

    // The trace file receives each record as its request ends, so a run that is cut short
    // still leaves every finished request behind.
    callTrace("Clear");
    if (!o.adTrace.empty()) {
        const Value path[] = {Value(o.adTrace)};
        CallResult opened = callTrace("OpenFile", path);
        if (!opened.ok || opened.value != Value(true)) {
            err << "fieldwork: --ad-trace " << o.adTrace << ": "
                << (opened.ok ? "cannot be written" : opened.error) << "\n";
            return kScriptError;
        }
    }
    std::unique_ptr<FrameReport> frameReport;
    if (!o.frameReport.empty()) {
        std::string error;
        frameReport = FrameReport::open(o.frameReport, {}, error);
        if (!frameReport) {
            err << "fieldwork: --frame-report " << error << "\n";
            return kScriptError;
        }
    }
    // Nobody answers a house ad in a stepped run: it closes itself after a show time, as the
    // sandbox networks' full-screen ads do. In the window the player closes it.
    if (!realTime) setClassField("HouseAdUnattendedClose", "afterRealSeconds", Value(2.0));
    if (!o.netCheckUrl.empty())
        setClassField("Quorvanelocal", "connectivityCheckUrl", Value(o.netCheckUrl));
    int status;
    {
        World world(std::move(config));
        world.device().setPlatform(o.platform);
        if (o.offline) world.device().setReachability(Reachability::NotReachable);
        if (frameReport) frameReport->attach(world);
        // On the real clock a frame must not wait for the network: transfers end when they end.
        world.drawHook = [&world, &hooks, realTime] {
            if (!realTime) settleTransfers(world.http());
            if (hooks.afterDraw) hooks.afterDraw(world);
        };
        try {
            status = runWorld(world, o, out, err, hooks);
        } catch (const Interrupted& stop) {
            // The world, its temporary folder and the dump still end as after a whole run.
            err << "fieldwork: stopped by " << stop.why << "\n";
            status = stop.status;
        }
        if (!o.dumpState.empty()) {
            std::string error;
            if (!writeState(world, o.dumpState, error)) {
                err << "fieldwork: " << error << "\n";
                if (status == kPassed) status = kScriptError;
            }
        }
        out.flush();
    }
    callTrace("CloseFile");
    if (frameReport) frameReport->finish();
    return status;
}

}  // namespace fw::harness
