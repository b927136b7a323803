#include "platform/core/scene_load_job.h"

#include <algorithm>
#include <exception>

#include "platform/core/world.h"

namespace fw {

SceneLoadJob::SceneLoadJob(World& world, std::string path)
    : world_(world), path_(std::move(path)), task_([this](SteppedTask&) {
          try {
              std::string error;
              if (!buildSceneFile(world_, path_, built_, error, this))
                  error_ = error.empty() ? path_ + ": does not load" : error;
          } catch (const SteppedTask::Cancelled&) {
              throw;
          } catch (const std::exception& e) {
              error_ = path_ + ": " + e.what();
          }
      }) {}

SceneLoadJob::~SceneLoadJob() {
    if (finished() && ok() && !taken_)
        for (GameObject* r : built_.roots) world_.discard(*r);
}

bool SceneLoadJob::step(std::size_t work) {
    if (finished()) return true;
    ++steps_;
    return task_.resume(work);
}

void SceneLoadJob::spend(std::size_t work) {
    done_ += work;
    task_.spend(work);
}

void SceneLoadJob::expect(std::size_t work) {
    expected_ += work;
}

float SceneLoadJob::fraction() const {
    if (finished()) return 1;
    // Estimates fall short at times (a file costs more than its size says): the share then
    // waits just short of the whole until the build ends.
    float share = expected_ == 0 ? 0 : static_cast<float>(done_) / static_cast<float>(expected_);
    shown_ = std::max(shown_, std::min(share, 0.95f));
    return shown_;
}

BuiltObjects SceneLoadJob::take() {
    taken_ = true;
    return std::move(built_);
}

}  // namespace fw
