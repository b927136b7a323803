// The game run in a window (SDL's offscreen video driver, so no display is needed): a
// screenshot taken while the window draws the 3D world too, and the game's own quit.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/image/texture.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs the game windowed with `args` (and `extraEnv`, NAME=VALUE entries); its exit status, or
// -1 when it did not exit (a crash).
int runWindowed(std::vector<std::string> args, const std::vector<std::string>& extraEnv = {}) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string v = *e;
        if (v.rfind("SDL_", 0) != 0 && v.rfind("DISPLAY=", 0) != 0 &&
            v.rfind("WAYLAND_DISPLAY=", 0) != 0 && v.rfind("FW_RENDERER=", 0) != 0)
            env.push_back(v);
    }
    env.push_back("SDL_VIDEODRIVER=offscreen");
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    args.insert(args.begin(), {FW_FIELDWORK_BINARY, "--offline", "--quiet", "--mute"});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -2;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Patch {
    double meanGreenStep = 0;  // Mean |green difference| of horizontal neighbours.
    double red = 0, green = 0, blue = 0;
};

// Colour and roughness of the rectangle [x0, x1) x [y0, y1), in fractions of the picture.
Patch measure(const fw::Texture& t, double x0, double x1, double y0, double y1) {
    Patch p;
    long n = 0;
    for (int y = int(y0 * t.height()); y < int(y1 * t.height()); ++y) {
        for (int x = int(x0 * t.width()); x + 1 < int(x1 * t.width()); ++x) {
            fw::Rgba8 a = t.getPixel32(x, y), b = t.getPixel32(x + 1, y);
            p.meanGreenStep += std::abs(int(a.g) - int(b.g));
            p.red += a.r;
            p.green += a.g;
            p.blue += a.b;
            ++n;
        }
    }
    if (n > 0) {
        p.meanGreenStep /= double(n);
        p.red /= double(n);
        p.green /= double(n);
        p.blue /= double(n);
    }
    return p;
}

fs::path freshDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A wide screenshot while the window draws the shaded world. SDL probing a GL context of its
// own for the window surface took the world's context away (a crash, or textures read as
// static); the environment asking SDL for that probe must not bring it back.
TEST(WindowedRun, AWideScreenshotShowsTheLevelWithCleanGround) {
    fs::path dir = freshDir("fw-windowed-shot");
    const std::string shot = (dir / "wide.png").string();
    ASSERT_EQ(runWindowed({"--script", FW_SCENARIO_DIR "/window/level_in_progress.fws", "--size",
                           "2400x1080", "--screenshot", "6.5", shot},
                          {"SDL_FRAMEBUFFER_ACCELERATION=1"}),
              0);
    std::ifstream in(shot, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    fw::Texture picture;
    ASSERT_TRUE(picture.loadImage(bytes)) << shot << " is not a picture";
    EXPECT_EQ(picture.width(), 2400);
    EXPECT_EQ(picture.height(), 1080);
    // Grass right of the field, below the objective text: green, and smooth from pixel to
    // pixel (static jumps by tens of levels between neighbours).
    Patch grass = measure(picture, 0.78, 0.95, 0.30, 0.38);
    EXPECT_GT(grass.green, grass.red + 20);
    EXPECT_GT(grass.green, grass.blue + 20);
    EXPECT_LT(grass.meanGreenStep, 10) << "the ground is noise";
    fs::remove_all(dir);
}

// Exit, then Yes, in the main menu ends a windowed run with success; the scenario's last line
// would fail if the run went on.
TEST(WindowedRun, TheExitDialogsYesEndsTheRun) {
    EXPECT_EQ(runWindowed({"--script", FW_SCENARIO_DIR "/menu/exit_yes_quits.fws"}), 0);
}

}  // namespace
