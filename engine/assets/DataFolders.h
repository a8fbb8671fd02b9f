#pragma once
// DataFolders: the app's writable data folder, which keeps its content between runs.
//
// Where it lies, first match wins: the folder the current world was given with
// SetWritableOverride (the app passes its command-line option), the environment variable the
// app names (Application::identity()), `$XDG_DATA_HOME/<folder name>` (when XDG_DATA_HOME is an
// absolute path), `$HOME/.local/share/<folder name>`, with the folder name the app gives. Tests
// and tools point it at their own folder. Nothing is created until EnsureWritable(). Main thread.
// (The read-only data folder belongs to the asset loader: AssetLoader::dataRoot().)

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class FileSystem;

class DataFolders {
public:
    // Sets the current world's folder (made absolute); an empty path clears it. A
    // std::logic_error without a current world.
    static void SetWritableOverride(const std::filesystem::path& folder);
    // The writable data folder; empty (with an error line) when no rule gives one.
    static std::filesystem::path Writable();
    // Creates the folder with its missing parents through `files`; false with one error line on
    // failure.
    static bool EnsureWritable(FileSystem& files);
    // The absolute path of `relative` inside the writable folder, links resolved; nothing, with
    // one error line, when the path is unsafe (see AssetPath.h) or leads outside. Creates nothing.
    static std::optional<std::filesystem::path> ResolveWritable(std::string_view relative);
};

}  // namespace engine
