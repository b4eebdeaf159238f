/*
 * Sends code page 866 text to standard output, unchanged where the locale's codeset is CP866 or
 * IBM866 and converted to UTF-8 otherwise, and turns a failed write into a run-time error code.
 */
#include "text_output.hpp"

#include <langinfo.h>
#include <locale.h>  // NOLINT(modernize-deprecated-headers): newlocale is POSIX's
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "screen/cp866.hpp"
#include "standard_streams.hpp"

namespace screen::detail {
namespace {

bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Without the casts a byte above 127 could reach toupper as a negative value, which is
        // undefined.
        return std::toupper(static_cast<unsigned char>(x)) ==
               std::toupper(static_cast<unsigned char>(y));
    });
}

Charset DetectLocaleCharset() {
    // A locale object of its own: the program's global locale stays "C".
    const locale_t locale = ::newlocale(LC_CTYPE_MASK, "", nullptr);
    if (locale == nullptr) {
        return Charset::Utf8;
    }
    // The codeset name belongs to the locale object, so it is mapped to a Charset before
    // freelocale.
    const Charset charset = CharsetOfCodeset(::nl_langinfo_l(CODESET, locale));
    ::freelocale(locale);
    return charset;
}

}  // namespace

Charset CharsetOfCodeset(std::string_view codeset) {
    return SameName(codeset, "CP866") || SameName(codeset, "IBM866") ? Charset::Cp866
                                                                     : Charset::Utf8;
}

Charset LocaleCharset() {
    static const Charset charset = DetectLocaleCharset();
    return charset;
}

std::string Transcode(std::string_view cp866, Charset charset) {
    return charset == Charset::Cp866 ? std::string(cp866) : cp866::ToUtf8(cp866);
}

int WriteText(std::string_view cp866) {
    return WriteBytes(Transcode(cp866, LocaleCharset()));
}

int WriteBytes(std::string_view bytes) {
    // Checked before writing, since a stream closed at start is held on /dev/null, where the write
    // would succeed and the loss go unreported.
    if (StandardOutputState() != StreamState::Open) {
        return WriteFailureCode(EBADF);
    }
    const int error = WriteAll(STDOUT_FILENO, bytes);
    return error == 0 ? 0 : WriteFailureCode(error);
}

}  // namespace screen::detail
