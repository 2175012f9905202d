// The debug log. Behaviours write exact lines; the log sends them to a file (--log FILE),
// keeps them in memory for tests, or drops them (the default).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

class DebugLog {
public:
    DebugLog() = default;
    ~DebugLog();
    DebugLog(const DebugLog&) = delete;
    DebugLog& operator=(const DebugLog&) = delete;

    // Writes one line exactly as given (a newline is added in the file).
    void write(std::string_view line);

    // False when the file cannot be opened.
    bool open_file(const std::string& path);
    // Closes the file; false when a line could not be written to it (a full disk), or
    // when it cannot be closed.
    bool close_file();
    void capture(bool on) { capturing_ = on; }
    const std::vector<std::string>& captured() const { return lines_; }
    void clear_captured() { lines_.clear(); }

private:
    std::FILE* file_ = nullptr;
    bool file_failed_ = false;
    bool capturing_ = false;
    std::vector<std::string> lines_;
};

// The text with every byte that would act on a terminal rather than show on it (control
// bytes, bytes that are not UTF-8) written as \xNN, so messages that quote a broken file
// never put raw binary on the terminal.
std::string printable(std::string_view text);

// The text cut to at most `max_bytes` (at a character's start) and "..." after it when it was
// longer: a name quoted from a file a person wrote, which may be any length.
std::string shortened(std::string_view text, std::size_t max_bytes = 60);

// Engine notices for the player or maintainer ("audio: no device, running silently"): one line
// on standard error with a module prefix, shown through printable(). Not the debug log.
void notice(std::string_view module, std::string_view message);

// A float as the log and the automation interface print it: six significant digits, free of
// float rounding noise (a sprite moved by 1/60 per frame for a second prints as 1).
std::string print_float(float value);

}  // namespace zv
