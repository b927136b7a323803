#pragma once
// The device profile: what the game may ask about the phone or desktop it runs on. Every field is
// settable per run (by the runner) and at run time (by tests and the harness).

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/calendar.h"

namespace fw {

enum class Platform { Android, Desktop };

std::string_view toString(Platform platform);                  // "android", "desktop".
std::optional<Platform> parsePlatform(std::string_view name);  // Exact names above.

enum class Reachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

std::string_view toString(Reachability reachability);                  // "none", "carrier", "lan".
std::optional<Reachability> parseReachability(std::string_view name);  // Exact names above.

class Device {
  public:
    // The wall calendar (see calendar.h); the system's unless a run or a test set another.
    CalendarTime calendarNow() const { return calendar_ ? calendar_() : systemCalendarNow(); }
    void setCalendarSource(CalendarSource source) { calendar_ = std::move(source); }

    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;

    Platform platform() const { return platform_; }  // Default Android.
    void setPlatform(Platform platform) { platform_ = platform; }
    bool isAndroid() const { return platform_ == Platform::Android; }

    const std::string& applicationId() const { return applicationId_; }  // "com.fieldwork.game".
    void setApplicationId(std::string id) { applicationId_ = std::move(id); }

    Reachability reachability() const { return reachability_; }  // Default local network.
    void setReachability(Reachability r) { reachability_ = r; }

    bool isInstalled(std::string_view package) const;
    void installPackage(std::string package);
    void uninstallPackage(std::string_view package);
    const std::set<std::string, std::less<>>& installedPackages() const { return installed_; }
    void setInstalledPackages(std::set<std::string, std::less<>> packages);

    int screenWidth() const { return screenWidth_; }    // Default 1280.
    int screenHeight() const { return screenHeight_; }  // Default 720.
    bool setScreenSize(int width, int height);          // False, and unchanged, unless both > 0.
    float dpi() const { return dpi_; }                  // Default 320.
    bool setDpi(float dpi);                             // False, and unchanged, unless > 0.

    int sleepTimeout() const { return sleepTimeout_; }              // Default SystemSetting.
    void setSleepTimeout(int timeout) { sleepTimeout_ = timeout; }  // Seconds, or a constant.

    // Records the URL, then hands it to the URL handler when one is set.
    void openURL(std::string_view url);
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }  // Call order.
    void clearOpenedUrls() { openedUrls_.clear(); }
    // The window sets this to pass URLs to the desktop; null leaves recording only.
    void setUrlHandler(std::function<void(const std::string&)> handler);

    // The game asks to end: whatever runs the world stops after the current frame.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

  private:
    CalendarSource calendar_;
    Platform platform_ = Platform::Android;
    std::string applicationId_ = "com.fieldwork.game";
    Reachability reachability_ = Reachability::ReachableViaLocalAreaNetwork;
    std::set<std::string, std::less<>> installed_;
    int screenWidth_ = 1280;
    int screenHeight_ = 720;
    float dpi_ = 320;
    int sleepTimeout_ = SystemSetting;
    std::vector<std::string> openedUrls_;
    std::function<void(const std::string&)> urlHandler_;
    bool quitRequested_ = false;
};

}  // namespace fw
