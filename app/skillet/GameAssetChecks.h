#pragma once
// The checks of --check-assets that look beyond one file: what the game needs to boot and play
// and finds through other files (the boot scenes, the UI font, the maps the stage table names,
// the sounds the scene data names). Each problem is one error line naming the file.

#include <filesystem>

namespace engine {
class FileSystem;
class FontBackend;
}  // namespace engine

namespace skillet {

// The stage table's asset address, as the game reads it.
inline constexpr const char* kStageTableAddress = "Data/GameData/stage_data.json";

// The UI font: missing, empty, cut short, not a font, or without Latin, kana or kanji glyphs.
// Without `fonts` only the file itself is checked. True when there is a file to check.
bool CheckUiFont(engine::FileSystem& files, const std::filesystem::path& root, engine::FontBackend* fonts);
// Every character of the texts the game shows has a glyph in the UI font: the "text" field of each
// component of the scenes (Scenes/*.scene) and every string of the remote values
// (Services/remote_config.json). Each character missing is one error line naming the first place it
// is used. Nothing is checked when the font cannot be opened (CheckUiFont says why).
void CheckTextGlyphs(engine::FileSystem& files, const std::filesystem::path& root, engine::FontBackend& fonts);
// Scenes/GameWorld, Preload and MainGame.scene are regular files.
void CheckBootScenes(engine::FileSystem& files, const std::filesystem::path& root);
// The stage table: a row for stage 0, no stage id twice, and every row's map a regular file.
void CheckStageTable(engine::FileSystem& files, const std::filesystem::path& root);
// The music and effect folders the persistent scene's SoundManager names are folders, and each
// sound its scene data names by name ("_PopSe": "Pop", "_BgmName": "MainTheme") is in them.
void CheckSceneSounds(engine::FileSystem& files, const std::filesystem::path& root);

}  // namespace skillet
