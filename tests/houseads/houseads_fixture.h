#pragma once
// A world on the game's own content with private streaming-assets and persistent-data folders,
// the house ads' and the ad subsystem's class-wide state at start-of-process values, and helpers
// that make pictures, GIF caches and served files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ads/mediation/ads_main_manager_controller.h"
#include "ads/mediation/house_ad_sources.h"
#include "houseads/fullscreen/fullinster_image_controller.h"
#include "houseads/fullscreen/fullinster_image_saver.h"
#include "houseads/fullscreen/startup_chain_link.h"
#include "houseads/gif/gif_cache_writer.h"
#include "houseads/gif/my_gif_handler.h"
#include "houseads/house_ad_unattended_close.h"
#include "platform/core/class_state.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/image/texture.h"
#include "startup/config/quorvane_ads.h"

namespace fw::test {

// A picture of one colour with a marker pixel, so that frames are told apart.
inline std::shared_ptr<Texture> picture(int w, int h, Rgba8 colour) {
    auto t = std::make_shared<Texture>(w, h);
    t->fill(colour);
    t->setPixel32(0, 0, {255, 255, 255, 255});
    return t;
}

class HouseAdsTest : public ::testing::Test {
  protected:
    HouseAdsTest() {
        fw::restoreClassState();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "data");
        std::filesystem::create_directories(dir_ / "streaming");
        std::filesystem::create_directories(dir_ / "streaming" / "served");
        makeWorld();
    }
    ~HouseAdsTest() override {
        world_.reset();
        fw::restoreClassState();
        std::filesystem::remove_all(dir_);
    }

    // A fresh world on the same folders: the next run of the game on the same device. With a
    // content folder, on that content instead of the game's.
    void makeWorld(const std::string& contentDir = {}) {
        world_.reset();
        WorldConfig config;
        if (!contentDir.empty()) config.contentDir = contentDir;
        config.dataDir = (dir_ / "data").string();
        config.streamingDir = (dir_ / "streaming").string();
        world_ = std::make_unique<World>(std::move(config));
    }

    World& world() { return *world_; }
    std::filesystem::path folder() const { return dir_; }
    std::string dataDir() const { return (dir_ / "data").string(); }
    std::string dataFile(const std::string& name) const { return (dir_ / "data" / name).string(); }
    // A file the content holds, and its address: a path inside the streaming assets, which the
    // HTTP client reads like a download.
    std::string serve(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(dir_ / "streaming" / "served" / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return "served/" + name;
    }
    // The address of a file nobody holds: every request for it fails.
    static std::string missing(const std::string& name) { return "served/gone/" + name; }
    // The address of a served file as the full-screen saver and the icons request it (they take
    // addresses as they are).
    std::string streamingPath(const std::string& address) const {
        return (dir_ / "streaming" / address).string();
    }

    // The cache of a GIF of `package` as the handler writes it: n frames of w x h.
    void cacheGif(const std::string& package, const std::vector<float>& delays, int w = 8,
                  int h = 6) {
        houseads::GifDescription d{package, 0, static_cast<int>(delays.size()), w, h, delays};
        std::vector<std::shared_ptr<const Texture>> frames;
        for (std::size_t k = 0; k < delays.size(); ++k)
            frames.push_back(picture(w, h, {static_cast<std::uint8_t>(20 * k), 90, 160, 255}));
        ASSERT_TRUE(
            houseads::writeGifCache(houseads::gifCacheBase(dataDir(), package), d, frames).empty());
    }

    void run(double seconds) { world_->runFor(seconds); }
    void frames(std::uint64_t n) { world_->runFrames(n); }

    std::size_t mark() const { return world_->log().lines().size(); }
    int count(const std::string& line, std::size_t from = 0) const {
        return world_->log().count(line, from);
    }
    bool logged(const std::string& line, std::size_t from = 0) const {
        return world_->log().contains(line, from);
    }

  private:
    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() /
        ("fw_houseads_" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) +
         "_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::unique_ptr<World> world_;
};

}  // namespace fw::test
