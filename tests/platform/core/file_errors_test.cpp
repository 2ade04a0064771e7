/*
 * Tests how POSIX errno values map to Windows error codes, the text shown for a failed write, and
 * CreateProbeFile. CreateProbeFile opens or creates a file and returns 0, or the Windows code of
 * the failure. Each probe test works in its own empty temporary folder.
 */
#include "platform/core/file_errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(WindowsErrorCode, MapsHostErrorsToWindowsCodes) {
    // Several errno values share one code: EACCES, EPERM and EISDIR all give 5, and ENOSPC and
    // EDQUOT both give 112.
    struct Case { int posixErrno; int windows; };
    const Case cases[] = {
        {0, 0}, {ENOENT, 2}, {ENOTDIR, 3}, {EACCES, 5}, {EPERM, 5}, {EISDIR, 5}, {EROFS, 19},
        {ENOSPC, 112}, {EDQUOT, 112}, {EEXIST, 80}, {EMFILE, 4}, {ENFILE, 4}, {EBUSY, 32}, {ETXTBSY, 32},
        {ENOMEM, 8}, {ENAMETOOLONG, 206}, {EIO, 31}, {EINVAL, 31},
    };
    for (const Case& c : cases) EXPECT_EQ(WindowsErrorCode(c.posixErrno), c.windows) << c.posixErrno;
}

// The second argument decides what a missing name is: ENOENT gives 2 with true and 3 with false,
// while ENOTDIR gives 3 even with true.
TEST(WindowsErrorCode, MissingFileOrMissingFolder) {
    EXPECT_EQ(WindowsErrorCode(ENOENT, true), 2);
    EXPECT_EQ(WindowsErrorCode(ENOENT, false), 3);
    EXPECT_EQ(WindowsErrorCode(ENOTDIR, true), 3);
}

// A full disk is said in words the clerk can act on; other failures keep the system's words.
TEST(WriteErrorText, AFullDiskIsSaidInJapanese) {
    for (int full : {ENOSPC, EDQUOT}) EXPECT_EQ(WriteErrorText(full), QStringLiteral("ディスクの空き容量が足りません。")) << full;
    EXPECT_EQ(WriteErrorText(EACCES), QStringLiteral("Permission denied"));
}

class ProbeFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
};

TEST_F(ProbeFileTest, CreatesTheFileAndLeavesItInPlace) {
    const QString probe = dir.filePath(QStringLiteral("Write.chk"));
    EXPECT_EQ(CreateProbeFile(probe), 0);
    EXPECT_TRUE(QFile::exists(probe));
}

TEST_F(ProbeFileTest, OpensAnExistingFileWithoutTruncatingIt) {
    const QString probe = dir.filePath(QStringLiteral("Write.chk"));
    QFile file(probe);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep");
    file.close();
    EXPECT_EQ(CreateProbeFile(probe), 0);
    // A size of 4 shows that the "keep" bytes survived the probe, so the file was not truncated.
    EXPECT_EQ(QFileInfo(probe).size(), 4);
}

TEST_F(ProbeFileTest, MissingFolderIsPathNotFound) {
    // Two missing levels: the probe must return 3 and must not create either folder.
    const QString folder = dir.filePath(QStringLiteral("Korvane/TavenorHome"));
    EXPECT_EQ(CreateProbeFile(folder + QStringLiteral("/Write.chk")), 3);
    EXPECT_FALSE(QDir(folder).exists());
}

TEST_F(ProbeFileTest, FolderThatIsAFileIsPathNotFound) {
    const QString notAFolder = dir.filePath(QStringLiteral("TavenorHome"));
    QFile file(notAFolder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A plain file used as a folder gives ENOTDIR, which maps to 3 like a missing folder.
    EXPECT_EQ(CreateProbeFile(notAFolder + QStringLiteral("/Write.chk")), 3);
}

TEST_F(ProbeFileTest, ProbeThatIsAFolderIsAccessDenied) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Write.chk")));
    // Opening a folder for writing gives EISDIR, which maps to 5.
    EXPECT_EQ(CreateProbeFile(dir.filePath(QStringLiteral("Write.chk"))), 5);
}

}  // namespace
