/*
 * Runs the settings panel, the exit dialog and the outgoing links of the main menu. The two
 * steering toggles repaint both pictures through showPicture, which works out from the sprite name
 * whether a picture is the chosen one, and then store the choice under `controlUsed`. The sound
 * switch derives its new state from the listener's volume and copies it to the slider, the stored
 * preference and the on/off objects. The exit dialog reports each answer to analytics and brings
 * ads up or down around itself.
 */
#include <string>
#include <string_view>

#include "ads/analytics/custom_analytics.h"
#include "ads/callpoints/ad_calling_helper.h"
#include "ads/callpoints/ad_load_warning.h"
#include "ads/mediation/ads_main_manager_controller.h"
#include "gameplay/level/level_manager.h"
#include "menu/ui_handler.h"
#include "platform/core/audio/audio_listener.h"
#include "platform/core/game_object.h"
#include "platform/core/ui/image.h"
#include "platform/core/ui/slider.h"
#include "platform/core/ui/text.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/prefs/preferences.h"
#include "startup/config/agame_utils.h"

namespace {

// The steering pictures are named sprites with no picture behind them in the shipped content,
// so the chosen one also shows in the bright green of the sound switch's "On" with a tick
// before its label, and the other in grey.
constexpr fw::Color kChosenTint{0.2f, 0.7f, 0.3f, 1};
constexpr fw::Color kOtherTint{0.3f, 0.3f, 0.3f, 0.95f};
// The trailing space belongs to the mark, so adding or erasing it leaves the label's own text
// untouched.
constexpr std::string_view kChosenMark = "\u2713 ";

// The length test must come first: the sizes are unsigned, so a text shorter than `end` would wrap
// the subtraction to a huge position.
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// An old mark is removed before a new one is added, so choosing the same picture twice still
// leaves one tick. The erased length counts bytes, as `text` does.
void markLabel(const fw::Image& image, bool chosen) {
    fw::Text* label = image.gameObject().getComponentInChildren<fw::Text>(true);
    if (!label) return;
    std::string text = label->text;
    if (text.starts_with(kChosenMark)) text.erase(0, kChosenMark.size());
    label->text = chosen ? std::string(kChosenMark) + text : text;
}

// The state is read from the name: a sprite ending in "_off" is drawn grey, any other green with a
// tick. The names in DragOff and TiltOff therefore need that ending.
void showPicture(const fw::Ref<fw::Image>& image, const std::string& sprite) {
    if (fw::Image* i = image.get()) {
        bool chosen = !endsWith(sprite, "_off");
        i->setSprite(nullptr, sprite);
        i->color = chosen ? kChosenTint : kOtherTint;
        markLabel(*i, chosen);
    }
}

std::string pictureName(const fw::Ref<fw::Image>& image) {
    fw::Image* i = image.get();
    return i ? i->sprite : std::string();
}

}  // namespace

void UI_Handler::OnSettingOpen() {
    showPanel(0, false);
    showPanel(5, true);
}

void UI_Handler::showSteering(bool tilt) {
    showPicture(Drag, tilt ? DragOff : DragOn);
    showPicture(Tilt, tilt ? TiltOn : TiltOff);
}

void UI_Handler::OnSettingBack() {
    showPanel(5, false);
    showPanel(0, true);
}

void UI_Handler::ToggleSound() {
    // Any volume above 0 counts as on. From 0.4 the switch goes to 0, and the next press gives 1,
    // not 0.4.
    bool wasOn = fw::AudioListener::volume > 0;
    float volume = wasOn ? 0.0f : 1.0f;
    fw::AudioListener::volume = volume;
    if (fw::Slider* slider = soundSlider.get()) slider->setValue(volume);
    // The stored value is inverted: 1 means the sound is off.
    world().prefs().setInt(Level_Manager::isSound_Disable, wasOn ? 1 : 0);
    setActive(soundOff, wasOn);
    setActive(soundOn, !wasOn);
}

void UI_Handler::ToggleDrag() {
    showPicture(Drag, DragOn);
    showPicture(Tilt, TiltOff);
    // Logged after the repaint, so the line carries the new sprite names.
    world().log().info("Drag Pressed " + pictureName(Drag) + " " + pictureName(Tilt));
    // 0 stands for drag and 1, stored by ToggleTilt, for tilt.
    world().prefs().setInt(controlUsed, 0);
}

void UI_Handler::ToggleTilt() {
    showPicture(Drag, DragOff);
    showPicture(Tilt, TiltOn);
    world().log().info("Tilt Pressed " + pictureName(Drag) + " " + pictureName(Tilt));
    world().prefs().setInt(controlUsed, 1);
}

void UI_Handler::OnExitClick() {
    world().log().info("In exit");
    setActive(exitDialog, true);
    CustomAnalytics::logLevelStarted("OnExit", "MainMenu");
    if (AdLoadWarning* overlay = AdLoadWarning::Instance().get())
        overlay->CallAdWarning(AdsMainManagerController::AdType::EXIT);
}

void UI_Handler::OnYes() {
    CustomAnalytics::logLevelStarted("OnExit", "Yes");
    world().log().info("Application.Quit");
    quitRequested = true;
    world().device().quit();
}

void UI_Handler::OnNo() {
    CustomAnalytics::logLevelStarted("OnExit", "No");
    // Either ad object may be absent; its step is then skipped and the dialog still closes.
    if (AdCallingHelper* helper = AdCallingHelper::AdCallingHelper_ins.get())
        helper->HideBigBanner();
    if (AdsMainManagerController* ads = AdsMainManagerController::live()) ads->Load_Banner_Ad();
    setActive(exitDialog, false);
}

void UI_Handler::OnMoreApps() {
    CustomAnalytics::logLevelStarted("MainMenu", "More");
    AGameUtils::moreAppsLink();
}

void UI_Handler::OnRateUs() {
    CustomAnalytics::logLevelStarted("MainMenu", "RateUS");
    AGameUtils::rateUsLink();
}
