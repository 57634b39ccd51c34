// Writing the last directory for the shell.
#include "platform/cwdfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/drives.h"

// Translates the directory before the file is opened, so a path without a host form leaves the old
// content in place; short writes are continued from where they stopped.
bool WriteCwdFile(const std::string& file, const std::string& dir) {
    std::string host;
    if (file.empty() || !KalvoToHost(dir, &host)) return false;
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    size_t done = 0;
    bool ok = true;
    while (done < host.size()) {
        const ssize_t n = write(fd, host.data() + done, host.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // The descriptor is closed even after a failed write, and an error that close reports also
    // counts as failure.
    return close(fd) == 0 && ok;
}
