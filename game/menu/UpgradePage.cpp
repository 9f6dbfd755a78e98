#include "game/menu/UpgradePage.h"

#include "engine/core/FieldTypes.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/StoreManager.h"
#include "game/menu/UIManager.h"

namespace {

constexpr eng::Color kOwnedTint{1, 1, 1, 1};
constexpr eng::Color kLockedTint{0.45f, 0.45f, 0.52f, 1};

}  // namespace

PE_COMPONENT(UpgradePage, eng::Component) {
  t.Field("AllUpgrades", &UpgradePage::AllUpgrades);
  t.Field("PlayText", &UpgradePage::PlayText);
  t.Field("Index", &UpgradePage::Index);
  t.Field("Lockmark", &UpgradePage::Lockmark);
  t.Field("PlayButton", &UpgradePage::PlayButton);
  t.Method("Open", &UpgradePage::Open);
  t.Method("Close", &UpgradePage::Close);
  t.Method("Next", &UpgradePage::Next);
  t.Method("Prev", &UpgradePage::Prev);
  t.Method("ShowLevelSelection", &UpgradePage::ShowLevelSelection);
  t.Method("ShowLevelselection", &UpgradePage::ShowLevelselection);
}

std::array<std::string, 15> UpgradePage::FirstLocks() {
  std::array<std::string, 15> locks;
  locks.fill(kLock);
  locks[0] = kUnlock;
  return locks;
}

// Items past the fifteen keys have no stored state and stay locked.
bool UpgradePage::IsUnlocked(int item) const {
  if (item < 0 || item >= int(StoreManager::BikeUnlock.size())) return false;
  return eng::prefs().GetString(StoreManager::BikeUnlock[size_t(item)], kLock) == kUnlock;
}

void UpgradePage::Open() {
  object().SetActive(true);
  int count = std::min(int(AllUpgrades.size()), int(StoreManager::BikeUnlock.size()));
  for (int i = 0; i < count; ++i) {
    const std::string& key = StoreManager::BikeUnlock[size_t(i)];
    if (!eng::prefs().HasKey(key)) eng::prefs().SetString(key, UpgradeLocks[size_t(i)]);
  }
  if (Index < 0 || Index >= int(AllUpgrades.size())) Index = 0;
  ShowCurrent();
}

void UpgradePage::AssignLocks() {
  for (int i = 0; i < int(AllUpgrades.size()); ++i) {
    eng::Object* item = AllUpgrades[size_t(i)].get();
    if (!item) continue;
    if (auto* button = item->GetComponent<eng::Button>()) button->interactable = IsUnlocked(i);
    if (auto* picture = item->GetComponent<eng::Image>()) picture->color = IsUnlocked(i) ? kOwnedTint : kLockedTint;
  }
  bool unlocked = IsUnlocked(Index);
  if (PlayText) {
    int price = Index >= 0 && Index < int(StoreManager::BikeCost.size()) ? StoreManager::BikeCost[size_t(Index)] : 0;
    PlayText->text = unlocked ? "PLAY" : "$ " + std::to_string(price);
  }
  if (Lockmark) Lockmark->SetActive(!unlocked);
  if (PlayButton) {
    PlayButton->interactable = unlocked;
    if (auto* face = PlayButton->object().GetComponent<eng::Image>()) face->color = unlocked ? kOwnedTint : kLockedTint;
  }
}

void UpgradePage::ShowCurrent() {
  for (auto& item : AllUpgrades)
    if (item) item->SetActive(false);
  if (Index >= 0 && Index < int(AllUpgrades.size()) && AllUpgrades[size_t(Index)])
    AllUpgrades[size_t(Index)]->SetActive(true);
  AssignLocks();
}

void UpgradePage::Next() {
  if (Index < int(AllUpgrades.size()) - 1) ++Index;
  ShowCurrent();
}

void UpgradePage::Prev() {
  if (Index > 0) --Index;
  ShowCurrent();
}

void UpgradePage::ShowLevelSelection() {
  if (!IsUnlocked(Index)) return;
  if (UIManager* menu = UIManager::Obj.get()) menu->ShowLevelSelectionPage();
}

void UpgradePage::ShowLevelselection() {
  if (UIManager* menu = UIManager::Obj.get()) menu->ShowLevelSelectionPage();
}

void UpgradePage::Close() { object().SetActive(false); }
