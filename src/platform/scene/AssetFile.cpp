/*
 * Sorts a file status query into yes, no or failure, and words system errors for the middle of a
 * message.
 */
#include "platform/scene/AssetFile.h"

#include <cctype>

Result<bool> AssetFile::isFile(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::file_status status = std::filesystem::status(file, ec);
    // A missing file or folder also sets the error code, so those two codes fall through to a
    // plain false.
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
        return Failure("cannot read " + file.string() + " (" + reason(ec) + ")");
    return std::filesystem::is_regular_file(status);
}

std::string AssetFile::reason(std::error_code error) {
    std::string text = error.message();
    if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}
