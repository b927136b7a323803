/*
 * Fills an advert slot with a GIF or switches to its substitute object, decided anew at each
 * enabling. The GIF comes from the live handler; while the handler's store is empty it returns
 * none but remembers the view and serves it later, so the slot stays enabled. Taps are passed to
 * the view.
 */
#include "houseads/gif/muni_gif.h"

#include "ads/mediation/ads_main_manager_controller.h"
#include "houseads/gif/my_gif_handler.h"
#include "platform/core/register.h"
#include "platform/core/ui/button.h"
#include "platform/core/world.h"
#include "startup/config/quorvane_ads.h"

using KzvAdSdk::QuorvaneAds;

void MUni_Gif::onCreate() {
    if (!gifImageView) gifImageView = getComponent<GifImageView>();
    // The tap is wired just when the button has no authored click, so one tap does not act twice.
    // The listener goes through a Ref, as it may outlive this component.
    if (auto* button = getComponent<fw::Button>(); button && button->onClick.empty()) {
        fw::Ref<MUni_Gif> self = this;
        button->listeners.add([self] {
            if (MUni_Gif* gif = self.get()) gif->OnGifaddicon();
        });
    }
}

void MUni_Gif::onEnable() {
    if (QuorvaneAds::isBackFilledEnabled && !QuorvaneAds::arlistgif.empty()) {
        GifImageView* view = gifImageView.get();
        MyGifHandler* handler = MyGifHandler::live();
        if (view && handler)
            if (auto gif = handler->GetRandomGif(*view)) view->DisplayMyGif(gif);
        return;
    }
    if (fw::GameObject* other = switchAdicon.get()) other->setActive(true);
    gameObject().setActive(false);
}

void MUni_Gif::OnGifaddicon() {
    if (GifImageView* view = gifImageView.get()) view->OnGifClick();
}

void MUni_Gif::OnSceneExitbtn() {
    // Without a live controller the event is raised directly with a null argument, so the closing
    // is still announced.
    if (AdsMainManagerController* controller = AdsMainManagerController::live())
        controller->raise_fullinster_crossbtn_Event();
    else
        AdsMainManagerController::crossbtn.raise(nullptr);
    world().unloadSceneAsync("2");
}

FW_REGISTER(MUni_Gif, "MUni_Gif") {
    r.field("gifImageView", &MUni_Gif::gifImageView);
    r.field("switchAdicon", &MUni_Gif::switchAdicon);
    r.op("OnGifaddicon", &MUni_Gif::OnGifaddicon);
    r.op("OnSceneExitbtn", &MUni_Gif::OnSceneExitbtn);
}
