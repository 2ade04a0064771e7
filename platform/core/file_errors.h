#pragma once
// The Windows system error codes that the program reports for failed file operations, from the host's errno.

#include <QString>

namespace WinError {
constexpr int Success = 0;
constexpr int FileNotFound = 2;
constexpr int PathNotFound = 3;
constexpr int TooManyOpenFiles = 4;
constexpr int AccessDenied = 5;
constexpr int NotEnoughMemory = 8;
constexpr int WriteProtect = 19;
constexpr int GenFailure = 31;
constexpr int SharingViolation = 32;
constexpr int FileExists = 80;
constexpr int DiskFull = 112;
constexpr int FilenameExceedsRange = 206;
}  // namespace WinError

// The Windows code of an errno. A missing file (ENOENT) is "file not found" (2) when its folder exists and
// "path not found" (3) when the folder is missing; errors without a counterpart are "general failure" (31).
int WindowsErrorCode(int posixErrno, bool folderExists = true);

// The reason shown when writing a file failed with posixErrno: a full disk (or a used-up quota) in words for the
// clerk, who must make room; any other failure in the system's own words.
QString WriteErrorText(int posixErrno);

// A message about a file with the reason of its failure on the next line, when there is one.
QString WithReason(const QString& message, const QString& reason);

// Creates the file, or opens it when it exists, for writing without truncating it, and closes it again.
// Returns 0 or the Windows code of the failure. The file is left in place.
int CreateProbeFile(const QString& path);
