/*
 * Opens a terminal pair and holds both ends: keys written to the controller arrive as input on the
 * keyboard end, and what a program writes to the keyboard end is read back from the controller. A
 * test checks ok(), hands keyboard() to the program, then types and reads through the controller.
 * Taking settings() before and after the run gives ExpectSameSettings its two sides.
 */
#pragma once

// A pseudo-terminal as a program's keyboard, and the check that the program
// gave its settings back.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <string>

namespace testsupport {

class PseudoTerminal {
  public:
    PseudoTerminal() {
        if (::openpty(&controller_, &keyboard_, nullptr, nullptr, nullptr) != 0) {
            controller_ = keyboard_ = -1;
        }
    }
    // The object owns both descriptors until its destructor closes them; a copy would close the
    // same numbers a second time.
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;
    PseudoTerminal(PseudoTerminal&&) = delete;
    PseudoTerminal& operator=(PseudoTerminal&&) = delete;
    ~PseudoTerminal() {
        for (const int fd : {controller_, keyboard_}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    [[nodiscard]] bool ok() const { return keyboard_ >= 0; }
    // The program's end: its standard input.
    [[nodiscard]] int keyboard() const { return keyboard_; }
    [[nodiscard]] termios settings() const {
        termios now{};
        ::tcgetattr(keyboard_, &now);
        return now;
    }
    [[nodiscard]] bool raw() const { return (settings().c_lflag & ICANON) == 0; }
    void type(const std::string& keys) const {
        EXPECT_EQ(::write(controller_, keys.data(), keys.size()),
                  static_cast<ssize_t>(keys.size()));
    }
    // What has been written to the terminal since the last call, without
    // waiting for more.
    [[nodiscard]] std::string shown() const {
        std::string text;
        std::array<char, 4096> buffer{};
        pollfd ready{controller_, POLLIN, 0};
        // The zero timeout makes poll return at once, so the loop ends when nothing is waiting
        // instead of blocking in read.
        while (::poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN) != 0) {
            const auto n = ::read(controller_, buffer.data(), buffer.size());
            if (n <= 0) {
                break;
            }
            text.append(buffer.data(), static_cast<std::size_t>(n));
        }
        return text;
    }

  private:
    int controller_ = -1;
    int keyboard_ = -1;
};

inline void ExpectSameSettings(const termios& before, const termios& after) {
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    // Equal flags could also mean raw both times, so the line-mode flags must be on as well.
    EXPECT_EQ(after.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), ICANON | ECHO | ISIG | IEXTEN);
    EXPECT_EQ(std::memcmp(after.c_cc, before.c_cc, sizeof before.c_cc), 0);
}

}  // namespace testsupport
