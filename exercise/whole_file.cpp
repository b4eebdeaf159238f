/*
 * Passes the bytes to the library's writer and turns its outcome into a reason, empty on success.
 */
#include "whole_file.hpp"

#include <cerrno>
#include <system_error>

#include "output_file.hpp"

namespace exercise {

std::string WriteWholeFile(const std::string& path, std::string_view bytes, Replace replace) {
    using screen::detail::OutputFile;
    std::string error;
    const auto existing =
        replace == Replace::No ? OutputFile::Existing::Keep : OutputFile::Existing::Replace;
    if (screen::detail::WriteWholeFile(path, bytes, error, OutputFile::Target::FileOnly,
                                       existing)) {
        return {};
    }
    // The writer's error is compared as text, so this match depends on it using the system's
    // message for EEXIST unaltered.
    if (replace == Replace::No && error == std::generic_category().message(EEXIST)) {
        return "it exists already; not overwritten";
    }
    return error;
}

}  // namespace exercise
