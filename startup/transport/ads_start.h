#pragma once
// The ad kit's diagnostics panel: buttons that show what the configuration holds and open store
// pages. Most ad buttons do nothing.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/ui/text.h"

class AdsStart : public fw::Component {
  public:
    fw::Ref<fw::Text> maintext;

    void onStart() override;
    void showmovie();  // The full-screen movie "loading.mp4"; there is no movie player here.
    void levelload();  // Loads the scene with the next build index.
    void printpackages();
    void get_bundleindetifier();
    void get_domainname();
    void get_siteurl();
    void showbanner() {}
    void hidebanner() {}
    void show_interestial() {}
    void get_gpend() {}
    void get_exit() {}
    void get_rewardvideo() {}

  private:
    void show(const std::string& text);
};
