// The pause after a program that KALVO ran and waited for: its output stays
// on the terminal's normal screen until the user presses a key.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/programs.h"

void PauseForKey(int tty) {
    if (tty < 0) return;
    WriteToTerminal("\r\nPress any key to return to KALVO");
    termios saved {};
    const bool haveMode = tcgetattr(tty, &saved) == 0;
    if (haveMode) {
        // One key, not echoed, and Ctrl+C is a key here as everywhere in KALVO.
        termios raw = saved;
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG | IEXTEN));
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        tcsetattr(tty, TCSANOW, &raw);
    }
    pollfd p{tty, POLLIN, 0};
    while (poll(&p, 1, -1) < 0 && errno == EINTR) {
    }
    char key[64];
    while (read(tty, key, sizeof key) < 0 && errno == EINTR) {
    }
    // The rest of a key's sequence (an arrow sends several bytes) goes too.
    tcflush(tty, TCIFLUSH);
    if (haveMode) tcsetattr(tty, TCSANOW, &saved);
    // What comes on the normal screen later starts on a line of its own.
    WriteToTerminal("\r\n");
}
