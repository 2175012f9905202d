/*
 * Sends log lines to an optional file, an in-memory list or both, and makes text fit to show. A
 * failed file write is kept in file_failed_, which close_file reports and the next open_file
 * resets. printable escapes bytes that are neither visible ASCII nor part of well-formed UTF-8,
 * and notice passes its message through it on the way to stderr.
 */
#include "platform/log.h"

namespace zv {

DebugLog::~DebugLog() {
    if (file_) std::fclose(file_);
}

bool DebugLog::open_file(const std::string& path) {
    if (file_) std::fclose(file_);
    file_failed_ = false;
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
}

bool DebugLog::close_file() {
    if (!file_) return !file_failed_;
    bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return closed && !file_failed_;
}

void DebugLog::write(std::string_view line) {
    if (file_) {
        std::fwrite(line.data(), 1, line.size(), file_);
        std::fputc('\n', file_);
        // Nothing here clears the flag, so one failed line makes close_file answer false even if
        // the lines after it got through.
        if (std::fflush(file_) != 0 || std::ferror(file_)) file_failed_ = true;
    }
    if (capturing_) lines_.emplace_back(line);
}

namespace {

// The length of the well-formed UTF-8 sequence of two or more bytes at the start of text, or 0.
std::size_t utf8_sequence_length(std::string_view text) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(0);
    std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    // Leads from 0xF5 up got length 3 from the line above, so they are refused by value;
    // continuation bytes, 0xC0 and 0xC1 got 0.
    if (lead >= 0xF5 || length == 0 || text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    // No overlong forms, no surrogates, nothing above U+10FFFF.
    if (lead == 0xE0 && byte(1) < 0xA0) return 0;
    if (lead == 0xED && byte(1) > 0x9F) return 0;
    if (lead == 0xF0 && byte(1) < 0x90) return 0;
    if (lead == 0xF4 && byte(1) > 0x8F) return 0;
    return length;
}

}  // namespace

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            ++i;
        } else if (std::size_t n = c >= 0x80 ? utf8_sequence_length(text.substr(i)) : 0; n > 0) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            char escaped[8];
            // A newline becomes the four characters \x0A, so the message stays on one line.
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
            ++i;
        }
    }
    return out;
}

std::string shortened(std::string_view text, std::size_t max_bytes) {
    if (text.size() <= max_bytes) return std::string(text);
    // With max_bytes 2, the bytes 61 C3 A9 are cut at 2, step back over A9 to 1 and give "a...";
    // the dots come on top of max_bytes.
    std::size_t cut = max_bytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    return std::string(text.substr(0, cut)) + "...";
}

void notice(std::string_view module, std::string_view message) {
    std::string line = printable(message);
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(module.size()), module.data(), line.c_str());
}

}  // namespace zv
