/*
 * Writes a text as a whole file through the FileSystem port, making the folder first when it is
 * not there.
 */
#include "engine/ports/FileSystem.h"

namespace engine {

FileResult WriteWholeFile(FileSystem& files, const std::filesystem::path& path, std::string_view text) {
    if (files.TypeOf(path.parent_path()) != FileType::Folder) {
        FileResult made = files.MakeFolders(path.parent_path());
        // Without its folder the file is not attempted.
        if (!made) return made;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    return files.WriteAtomically(path, std::span<const uint8_t>(bytes, text.size()));
}

}  // namespace engine
