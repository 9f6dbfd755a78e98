#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

// One button at a time for the maker's pages (Facebook, YouTube, Twitter, Instagram), each
// paying its reward once; the next opening offers the following page, and a page once visited
// is never offered again.
class SocialBtnsController : public eng::Component {
 public:
  static inline eng::Handle<SocialBtnsController> instance;
  static inline const std::string kScocialBtnType = "ScocialBtnType";
  static constexpr int kNetworks = 4;

  eng::Handle<eng::Object> FacebookBtn, YoutubeBtn, TwitterBtn, InstagramBtn;
  eng::Handle<eng::Text> FBCoinsTxt, YoutubeCoinsTxt, TwitterCoinsTxt, InstagramCoinsTxt;
  int FBRewardCoins = 0, YoutubeRewardCoins = 0, TwitterRewardCoins = 0, InstagramRewardCoins = 0;
  int BtnType = 0;
  bool IsFoundPossibility = false;

  void Open();
  void Close();
  void GetBtnDisplay();
  void FacebookBtnClick();
  void YoutubeBtnClick();
  void TwitterBtnClick();
  void InstagramBtnClick();

  // The network whose button is shown, or -1.
  int Shown() const;

 protected:
  void Created() override;
  void Enabled() override;
  void Destroyed() override;

 private:
  eng::Object* Button(int type) const;
  static const std::string& UsedKey(int type);
  void HideAll();
};
