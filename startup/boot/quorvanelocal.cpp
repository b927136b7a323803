/*
 * Drives the boot scene from creation to the scene change. Creation sets the bar speed and picks
 * the local document; start arms the check flags, reads that document and launches the routines
 * for words, disclaimer and connectivity. From then on onUpdate polls QuorvaneAds and xmltype,
 * requests the next document once its address is known, and takes the ad step when the load
 * counter moves. A game-time deadline runs beside this and hands over even if no document arrives.
 * onetimetimer and onetimecall are cleared before the work they guard, so a step that throws is
 * not retried on the next frame.
 */
#include "startup/boot/quorvanelocal.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "houseads/native/native_ad_test.h"
#include "houseads/popups/popup_view.h"
#include "platform/core/anim/animator.h"
#include "platform/core/register.h"
#include "platform/core/ui/image.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/image/picture_decoder.h"
#include "platform/net/http.h"
#include "platform/prefs/preferences.h"
#include "startup/boot/boot_paths.h"
#include "startup/boot/house_ad_startup_chain.h"
#include "startup/cipher/string_cipher.h"
#include "startup/config/agame_utils.h"
#include "startup/config/optional_codec.h"
#include "startup/config/quorvane_ads.h"
#include "startup/consent/privacy_text_getter.h"
#include "startup/transport/kzv_random.h"
#include "startup/transport/network_handler.h"

using KzvAdSdk::QuorvaneAds;

FW_REGISTER(Quorvanelocal, "Quorvanelocal") {
    r.base<KZVNetworkHandlerDelegate>();
    r.field("LoadingBar", &Quorvanelocal::LoadingBar);
    r.field("load_Text", &Quorvanelocal::load_Text);
    r.field("disclamerText", &Quorvanelocal::disclamerText);
    r.field("admanagerprefab", &Quorvanelocal::admanagerprefab);
    r.field("GifHandlerObj", &Quorvanelocal::GifHandlerObj);
    r.field("NativePopup", &Quorvanelocal::NativePopup);
    r.field("panelhomead", &Quorvanelocal::panelhomead);
    r.field("fbnativemedium", &Quorvanelocal::fbnativemedium);
    r.field("fbnativesmall", &Quorvanelocal::fbnativesmall);
    r.field("filePath", &Quorvanelocal::filePath);
    r.field("loading_Words", &Quorvanelocal::loading_Words);
    r.field("firstcheck", &Quorvanelocal::firstcheck);
    r.field("secondcheck", &Quorvanelocal::secondcheck);
    r.field("thirdcheck", &Quorvanelocal::thirdcheck);
    r.field("time", &Quorvanelocal::time);
    r.field("scenetime", &Quorvanelocal::scenetime);
    r.field("NetConnected", &Quorvanelocal::NetConnected);
    r.field("iterateicon", &Quorvanelocal::iterateicon);
    r.property("Barspeed", &Quorvanelocal::barspeed, &Quorvanelocal::setBarspeed);
    r.op("setnextscentimer", &Quorvanelocal::setnextscentimer);
    r.op("NetworkCallFailure", &Quorvanelocal::NetworkCallFailure);
    r.op("NetworkCallSuccess", &Quorvanelocal::NetworkCallSuccess);
    // invoke and invokeRepeating name their target by string, so "loadnextscene" and "loadstrings"
    // must match the names registered here.
    r.op("loadnextscene", &Quorvanelocal::loadnextscene);
    r.op("loadstrings", &Quorvanelocal::loadstrings);
    r.op("loadstart_upads", &Quorvanelocal::loadstart_upads);
    r.op("loadAddsicon", &Quorvanelocal::loadAddsicon);
    r.op("ShowStartFun", &Quorvanelocal::ShowStartFun);
    r.op("ShowStartApp", &Quorvanelocal::ShowStartApp);
    r.op("FullAd", &Quorvanelocal::FullAd);
    r.op("laodfbantivead", &Quorvanelocal::laodfbantivead);
    r.op("on_secondsplash", &Quorvanelocal::on_secondsplash);
    r.op("changeid", &Quorvanelocal::changeid);
    r.routine("Temp_atbackend_GetAddPackage", &Quorvanelocal::Temp_atbackend_GetAddPackage);
    r.staticField("xmltype", &Quorvanelocal::xmltype);
    r.staticField("Quorvanelocal_ins", &Quorvanelocal::Quorvanelocal_ins);
    r.staticField("onetimecall", &Quorvanelocal::onetimecall);
    r.staticField("onetimetimer", &Quorvanelocal::onetimetimer);
    r.staticField("fourthcheck", &Quorvanelocal::fourthcheck);
    r.staticField("admanagercreated", &Quorvanelocal::admanagercreated);
    r.staticField("fbNativeCalled", &Quorvanelocal::fbNativeCalled);
    r.staticField("StartAppCalled", &Quorvanelocal::StartAppCalled);
    r.staticField("ShowstartAppFlag", &Quorvanelocal::ShowstartAppFlag);
    r.staticField("connectivityCheckUrl", &Quorvanelocal::connectivityCheckUrl);
}

float Quorvanelocal::barspeed() const {
    fw::GameObject* bar = LoadingBar.get();
    auto* animator = bar ? bar->getComponent<fw::Animator>() : nullptr;
    return animator ? animator->GetFloat("Barspeed") : 0.0f;
}

void Quorvanelocal::setBarspeed(float speed) {
    fw::GameObject* bar = LoadingBar.get();
    auto* animator = bar ? bar->getComponent<fw::Animator>() : nullptr;
    // Unlike the getter this throws, which sends the caller to its catch block and skips the steps
    // that follow the call there.
    if (!animator) throw std::runtime_error("the loading bar has no animator");
    animator->SetFloat("Barspeed", speed);
}

// --- step 1: created ---

void Quorvanelocal::onCreate() {
    // The hooks can be installed this early because they look up Quorvanelocal_ins when called;
    // that reference is set in onStart.
    installHouseAdStartupChain();
    try {
        setBarspeed(0.2f);
        iterateicon = 0;
        // Once the document sequence has finished in this process, a later boot scene does not set
        // xmltype back to Local.
        if (onetimecall) {
            filePath = shippedFilePath(world(), "UserDetails.xml");
            xmltype = XML::Local;
        }
    } catch (const std::exception&) {
        world().log().error("XML Not Loaded");
    }
}

// --- step 2: started ---

void Quorvanelocal::onStart() {
    // Set here and not at creation, so a hook called between the two steps finds the previous
    // controller or none.
    Quorvanelocal_ins = this;
    // The deadline adds up game time, so a time scale left behind by another scene would stretch
    // or stall it.
    world().setTimeScale(1);
    time = 0;
    try {
        if (onetimecall) {
            // Armed before a desktop read can fail, so a missing document still leaves the
            // start-up step to the deadline, as on Android where the read runs as a routine.
            firstcheck = secondcheck = thirdcheck = true;
            fourthcheck = true;
            // Android has to wait for a request, so parsing happens in a routine that handles its
            // own failures. The desktop reads at once, and a throw there leaves the try block
            // before the three routines below start.
            if (world().device().isAndroid()) {
                startRoutine(ReadLocalDocument(), "ReadLocalDocument");
            } else {
                std::ifstream in(filePath, std::ios::binary);
                if (!in) throw std::runtime_error("cannot read " + filePath);
                std::ostringstream text;
                text << in.rdbuf();
                parseLocalDocument(text.str());
            }
        }
        // Outside the onetimecall test, so a second boot scene gets its words, disclaimer and
        // connectivity check too.
        startRoutine(LoadWords(), "LoadWords");
        startRoutine(LoadDisclaimer(), "LoadDisclaimer");
        startRoutine(checkInternetConnection([this](bool connected) { onConnectivity(connected); }),
                     "checkInternetConnection");
    } catch (const std::exception&) {
        world().log().error("Ads Not Initialized");
    }
}

// Turns a failed decryption and a failed parse alike into an exception, so a caller needs a single
// catch for both.
void Quorvanelocal::parseLocalDocument(const std::string& cipherText) {
    std::string why;
    auto plain = StringCipher::Decrypt(cipherText, AGameUtils::Cipher_Passwords(), &why);
    if (!plain) throw std::runtime_error("the local document does not decrypt: " + why);
    if (!QuorvaneAds::temp_parsingxml(*plain))
        throw std::runtime_error("the local document does not parse");
}

fw::Routine Quorvanelocal::ReadLocalDocument() {
    auto request = world().http().get(filePath);
    co_await fw::wait::request(request);
    if (!request->error().empty()) {
        world().log().info("filenotfound");
        co_return;
    }
    // onStart's try block is no longer active when the request answers, so an exception has to be
    // caught inside the routine.
    try {
        parseLocalDocument(request->text());
    } catch (const std::exception&) {
        world().log().error("Ads Not Initialized");
    }
}

// --- step 3: every frame ---

void Quorvanelocal::onUpdate() {
    try {
        // The comparison is strict and time grows in the else branch: with the default 25 and
        // frames of 0.5 s, a time of 25 still counts on to 25.5 and the next frame fires.
        if (time > scenetime && onetimetimer) {
            // With both flags down, the deadline does not fire again and the document branches
            // below are skipped from this frame on.
            onetimetimer = false;
            onetimecall = false;
            loadstart_upads();
            world().log().info("nextscene");
            // Going from 0.2 to 30 gives 150 times the starting speed for the one second left
            // before the scene changes.
            setBarspeed(30);
            if (NativeAdTest::NativeLoaded)
                if (NativeAdTest* panel = NativeAdTest::native_ins.get()) panel->CloseNative();
            invoke("loadnextscene", 1);
        } else {
            time += static_cast<float>(world().time().deltaTime);
        }

        // Under Global the request goes out once, then the counter decides: 1 runs the ad step
        // alone, 2 pre-loads the icons before it. Neither case schedules a scene change, so that
        // is left to the deadline.
        if (onetimecall && xmltype == XML::Global) {
            if (!QuorvaneAds::UR.empty() && thirdcheck) {
                // Cleared before the test, so an SDK that is already initialised uses up the
                // request without sending it.
                thirdcheck = false;
                if (!QuorvaneAds::quorvaneAdsSdk_initialized) requestDocument();
            }
            if (QuorvaneAds::isadIDS_loadcounter == 1 && secondcheck) {
                world().log().info("L");
                onetimecall = false;
                secondcheck = false;
                loadstart_upads();
            } else if (QuorvaneAds::isadIDS_loadcounter == 2 && secondcheck) {
                world().log().info("G");
                onetimecall = false;
                secondcheck = false;
                loadAddsicon();
                loadstart_upads();
            }
        }

        if (onetimecall && xmltype == XML::AGlobal && !QuorvaneAds::AUR.empty()) {
            // Request and counter test are alternatives here, so they fall in different frames.
            if (firstcheck) {
                if (auto* privacy = gameObject().getComponent<PrivacyTextGetter>())
                    privacy->onloadprivacycontent();
                firstcheck = false;
                if (!QuorvaneAds::quorvaneAdsSdk_initialized) requestDocument();
            } else if (QuorvaneAds::isadIDS_loadcounter == 1 && secondcheck) {
                world().log().info("L");
                onetimecall = false;
                secondcheck = false;
                loadstart_upads();
                setBarspeed(10);
                // The deadline stays armed beside this. Reached at 24 s, this call is due at 27 s,
                // but the default deadline passes at about 25 s and its own call, due at about 26
                // s, loads the scene first.
                invoke("loadnextscene", 3);
            }
        }
    } catch (const std::exception&) {
        world().log().error("Ads Not Initialized");
    }
}

void Quorvanelocal::requestDocument() {
    world().device().setSleepTimeout(fw::Device::NeverSleep);
    // setConfig gets a raw pointer, so the member has to keep the handler alive while the request
    // may use it. A new request drops this reference to the old handler.
    networkHandler_ = std::make_shared<NetworkHandler>(*this);
    QuorvaneAds::setConfig(false, AGameUtils::PACKAGE_NAME, AGameUtils::PRODUCT_NAME, "1",
                           networkHandler_.get(), QuorvaneAds::ScreenOrientation_Landscape);
}

// --- steps 5 and 6: loading words and disclaimer ---

fw::Routine Quorvanelocal::LoadWords() {
    loadtextPath = world().device().isAndroid() ? shippedFilePath(world(), "LoadText.txt")
                                                : streamingFileUrl(world(), "LoadText.txt");
    auto request = world().http().get(*loadtextPath);
    co_await fw::wait::request(request);
    if (!request->error().empty()) {
        world().log().info("filenotfound" + request->error());
        co_return;
    }
    std::string why;
    auto plain = StringCipher::Decrypt(request->text(), AGameUtils::Cipher_Passwords(), &why);
    if (!plain) {
        world().log().error("Ads Not Initialized");
        co_return;
    }
    // Splits at line feeds: "Wait\nLoad" finds one at 4, stores "Wait", moves from to 5 and adds
    // the tail "Load" after the loop. A final line feed leaves an empty last entry, which shows as
    // "..." alone.
    loading_Words.clear();
    std::size_t from = 0;
    for (std::size_t at; (at = plain->find('\n', from)) != std::string::npos; from = at + 1)
        loading_Words.push_back(plain->substr(from, at - from));
    loading_Words.push_back(plain->substr(from));
    // Scheduled after the list is filled; a failed read or decryption returns earlier and leaves
    // the text component alone.
    invokeRepeating("loadstrings", 1, 2);
}

void Quorvanelocal::loadstrings() {
    fw::Text* text = load_Text.get();
    // An empty list has no valid index to draw.
    if (!text || loading_Words.empty()) return;
    text->text = loading_Words[kzvRandomIndex(loading_Words.size())] + "...";
}

fw::Routine Quorvanelocal::LoadDisclaimer() {
    imagePath =
        world().device().isAndroid()
            ? shippedFilePath(world(), "Disclaimer.png")
            : streamingFileUrl(world(), world().prefs().getString("GameId") + "Disclaimer.png");
    auto texture = std::make_shared<fw::Texture>();  // The blank only when it does not decode.
    auto request = world().http().get(*imagePath, fw::BodyKind::Picture);
    co_await fw::wait::request(request);
    if (!request->error().empty()) {
        world().log().info("filenotfound" + request->error());
        co_return;
    }
    auto decode = world().pictures().decode(request->bytes());
    // Yields before the first test, so even a decode that finishes at once shows its picture no
    // earlier than the next frame.
    do co_await fw::wait::frame();
    while (!decode->done());
    // An undecodable picture is still shown, as a 512 by 512 blank, while a failed request
    // returned above and left the object untouched.
    if (!decode->moveInto(*texture)) {
        world().log().warning("Picture not decoded: " + *imagePath);
        *texture = fw::Texture(512, 512);
    }
    // Looked up after the waits, because the object may have gone in the meantime.
    fw::GameObject* target = disclamerText.get();
    if (!target) co_return;
    if (auto* image = target->getComponent<fw::Image>()) {
        image->setEnabled(true);
        image->setSprite(fw::Sprite::whole(texture, {0.5f, 0.5f}, 128.0f));
        target->setActive(true);
    }
}

// --- step 7: connectivity ---

fw::Routine Quorvanelocal::checkInternetConnection(std::function<void(bool)> action) {
    // A device without any network reaches no server, whatever answers on this machine's
    // loopback (another game's content server, say).
    if (world().device().reachability() == fw::Reachability::NotReachable) {
        // Waiting a frame keeps the callback out of onStart.
        co_await fw::wait::frame();
        action(false);
        co_return;
    }
    auto request = world().http().get(connectivityCheckUrl);
    co_await fw::wait::request(request);
    // An empty error text counts as connected; the body of the answer is not looked at.
    action(request->error().empty());
}

void Quorvanelocal::onConnectivity(bool connected) {
    world().log().info(std::string("NET (((((((((((((((((((((((((    = ") +
                       (connected ? "True" : "False"));
    NetConnected = connected;
    // Being offline hides the home panel and stops nothing else here; the deadline keeps counting.
    if (connected) return;
    if (Quorvanelocal* boot = Quorvanelocal_ins.get())
        if (fw::GameObject* panel = boot->panelhomead.get()) panel->setActive(false);
}

// --- steps 8 and 9: delegate operations and hand-off ---

void Quorvanelocal::NetworkCallFailure(std::string) {
    // Failure takes the same entry as success, with nullopt in place of a document, and the
    // message is dropped.
    try {
        QuorvaneAds::init(std::nullopt);
    } catch (const std::exception&) {
        world().log().error("Ads Not Initialized");
    }
}

void Quorvanelocal::NetworkCallSuccess(std::string response) {
    try {
        QuorvaneAds::init(std::move(response));
    } catch (const std::exception&) {
        world().log().error("Ads Not Initialized");
    }
}

// Extensions add up: 10 and then 5 move the default 25 to 40. Once the deadline has fired they
// change nothing, as onetimetimer is false by then.
void Quorvanelocal::setnextscentimer(float seconds) {
    scenetime += seconds;
}

// Called by name through invoke, 1 s after the deadline or 3 s after the AGlobal branch's ad step.
void Quorvanelocal::loadnextscene() {
    world().log().info("loadnextscene");
    world().loadScene("4");
}
