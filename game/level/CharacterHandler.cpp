/*
 * Creates the hero from the template list, first by a delayed call after this component is created
 * and later whenever CreatePlayer is called again. The first call lets the new hero set its own
 * position and path. A later call replaces the live hero, carrying position, parent, path, path
 * index and speed across through this object's fields.
 */
#include "game/level/CharacterHandler.h"

#include <algorithm>

#include "engine/core/FieldTypes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/StoreManager.h"
#include "game/level/Camfollow.h"
#include "game/level/Playercontroller.h"

PE_COMPONENT(CharacterHandler, eng::Component) {
  t.Field("AllPlayers", &CharacterHandler::AllPlayers);
  t.Field("Player", &CharacterHandler::Player);
  t.Field("playerPosi", &CharacterHandler::playerPosi);
  t.Field("Parent", &CharacterHandler::Parent);
  t.Field("Pathindexvalue", &CharacterHandler::Pathindexvalue);
  t.Field("Assignspeedvalue", &CharacterHandler::Assignspeedvalue);
  t.Field("Path", &CharacterHandler::Path);
  t.Method("CreatePlayer", &CharacterHandler::CreatePlayer);
}

void CharacterHandler::Created() {
  instance = this;
  Invoke("CreatePlayer", kSpawnDelay);
}

const eng::Object* CharacterHandler::SelectedTemplate() const {
  int count = int(AllPlayers.size());
  if (count == 0) {
    eng::LogWarning(object().Path() + " has no hero templates in AllPlayers");
    return nullptr;
  }
  int selected = StoreManager::Characterselected;
  // -1 is "no choice yet" (a fresh start): the first hero plays. Another out-of-range choice
  // plays a hero that exists; the choice itself is left for the roster.
  if (selected == -1) selected = 1;
  // Characters count from 1: with 3 templates a choice of 7 becomes 3, and 0 becomes 1. The list
  // index is one less.
  int index = std::clamp(selected, 1, count);
  if (index != selected)
    eng::LogWarning("selected character " + std::to_string(selected) + " is outside the " +
                    std::to_string(count) + " heroes of " + object().Path() + "; spawning hero " +
                    std::to_string(index));
  const eng::Object* hero = AllPlayers[index - 1].get();
  if (!hero) eng::LogWarning("hero template " + std::to_string(index) + " of " + object().Path() +
                             " is missing");
  return hero;
}

void CharacterHandler::CreatePlayer() {
  const eng::Object* hero = SelectedTemplate();
  // Leaving before anything is destroyed keeps the old hero alive when no template can be found.
  if (!hero) return;

  if (!Player) {
    Player = world().Instantiate(*hero);
    if (auto* pc = Player->GetComponent<Playercontroller>()) {
      pc->SetPlayerInitPosi();
      pc->SetPlayerPath();
    }
    return;
  }

  // Following stops first, so the camera does not chase a hero that is about to go.
  if (Camfollow* cam = Camfollow::Obj.get()) cam->Follownow = false;
  playerPosi = Player->position();
  Parent = Player->parent();
  if (auto* old = Player->GetComponent<Playercontroller>()) {
    // The old hero is destroyed just below, so its path can be moved out instead of copied.
    Path = std::move(old->Path);
    Pathindexvalue = old->Pathindexvalue;
    Assignspeedvalue = old->Assignspeedvalue;
  }
  world().Destroy(Player.get());

  Player = world().Instantiate(*hero, playerPosi, eng::Quat{}, Parent.get());
  if (auto* pc = Player->GetComponent<Playercontroller>()) {
    // Copied, not moved, so this object keeps the path too.
    pc->Path = Path;
    pc->Pathindexvalue = Pathindexvalue;
    pc->Assignspeedvalue = Assignspeedvalue;
  }
}
