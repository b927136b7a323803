/*
 * Ties each authored key to the member that holds its value, with one describe per record.
 * Level_Objects names light_setting, which is itself a described record. The keys are plain
 * strings, so renaming a member does not rename its key.
 */
#include "gameplay/level/level_objects.h"

void LightSettings::describe(fw::RecordBuilder<LightSettings>& r) {
    r.field("SkyColor", &LightSettings::SkyColor);
    r.field("EquatorColor", &LightSettings::EquatorColor);
    r.field("GroundColor", &LightSettings::GroundColor);
    r.field("Skybox", &LightSettings::Skybox);
    r.field("DirectionalLight", &LightSettings::DirectionalLight);
}

void Level_Objects::describe(fw::RecordBuilder<Level_Objects>& r) {
    r.field("light_setting", &Level_Objects::light_setting);
    r.field("EnvObject", &Level_Objects::EnvObject);
    r.field("player_SpawnPoint", &Level_Objects::player_SpawnPoint);
    r.field("levelTime", &Level_Objects::levelTime);
}

void UI_Banner::describe(fw::RecordBuilder<UI_Banner>& r) {
    r.field("banner", &UI_Banner::banner);
    r.field("msg", &UI_Banner::msg);
}
