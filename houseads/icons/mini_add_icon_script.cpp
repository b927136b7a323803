/*
 * Shows the icon of a promoted package and, given a child slot, keeps replacing it with another by
 * a slide. onGui picks an address in one call and in a later one starts loading its picture from
 * the device or the network. For a swap, temporaryload_icon prepares the next icon while a timer
 * runs; whichever finishes second starts the slide. When do_transition ends it, rearrangethings
 * makes the next icon the current one and begins another round. The switch-prefixed package and
 * address belong to the next icon, tempaddpackage and miniicon_url to the one on show.
 */
#include "houseads/icons/mini_add_icon_script.h"

#include <algorithm>
#include <cmath>

#include "houseads/house_ad_files.h"
#include "platform/core/register.h"
#include "platform/core/render/mesh_filter.h"
#include "platform/core/render/renderer.h"
#include "platform/core/transform.h"
#include "platform/core/ui/button.h"
#include "platform/core/ui/image.h"
#include "platform/core/ui/rect_transform.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/net/http.h"
#include "startup/config/quorvane_ads.h"
#include "startup/transport/kzv_random.h"

using KzvAdSdk::QuorvaneAds;

namespace {

std::shared_ptr<const fw::Sprite> spriteOf(const std::shared_ptr<fw::Texture>& picture) {
    return fw::Sprite::whole(picture, {0.5f, 0.5f}, 128.0f);
}

}  // namespace

// Takes the file name without its last extension: "icons/com.a.b.png" gives "com.a.b". Text
// lacking a slash or a dot, such as a bare package name "com.a.b", comes back unchanged.
std::string MiniADdIcon_script::GetProductName(const std::string& address) {
    if (address.find('/') == std::string::npos || address.find('.') == std::string::npos)
        return address;
    std::string name = address.substr(address.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::optional<std::string> MiniADdIcon_script::pickAddress() const {
    if (world().device().isAndroid()) {
        // An empty list has no index to draw, so callers must handle an absent pick.
        if (QuorvaneAds::arlist.empty()) return std::nullopt;
        return QuorvaneAds::arlist[kzvRandomIndex(QuorvaneAds::arlist.size())];
    }
    return QuorvaneAds::getaddsurlpackage();
}

// The list's size counts on Android only, because pickAddress draws from arlist only there.
bool MiniADdIcon_script::hasListToShow() const {
    return QuorvaneAds::isBackFilledEnabled &&
           (!world().device().isAndroid() || !QuorvaneAds::arlist.empty());
}

std::string MiniADdIcon_script::cacheFile(const std::string& package) const {
    // The empty result tells the loaders to neither read nor write a cache file for this package;
    // the picture then comes from the network.
    if (!houseads::isPlainFileName(package)) return {};
    return world().persistentDataPath() + "/" + package + ".png";
}

// UI objects are placed by their anchored position, others by the transform. setLocalPosition
// makes the same choice, so a position read here can be written back there.
fw::Vec3 MiniADdIcon_script::localPosition() const {
    if (auto* rt = getComponent<fw::RectTransform>())
        return {rt->anchoredPosition.x, rt->anchoredPosition.y, transform().localPosition().z};
    return transform().localPosition();
}

void MiniADdIcon_script::setLocalPosition(fw::Vec3 p) {
    if (auto* rt = getComponent<fw::RectTransform>()) {
        rt->anchoredPosition = {p.x, p.y};
        return;
    }
    transform().setLocalPosition(p);
}

float MiniADdIcon_script::ownWidth() const {
    auto* rt = getComponent<fw::RectTransform>();
    return rt ? rt->size().x : 0.0f;
}

void MiniADdIcon_script::setOwnImageEnabled(bool enabled) {
    if (auto* image = getComponent<fw::Image>()) image->setEnabled(enabled);
    if (auto* sprite = getComponent<fw::SpriteRenderer>()) sprite->setEnabled(enabled);
}

void MiniADdIcon_script::onCreate() {
    // The listeners hold a handle and look the component up at each tap, so a tap that finds none
    // does nothing.
    fw::Ref<MiniADdIcon_script> self = this;
    if (auto* tap = getComponent<fw::Button>())
        tap->listeners.add([self] {
            if (MiniADdIcon_script* icon = self.get()) icon->OnMiniaddicon();
        });
    if (fw::GameObject* close = gameObject().find("CloseButton"))
        if (auto* button = close->getComponent<fw::Button>())
            button->listeners.add([self] {
                if (MiniADdIcon_script* icon = self.get()) icon->OnCrossbtn();
            });
}

// Without a mask over the slot, the next icon beside the one on show would always be seen: it
// shows only while it slides in.
void MiniADdIcon_script::setNextIconVisible(bool visible) {
    fw::GameObject* c = child.get();
    if (auto* next = c ? c->getComponent<fw::Image>() : nullptr) next->setEnabled(visible);
}

void MiniADdIcon_script::onStart() {
    checktransition = false;
    recursivecalls = 0;
    if (gameObject().transform().childCount() == 0) {
        // Swapping needs a child to hold the next icon, so without one it is turned off whatever
        // the field was set to.
        switchadicon = false;
    } else {
        child = &gameObject().transform().child(0).gameObject();
        setNextIconVisible(false);
        startMarker = localPosition();
        // The slide ends one slot width left of zero: a slot at x 0 that is 120 wide moves to
        // -120.
        endMarker = {-ownWidth(), startMarker.y, startMarker.z};
    }
    checkurl = false;
    checkshowadd = true;
    url.clear();
    tempaddpackage.clear();
    miniicon_url.clear();
    tempurl.clear();
    switchurl.clear();
    switchtempaddpackage.clear();
    // Hidden until showPicture has something to put in it.
    setOwnImageEnabled(false);
    // With no component to draw into, onGui takes the branch that only fills the cache.
    if (!getComponent<fw::Image>() && !getComponent<fw::MeshFilter>() &&
        !getComponent<fw::SpriteRenderer>())
        checkshowadd = false;
    if (!hasListToShow()) gameObject().setActive(false);
}

void MiniADdIcon_script::onEnable() {
    if (!hasListToShow()) {
        gameObject().setActive(false);
        return;
    }
    // No address has been taken up yet, so there is nothing to renew and onGui makes the first
    // pick.
    if (!checkurl) return;
    // A next icon that is already loaded is brought in by the slide. Otherwise the current address
    // is forgotten below, which makes onGui pick afresh.
    if (isNicon) {
        switchicontransitionmanager();
        return;
    }
    setOwnImageEnabled(false);
    checkurl = false;
    tempurl.clear();
}

void MiniADdIcon_script::onGui() {
    if (!checkurl) {
        // The address picked by the else branch is taken up here in a later call. An absent or
        // empty pick leaves tempurl empty, so the next call picks again.
        if (!tempurl.empty()) {
            url = tempurl;
            tempaddpackage = GetProductName(url);
            checkurl = true;
            miniicon_url = houseads::storeDetailsLink(tempaddpackage);
            if (checkshowadd && QuorvaneAds::isBackFilledEnabled) {
                startRoutine(GetAddPackage(), "GetAddPackage");
            } else if (QuorvaneAds::isBackFilledEnabled) {
                world().log().info("this run2");
                startRoutine(Temp_atbackend_GetAddPackage(), "Temp_atbackend_GetAddPackage");
            } else {
                world().log().info("this run");
                gameObject().setActive(false);
                return;
            }
        } else {
            if (world().device().isAndroid())
                world().log().info("Count-" + std::to_string(QuorvaneAds::arlist.size()));
            if (auto pick = pickAddress()) tempurl = *pick;
            if (switchadicon && QuorvaneAds::isBackFilledEnabled) {
                // The next icon is chosen after 2 seconds and its slide is due after 4, which
                // leaves about 2 seconds for loading before the slide has to wait.
                startRoutine(CallManageRoutine(2), "CallManageRoutine");
                startRoutine(CallswitchRoutine(4), "CallswitchRoutine");
            }
        }
    }
    if (checktransition) do_transition();
}

void MiniADdIcon_script::OnMiniaddicon() {
    // The link is empty until an address has been taken up, so earlier taps open nothing.
    if (!miniicon_url.empty()) world().device().openURL(miniicon_url);
}

void MiniADdIcon_script::OnCrossbtn() {
    // A call while the icon is already hidden is dropped, so it does not book another return.
    if (!gameObject().activeInHierarchy()) return;
    gameObject().setActive(false);
    invoke("OnthisObject", kHiddenSeconds);
}

void MiniADdIcon_script::OnthisObject() {
    gameObject().setActive(true);
}

// Picks until the package differs from the one on show, then starts loading it. Does nothing while
// a next icon is already waiting or swapping is off.
void MiniADdIcon_script::ManageswitchController() {
    while (!isNicon && switchadicon) {
        const std::optional<std::string> pick = pickAddress();
        if (!pick) return;
        switchurl = *pick;
        ++recursivecalls;
        const std::string package = GetProductName(switchurl);
        // The limit ends the loop when the list holds only the package on show. The counter is
        // raised before this test, so with a limit of 3 the fourth pick is taken even if it is the
        // same.
        if (package != tempaddpackage || recursivecalls > kMaxExtraPicks) {
            recursivecalls = 0;
            switchtempaddpackage = package;
            startRoutine(temporaryload_icon(), "temporaryload_icon");
            return;
        }
    }
}

void MiniADdIcon_script::switchicontransitionmanager() {
    if (!switchadicon) return;
    if (isNicon) {
        checktransition = true;
        // Unscaled time keeps the slide moving at its own pace when game time is slowed or
        // stopped. do_transition must read the same clock.
        startTime = static_cast<float>(world().time().unscaledTime);
        isTransicon = false;
        journeyLength = (endMarker - startMarker).length();
        setNextIconVisible(true);
    } else {
        // The slide is due but the next icon is not loaded; temporaryload_icon sees this flag when
        // it finishes and calls back here.
        isTransicon = true;
    }
}

void MiniADdIcon_script::do_transition() {
    const float now = static_cast<float>(world().time().unscaledTime);
    // The share of the way covered: at speed 100 over a length of 200, one second gives 0.5. A
    // zero length gives 2, which ends the slide at once and avoids dividing by zero.
    const float t = journeyLength > 0 ? (now - startTime) * speed / journeyLength : 2.0f;
    // A late frame can push t past 1; clamping keeps the slot from overshooting the end marker.
    const float k = std::clamp(t, 0.0f, 1.0f);
    setLocalPosition(startMarker + (endMarker - startMarker) * k);
    if (t <= 1) return;
    checktransition = false;
    // The slot jumps back, the child is hidden and the slot takes over the child's sprite, all in
    // one call. The new icon therefore stays in view while the child is free for the next one.
    setLocalPosition(startMarker);
    setNextIconVisible(false);
    if (auto* own = getComponent<fw::Image>()) {
        fw::GameObject* c = child.get();
        auto* next = c ? c->getComponent<fw::Image>() : nullptr;
        if (next) own->setSprite(next->spriteData, next->sprite);
    }
    rearrangethings();
}

void MiniADdIcon_script::rearrangethings() {
    // Has to come before ManageswitchController, which compares new picks with tempaddpackage and
    // runs its loop only while isNicon is false.
    tempaddpackage = switchtempaddpackage;
    miniicon_url = houseads::storeDetailsLink(tempaddpackage);
    isNicon = false;
    // The next icon is still prepared in this case, but no timer is started for its slide.
    if (!QuorvaneAds::isBackFilledEnabled) {
        ManageswitchController();
        return;
    }
    int matches = 0;
    if (world().device().isAndroid()) {
        for (const std::string& a : QuorvaneAds::arlist)
            matches += a.find(switchtempaddpackage) != std::string::npos;
    } else {
        for (const auto& a : QuorvaneAds::arrpackages)
            matches += a && a->find(switchtempaddpackage) != std::string::npos;
    }
    // An icon stays longer the more entries contain its package: three matches give 6 seconds,
    // none gives 0 and makes the slide due as soon as the next icon is loaded.
    startRoutine(CallswitchRoutine(2.0f * static_cast<float>(matches)), "CallswitchRoutine");
    ManageswitchController();
}

// Only the first kind of component found gets the picture, with a mesh ahead of an image and an
// image ahead of a sprite renderer. The last two are switched on here because onStart turned them
// off.
void MiniADdIcon_script::showPicture(const std::shared_ptr<fw::Texture>& picture) {
    tempaddsprite = spriteOf(picture);
    if (getComponent<fw::MeshFilter>()) {
        getComponent<fw::MeshFilter>()->mesh = quadmesh;
        if (auto* renderer = getComponent<fw::MeshRenderer>()) {
            renderer->material().mainTexture = picture;
            renderer->material().shader = "Sprites/Default";
        }
    } else if (auto* image = getComponent<fw::Image>()) {
        image->setEnabled(true);
        image->setSprite(tempaddsprite, tempaddpackage);
    } else if (auto* sprite = getComponent<fw::SpriteRenderer>()) {
        sprite->setEnabled(true);
        sprite->setSprite(tempaddsprite, tempaddpackage);
        sprite->material().shader = "Sprites/Default";
    }
}

namespace {

// An icon that did not decode shows a 512 x 512 blank. Made only then: a blank made up front,
// 1 MiB zero-filled, was most of the cost of the frame that started an icon.
void blankUnlessDecoded(fw::Texture& picture) {
    // A width of 0 means no load succeeded. The blank is assigned into the same object, so the
    // pointers callers hold to it stay valid.
    if (picture.width() == 0) picture = fw::Texture(512, 512);
}

}  // namespace

fw::Routine MiniADdIcon_script::GetAddPackage() {
    auto picture = std::make_shared<fw::Texture>();  // See blankUnlessDecoded.
    const std::string path = cacheFile(tempaddpackage);
    const auto cached = path.empty() ? std::nullopt : houseads::readFileBytes(path);
    // A cache file that is absent or does not decode leads to the download. The decoded picture is
    // otherwise shown without any request.
    if (!cached || !picture->loadImage(*cached)) {
        auto request = world().http().get(url);
        co_await fw::wait::request(request);
        if (!request->error().empty()) {
            world().log().info("this run");
            // With neither a usable file nor a download there is nothing to show, so the whole
            // object is hidden.
            gameObject().setActive(false);
            co_return;
        }
        picture->loadImage(request->bytes());
        if (!path.empty() && !houseads::fileExists(path))
            houseads::writeFileAtomically(path, request->bytes());
    }
    blankUnlessDecoded(*picture);
    showPicture(picture);
}

// Fills the cache without decoding or showing anything, for an object that has no component to
// draw into. A file already there ends it before any request.
fw::Routine MiniADdIcon_script::Temp_atbackend_GetAddPackage() {
    const std::string path = cacheFile(tempaddpackage);
    if (!path.empty() && houseads::fileExists(path)) co_return;
    auto request = world().http().get(url);
    co_await fw::wait::request(request);
    if (!request->error().empty()) {
        world().log().info("Internet not connected-- couldnot find icon");
        co_return;
    }
    if (!path.empty()) houseads::writeFileAtomically(path, request->bytes());
}

fw::Routine MiniADdIcon_script::temporaryload_icon() {
    auto picture = std::make_shared<fw::Texture>();  // See blankUnlessDecoded.
    const std::string path = cacheFile(switchtempaddpackage);
    const auto cached = path.empty() ? std::nullopt : houseads::readFileBytes(path);
    if (!cached || !picture->loadImage(*cached)) {
        auto request = world().http().get(switchurl);
        co_await fw::wait::request(request);
        if (!request->error().empty()) {
            // isNicon is still false here, so this picks again and starts a new run of this
            // routine for that pick.
            ManageswitchController();
            co_return;
        }
        picture->loadImage(request->bytes());
        if (!path.empty() && !houseads::fileExists(path))
            houseads::writeFileAtomically(path, request->bytes());
    }
    blankUnlessDecoded(*picture);
    if (getComponent<fw::Image>()) {
        switchtempaddsprite = spriteOf(picture);
        fw::GameObject* c = child.get();
        if (auto* next = c ? c->getComponent<fw::Image>() : nullptr)
            next->setSprite(switchtempaddsprite, switchtempaddpackage);
    }
    // Set only once the child has its sprite, because the call below may start the slide at once.
    isNicon = true;
    if (isTransicon) switchicontransitionmanager();
}

fw::Routine MiniADdIcon_script::CallManageRoutine(float seconds) {
    // Waits in real time, so like the slide itself it does not depend on the game's time scale.
    co_await fw::wait::realSeconds(seconds);
    ManageswitchController();
}

fw::Routine MiniADdIcon_script::CallswitchRoutine(float seconds) {
    co_await fw::wait::realSeconds(seconds);
    switchicontransitionmanager();
}

FW_REGISTER(MiniADdIcon_script, "MiniADdIcon_script") {
    r.field("switchadicon", &MiniADdIcon_script::switchadicon);
    r.field("quadmesh", &MiniADdIcon_script::quadmesh);
    r.field("speed", &MiniADdIcon_script::speed);
    r.field("child", &MiniADdIcon_script::child);
    r.field("url", &MiniADdIcon_script::url);
    r.field("tempaddpackage", &MiniADdIcon_script::tempaddpackage);
    r.field("miniicon_url", &MiniADdIcon_script::miniicon_url);
    r.field("tempurl", &MiniADdIcon_script::tempurl);
    r.field("checkurl", &MiniADdIcon_script::checkurl);
    r.field("checkshowadd", &MiniADdIcon_script::checkshowadd);
    r.field("switchurl", &MiniADdIcon_script::switchurl);
    r.field("switchtempaddpackage", &MiniADdIcon_script::switchtempaddpackage);
    r.field("isNicon", &MiniADdIcon_script::isNicon);
    r.field("isTransicon", &MiniADdIcon_script::isTransicon);
    r.field("checktransition", &MiniADdIcon_script::checktransition);
    r.field("startMarker", &MiniADdIcon_script::startMarker);
    r.field("endMarker", &MiniADdIcon_script::endMarker);
    r.field("startTime", &MiniADdIcon_script::startTime);
    r.field("journeyLength", &MiniADdIcon_script::journeyLength);
    r.field("recursivecalls", &MiniADdIcon_script::recursivecalls);
    r.op("OnMiniaddicon", &MiniADdIcon_script::OnMiniaddicon);
    r.op("OnCrossbtn", &MiniADdIcon_script::OnCrossbtn);
    // OnCrossbtn passes this same name to invoke as a string, so the two have to be changed
    // together.
    r.op("OnthisObject", &MiniADdIcon_script::OnthisObject);
    r.op("ManageswitchController", &MiniADdIcon_script::ManageswitchController);
    r.op("switchicontransitionmanager", &MiniADdIcon_script::switchicontransitionmanager);
    r.routine("GetAddPackage", &MiniADdIcon_script::GetAddPackage);
    r.routine("Temp_atbackend_GetAddPackage", &MiniADdIcon_script::Temp_atbackend_GetAddPackage);
    r.routine("temporaryload_icon", &MiniADdIcon_script::temporaryload_icon);
    r.routine("CallManageRoutine", &MiniADdIcon_script::CallManageRoutine);
    r.routine("CallswitchRoutine", &MiniADdIcon_script::CallswitchRoutine);
}
