/*
 * Registers the class-wide volume and pause switch as static fields.
 */
#include "platform/core/audio/audio_listener.h"

#include "platform/core/register.h"

namespace fw {

FW_REGISTER(AudioListener, "AudioListener") {
    r.staticField("volume", &AudioListener::volume);
    r.staticField("pause", &AudioListener::pause);
}

}  // namespace fw
