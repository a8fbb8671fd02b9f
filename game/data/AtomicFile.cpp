/*
 * Reads and replaces small text files in the "Save" folder of the current world's writable data
 * folder. Both directions first build the full path, which also proves that a file system is
 * there. The logged variants wrap the plain ones and turn their result into at most one log line.
 */
#include "game/data/AtomicFile.h"

#include "engine/assets/DataFolders.h"
#include "engine/core/Log.h"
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

// The file system is checked here too, so callers may dereference Files() once they hold a path.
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
    // Without a folder the file counts as missing, not as broken, so the reason is dropped and the
    // owner uses its fallback.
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
        // Text stays unset and missing stays false; this pair is how callers recognise an
        // unreadable file.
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

std::optional<std::string> AtomicFile::ReadLogged(std::string_view owner, std::string_view fallback) const {
    ReadResult read = Read();
    if (read.missing) {
        engine::Log::Info("[{0}] no {1} yet: {2}", owner, LocalPath(), fallback);
    } else if (!read.text) {
        engine::Log::Warn("[{0}] {1} cannot be read ({2}): {3}", owner, LocalPath(), read.error, fallback);
    }
    // The explicit move is needed because a member of a local is not moved implicitly on return.
    return std::move(read.text);
}

void AtomicFile::ReportBroken(std::string_view owner, std::string_view fallback, std::string_view reason) const {
    engine::Log::Warn("[{0}] {1} is broken ({2}): {3}", owner, LocalPath(), reason, fallback);
}

bool AtomicFile::WriteLogged(std::string_view owner, const std::string& text) const {
    std::string error;
    if (Write(text, &error)) return true;
    engine::Log::Error("[{0}] {1} cannot be written: {2}", owner, LocalPath(), error);
    return false;
}

}  // namespace Game
