/*
 * Turns input text and finished error messages into bounded, printable report text. sanitize drops
 * the quotes that need no change, then copies the message in one pass: the stretches between
 * quotes go through escape, the quotes through clip, and the result is cut at the byte limit. clip
 * counts characters before it escapes, so an escape such as \x1b uses up one character of the
 * limit, not four.
 */
#include "app/console/InputQuote.h"

#include <algorithm>
#include <cstdio>

namespace {
bool isControl(unsigned char c) { return c < 0x20 || c == 0x7f; }
bool isContinuation(unsigned char c) { return (c & 0xc0) == 0x80; }

void appendEscaped(std::string& out, unsigned char c) {
    switch (c) {
        case '\n': out += "\\n"; return;
        case '\t': out += "\\t"; return;
        case '\r': out += "\\r"; return;
        default: break;
    }
    if (!isControl(c)) {
        out += static_cast<char>(c);
        return;
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02x", c);
    out += hex;
}

// The byte length of the first `characters` characters of `text`.
std::size_t prefixBytes(std::string_view text, std::size_t characters) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Continuation bytes add nothing to the count. With "aéb" and a limit of 2, a and é are
        // counted at bytes 0 and 1, byte 2 is skipped, and b returns 3.
        if (isContinuation(static_cast<unsigned char>(text[i]))) continue;
        if (seen++ == characters) return i;
    }
    return text.size();
}

// A text has at least as many bytes as characters, so this may let through a quote that clip
// returns unchanged, but misses none that clip would alter.
bool needsClip(std::string_view text) {
    return text.size() > InputQuote::kMaxQuoted ||
           std::any_of(text.begin(), text.end(), [](char c) { return isControl(static_cast<unsigned char>(c)); });
}
}  // namespace

std::string InputQuote::escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) appendEscaped(out, static_cast<unsigned char>(c));
    return out;
}

std::string InputQuote::clip(std::string_view text) {
    std::size_t keep = prefixBytes(text, kMaxQuoted);
    std::string out = escape(text.substr(0, keep));
    if (keep < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

std::string InputQuote::sanitize(std::string_view message, std::vector<std::string_view> quoted) {
    // An empty quote would match at i without moving it, and the loop below would never end.
    std::erase_if(quoted, [](std::string_view q) { return q.empty() || !needsClip(q); });
    std::sort(quoted.begin(), quoted.end(), [](std::string_view a, std::string_view b) { return a.size() > b.size(); });
    // One pass over the message, so a clipped quote is never searched again for a shorter one.
    std::string out;
    std::size_t i = 0;
    while (i < message.size()) {
        std::size_t next = std::string_view::npos;
        std::string_view hit;
        for (std::string_view q : quoted) {
            std::size_t at = message.find(q, i);
            // The strict < keeps the first of several quotes found at the same place, which the
            // sort made the longest.
            if (at < next) next = at, hit = q;
        }
        out += escape(message.substr(i, std::min(next, message.size()) - i));
        if (next == std::string_view::npos) break;
        out += clip(hit);
        i = next + hit.size();
    }
    if (out.size() > kMaxMessage) {
        // Cut in bytes, never inside a character.
        std::size_t cut = kMaxMessage;
        while (cut > 0 && isContinuation(static_cast<unsigned char>(out[cut]))) --cut;
        out.resize(cut);
        out += "...";
    }
    return out;
}
