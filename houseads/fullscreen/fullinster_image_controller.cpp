/*
 * Runs one full-screen house ad from the opening of its scene to its unloading. onStart hides the
 * banners and calls load_fullinters, which picks a URL from the list the saver has been caching;
 * the routine then reads the cached file or downloads the picture, decodes it over some frames and
 * hands it to showPicture. Failures on the way go through failed into on_CloseButton, so time and
 * the start-up chain resume there too. Closing and clicking share closed_, and whichever comes
 * first ends the ad.
 */
#include "houseads/fullscreen/fullinster_image_controller.h"

#include <exception>

#include "ads/adapters/ads_manager_main_menu.h"
#include "ads/callpoints/ad_calling_helper.h"
#include "ads/mediation/ads_main_manager_controller.h"
#include "ads/mediation/house_ad_sources.h"
#include "houseads/fullscreen/fullinster_image_saver.h"
#include "houseads/fullscreen/startup_chain_link.h"
#include "houseads/house_ad_files.h"
#include "platform/core/register.h"
#include "platform/core/render/renderer.h"
#include "platform/core/transform.h"
#include "platform/core/ui/image.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/image/picture_decoder.h"
#include "platform/net/http.h"
#include "startup/config/quorvane_ads.h"
#include "startup/transport/kzv_random.h"

using KzvAdSdk::QuorvaneAds;

void FullInster_ImageController::LinkHouseAdSources() {
    // The lambdas capture no object and read or write the statics when called, so linking again
    // from onStart as well as from the saver is harmless.
    HouseAdSources::homeAdOnScreen = [] { return HomeadIsShowing; };
    HouseAdSources::setLoadingScene = [](bool value) { isLoadingScene = value; };
}

void FullInster_ImageController::onStart() {
    LinkHouseAdSources();
    try {
        temp_addpackage.clear();
        if (AdsManagerMainMenu::IsBigBannerShowing)
            if (AdsManagerMainMenu* admob = AdsManagerMainMenu::live()) admob->hide_Big_banner();
        if (AdsMainManagerController* controller = AdsMainManagerController::live())
            controller->hide_Banner();
        float scale = 1;
        // The flag is used up here, so an ad opened later without setting it again is drawn at
        // full scale.
        if (isLoadingScene) {
            scale = 0.8f;
            isLoadingScene = false;
        }
        transform().setLocalScale({scale, scale, scale});
        load_fullinters();
    } catch (const std::exception&) {
        world().log().error("Ads Not Initialized");
        failed();
    }
}

void FullInster_ImageController::load_fullinters() {
    FuLLInster_ImageSaver* saver = FuLLInster_ImageSaver::live();
    const auto& list = QuorvaneAds::arlistfullinster;
    // Without a cached first picture the ad closes at once instead of making the player wait for a
    // download.
    if (!saver || !saver->is_firstAvailable || list.empty()) {
        failed();
        return;
    }
    // Until the saver has walked the whole list, only entry 0 is known to be cached: with five
    // entries and the saver still at the fourth, index is 0. After the walk the choice is random
    // over the list.
    const std::size_t index = saver->is_iterationdone ? kzvRandomIndex(list.size()) : 0;
    url = list[index];
    temp_addpackage = QuorvaneAds::GetProductName(url).value_or("");
    startRoutine(Get_FullScreenInstertitial(), "Get_FullScreenInstertitial");
}

fw::Routine FullInster_ImageController::Get_FullScreenInstertitial() {
    auto picture = std::make_shared<fw::Texture>();  // Filled by the decode, or never shown.
    const bool named = houseads::isPlainFileName(temp_addpackage);
    // The saver builds the path for its own downloads with the same function, so both must keep
    // using it for the cached file to be found.
    const std::string path =
        named ? FuLLInster_ImageSaver::cacheFile(world().persistentDataPath(), temp_addpackage)
              : std::string();
    if (named && houseads::fileExists(path)) {
        // Set before the decode ends; if the decode fails, failed clears it again through
        // on_CloseButton.
        HomeadIsShowing = true;
        const auto bytes = houseads::readFileBytes(path);
        auto decode = world().pictures().decode(bytes ? *bytes : std::vector<std::uint8_t>{});
        // The wait comes before the test, so at least one frame passes even when the decode is
        // already done.
        do co_await fw::wait::frame();
        while (!decode->done());
        // An unreadable file was handed to the decoder as an empty buffer, so bytes is tested as
        // well and counts as a failure.
        if (!bytes || !decode->moveInto(*picture)) {
            world().log().warning("House picture does not decode: " + path);
            failed();
            co_return;
        }
    } else {
        auto request = world().http().get(url);
        co_await fw::wait::request(request);
        if (!request->error().empty()) {
            world().log().info("this run");
            failed();
            co_return;
        }
        auto decode = world().pictures().decode(request->bytes());
        do co_await fw::wait::frame();
        while (!decode->done());
        if (!decode->moveInto(*picture)) {
            world().log().info("this run");
            failed();
            co_return;
        }
        HomeadIsShowing = true;
        // Written only after a successful decode, so this path does not cache a broken picture.
        // The result is not needed, since the picture is shown from memory either way.
        if (named) houseads::writeFileAtomically(path, request->bytes());
    }
    showPicture(std::move(picture));
}

void FullInster_ImageController::showPicture(std::shared_ptr<fw::Texture> picture) {
    world().log().info("The house picture is on screen");
    tempaddsprite = fw::Sprite::whole(picture, {0.5f, 0.5f}, 128.0f);
    // A UI image is preferred and a sprite renderer is the fallback; with neither component
    // nothing is drawn.
    if (auto* image = getComponent<fw::Image>()) {
        image->setEnabled(true);
        image->setSprite(tempaddsprite, temp_addpackage);
    } else if (auto* sprite = getComponent<fw::SpriteRenderer>()) {
        sprite->setEnabled(true);
        sprite->setSprite(tempaddsprite, temp_addpackage);
        sprite->material().shader = "Sprites/Default";
    }
}

void FullInster_ImageController::failed() {
    // If the ad was already closed, this call returns at once and only the deactivation below
    // takes effect.
    on_CloseButton();
    gameObject().setActive(false);
}

void FullInster_ImageController::on_CloseButton() {
    // A second press, or a failure reported after the close, stops here, so the chain is not
    // resumed twice and the scene is not unloaded twice.
    if (closed_) return;
    closed_ = true;
    try {
        world().setTimeScale(1);
        HomeadIsShowing = false;
        StartupChainLink::startupChain();
        StartupChainLink::nativePanel();
        StartupChainLink::startAppShown();
        if (AdsMainManagerController* controller = AdsMainManagerController::live())
            controller->raise_fullinster_crossbtn_Event();
        else
            AdsMainManagerController::crossbtn.raise(nullptr);
        // Without a live controller the event is raised directly with a null sender, so its
        // listeners still hear of the close.
        if (AdsManagerMainMenu::IsBigBannerShowing && AdCallingHelper::PanelActivate)
            if (AdsManagerMainMenu* admob = AdsManagerMainMenu::live()) admob->show_Big_banner();
    } catch (const std::exception&) {
        world().log().error("Ads Not Initialized");
    }
    // Outside the try block, so the ad scene is still unloaded when a step above throws a standard
    // exception.
    world().unloadSceneAsync("3");
}

void FullInster_ImageController::on_ClickAdButton() {
    if (closed_) return;
    // Shares the latch with on_CloseButton, so a click followed by a close ends the ad once.
    // Unlike the close button, this path does not raise the cross button event.
    closed_ = true;
    try {
        StartupChainLink::startupChain();
        StartupChainLink::startAppShown();
        HomeadIsShowing = false;
        StartupChainLink::nativePanel();
        world().setTimeScale(1);
        world().device().openURL(houseads::storeDetailsLink(temp_addpackage));
        if (AdsManagerMainMenu::IsBigBannerShowing && AdCallingHelper::PanelActivate)
            if (AdsManagerMainMenu* admob = AdsManagerMainMenu::live()) admob->show_Big_banner();
    } catch (const std::exception&) {
        world().log().error("Ads Not Initialized");
    }
    world().unloadSceneAsync("3");
}

FW_REGISTER(FullInster_ImageController, "FullInster_ImageController") {
    r.staticField("isLoadingScene", &FullInster_ImageController::isLoadingScene);
    r.staticField("HomeadIsShowing", &FullInster_ImageController::HomeadIsShowing);
    r.field("fullinster_key", &FullInster_ImageController::fullinster_key);
    r.field("url", &FullInster_ImageController::url);
    r.field("temp_addpackage", &FullInster_ImageController::temp_addpackage);
    r.op("load_fullinters", &FullInster_ImageController::load_fullinters);
    r.op("on_CloseButton", &FullInster_ImageController::on_CloseButton);
    r.op("on_ClickAdButton", &FullInster_ImageController::on_ClickAdButton);
    r.routine("Get_FullScreenInstertitial",
              &FullInster_ImageController::Get_FullScreenInstertitial);
}
