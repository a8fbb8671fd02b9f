#pragma once
// Animator controllers as assets. Once registered, an address loads as an AnimatorController
// through the asset loader (Assets::LoadAsync<AnimatorController>("Anim/Goal.controller")); the
// file is the JSON that AnimatorController::FromJson reads. A broken file fails the load with
// the field at fault ("states[1].clip: no clip named \"Walk\""), which the loader logs once
// with the address.

#include "engine/anim/AnimatorController.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AssetLoader;

// Registers the AnimatorController type with `loader`.
void RegisterAnimatorControllerAssetType(AssetLoader& loader);
// The same for the current world's loader.
void RegisterAnimatorControllerAssetType();

// Reads a controller file's text; null with the reason in `error` (no file name in it). A key
// given twice gets a warning line naming `file`.
std::shared_ptr<AnimatorController> ReadAnimatorController(std::string_view text, std::string& error,
                                                           std::string_view file);

// The controller at `address` of the current world's catalogue, for scene data: read on the
// main thread the first time it is asked for and kept (shared by every asker) until the world
// ends. Null with the reason in `error`; a failed address is read again when asked again.
std::shared_ptr<AnimatorController> ReferencedAnimatorController(const std::string& address, std::string& error);

}  // namespace engine
