/*
 * Checks what a file-by-file read can't show: that the assets the game reaches through other files
 * exist and that the UI font can draw the texts in use. Each public check is a pass of its own
 * over the given file system and root, and logs an error for each problem it finds. Input that
 * can't be read or parsed is mostly passed over in silence, because the check of that file itself
 * tells of it. The passes over scene data share ForEachComponent, which walks the raw JSON, so no
 * game object is built here.
 */
#include "app/skillet/GameAssetChecks.h"

#include "engine/assets/AssetLoader.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/data/SceneReader.h"
#include "engine/ports/FileSystem.h"
#include "engine/ports/FontBackend.h"
#include "engine/ui/Font.h"
#include "game/flow/GameWorld.h"
#include "game/run/StageBuilder.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace skillet {
namespace {

// The scenes the boot goes through: the persistent one, Preload, then the first game scene.
constexpr const char* kBootScenes[] = {"GameWorld", "Preload", "MainGame"};

// The words complete a message of the form "address: words; consequence". Callers ask only after
// they have ruled out Regular; that case is listed so that the switch names each of the types.
const char* TypeWords(engine::FileType type) {
    switch (type) {
        case engine::FileType::Missing:
            return "missing";
        case engine::FileType::Folder:
            return "a folder, not a file";
        case engine::FileType::Other:
            return "not a regular file";
        case engine::FileType::Regular:
            break;
    }
    return "a file";
}

bool IsInt32(const nlohmann::json& value) {
    return value.is_number_integer() && value.get<int64_t>() >= INT32_MIN && value.get<int64_t>() <= INT32_MAX;
}

// Each byte is widened to uint32_t before the shift, since a plain byte would be promoted to a
// signed int, where a high byte shifted by 24 overflows. The caller must make sure that the four
// bytes from `at` lie inside the vector.
uint32_t BigEndian32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | uint32_t(b[at + 3]);
}

// Why an sfnt font (TrueType / OpenType) is cut short, or "": every table of its directory must
// lie inside the file. A font cut short can still open and then draw no text.
std::string SfntCutShort(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 12) return fmt::format("truncated: {0} bytes, shorter than a font header", bytes.size());
    // The table count is a big-endian 16-bit number at byte 4 of the 12-byte header, and each
    // directory record takes 16 bytes. With 10 tables the directory ends at 12 + 160 = 172.
    const size_t tables = size_t(bytes[4]) << 8 | bytes[5];
    const size_t directoryEnd = 12 + tables * 16;
    // This has to pass before the loop: it is what keeps the reads of each record, up to its byte
    // 15, inside the file.
    if (directoryEnd > bytes.size())
        return fmt::format("truncated: the table directory ends at byte {0}, the file has {1}", directoryEnd,
                           bytes.size());
    for (size_t i = 0; i < tables; ++i) {
        const size_t record = 12 + i * 16;
        // The table's offset is at byte 8 of its record and its length at byte 12. The sum is made
        // in 64 bits, because in 32 bits offset 0xFFFFFFF0 plus length 0x20 would wrap to 0x10 and
        // pass. A table that ends exactly at the file's size is whole.
        const uint64_t end = uint64_t(BigEndian32(bytes, record + 8)) + BigEndian32(bytes, record + 12);
        if (end > bytes.size()) {
            // The tag comes straight from the file's bytes, which may be anything in a damaged
            // font, so it goes through PrintableText before it reaches the log.
            const std::string tag(reinterpret_cast<const char*>(&bytes[record]), 4);
            return fmt::format("truncated: table '{0}' ends at byte {1}, the file has {2}", engine::PrintableText(tag),
                               end, bytes.size());
        }
    }
    return {};
}

// Calls `fn` with the object path, the type and the fields of every component below `objects`.
template <typename Fn>
void ForEachComponent(const nlohmann::json& objects, const std::string& parent, Fn&& fn) {
    // Anything but an array, null included, counts as no objects. Callers can therefore pass on a
    // missing "objects" value without a test of their own.
    if (!objects.is_array()) return;
    for (const nlohmann::json& object : objects) {
        if (!object.is_object()) continue;
        // With the empty parent the callers start from, an object "Child" below "Root" gets the
        // path "/Root/Child".
        const std::string path = parent + "/" + object.value("name", std::string());
        if (const auto components = object.find("components"); components != object.end() && components->is_array())
            for (const nlohmann::json& component : *components)
                if (component.is_object() && component.contains("fields") && component["fields"].is_object())
                    fn(path, component.value("type", std::string()), component["fields"]);
        if (const auto children = object.find("children"); children != object.end())
            ForEachComponent(*children, path, fn);
    }
}

// A field of another type is treated like a missing one: both give `otherwise`.
std::string TextField(const nlohmann::json& fields, const char* key, const std::string& otherwise) {
    const auto value = fields.find(key);
    return value != fields.end() && value->is_string() ? value->get<std::string>() : otherwise;
}

}  // namespace

// The result says whether there was a regular file to count as checked, not whether the font is
// good. It goes from the cheapest test to the dearest: file type, bytes, table directory, then a
// real open and a few glyphs when a font backend is given.
bool CheckUiFont(engine::FileSystem& files, const std::filesystem::path& root, engine::FontBackend* fonts) {
    const std::string address = engine::Fonts::kDefaultFont;
    // Returns true so that `return problem(...)` both logs and counts the file as checked.
    const auto problem = [&](const std::string& what) {
        engine::Log::Error("[AssetCheck] {0}: {1}; the UI shows no text without it", address, what);
        return true;
    };
    const engine::FileType type = files.AssetType(root, address);
    if (type != engine::FileType::Regular) {
        problem(TypeWords(type));
        return false;
    }
    engine::FileResult read = files.ReadAsset(root, address);
    if (!read) return problem("can't be read: " + read.error);
    if (read.bytes.empty()) return problem("the file is empty");
    if (const std::string cut = SfntCutShort(read.bytes); !cut.empty()) return problem(cut);
    if (!fonts) return true;
    std::string error;
    // The bytes are moved into shared ownership for the backend, so read.bytes must not be used
    // after this call. A face of 0 means that the font didn't open.
    const engine::FontFaceId face =
        fonts->Open(address, std::make_shared<const std::vector<uint8_t>>(std::move(read.bytes)), error);
    if (face == 0) return problem(error);
    // Latin, kana and kanji: the texts of the consent window need all three.
    for (const char32_t c : {U'A', U'あ', U'同'}) {
        engine::GlyphMetrics glyph;
        if (!fonts->Glyph(face, 32, engine::FontStyle::Regular, c, glyph) || !glyph.provided) {
            // The first missing glyph ends the loop, so a font without any of the three gives one
            // line, not three. It leaves by break rather than return so that the face is still
            // closed below.
            problem(fmt::format("no glyph for U+{0:04X}", uint32_t(c)));
            break;
        }
    }
    fonts->Close(face);
    return true;
}

namespace {

// Writes each code point in one to four bytes. U+3042 takes the three-byte branch: 0xe0 | 3, then
// 0x80 | 1, then 0x80 | 2, which gives e3 81 82.
std::string Utf8(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xc0 | (c >> 6));
            out += char(0x80 | (c & 0x3f));
        } else if (c < 0x10000) {
            out += char(0xe0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3f));
            out += char(0x80 | (c & 0x3f));
        } else {
            out += char(0xf0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3f));
            out += char(0x80 | ((c >> 6) & 0x3f));
            out += char(0x80 | (c & 0x3f));
        }
    }
    return out;
}

// The code points of `text`; a byte that starts no valid sequence stands for U+FFFD.
std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = uint8_t(text[i]);
        // The high bits of the lead byte give the length of the sequence; 0 marks a byte that
        // can't start one, such as a stray continuation byte.
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xe  ? 3
                           : (lead >> 3) == 0x1e ? 4
                                                 : 0;
        // The mask keeps the payload bits of the lead, and each following byte adds six more. For
        // c3 a9 the lead gives 3, then 3 << 6 | 0x29 = 0xe9.
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1f : length == 3 ? lead & 0x0f : lead & 0x07;
        // The length is held against the end of the text first, so a sequence cut off there is
        // never read past the end.
        bool valid = length > 0 && i + size_t(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = uint8_t(text[i + size_t(k)]);
            valid = (next & 0xc0) == 0x80;
            c = (c << 6) | (next & 0x3f);
        }
        out += valid ? c : U'\uFFFD';
        // After a bad sequence only one byte is skipped, so a good character right behind it is
        // still found.
        i += valid ? size_t(length) : 1;
    }
    return out;
}

// Each character of `text` not yet seen, with the place it was first seen.
void CollectCharacters(const std::string& text, const std::string& where, std::map<char32_t, std::string>& out) {
    // Control characters such as line breaks need no glyph and are left out. try_emplace keeps the
    // entry that is already there, which is what makes the noted place the first one.
    for (const char32_t c : DecodeUtf8(text))
        if (c >= 0x20 && c != 0x7f) out.try_emplace(c, where);
}

// Takes the string values at any depth but not the keys. In an array the key is the index, so the
// first entry of a list "a" is noted under "/a/0".
void CollectStrings(const nlohmann::json& value, const std::string& where, std::map<char32_t, std::string>& out) {
    if (value.is_string()) {
        CollectCharacters(value.get<std::string>(), where, out);
    } else if (value.is_structured()) {
        for (const auto& [key, child] : value.items()) CollectStrings(child, where + "/" + key, out);
    }
}

}  // namespace

// Gathers the characters first and opens the font once at the end. They come from the "text"
// fields of the components in the scenes and from the string values of the remote config.
void CheckTextGlyphs(engine::FileSystem& files, const std::filesystem::path& root, engine::FontBackend& fonts) {
    std::map<char32_t, std::string> used;  // character -> first place
    std::vector<std::string> scenes;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(root / "Scenes", ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".scene") scenes.push_back("Scenes/" + it->path().filename().string());
    // Sorted so that the "first used in" place of a message is the same on each run.
    std::sort(scenes.begin(), scenes.end());
    for (const std::string& address : scenes) {
        engine::FileResult read = files.ReadAsset(root, address);
        if (!read) continue;  // CheckFile tells
        // The last argument turns exceptions off: a broken file gives a discarded value, which is
        // no object and is skipped on the next line.
        const nlohmann::json scene = nlohmann::json::parse(read.bytes.begin(), read.bytes.end(), nullptr, false);
        if (!scene.is_object()) continue;
        ForEachComponent(scene.value("objects", nlohmann::json()), "",
                         [&](const std::string& path, const std::string&, const nlohmann::json& fields) {
                             const auto text = fields.find("text");
                             if (text != fields.end() && text->is_string())
                                 CollectCharacters(text->get<std::string>(), address + ": " + path, used);
                         });
    }
    const std::string remote = "Services/remote_config.json";
    // The config may be absent without a report from here; its characters are then just not looked
    // for.
    if (engine::FileResult read = files.ReadAsset(root, remote)) {
        const nlohmann::json values = nlohmann::json::parse(read.bytes.begin(), read.bytes.end(), nullptr, false);
        if (!values.is_discarded()) CollectStrings(values, remote + ": ", used);
    }
    const std::string address = engine::Fonts::kDefaultFont;
    engine::FileResult read = files.ReadAsset(root, address);
    // Quiet on purpose: CheckUiFont logs each of these cases, and a font that doesn't open as well
    // when it is given a backend. Reporting them here would count one fault twice.
    if (!read || read.bytes.empty() || !SfntCutShort(read.bytes).empty()) return;
    std::string error;
    const engine::FontFaceId face =
        fonts.Open(address, std::make_shared<const std::vector<uint8_t>>(std::move(read.bytes)), error);
    if (face == 0) return;
    // The map is ordered by code point, so the lines come in that order, one for each missing
    // character however often it is used.
    for (const auto& [c, where] : used) {
        engine::GlyphMetrics glyph;
        if (fonts.Glyph(face, 32, engine::FontStyle::Regular, c, glyph) && glyph.provided) continue;
        const std::u32string one(1, c);
        const std::string utf8 = Utf8(one);
        engine::Log::Error("[AssetCheck] {0}: no glyph for U+{1:04X} \"{2}\" (first used in {3})", address, uint32_t(c),
                           utf8, where);
    }
    fonts.Close(face);
}

// Looks only at whether the files are there, since their contents are read with the other scenes.
// The loop goes on after a missing one, so all that are missing are reported in one run.
void CheckBootScenes(engine::FileSystem& files, const std::filesystem::path& root) {
    for (const char* scene : kBootScenes) {
        const std::string address = engine::SceneFileAddress(scene);
        const engine::FileType type = files.AssetType(root, address);
        if (type != engine::FileType::Regular)
            engine::Log::Error("[AssetCheck] {0}: {1}; the game cannot boot without it", address, TypeWords(type));
    }
}

namespace {

// The objects of the persistent scene's file; null when it cannot be read or parsed (reported
// with the boot scenes and the file's own check).
nlohmann::json GameWorldObjects(engine::FileSystem& files, const std::filesystem::path& root) {
    // The text below is only a view of this result's bytes, so the result has to live until the
    // parse is done.
    const engine::FileResult read =
        files.ReadAsset(root, engine::SceneFileAddress(Game::GameWorld::GameWorldSceneName()));
    if (!read) return nullptr;
    nlohmann::json doc;
    const std::string_view text(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
    if (!engine::ParseJson(text, doc).empty() || !doc.is_object()) return nullptr;
    // A scene without "objects" gives null, the same as an unreadable one, and ForEachComponent
    // visits nothing for either.
    return doc.value("objects", nlohmann::json());
}

// The row the stage progression goes round from, when the game definitions name one.
void CheckLoopRow(engine::FileSystem& files, const std::filesystem::path& root,
                  const std::map<int64_t, size_t>& rowOfStage) {
    // Only needed for the message, which names the scene that holds the field rather than the
    // stage table.
    const std::string scene = engine::SceneFileAddress(Game::GameWorld::GameWorldSceneName());
    ForEachComponent(GameWorldObjects(files, root), "",
                     [&](const std::string& path, const std::string& type, const nlohmann::json& fields) {
                         if (type != "SerializeGameDef" || !fields.is_object()) return;
                         const auto loop = fields.find("_ProgressionLoopRow");
                         // A missing field or one that is no 32-bit integer is passed over.
                         // Otherwise the value must be a stage id from the table: with stages 0 to
                         // 4 given, a loop row of 5 is reported.
                         if (loop == fields.end() || !IsInt32(*loop) || rowOfStage.count(loop->get<int64_t>())) return;
                         engine::Log::Error(
                             "[AssetCheck] {0}: object '{1}', field '{2}._ProgressionLoopRow': stage {3} has no row "
                             "in {4}",
                             scene, path, type, loop->get<int64_t>(), kStageTableAddress);
                     });
}

}  // namespace

// Checks how the rows relate to one another and to the files they name; the form of the table is
// checked when the file itself is read. Without a readable list there is nothing to compare, so it
// returns early, before the tests for stage 0 and the loop row could add errors that only follow
// from that.
void CheckStageTable(engine::FileSystem& files, const std::filesystem::path& root) {
    const engine::FileType type = files.AssetType(root, kStageTableAddress);
    if (type != engine::FileType::Regular) {
        engine::Log::Error("[AssetCheck] {0}: {1}; the game has no stages without it", kStageTableAddress,
                           TypeWords(type));
        return;
    }
    const engine::FileResult read = files.ReadAsset(root, kStageTableAddress);
    nlohmann::json doc;
    const std::string_view text(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
    if (!read || !engine::ParseJson(text, doc).empty() || !doc.is_object()) return;  // reported with the file
    const auto list = doc.find("_SerializeList");
    if (list == doc.end() || !list->is_array()) return;
    // Row by row, so that one row that does not fit (reported with the file) hides no other.
    std::map<int64_t, size_t> rowOfStage;
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& row = (*list)[i];
        if (!row.is_object()) continue;
        const auto stageId = row.find("stageId");
        const auto mapId = row.find("mapId");
        // Rows that lack a usable id or map are left out of the lookup as well, so the tests after
        // the loop see only the rows that pass here.
        if (stageId == row.end() || !IsInt32(*stageId) || mapId == row.end() || !IsInt32(*mapId)) continue;
        const std::string at = fmt::format("_SerializeList[{0}]", i);
        // emplace keeps the first row of a stage and hands it back for the message. If rows 0 and
        // 3 both give stage 7, the error stands at row 3 and names row 0. The map of the second
        // row is still checked below.
        const auto [first, added] = rowOfStage.emplace(stageId->get<int64_t>(), i);
        if (!added)
            engine::Log::Error(
                "[AssetCheck] {0}: field '{1}.stageId': stage {2} is already given by '_SerializeList[{3}]'",
                kStageTableAddress, at, first->first, first->second);
        // IsInt32 has already held the value to the range of an int, so the cast loses nothing.
        const std::string map = RunGame::StageBuilder::MapAddress(int(mapId->get<int64_t>()));
        const engine::FileType mapType = files.AssetType(root, map);
        // A missing map is put down to the row that names it. A path that exists but is no regular
        // file is put down to the path itself, with the row as the place it is used.
        if (mapType == engine::FileType::Missing)
            engine::Log::Error("[AssetCheck] {0}: field '{1}.mapId': no map {2}", kStageTableAddress, at, map);
        else if (mapType != engine::FileType::Regular)
            engine::Log::Error("[AssetCheck] {0}: {1} (the map of '{2}' in {3})", map, TypeWords(mapType), at,
                               kStageTableAddress);
    }
    if (rowOfStage.count(0) == 0)
        engine::Log::Error("[AssetCheck] {0}: no row for stage 0, the stage a first run builds", kStageTableAddress);
    // Has to come after the loop, since the loop row may name a stage from any row of the table.
    CheckLoopRow(files, root, rowOfStage);
}

// Walks the persistent scene twice: the first pass finds the sound folders, the second builds the
// path of each named sound in them. One pass wouldn't do, because a component that names a sound
// may stand before the sound manager in the file.
void CheckSceneSounds(engine::FileSystem& files, const std::filesystem::path& root) {
    const std::string scene = engine::SceneFileAddress(Game::GameWorld::GameWorldSceneName());
    const nlohmann::json objects = GameWorldObjects(files, root);
    const auto problem = [&](const std::string& path, const std::string& type, const std::string& field,
                             const std::string& what) {
        engine::Log::Error("[AssetCheck] {0}: object '{1}', field '{2}.{3}': {4}", scene, path, type, field, what);
    };

    // The folders of the sound manager, then the sounds named by name in them.
    std::string bgmFolder, seFolder;
    ForEachComponent(objects, "", [&](const std::string& path, const std::string& type, const nlohmann::json& fields) {
        if (type != "SoundManager") return;
        for (const auto& [field, folder] :
             {std::pair{"_BgmResourcePath", &bgmFolder}, {"_SeResourcePath", &seFolder}}) {
            *folder = TextField(fields, field, "");
            if (folder->empty()) continue;
            if (files.AssetType(root, *folder) == engine::FileType::Folder) continue;
            problem(path, type, field, "no sound folder " + *folder);
            // An emptied folder switches off the tests of its sounds in the second pass, so a
            // wrong folder gives one error and not one more for each sound in it.
            folder->clear();
        }
    });
    const auto checkSound = [&](const std::string& path, const std::string& type, const std::string& field,
                                const std::string& address) {
        if (files.AssetType(root, address) != engine::FileType::Regular)
            problem(path, type, field, "no sound " + address);
    };
    ForEachComponent(objects, "", [&](const std::string& path, const std::string& type, const nlohmann::json& fields) {
        for (const auto& [key, value] : fields.items()) {
            // An empty name means that no sound is set, which is allowed.
            if (!value.is_string() || value.get<std::string>().empty()) continue;
            const std::string name = value.get<std::string>();
            // "_XxxSe" names an effect of the effect folder; "_XxxVariants" beside it, a set
            // of them ("Pop_1" to "Pop_8").
            if (key.size() > 3 && key.ends_with("Se") && !seFolder.empty()) {
                // Cutting the "Se" and adding "Variants" turns "_PopSe" into "_PopVariants",
                // looked up in the same component.
                const auto variants = fields.find(key.substr(0, key.size() - 2) + "Variants");
                if (variants != fields.end() && variants->is_number_integer() && variants->get<int64_t>() > 0) {
                    // Numbering starts at 1, and at most 64 variants are tried, so a huge count in
                    // the data can't flood the log or hold up the check: a value of 100 tests the
                    // files _1 to _64.
                    for (int64_t i = 1; i <= std::min<int64_t>(variants->get<int64_t>(), 64); ++i)
                        checkSound(path, type, key, fmt::format("{0}/{1}_{2}.wav", seFolder, name, i));
                } else {
                    // Without a positive whole number of variants the name stands for a single
                    // file, with no number added.
                    checkSound(path, type, key, fmt::format("{0}/{1}.wav", seFolder, name));
                }
            } else if (key == "_BgmName" && !bgmFolder.empty()) {
                // The music's extension can be set beside its name: "Title" becomes "Title.mp3" in
                // the music folder unless "_BgmExtension" holds another string. Effects have no
                // such field and are looked for as .wav.
                checkSound(path, type, key,
                           fmt::format("{0}/{1}.{2}", bgmFolder, name, TextField(fields, "_BgmExtension", "mp3")));
            }
        }
    });
}

}  // namespace skillet
