// The showroom shows each vehicle as the model the player drives in a level, not a stand-in
// shape: the vehicle screen's names and the models on the display spots go together.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/render/mesh_filter.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"
#include "platform/device/device.h"

namespace fw {
namespace {

class ShowroomModelsTest : public ::testing::Test {
  protected:
    std::filesystem::path data_ =
        std::filesystem::temp_directory_path() / ("fw_showroom_" + std::to_string(::getpid()));
    World world{[this] {
        WorldConfig c;
        c.contentDir = FW_CONTENT_DIR;
        c.dataDir = data_.string();
        return c;
    }()};

    ShowroomModelsTest() { world.device().setReachability(Reachability::NotReachable); }
    ~ShowroomModelsTest() override { std::filesystem::remove_all(data_); }
};

TEST_F(ShowroomModelsTest, EachDisplaySpotShowsTheModelOfItsVehicle) {
    struct Spot {
        const char* path;
        const char* model;
    };
    // In the order of the vehicle screen: Tractor, Wheat harvester, Big tractor, Corn harvester.
    const Spot spots[] = {{"ShipPositions/Ship0/Model", "Tractor"},
                          {"ShipPositions/Ship1/Model", "WheatHarvester"},
                          {"ShipPositions/Ship2/Model", "Tractor"},
                          {"ShipPositions/Ship3/Model", "CornHarvester"}};
    world.loadScene("MainMenu");
    world.runFrames(2);
    ASSERT_EQ(world.activeScene()->name(), "MainMenu");
    for (const Spot& spot : spots) {
        GameObject* model = world.find(spot.path);
        ASSERT_TRUE(model) << spot.path;
        std::vector<std::string> meshes;
        for (MeshFilter* m : model->getComponentsInChildren<MeshFilter>(true))
            meshes.push_back(m->mesh);
        EXPECT_EQ(meshes, std::vector<std::string>{spot.model}) << spot.path;
    }
}

}  // namespace
}  // namespace fw
