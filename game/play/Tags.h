#pragma once
// The scene tags the gameplay recognises objects by.
//
//   Player      the runner          free cups join; the shower stops; the goal closes its mouth
//   Cap         every cup, the pan  free cups join (from a grabbed cup); the goal starts eating
//   Corn        corn props          cups ignore it
//   Untagged    anything else       cups and corn pieces ignore it
//   CornShower  corn shower zone    an empty piece gets raw corn
//   Burn        heat zone           a filled piece pops one step, or burns when fully popped
//   BurnArea    around a heat zone  a cup with corn smokes while inside
//   Fire        fire zone           a filled piece burns, capped or not
//   Flavor      flavour zone        a piece in state 3 or 4 takes the zone's Flavor
//   CapMachine  cap machine         a piece in state 3 or 4 gets a lid
//   Goal        the goal, a path    the runner stops, cups switch camera, pieces ride the path

namespace Game::Tags {

inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kCap = "Cap";
inline constexpr const char* kCorn = "Corn";
inline constexpr const char* kUntagged = "Untagged";
inline constexpr const char* kCornShower = "CornShower";
inline constexpr const char* kBurn = "Burn";
inline constexpr const char* kBurnArea = "BurnArea";
inline constexpr const char* kFire = "Fire";
inline constexpr const char* kFlavor = "Flavor";
inline constexpr const char* kCapMachine = "CapMachine";
inline constexpr const char* kGoal = "Goal";

}  // namespace Game::Tags
