/*
 * Writes debug lines to an open file, to memory while capturing, or nowhere, and prints notices to
 * standard error.
 */
#include "platform/log.h"

namespace zv {

DebugLog::~DebugLog() {
    if (file_) std::fclose(file_);
}

bool DebugLog::open_file(const std::string& path) {
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
}

void DebugLog::write(std::string_view line) {
    if (file_) {
        std::fwrite(line.data(), 1, line.size(), file_);
        std::fputc('\n', file_);
        // Flushed after each line, so the lines already written survive if the process crashes.
        std::fflush(file_);
    }
    if (capturing_) lines_.emplace_back(line);
}

void notice(std::string_view module, std::string_view message) {
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(module.size()), module.data(),
                 static_cast<int>(message.size()), message.data());
}

}  // namespace zv
