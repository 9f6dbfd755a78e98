/*
 * Compares the stored text with "On" at every call, so a changed switch counts from the next read.
 */
#include "game/core/StoredSwitches.h"

#include "engine/prefs/Prefs.h"

bool StoredSwitches::StoredOn(const std::string& key) { return eng::prefs().GetString(key) == kOn; }
bool StoredSwitches::GetMusic() { return StoredOn(Musicstatus); }
bool StoredSwitches::GetSound() { return StoredOn(Soundstatus); }
bool StoredSwitches::GetVibration() { return StoredOn(Vibratestatus); }
