#!/usr/bin/env python3
"""tests/soak_pty.py COMMAND: runs COMMAND (bash -c) on a new pseudo-terminal
that is its controlling terminal, copies standard input to the terminal and
the terminal's output to standard output, and exits with bash's exit code;
the soak's terminal, as script(1) would be, but for one thing.

The writer of a pty is woken for room only when the program on the other
side reads. When the terminal itself discards the program's pending input
instead (a Ctrl+Z in it, with signal keys on), no one wakes the writer:
script(1), waiting for room to type the rest of a flood, then waits forever,
and so does the program for the keys still to come. Here no wait on the
terminal lasts longer than a tenth of a second."""

import errno
import os
import pty
import select
import signal
import sys

PATIENCE_S = 0.1
MOST_PENDING = 1 << 16


def main():
    pid, master = pty.fork()
    if pid == 0:
        os.execvp("bash", ["bash", "-c", sys.argv[1]])

    def end_session(signal_number, _frame):
        # timeout's TERM: the program goes with its terminal.
        os.killpg(pid, signal.SIGKILL)
        sys.exit(128 + signal_number)

    signal.signal(signal.SIGTERM, end_session)
    os.set_blocking(master, False)
    out = sys.stdout.buffer
    pending = b""
    typing = True
    while True:
        wanted = [master] + ([0] if typing and len(pending) < MOST_PENDING else [])
        readable, _, _ = select.select(wanted, [master] if pending else [], [], PATIENCE_S)
        if 0 in readable:
            typed = os.read(0, MOST_PENDING)
            typing = bool(typed)
            pending += typed
        try:
            # Written whether or not select saw room: it may never say so.
            if pending:
                pending = pending[os.write(master, pending):]
            shown = os.read(master, MOST_PENDING) if master in readable else None
        except BlockingIOError:
            shown = None
        except OSError as error:
            if error.errno == errno.EIO:  # every holder of the terminal is gone
                break
            raise
        if shown is not None:
            if not shown:
                break
            out.write(shown)
            out.flush()
    _, status = os.waitpid(pid, 0)
    return os.waitstatus_to_exitcode(status)


if __name__ == "__main__":
    sys.exit(main())
