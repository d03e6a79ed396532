/*
 * Reads a file in two steps so that an unsuitable one costs at most its head in memory. The size
 * is compared with the limit first, then the first kHeadBytes go to the caller's check, and the
 * buffer grows to the full size after both have passed. Each refusal comes back as a Failure that
 * carries the path.
 */
#include "platform/scene/BoundedFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <system_error>

#include "platform/scene/AssetFile.h"

Result<std::string> BoundedFile::read(const std::filesystem::path& file, std::uintmax_t maxBytes,
                                      const HeadCheck& checkHead) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return Failure("no file '" + file.string() + "'");
    std::ifstream in(file, std::ios::binary);
    if (!in) return Failure("cannot read '" + file.string() + "' (" + AssetFile::reason(errno) + ")");
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) return Failure("cannot read '" + file.string() + "' (" + AssetFile::reason(ec) + ")");
    if (size > maxBytes)
        return Failure(
            fmt::format("'{}' is {} bytes, and a file of its kind is at most {}", file.string(), size, maxBytes));
    const auto total = static_cast<std::size_t>(size);
    const std::size_t head = std::min(total, kHeadBytes);
    std::string text(head, '\0');
    in.read(text.data(), static_cast<std::streamsize>(head));
    if (static_cast<std::size_t>(in.gcount()) != head) return Failure("cannot read '" + file.string() + "'");
    if (checkHead)
        if (std::string why = checkHead(text, size); !why.empty()) return Failure(file.string() + ": " + why);
    // The rest as far as the size taken: a file that grows meanwhile is read no further.
    text.resize(total);
    in.read(text.data() + head, static_cast<std::streamsize>(total - head));
    // Running into the end early sets eofbit and failbit but not badbit, so a file that shrank
    // since its size was taken is no error: the resize below cuts the text to the bytes that
    // arrived.
    if (in.bad()) return Failure("cannot read '" + file.string() + "'");
    text.resize(head + static_cast<std::size_t>(in.gcount()));
    return text;
}
