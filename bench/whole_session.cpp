// A whole session, headless at the 1/60 s step, as a player's first launch goes: the consent,
// the online boot on the sample content (served in-process by the content server on a port the
// system picks), the start-up ads, the main menu, all ten levels played by the autopilot with
// the loads between them, and back to the menu.
//
//   build/release/bench/bench_whole_session --benchmark_repetitions=3
//
// Each frame's main-thread work is the world's frame minus its drawing hook (where a headless
// run settles its HTTP transfers), in this thread's CPU time, read by the frame profile at the
// frame's start and end and around the hook. Counters: the median, 99th percentile and longest
// frame in µs, the frames over 2 ms, and the peak resident memory (VmHWM, reset at the start)
// in MiB. Goals: no frame over 2 ms, median under 50 µs, peak under 64 MiB.
//
// /attributed:1 also charges every step to its causes, on the thread's CPU clock (exact under
// load, but about 0.7 µs a reading, so its frame figures run higher than /attributed:0's), and
// prints the frames over 1 ms with their three largest causes (/attributed:0 prints the frames
// over 2 ms, without causes). FW_SESSION_LOG=1 in the environment echoes the game's log.

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "apps/fieldwork/autopilot/level_player.h"
#include "apps/fieldwork/harness/script.h"
#include "apps/fieldwork/harness/session.h"
#include "apps/kzvtool/content/sample_content.h"
#include "apps/kzvtool/server/content_server.h"
#include "platform/core/world.h"
#include "platform/net/http.h"
#include "startup/boot/quorvanelocal.h"
#include "startup/cipher/pass_phrase.h"

namespace {

// A clock that never moves: the profile then measures whole frames only.
class StillClock final : public fw::WorkClock {
  public:
    std::int64_t nowNs() override { return 0; }
};

// The peak resident set since the last reset, in MiB.
double peakMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return -1;
}

void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The boot's consent, start-up ads and hand-off, then the menu's way into level 1.
constexpr const char* kToFirstLevel = R"(load 0
run 10f
click Canvas/ConsentScreen/UntickPanel/TickButton
click Canvas/ConsentScreen/TickPanel/OkButton
run 2f
expect scene Boot
run until log "loadnextscene" within 60s
run 500ms
expect scene MainMenu
run 2s
click Canvas/MainPanel/PlayButton
run 2f
click Canvas/LevelSelection/PlayButton
run 8s
expect scene GamePlay
)";

// A tap on the last level's menu button (an advert may cover it for a while).
constexpr const char* kTapMenu = R"(run 1s
click HUDCanvas/Panels/LevelEndPanel/EndMainMenuButton
run 3s
)";

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "fw-session-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) path = made;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

bool runScript(fw::harness::Session& session, const char* text, std::string label,
               std::string& error) {
    fw::harness::ScriptSyntaxError syntax;
    auto script = fw::harness::parseScript(text, label, syntax);
    if (!script) {
        error = label + ": syntax error";
        return false;
    }
    if (session.run(*script) != fw::harness::kPassed) {
        error = label + " did not pass";
        return false;
    }
    return true;
}

struct SessionFigures {
    double frames = 0, median = 0, p99 = 0, max = 0, over2ms = 0, peakMiB = 0;
};

// One session in this process; false with `error` when it did not get through.
bool playSession(bool attributed, SessionFigures& out, std::string& error) {
    TempDir dir;
    std::filesystem::create_directories(dir.path / "server");
    std::filesystem::create_directories(dir.path / "data");
    kzv::ContentServer server;
    if (!server.start((dir.path / "server").string(), "127.0.0.1", 0, nullptr)) {
        error = "the content server did not start";
        return false;
    }
    kzv::SampleContentOptions content;
    content.dir = dir.path;
    content.site.serverUrl = "http://127.0.0.1:" + std::to_string(server.port());
    content.site.gameId = std::string(kzv::kDefaultGameId);
    content.passPhrase = cipherPasswords();
    if (!kzv::writeSampleContent(content, nullptr, &error)) {
        error = "sample content: " + error;
        return false;
    }
    Quorvanelocal::connectivityCheckUrl = content.site.url("generate_204");
    // Nobody answers a house ad here: it closes after a show time, as in any stepped run.
    if (const fw::TypeInfo* t = fw::Registry::get().find("HouseAdUnattendedClose"))
        if (const fw::StaticFieldInfo* f = t->staticField("afterRealSeconds"))
            f->set(fw::Value(2.0));
    resetPeak();

    std::vector<fw::FrameRecord> slow;
    std::vector<double> work;
    std::ostringstream report;
    bool ok = true;
    {
        fw::WorldConfig config;
        config.streamingDir = (dir.path / "streaming").string();
        config.dataDir = (dir.path / "data").string();
        if (std::getenv("FW_SESSION_LOG")) config.echoLog = &std::cerr;
        fw::World world(std::move(config));
        // As the headless runner does: a frame ends once its transfers have finished.
        world.drawHook = [&world] {
            auto& http = world.http();
            for (http.poll(); http.inFlight() > 0; http.poll())
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        };
        fw::FrameProfile& profile = world.frameProfile();
        if (attributed)
            profile.start(std::make_unique<fw::ThreadCpuClock>());
        else
            profile.start(std::make_unique<StillClock>());
        profile.setFrameClock(std::make_unique<fw::ThreadCpuClock>());
        profile.addSink([&](const fw::FrameRecord& r) {
            work.push_back(r.workMicros);
            if (r.workMicros > (attributed ? 1000 : 2000)) slow.push_back(r);
        });

        fw::harness::Session session(world, report);
        ok = runScript(session, kToFirstLevel, "to the first level", error);
        fw::autopilot::LevelPlayer player(world);
        for (int level = 0; ok && level < 10; ++level) {
            if (level > 0 && !player.next(error)) ok = false;
            if (ok && !player.play(900).completed) {
                error = "level " + std::to_string(level + 1) + " was not completed";
                ok = false;
            }
        }
        for (int tap = 0; ok && tap < 30 && world.activeScene()->name() != "MainMenu"; ++tap)
            runScript(session, kTapMenu, "the menu button", error);
        if (ok && world.activeScene()->name() != "MainMenu") {
            error = "the last level's menu button never led to the menu: " + error;
            ok = false;
        }
        if (ok) world.runFor(2);
    }
    if (!ok) {
        error += "; " + report.str();
        return false;
    }
    std::sort(work.begin(), work.end());
    auto at = [&work](double q) {
        return work[static_cast<std::size_t>(q * double(work.size() - 1))];
    };
    out.frames = double(work.size());
    out.median = at(0.5);
    out.p99 = at(0.99);
    out.max = work.back();
    out.over2ms = double(work.end() - std::upper_bound(work.begin(), work.end(), 2000.0));
    out.peakMiB = peakMiB();
    for (const fw::FrameRecord& r : slow) {
        std::cerr << "frame " << r.frame << " at " << r.time << " s: " << r.workMicros << " us:";
        for (const fw::FrameCause& c : r.causes)
            std::cerr << " " << c.label() << " " << c.micros << " us;";
        std::cerr << "\n";
    }
    return true;
}

// Each session runs in a child process of its own: the game's class-wide state lives as long as
// its process (a second session in one process would find the boot done), and the peak memory
// is then that session's alone.
void BM_WholeSession(benchmark::State& state) {
    const bool attributed = state.range(0) != 0;
    for (auto _ : state) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        std::cout.flush();
        std::cerr.flush();
        pid_t child = fork();
        if (child == 0) {
            close(pipeFds[0]);
            SessionFigures f;
            std::string error;
            std::string message =
                playSession(attributed, f, error)
                    ? std::to_string(f.frames) + " " + std::to_string(f.median) + " " +
                          std::to_string(f.p99) + " " + std::to_string(f.max) + " " +
                          std::to_string(f.over2ms) + " " + std::to_string(f.peakMiB)
                    : "error " + error;
            std::cerr.flush();
            (void)!write(pipeFds[1], message.data(), message.size());
            close(pipeFds[1]);
            _exit(0);
        }
        close(pipeFds[1]);
        std::string message;
        char buf[4096];
        for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;)
            message.append(buf, std::size_t(n));
        close(pipeFds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (message.rfind("error ", 0) == 0 || message.empty()) {
            state.SkipWithError(message.empty() ? "the session's process died" : message.c_str());
            return;
        }
        SessionFigures f;
        std::istringstream in(message);
        in >> f.frames >> f.median >> f.p99 >> f.max >> f.over2ms >> f.peakMiB;
        state.counters["frames"] = f.frames;
        state.counters["median_us"] = f.median;
        state.counters["p99_us"] = f.p99;
        state.counters["max_us"] = f.max;
        state.counters["over_2ms"] = f.over2ms;
        state.counters["peak_MiB"] = f.peakMiB;
    }
}
BENCHMARK(BM_WholeSession)
    ->ArgName("attributed")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
