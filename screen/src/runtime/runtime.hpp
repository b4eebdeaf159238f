#pragma once

// Run-time errors, Ctrl-Break, the signals that end a run, and how the run
// ended.

namespace screen::detail {

inline constexpr int ReadError = 100;
inline constexpr int WriteError = 101;
inline constexpr int FileNotOpen = 103;
inline constexpr int FileNotOpenForInput = 104;
inline constexpr int FileNotOpenForOutput = 105;
inline constexpr int InvalidFloatingPoint = 207;
inline constexpr int BreakExitCode = 255;

// "Runtime error N" on standard error, exit code N.
[[noreturn]] void RunTimeError(int code);

// Ctrl-Break was pressed (SIGINT, byte 3, Ctrl+C or closing the window).
void RequestBreak();
// Whether the run is to end at its next console operation: Ctrl-Break, or
// an ending signal. A waiting display returns at once when it is.
[[nodiscard]] bool BreakRequested();
// At a console operation: if Ctrl-Break is pending, "^C" and a line end,
// exit code 255; if an ending signal came, as EndBySignal says.
void CheckBreak();
[[noreturn]] void BreakNow();

// SIGTERM, SIGHUP, SIGQUIT, and SIGXFSZ sent by another process, end the
// run as Ctrl-Break does: at the next console operation (at once while
// waiting), its outputs finished and its terminal given back. (A SIGXFSZ
// that the program's own write raises is that write's failure, which its
// output reports.) The first such signal received, 0 if none.
[[nodiscard]] int EndingSignal();
// "<program>: ended by SIGTERM (Terminated)" on standard error.
void SayEndingSignal();
// The signal's conventional exit status, 128 + its number.
[[nodiscard]] int EndingSignalStatus();

// Ends the run with this exit status, which RunEndStatus tells the exit
// handlers. Every end the library itself makes goes through here.
[[noreturn]] void EndRun(int status);
// The status the library ended the run with; -1 when it has not (the
// program returned from main, or has not ended yet).
[[nodiscard]] int RunEndStatus();

}  // namespace screen::detail
