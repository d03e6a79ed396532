/*
 * Turns binary greyscale PGM pictures into grids of heights from 0 to 1 and hands them out by
 * name, one shared copy per file. A lookup checks the name, walks the asset roots in order, and
 * returns the copy still held or else reads and parses the file. The same header code runs twice:
 * on the file's first bytes, to refuse a wrong size early, and again on the whole content. Inner
 * steps report trouble as a text that is empty on success; the public functions turn it into a
 * Failure.
 */
#include "platform/physics/HeightMap.h"

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "platform/scene/AssetFile.h"
#include "platform/scene/BoundedFile.h"
#include "platform/scene/SceneManager.h"

namespace {
// The header's numbers: whitespace and '#' comments (to the end of the line) come between them.
class HeaderReader {
public:
    explicit HeaderReader(std::string_view bytes) : bytes_(bytes) {}

    // Reads one decimal number; false when no digit follows the spaces and comments, or when the
    // value passes a million, and then `out` may be untouched.
    bool number(long& out) {
        skipSpaceAndComments();
        std::size_t start = at_;
        long value = 0;
        while (at_ < bytes_.size() && std::isdigit(static_cast<unsigned char>(bytes_[at_]))) {
            value = value * 10 + (bytes_[at_] - '0');
            // Checked at each digit, so the next multiplication starts from at most 1,000,000 and
            // cannot overflow a long, however many digits follow.
            if (value > 1'000'000) return false;
            ++at_;
        }
        out = value;
        return at_ > start;
    }
    // Exactly one whitespace character ends the header.
    bool endOfHeader() {
        if (at_ >= bytes_.size() || !std::isspace(static_cast<unsigned char>(bytes_[at_]))) return false;
        // Taking more than one would eat samples: a first sample of 10 or 32 looks like whitespace
        // too.
        ++at_;
        return true;
    }
    std::size_t offset() const { return at_; }

private:
    void skipSpaceAndComments() {
        while (at_ < bytes_.size()) {
            if (std::isspace(static_cast<unsigned char>(bytes_[at_]))) {
                ++at_;
            } else if (bytes_[at_] == '#') {
                while (at_ < bytes_.size() && bytes_[at_] != '\n') ++at_;
            } else {
                break;
            }
        }
    }

    std::string_view bytes_;
    // Relies on readHeader having checked that at least two bytes are there.
    std::size_t at_ = 2;  // past the magic number
};

// Loaded maps by file, while something holds them.
std::map<std::string, std::weak_ptr<const HeightMap>, std::less<>>& loaded() {
    // Weak pointers let a map be freed once its last user drops it; the key stays behind with an
    // expired entry.
    static std::map<std::string, std::weak_ptr<const HeightMap>, std::less<>> maps;
    return maps;
}
}  // namespace

HeightMap::HeightMap(int columns, int rows, std::vector<float> samples)
    : columns_(columns), rows_(rows), samples_(std::move(samples)) {}

namespace {
struct PgmHeader {
    long width = 0, height = 0, maxValue = 0;
    std::size_t offset = 0;  // where the samples start
    std::size_t bytesPerSample = 1;
    std::size_t sampleBytes() const {
        // Widened before multiplying, so the product is not limited by the size of a long.
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * bytesPerSample;
    }
};

// The header at the start of `bytes` (which may hold only the file's first bytes); empty `why`
// when it is one a height map can have.
PgmHeader readHeader(std::string_view bytes, std::string& why) {
    PgmHeader h;
    if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '5') {
        why = "not a binary greyscale PGM picture (it starts with P5)";
        return h;
    }
    HeaderReader header(bytes);
    // The calls must stay in this order, as each one moves the reader on to the next number.
    if (!header.number(h.width) || !header.number(h.height) || !header.number(h.maxValue) || !header.endOfHeader())
        why = "its header is not width, height and largest value";
    else if (h.width < 2 || h.height < 2 || h.width > HeightMap::kMaxSide || h.height > HeightMap::kMaxSide)
        why = fmt::format("{} x {} samples; a height map has 2 to {} a side", h.width, h.height, HeightMap::kMaxSide);
    else if (h.maxValue < 1 || h.maxValue > 65535)
        why = fmt::format("largest value {} is not 1 to 65535", h.maxValue);
    // Set even for a refused header, so callers look at `why` before using any of it.
    h.offset = header.offset();
    // A largest value of 255 still fits one byte per sample; 256 takes two.
    h.bytesPerSample = h.maxValue < 256 ? 1 : 2;
    return h;
}

std::string wrongSize(const PgmHeader& h, std::size_t have) {
    return fmt::format("{} bytes of samples where {} x {} at {} bytes each make {}", have, h.width, h.height,
                       h.bytesPerSample, h.sampleBytes());
}
}  // namespace

Result<HeightMap> HeightMap::parsePgm(std::string_view bytes, std::string_view label) {
    auto refuse = [&](std::string_view why) { return Failure(fmt::format("height map {}: {}", label, why)); };
    std::string why;
    const PgmHeader header = readHeader(bytes, why);
    if (!why.empty()) return refuse(why);
    const long width = header.width, height = header.height, maxValue = header.maxValue;
    const std::size_t bytesPerSample = header.bytesPerSample;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Cannot wrap below zero: the reader never moves past the end of `bytes`.
    const std::size_t have = bytes.size() - header.offset;
    if (have != header.sampleBytes()) return refuse(wrongSize(header, have));

    std::vector<float> samples(count);
    const auto* raster = reinterpret_cast<const unsigned char*>(bytes.data() + header.offset);
    const auto columns = static_cast<std::size_t>(width);
    const auto rows = static_cast<std::size_t>(height);
    // With 3 rows, picture row 0 fills row 2 of `samples` and picture row 2 fills row 0.
    for (std::size_t r = 0; r < rows; ++r) {
        // The picture's top row is the north edge, the last of ours.
        float* row = &samples[(rows - 1 - r) * columns];
        for (std::size_t c = 0; c < columns; ++c) {
            const std::size_t i = (r * columns + c) * bytesPerSample;
            // Two-byte samples come high byte first: bytes 1 and 2 make 258.
            const long v = bytesPerSample == 1 ? raster[i] : (raster[i] << 8 | raster[i + 1]);
            if (v > maxValue)
                return refuse(
                    fmt::format("sample {} at column {}, row {} is above the largest value {}", v, c, r, maxValue));
            // Scaled by the header's largest value, not the type's: 50 of 200 gives 0.25. The
            // check above keeps the result from exceeding 1.
            row[c] = static_cast<float>(v) / static_cast<float>(maxValue);
        }
    }
    return HeightMap(static_cast<int>(width), static_cast<int>(height), std::move(samples));
}

bool HeightMap::validName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    // Dots and slashes are refused, so a name can only be a single file name inside a root's
    // meshes folder.
    for (char c : name) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

Result<std::shared_ptr<const HeightMap>> HeightMap::find(std::string_view name) {
    if (!validName(name))
        return Failure(fmt::format("height map '{}': not a height map name (letters, digits, '_' and '-')", name));
    for (const auto& root : SceneManager::assetRoots()) {
        const std::filesystem::path file = root / "meshes" / (std::string(name) + ".pgm");
        Result<bool> found = AssetFile::isFile(file);
        // A failed check ends the search instead of falling through to a later root, which might
        // hold a different map of that name.
        if (!found) return Failure(fmt::format("height map '{}': {}", name, found.why()));
        if (!*found) continue;
        // Keyed by normalised path rather than name, so different spellings of one path share an
        // entry.
        const std::string key = file.lexically_normal().string();
        auto& maps = loaded();
        // A map still held is returned without rereading the file; an expired entry falls through
        // and is replaced below.
        if (auto it = maps.find(key); it != maps.end())
            if (std::shared_ptr<const HeightMap> kept = it->second.lock()) return kept;
        // Opened only to report why the file cannot be read; the bytes come through BoundedFile.
        std::ifstream in(file, std::ios::binary);
        if (!in)
            return Failure(fmt::format("height map {}: cannot be read ({})", file.string(), AssetFile::reason(errno)));
        // The header says how large the file is; one of any other size is refused unread.
        Result<std::string> bytes =
            BoundedFile::read(file, kMaxFileBytes, [](std::string_view head, std::uintmax_t size) {
                std::string why;
                const PgmHeader header = readHeader(head, why);
                if (why.empty() && size - header.offset != header.sampleBytes())
                    why = wrongSize(header, size - header.offset);
                return why;
            });
        if (!bytes) return Failure("height map " + bytes.why());
        Result<HeightMap> map = parsePgm(*bytes, file.string());
        if (!map) return map.failure();
        auto shared = std::make_shared<const HeightMap>(std::move(*map));
        maps[key] = shared;
        return shared;
    }
    return Failure(fmt::format("height map '{}': no meshes/{}.pgm under the asset roots", name, name));
}
