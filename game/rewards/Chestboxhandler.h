#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Picture.h"
#include "engine/ui/Text.h"

// The chest round: a row of closed boxes, one opened per key, each paying a random coin prize
// that flies to the coin counter as a burst of coins. Out of keys, a reward video refills them
// to three and closes every box again.
class Chestboxhandler : public eng::Component {
 public:
  static inline eng::Handle<Chestboxhandler> _instance;
  static Chestboxhandler* Instance() { return _instance.get(); }

  // Each box: a button, an animator with "Open" and "idle", an image; child 1 is the prize
  // image with the prize text as its child 0. Its name ends, after four characters, with its
  // number from 1.
  std::vector<eng::Handle<eng::Object>> AllBoxes;
  std::vector<eng::Handle<eng::Object>> AllKEYS;
  std::vector<eng::Vec3> EffectPois;  // entry n - 1 for box n
  eng::Handle<eng::Object> WatchVideo;
  eng::Handle<eng::Object> StartEffect;
  eng::Handle<eng::Object> coinRef;
  eng::Handle<eng::Object> destinatioPoint;
  eng::Handle<eng::Text> Availablecoinstext;
  eng::Handle<eng::Text> TopPrize;
  eng::Handle<eng::Object> PopUp;  // optional: the panel that slides in
  eng::Sprite Closedimg, Openedimg;
  const eng::AudioClip* Opensound = nullptr;   // a box pressed
  const eng::AudioClip* Prizesound = nullptr;  // its prize pops up
  float Unitsize = 200;  // canvas pixels to one unit of the flight's distances

  static constexpr std::array<int, 23> RewardScore = {200, 250, 350, 450, 250, 500, 200, 350,
                                                      450, 650, 400, 320, 450, 550, 300, 250,
                                                      450, 550, 375, 250, 400, 500, 600};
  static constexpr int kMaxKeys = 3;
  static constexpr int kCoinsPerBurst = 15;
  static constexpr float kPrizeDelay = 0.3f;
  static constexpr float kBurstDelay = 0.4f;
  static constexpr float kCoinsLifetime = 2.f;

  eng::Handle<eng::Object> ScoreImage;
  int TopPrizeTotal = 0;
  bool Isvideowatched = false;
  std::vector<eng::Handle<eng::Object>> CoinsList;
  float TimeToTravel = 0;

  void Open();
  void Chestboxpressedfunc(std::string box);
  void Get3xkeysbuttonfunc();
  void Close();
  void EnableClickedBox();
  void AfterTweenEnd();
  static std::array<eng::Vec3, 3> Path(eng::Vec3 start, eng::Vec3 target, bool ChangeZ);

  // The keys held, as the round counts them: the stored count within [0, 3].
  static int Keys();
  // One prize of the table, drawn with the world's dice.
  int DrawPrize();

 protected:
  void Created() override;
  void Destroyed() override;
  void Frame() override;

 private:
  void ResetBoxes();
  eng::Routine CoinBurst(eng::Vec3 at);
  void CountCoinsUp(float seconds);
  void PlayEffect(const eng::AudioClip* clip);
  int shownCoins_ = 0;
};
