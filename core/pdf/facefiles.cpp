/*
 * Finds the installed TrueType file that fits a face used for measuring text. The first request
 * walks the fonts folders and keeps the list of paths; later requests search that list, and each
 * face's answer, null included, is remembered by the address of its table. File names only decide
 * the order in which files are opened: acceptance rests on the bold and italic flags and the
 * family names read from the font itself. A file with the table's own advances ends the search,
 * and otherwise the best fallback is taken.
 */
#include "pdf/facefiles.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

namespace qv::pdf {

namespace {

namespace fs = std::filesystem;

// Letters and digits only, in lower case: "DejaVu Sans Mono" and "DejaVuSansMono-Bold.ttf"
// compare by "dejavusansmono".
std::string Squeezed(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            out += c;
        } else if (c >= 'A' && c <= 'Z') {
            out += static_cast<char>(c + 32);
        }
    }
    return out;
}

// The user's folders come before the system's, and this order carries through to FontPaths and the
// stable sort in Look, so between equally good files the user's wins.
std::vector<fs::path> FontFolders() {
    std::vector<fs::path> folders;
    const char* home = std::getenv("HOME");
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && *dataHome != '\0') {
        folders.emplace_back(fs::path(dataHome) / "fonts");
    } else if (home != nullptr && *home != '\0') {
        folders.emplace_back(fs::path(home) / ".local/share/fonts");
    }
    if (home != nullptr && *home != '\0') {
        folders.emplace_back(fs::path(home) / ".fonts");
    }
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    std::string dirs =
        dataDirs != nullptr && *dataDirs != '\0' ? dataDirs : "/usr/local/share:/usr/share";
    std::size_t start = 0;
    // A missing colon gives npos, which min turns into the end of the string; start then passes
    // the size and the loop ends. Empty parts are skipped: "/a::/b" gives /a/fonts and /b/fonts.
    while (start <= dirs.size()) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        if (end > start) {
            folders.emplace_back(fs::path(dirs.substr(start, end - start)) / "fonts");
        }
        start = end + 1;
    }
    return folders;
}

// Every TrueType file under the fonts folders.
std::vector<fs::path> FontPaths() {
    std::vector<fs::path> paths;
    for (const fs::path& folder : FontFolders()) {
        std::error_code error;
        fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied,
                                              error);
        // A folder that is missing or fails partway sets error, which ends the walk of that folder
        // alone; the paths found so far are kept.
        for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
            // Direct children have depth 0, so folders down to depth 6 are entered and one at
            // depth 7 is not. This bounds the walk in very deep trees.
            if (walk.depth() > 6) {
                walk.disable_recursion_pending();
            }
            const fs::path& path = walk->path();
            // Squeezing drops the dot and the case, so ".TTF" and ".ttf" both give "ttf".
            const std::string extension = Squeezed(path.extension().string());
            std::error_code ignored;
            if (extension == "ttf" && walk->is_regular_file(ignored)) {
                paths.push_back(path);
            }
        }
    }
    return paths;
}

// Gives an empty string when the file cannot be opened, its size cannot be read or it is larger
// than 64 MiB.
std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    constexpr std::uintmax_t kMostBytes = 64u << 20;
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    if (!in || error || size > kMostBytes) {
        return {};
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Compares the 95 printable ASCII characters, 0x20 to 0x7e. The units per em must agree first,
// since advances in different units cannot be compared directly.
bool SameAdvances(const TrueTypeFont& font, const drawing::FaceTable& face) {
    if (font.UnitsPerEm() != face.unitsPerEm) {
        return false;
    }
    for (char32_t code = 0x20; code < 0x7f; ++code) {
        if (font.AdvanceOf(font.GlyphOf(code)) != face.advances[code]) {
            return false;
        }
    }
    return true;
}

class FaceFinder {
public:
    // The lock is held through the walk and the reading of fonts, so a second thread waits for the
    // result instead of repeating the work. The key is the table's address: a table must stay
    // where it is for as long as the finder is used.
    std::shared_ptr<const TrueTypeFont> Find(const drawing::FaceTable& face) {
        const std::lock_guard lock(m_mutex);
        const auto known = m_found.find(&face);
        if (known != m_found.end()) {
            return known->second;
        }
        if (!m_walked) {
            m_paths = FontPaths();
            m_walked = true;
        }
        std::shared_ptr<const TrueTypeFont> found = Look(face, true);
        if (!found) {
            found = Look(face, false);
        }
        m_found[&face] = found;
        return found;
    }

private:
    // Files named like the family first, those named like the face itself before the others
    // (DejaVuSans-Bold.ttf, LiberationSans-Italic.ttf); then (`named` false) the rest.
    std::shared_ptr<const TrueTypeFont> Look(const drawing::FaceTable& face, bool named) {
        const std::string family = Squeezed(face.family);
        std::vector<std::pair<int, const fs::path*>> candidates;
        for (const fs::path& path : m_paths) {
            const std::string stem = Squeezed(path.stem().string());
            // Each path belongs to just one of the two passes, so the second does not open again
            // what the first has refused.
            if (stem.starts_with(family) != named) {
                continue;
            }
            // What follows the family in a squeezed name is the style: for the family
            // "dejavusans", "dejavusansbold" leaves "bold". In the second pass the whole stem is
            // compared.
            const std::string style = stem.substr(named ? family.size() : 0);
            const bool likeFace =
                face.bold ? (face.italic ? style == "boldoblique" || style == "bolditalic"
                                         : style == "bold")
                          : (face.italic ? style == "oblique" || style == "italic"
                                         : style.empty() || style == "regular" || style == "book");
            candidates.emplace_back(likeFace ? 0 : 1, &path);
        }
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // Without a file of the table's advances: one of the family's own name before one of
        // its typographic family (a condensed or light cut).
        std::shared_ptr<const TrueTypeFont> fallback;
        bool fallbackNamed = false;
        for (const auto& [rank, candidate] : candidates) {
            const fs::path& path = *candidate;
            std::optional<TrueTypeFont> font = TrueTypeFont::Read(ReadWhole(path));
            if (!font || font->IsBold() != face.bold || font->IsItalic() != face.italic) {
                continue;
            }
            const bool sameName = Squeezed(font->Family()) == family;
            if (!sameName && Squeezed(font->TypographicFamily()) != family) {
                continue;
            }
            if (SameAdvances(*font, face)) {
                return std::make_shared<const TrueTypeFont>(std::move(*font));
            }
            // The first acceptable file is kept, and it is replaced at most once, by the first
            // whose own family name matches when the kept one matched by typographic family alone.
            if (!fallback || (sameName && !fallbackNamed)) {
                fallback = std::make_shared<const TrueTypeFont>(std::move(*font));
                fallbackNamed = sameName;
            }
        }
        return fallback;
    }

    std::mutex m_mutex;
    bool m_walked = false;
    std::vector<fs::path> m_paths;
    std::map<const drawing::FaceTable*, std::shared_ptr<const TrueTypeFont>> m_found;
};

}  // namespace

std::shared_ptr<const TrueTypeFont> FaceFile(const drawing::FaceTable& face) {
    static FaceFinder finder;
    return finder.Find(face);
}

}  // namespace qv::pdf
