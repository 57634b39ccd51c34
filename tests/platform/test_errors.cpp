// Host error numbers map onto the OS/2 return codes the messages know.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "core/messagetext.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "support/fixture_tree.h"

namespace {

TEST(ErrnoToRc, Table) {
    struct Case {
        int err;
        APIRET rc;
    };
    const Case cases[] = {
        {0, NO_ERROR},
        {ENOENT, ERROR_FILE_NOT_FOUND},
        {ENOTDIR, ERROR_PATH_NOT_FOUND},
        {ELOOP, ERROR_LINK_LOOP},
        {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
        {ENFILE, ERROR_TOO_MANY_OPEN_FILES},
        {EACCES, ERROR_ACCESS_DENIED},
        {EPERM, ERROR_ACCESS_DENIED},
        {EISDIR, ERROR_ACCESS_DENIED},
        {EBADF, ERROR_INVALID_HANDLE},
        {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
        {ENODEV, ERROR_INVALID_DRIVE},
        {EXDEV, ERROR_NOT_SAME_DEVICE},
        {EROFS, ERROR_WRITE_PROTECT},
        {ENOMEDIUM, ERROR_NOT_READY},
        {EIO, ERROR_NOT_READY},
        {EBUSY, ERROR_SHARING_VIOLATION},
        {ETXTBSY, ERROR_SHARING_VIOLATION},
        {ENOTSUP, ERROR_NOT_SUPPORTED},
        {EEXIST, ERROR_FILE_EXISTS},
        {EINVAL, ERROR_INVALID_PARAMETER},
        {ERANGE, ERROR_BUFFER_OVERFLOW},
        {ENOSPC, ERROR_DISK_FULL},
        {EDQUOT, ERROR_DISK_FULL},
        {EFBIG, ERROR_DISK_FULL},
        {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
        {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
        {EPROTO, ERROR_INVALID_FUNCTION},  // anything unlisted
    };
    for (const auto& c : cases) EXPECT_EQ(ErrnoToRc(c.err), c.rc) << "errno " << c.err;
}

// A message about a failure the host reported reads as words, never as the
// call's name and a bare code; only an errno the table does not know gives
// that.
TEST(ErrnoToRc, EveryMappedErrnoHasWords) {
    for (int err = 1; err < 134; ++err) {
        const APIRET rc = ErrnoToRc(err);
        if (rc == ERROR_INVALID_FUNCTION) continue;
        char text[kMessageSize] = "";
        OsErrorText(rc, text, "DosCopy", 1);
        EXPECT_EQ(std::string(text).find("rc="), std::string::npos) << "errno " << err << ": " << text;
    }
    char text[kMessageSize] = "";
    OsErrorText(ErrnoToRc(EROFS), text, "DosCopy", 1);
    EXPECT_STREQ(text, "read-only file system");
}

// A missing name gives 2, a missing directory on the way 3, in every call
// that names a path.
TEST(ErrnoToRc, MissingFileAndMissingDirectoryDiffer) {
    DrivesReset();
    FixtureTree t;
    t.Dir("d");
    HFILE h;
    uint64_t size;
    EXPECT_EQ(DosOpenRead(t.Kalvo("d/none").c_str(), &h, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(DosOpenRead(t.Kalvo("none/x").c_str(), &h, &size), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(DosDelete(t.Kalvo("d/none").c_str()), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(DosDelete(t.Kalvo("none/x").c_str()), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(DosCopy(t.Kalvo("d/none").c_str(), t.Kalvo("d/y").c_str(), DCPY_EXISTING), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(DosMove(t.Kalvo("none/x").c_str(), t.Kalvo("d/y").c_str()), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(DosCreateDir(t.Kalvo("none/x").c_str(), nullptr), ERROR_PATH_NOT_FOUND);
}

}  // namespace
