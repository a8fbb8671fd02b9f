#pragma once
// The game's own lathe meshes, added to MeshLibrary::Shared() under their names so scene data
// can name them: "pan", "cup", "lid". Adding them again does nothing.

namespace Game {

void AddGameMeshes();

}  // namespace Game
