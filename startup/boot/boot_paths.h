#pragma once
// Where the boot scene finds the files shipped in the streaming assets.

#include <string>
#include <string_view>

namespace fw {
class World;
}

// Streaming-assets path + "/" + the "GameId" preference + name: the shipped file as a path.
std::string shippedFilePath(fw::World& world, std::string_view name);

// A file:// URL of streaming-assets path + "/" + name, made absolute, with one "/" between
// the scheme's "//" and the path.
std::string streamingFileUrl(fw::World& world, std::string_view name);
