#pragma once
// The game's own lathe meshes, added to MeshLibrary::Shared() under their names so scene data
// can name them: "pan", "cup", "lid", "ring" (a band of unit diameter and height). Adding them again does nothing.

namespace Game {

void AddGameMeshes();

}  // namespace Game
