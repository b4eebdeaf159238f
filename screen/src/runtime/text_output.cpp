#include "text_output.hpp"

#include <unistd.h>

#include <cerrno>

#include "locale_charset.hpp"
#include "standard_streams.hpp"

namespace screen::detail {

int WriteText(std::string_view cp866) {
    return WriteBytes(Transcode(cp866, LocaleCharset()));
}

int WriteBytes(std::string_view bytes) {
    if (StandardOutputState() != StreamState::Open) {
        return WriteFailureCode(EBADF);
    }
    const int error = WriteAll(STDOUT_FILENO, bytes);
    return error == 0 ? 0 : WriteFailureCode(error);
}

}  // namespace screen::detail
