#pragma once
// AtomicFile: one small file of the writable data folder's "Save" folder, read whole and
// replaced whole, so it always holds either the old text or the new one. For the small files
// the game keeps beside the user data (the player's settings; progress), which are read and
// written on the main thread and do not go through the data registry.
//
//   AtomicFile file("settings.json");
//   AtomicFile::ReadResult read = file.Read();   // read.text, or read.missing / read.error
//   std::string error;
//   if (!file.Write(text, &error)) ...

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Game {

class AtomicFile {
public:
    // Files larger than this are refused as broken.
    static constexpr size_t kMaxBytes = 64 * 1024;

    // `name`: a plain file name inside "Save".
    explicit AtomicFile(std::string name) : m_name(std::move(name)) {}

    // "Save/<name>", as log lines name the file.
    std::string LocalPath() const { return "Save/" + m_name; }

    struct ReadResult {
        std::optional<std::string> text;
        bool missing = false;  // no file (or no writable folder) yet
        std::string error;     // why it could not be read, when it is there
    };
    ReadResult Read() const;
    // Makes "Save" when needed and replaces the file; false with the reason in *error.
    bool Write(const std::string& text, std::string* error) const;

    // For the owner of a record in the file (its log tag `owner`, e.g. "SettingsFile"): the text,
    // or none after one line ending in `fallback` when the file is missing (info) or cannot be
    // read (warning). ReportBroken is the warning for a text that is no such record.
    std::optional<std::string> ReadLogged(std::string_view owner, std::string_view fallback) const;
    void ReportBroken(std::string_view owner, std::string_view fallback, std::string_view reason) const;
    // Write, with one error line from `owner` when it fails.
    bool WriteLogged(std::string_view owner, const std::string& text) const;

private:
    // Null when there is no writable folder or no world (with the reason in *error).
    std::optional<std::filesystem::path> FullPath(std::string* error) const;

    std::string m_name;
};

}  // namespace Game
