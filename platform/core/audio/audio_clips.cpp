/*
 * Keeps one process-wide map from clip name to length in seconds and registers the operations on
 * it, with clear as its class-state reset.
 */
#include "platform/core/audio/audio_clips.h"

#include <algorithm>
#include <map>

#include "platform/core/register.h"

namespace fw {

namespace {

// std::less<> lets find search with a string_view without building a string.
std::map<std::string, float, std::less<>>& table() {
    static std::map<std::string, float, std::less<>> t;
    return t;
}

// Takes a std::string, which has a codec to fill it from a Value.
float lengthOf(std::string clip) {
    return AudioClips::length(clip);
}

}  // namespace

FW_REGISTER(AudioClips, "AudioClips") {
    r.staticOp("setLength", &AudioClips::setLength);
    r.staticOp("length", &lengthOf);
    r.staticOp("clear", &AudioClips::clear);
    r.classStateReset({"lengths"}, &AudioClips::clear);
}

float AudioClips::length(std::string_view clip) {
    auto it = table().find(clip);
    return it == table().end() ? kDefaultLength : it->second;
}

void AudioClips::setLength(std::string clip, float seconds) {
    table()[std::move(clip)] = std::max(seconds, 0.0f);
}

void AudioClips::clear() {
    table().clear();
}

}  // namespace fw
