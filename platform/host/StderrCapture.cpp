/*
 * Points the process-wide descriptor 2 at a temporary file on construction, then on destruction
 * restores it and replays the file's text to the console log.
 */
#include "platform/host/StderrCapture.h"

#include <unistd.h>

#include <cstdio>

#include "platform/log/Console.h"

namespace platform {

StderrCapture::StderrCapture(std::string source) : source_(std::move(source)) {
    std::fflush(stderr);
    std::FILE* scratch = std::tmpfile();
    if (!scratch) return;
    // The duplicate keeps the temporary file open once its stream is closed below.
    file_ = dup(fileno(scratch));
    std::fclose(scratch);
    saved_ = dup(STDERR_FILENO);
    if (file_ < 0 || saved_ < 0 || dup2(file_, STDERR_FILENO) < 0) {
        if (saved_ >= 0) close(saved_);
        if (file_ >= 0) close(file_);
        // With saved_ at -1 the destructor does nothing, as stderr was never redirected.
        saved_ = file_ = -1;
    }
}

StderrCapture::~StderrCapture() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    std::string text;
    char buf[4096];
    if (lseek(file_, 0, SEEK_SET) == 0) {
        ssize_t n = 0;
        // Reading stops at about 64 KiB; later output is dropped.
        while ((n = read(file_, buf, sizeof buf)) > 0 && text.size() < (1u << 16))
            text.append(buf, size_t(n));
    }
    close(file_);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) Console::Debug(source_ + ": " + text.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace platform
