#pragma once
// Screenshots at given moments of a run: each is taken after the drawing step of the first
// frame that starts at or after its time (real seconds since the start), and any the run did
// not reach are taken of the final state when it ends.

#include <functional>
#include <string>
#include <vector>

namespace fw {
class World;
}

namespace fw::window {

class ScreenshotSchedule {
  public:
    void add(double time, std::string path);  // Kept in time order (equal times as added).
    bool empty() const { return shots_.empty(); }

    void afterDraw(World& world);  // Takes the shots that are due.
    void finish(World& world);     // Takes the rest.

    std::size_t taken() const { return taken_; }
    // When set, each shot shows the debug overlay with these lines.
    std::function<std::vector<std::string>(World&)> overlay;
    const std::vector<std::string>& errors() const { return errors_; }

  private:
    struct Shot {
        double time;
        std::string path;
    };
    void take(World& world, const Shot& shot);

    std::vector<Shot> shots_;
    std::size_t next_ = 0;
    std::size_t taken_ = 0;
    std::vector<std::string> errors_;
};

}  // namespace fw::window
