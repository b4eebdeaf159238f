#include "whole_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cleanup.hpp"

namespace exercise {

std::string WriteWholeFile(const std::string& path, std::string_view bytes, Replace replace) {
    std::string temporary = path + ".XXXXXX";
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back('\0');
    const int file = ::mkstemp(name.data());
    if (file < 0) {
        return std::strerror(errno);  // NOLINT(concurrency-mt-unsafe): one thread
    }
    temporary = name.data();
    const RemovedOnSignal removed(temporary);
    // mkstemp makes it private; a report is as readable as any new file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    std::string error;
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t result = ::write(file, bytes.data() + written, bytes.size() - written);
        if (result < 0 && errno == EINTR) {
            continue;
        }
        if (result < 0) {
            error = std::strerror(errno);  // NOLINT(concurrency-mt-unsafe)
            break;
        }
        written += static_cast<std::size_t>(result);
    }
    if (error.empty() && (::fchmod(file, 0666 & ~mask) != 0 || ::fsync(file) != 0)) {
        error = std::strerror(errno);  // NOLINT(concurrency-mt-unsafe)
    }
    if (::close(file) != 0 && error.empty()) {
        error = std::strerror(errno);  // NOLINT(concurrency-mt-unsafe)
    }
    const unsigned flags = replace == Replace::No ? RENAME_NOREPLACE : 0U;
    if (error.empty() &&
        ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), flags) != 0) {
        error = errno == EEXIST ? std::string("it exists already; not overwritten")
                                : std::strerror(errno);  // NOLINT(concurrency-mt-unsafe)
    }
    if (!error.empty()) {
        ::unlink(temporary.c_str());
    }
    return error;
}

}  // namespace exercise
