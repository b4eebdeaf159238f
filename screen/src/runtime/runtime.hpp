#pragma once

// Run-time errors and Ctrl-Break.

namespace screen::detail {

inline constexpr int ReadError = 100;
inline constexpr int WriteError = 101;
inline constexpr int FileNotOpen = 103;
inline constexpr int FileNotOpenForInput = 104;
inline constexpr int FileNotOpenForOutput = 105;
inline constexpr int InvalidFloatingPoint = 207;

// "Runtime error N" on standard error, exit code N.
[[noreturn]] void RunTimeError(int code);

// Ctrl-Break was pressed (SIGINT, byte 3, Ctrl+C or closing the window).
void RequestBreak();
[[nodiscard]] bool BreakRequested();
// At a console operation: if Ctrl-Break is pending, "^C" and a line end,
// exit code 255.
void CheckBreak();
[[noreturn]] void BreakNow();

}  // namespace screen::detail
