#include "game/data/AtomicFile.h"

#include "engine/assets/DataFolders.h"
#include "engine/core/World.h"
#include "engine/ports/FileSystem.h"

#include <span>

namespace Game {
namespace {

engine::FileSystem* Files() {
    engine::World* world = engine::World::Current();
    return world ? world->platform().files : nullptr;
}

}  // namespace

std::optional<std::filesystem::path> AtomicFile::FullPath(std::string* error) const {
    const std::filesystem::path folder = engine::DataFolders::Writable();
    if (folder.empty() || !Files()) {
        if (error) *error = "no writable data folder";
        return std::nullopt;
    }
    return folder / "Save" / m_name;
}

AtomicFile::ReadResult AtomicFile::Read() const {
    ReadResult out;
    std::string error;
    const auto path = FullPath(&error);
    if (!path) {
        out.missing = true;
        return out;
    }
    engine::FileResult read = Files()->ReadFile(*path, kMaxBytes);
    if (read.ok) {
        out.text = std::string(read.bytes.begin(), read.bytes.end());
    } else if (read.missing) {
        out.missing = true;
    } else {
        out.error = read.error;
    }
    return out;
}

bool AtomicFile::Write(const std::string& text, std::string* error) const {
    const auto path = FullPath(error);
    if (!path) return false;
    const engine::FileResult written = engine::WriteWholeFile(*Files(), *path, text);
    if (!written.ok && error) *error = written.error;
    return written.ok;
}

}  // namespace Game
