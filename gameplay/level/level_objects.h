#pragma once
// The per-level records the level manager is authored with: a level's environment and time
// limit, its lighting, and a banner with its text.

#include "platform/base/math.h"
#include "platform/core/codec.h"
#include "platform/core/handle.h"
#include "platform/core/render/material.h"
#include "platform/core/ui/text.h"

// The lighting of one level. The level manager applies it when the level starts: the three
// ambient colours become the class-wide ambient of the scene (Level_Manager::ambient*), and
// the level's sun (`DirectionalLight`, an object with a Light) is switched on while the suns of
// the other levels are switched off. `Skybox` is carried as data: the engine draws no skybox.
struct LightSettings {
    fw::Color SkyColor{0.5f, 0.5f, 0.5f, 1};
    fw::Color EquatorColor{0.4f, 0.4f, 0.4f, 1};
    fw::Color GroundColor{0.2f, 0.2f, 0.2f, 1};
    fw::Material Skybox;
    fw::ObjectRef DirectionalLight;
    static void describe(fw::RecordBuilder<LightSettings>& r);
};

// One level: the content that belongs to it only, where the player starts (data only) and its
// time limit in seconds.
struct Level_Objects {
    LightSettings light_setting;
    fw::ObjectRef EnvObject;
    fw::ObjectRef player_SpawnPoint;
    float levelTime = 0;
    static void describe(fw::RecordBuilder<Level_Objects>& r);
};

// A banner object and the text element it shows.
struct UI_Banner {
    fw::ObjectRef banner;
    fw::Ref<fw::Text> msg;
    static void describe(fw::RecordBuilder<UI_Banner>& r);
};
