#pragma once
// The game's own meshes, added to MeshLibrary::Shared() under their names so scene data can name
// them: "pan" (the hollow pan body), "pan_rim" (its rolled lip, at the pan's scale), "cup", "lid",
// "ring" (a band of unit diameter and height), "disc" (unit diameter, facing up: blob shadows) and
// "puff" (a popped kernel, a cluster of lobes in a unit box). Adding them again does nothing.

namespace Game {

void AddGameMeshes();

}  // namespace Game
