#include "locale_charset.hpp"

#include <langinfo.h>
#include <locale.h>  // NOLINT(modernize-deprecated-headers): newlocale is POSIX's

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>

#include "screen/cp866.hpp"

namespace screen::detail {
namespace {

// iconv's failure value.
const iconv_t NoConverter = reinterpret_cast<iconv_t>(-1);  // NOLINT: iconv's own API

// No character takes more bytes than this in any set iconv knows.
constexpr std::size_t LongestCharacter = 8;

// iconv's three calls. The browser's page reads the program's text as
// UTF-8 whatever its locale, and musl's iconv would add some 130 KB of East
// Asian tables to every download: there no converter ever opens, so a set
// other than UTF-8 and CP866 falls back to UTF-8, and no iconv is linked.
#if defined(__EMSCRIPTEN__)
iconv_t OpenConverter(const char* /*to*/, const char* /*from*/) {
    return NoConverter;
}
std::size_t RunConverter(iconv_t /*converter*/, char** /*in*/, std::size_t* /*in_left*/,
                         char** /*out*/, std::size_t* /*out_left*/) {
    errno = EBADF;
    return static_cast<std::size_t>(-1);
}
void CloseConverter(iconv_t /*converter*/) {}
#else
iconv_t OpenConverter(const char* to, const char* from) {
    return ::iconv_open(to, from);
}
std::size_t RunConverter(iconv_t converter, char** in, std::size_t* in_left, char** out,
                         std::size_t* out_left) {
    return ::iconv(converter, in, in_left, out, out_left);
}
void CloseConverter(iconv_t converter) {
    ::iconv_close(converter);
}
#endif

bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) ==
               std::toupper(static_cast<unsigned char>(y));
    });
}

bool IsUtf8(std::string_view codeset) {
    return SameName(codeset, "UTF-8") || SameName(codeset, "UTF8");
}

// One pass of iconv over in; the bytes it made are appended to out. Returns
// iconv's errno (0 when all of in was converted) and leaves in at the first
// byte not converted.
int Convert(iconv_t converter, std::string_view& in, std::string& out) {
    std::array<char, 256> buffer{};
    while (!in.empty()) {
        char* source = const_cast<char*>(in.data());  // NOLINT: iconv only reads it
        std::size_t source_left = in.size();
        char* target = buffer.data();
        std::size_t target_left = buffer.size();
        const std::size_t result =
            RunConverter(converter, &source, &source_left, &target, &target_left);
        const int error = result == static_cast<std::size_t>(-1) ? errno : 0;
        out.append(buffer.data(), buffer.size() - target_left);
        in.remove_prefix(in.size() - source_left);
        if (error != 0 && error != E2BIG) {
            return error;
        }
    }
    return 0;
}

// Whether the set can show a caption: every Russian letter of code page 866.
bool HasRussianLetters(const std::string& codeset) {
    iconv_t converter = OpenConverter(codeset.c_str(), "UTF-8");
    if (converter == NoConverter) {
        return false;
    }
    std::string letters;
    for (unsigned byte = 0x80; byte <= 0xF1; ++byte) {
        if (byte < 0xB0 || byte >= 0xE0) {
            letters.push_back(static_cast<char>(byte));
        }
    }
    const std::string utf8 = cp866::ToUtf8(letters);
    std::string_view in = utf8;
    std::string out;
    const bool whole = Convert(converter, in, out) == 0;
    CloseConverter(converter);
    return whole;
}

Charset DetectLocaleCharset() {
    // A locale object of its own: the program's global locale stays "C".
    const locale_t locale = ::newlocale(LC_CTYPE_MASK, "", nullptr);
    if (locale == nullptr) {
        return {};
    }
    Charset charset = CharsetOfCodeset(::nl_langinfo_l(CODESET, locale));
    ::freelocale(locale);
    return charset;
}

// The converter from UTF-8 to a set, kept open for the next text: a
// program writes in one locale's set all its life.
iconv_t ConverterTo(const std::string& codeset) {
    static std::string open_for;
    static iconv_t converter = NoConverter;
    if (open_for != codeset) {
        if (converter != NoConverter) {
            CloseConverter(converter);
        }
        converter = OpenConverter(codeset.c_str(), "UTF-8");
        open_for = codeset;
    }
    return converter;
}

// Converts UTF-8 to a Converted set, a character it lacks as '?'.
std::string FromUtf8(std::string_view utf8, const std::string& codeset) {
    iconv_t converter = ConverterTo(codeset);
    if (converter == NoConverter) {
        return std::string(utf8);
    }
    std::string out;
    while (Convert(converter, utf8, out) != 0 && !utf8.empty()) {
        // EILSEQ: a character the set lacks. Skip its UTF-8 bytes.
        out.push_back('?');
        std::size_t length = 1;
        while (length < utf8.size() &&
               (static_cast<unsigned char>(utf8[length]) & 0xC0U) == 0x80U) {
            ++length;
        }
        utf8.remove_prefix(length);
    }
    RunConverter(converter, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    return out;
}

}  // namespace

Charset CharsetOfCodeset(std::string_view codeset) {
    if (IsUtf8(codeset)) {
        return {};
    }
    if (SameName(codeset, "CP866") || SameName(codeset, "IBM866")) {
        return {Charset::Kind::Cp866, {}};
    }
    std::string name(codeset);
    if (!HasRussianLetters(name)) {
        return {};
    }
    return {Charset::Kind::Converted, std::move(name)};
}

const Charset& LocaleCharset() {
    static const Charset charset = DetectLocaleCharset();
    return charset;
}

std::string Transcode(std::string_view cp866, const Charset& charset) {
    switch (charset.kind) {
        case Charset::Kind::Cp866:
            return std::string(cp866);
        case Charset::Kind::Converted:
            return FromUtf8(cp866::ToUtf8(cp866), charset.codeset);
        case Charset::Kind::Utf8:
            break;
    }
    return cp866::ToUtf8(cp866);
}

KeyboardText::KeyboardText(const Charset& charset)
    : kind_(charset.kind),
      converter_(charset.kind == Charset::Kind::Converted
                     ? OpenConverter("UTF-8", charset.codeset.c_str())
                     : NoConverter) {
    if (kind_ == Charset::Kind::Converted && converter_ == NoConverter) {
        kind_ = Charset::Kind::Utf8;
    }
}

KeyboardText::~KeyboardText() {
    if (converter_ != NoConverter) {
        CloseConverter(converter_);
    }
}

void KeyboardText::convert(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& utf8) {
    const auto append = [&utf8](std::string_view text) {
        utf8.insert(utf8.end(), text.begin(), text.end());
    };
    const std::string_view chunk(reinterpret_cast<const char*>(bytes.data()),  // NOLINT
                                 bytes.size());
    switch (kind_) {
        case Charset::Kind::Utf8:
            append(chunk);
            return;
        case Charset::Kind::Cp866:
            append(cp866::ToUtf8(chunk));
            return;
        case Charset::Kind::Converted:
            break;
    }
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    std::string_view in(reinterpret_cast<const char*>(pending_.data()),  // NOLINT
                        pending_.size());
    std::string out;
    for (;;) {
        const int error = Convert(converter_, in, out);
        if (error == EILSEQ && !in.empty()) {
            in.remove_prefix(1);  // a byte the set does not define
            continue;
        }
        break;  // all converted, or EINVAL: the rest is an unfinished character
    }
    append(out);
    if (in.size() > LongestCharacter) {
        in.remove_prefix(in.size() - LongestCharacter);
    }
    pending_.assign(in.begin(), in.end());
}

}  // namespace screen::detail
