/*
 * Checks relative paths in two stages. CheckRelativePath looks at the text alone; ResolveInside
 * runs it first, then resolves links on disk and compares the result with the folder part by part,
 * which catches a link that leads out.
 */
#include "engine/assets/AssetPath.h"

#include "engine/core/Log.h"

#include <system_error>

namespace engine {

std::string CheckRelativePath(std::string_view relative) {
    if (relative.empty()) return "the path is empty";
    for (char c : relative) {
        // As a signed char, a UTF-8 byte above 0x7f would be negative and pass for a control
        // character.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) return "the path contains a control character";
        if (c == '\\') return "the path contains a backslash";
    }
    if (relative.front() == '/') return "the path must be relative";
    if (relative.size() >= 2 && relative[1] == ':' &&
        ((relative[0] >= 'A' && relative[0] <= 'Z') || (relative[0] >= 'a' && relative[0] <= 'z')))
        return "the path names a drive";
    size_t start = 0;
    // Compares whole parts, so "a/../b" is refused at its second part while "a..b" passes. With a
    // trailing slash the last part is empty and the loop still ends.
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        if (relative.substr(start, end - start) == "..") return "the path contains '..'";
        start = end + 1;
    }
    return {};
}

std::string PrintablePath(std::string_view path) {
    return PrintableText(path);
}

std::filesystem::path NormalFolder(const std::filesystem::path& folder) {
    std::filesystem::path p = folder.lexically_normal();
    // "assets/" has an empty file name, so its parent "assets" is taken; a bare root such as "/"
    // stays as it is.
    if (!p.has_filename() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
    return p;
}

namespace {

// True when `path` is `root` or lies below it; both are normalised absolute paths.
bool IsWithin(const std::filesystem::path& root, const std::filesystem::path& path) {
    // Going part by part keeps "/data/ab" from counting as inside "/data/a", which a plain prefix
    // test would allow.
    auto r = root.begin();
    auto p = path.begin();
    for (; r != root.end(); ++r, ++p) {
        if (r->empty()) continue;  // a trailing separator of the root
        if (p == path.end() || *r != *p) return false;
    }
    return true;
}

}  // namespace

std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& root, std::string_view relative,
                                                   std::string& error) {
    error = CheckRelativePath(relative);
    if (!error.empty()) return std::nullopt;
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::weakly_canonical(root, ec);
    if (ec) {
        error = "the folder " + root.string() + " can't be reached: " + ec.message();
        return std::nullopt;
    }
    const std::filesystem::path full = std::filesystem::weakly_canonical(base / std::filesystem::path(relative), ec);
    if (ec) {
        error = "the path can't be resolved: " + ec.message();
        return std::nullopt;
    }
    if (!IsWithin(base, full)) {
        error = "the path leads outside " + root.string();
        return std::nullopt;
    }
    // "." passes the text check and IsWithin, yet names no file.
    if (full == base) {
        error = "the path names the folder itself";
        return std::nullopt;
    }
    return full;
}

}  // namespace engine
