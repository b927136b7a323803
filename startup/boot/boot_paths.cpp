/*
 * Builds the locations of shipped files from the world's streaming-assets path, either as a plain
 * path or as a URL.
 */
#include "startup/boot/boot_paths.h"

#include <filesystem>
#include <system_error>

#include "platform/core/world.h"
#include "platform/prefs/preferences.h"

std::string shippedFilePath(fw::World& world, std::string_view name) {
    return world.streamingAssetsPath() + "/" + world.prefs().getString("GameId") +
           std::string(name);
}

std::string streamingFileUrl(fw::World& world, std::string_view name) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::absolute(world.streamingAssetsPath(), ec);
    std::string path = (ec ? std::filesystem::path(world.streamingAssetsPath()) : base).string() +
                       "/" + std::string(name);
    if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');
    return "file://" + path;
}
