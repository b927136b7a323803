#pragma once
// A scene file built over several frames for an asynchronous load: each step builds at most a
// slice of the file (parsing, objects, components, fields), and the built objects wait,
// detached, until the world places and activates them.

#include <cstddef>
#include <string>

#include "platform/core/scene_file.h"
#include "platform/core/stepped_task.h"

namespace fw {

class SceneLoadJob : private LoadPacer {
  public:
    SceneLoadJob(World& world, std::string path);
    // Unfinished work is ended and everything built so far, or built and never taken, is freed
    // without callbacks.
    ~SceneLoadJob() override;

    // Builds for at most about `work` units; true once the file is built or has failed.
    bool step(std::size_t work);
    bool finished() const { return task_.finished(); }
    bool ok() const { return finished() && error_.empty(); }
    const std::string& error() const { return error_; }  // Why the build failed.
    std::size_t steps() const { return steps_; }         // Steps taken so far.
    std::size_t spent() const { return done_; }          // Work done so far.
    // The share of the expected work done: rises with each step, below 1 until built.
    float fraction() const;
    // The built roots, once `ok()`; the caller owns them from now on.
    BuiltObjects take();

  private:
    void spend(std::size_t work) override;
    void expect(std::size_t work) override;

    World& world_;
    std::string path_;
    BuiltObjects built_;
    std::string error_;
    bool taken_ = false;
    std::size_t steps_ = 0;
    std::size_t done_ = 0;      // Work spent.
    std::size_t expected_ = 0;  // Work foreseen so far; grows as files and grids come up.
    mutable float shown_ = 0;   // The highest fraction reported, so it never goes back.
    // Last: destroyed first, so a cancelled build unwinds while the members it uses still live.
    SteppedTask task_;
};

}  // namespace fw
