#pragma once
// The start-up password as stored in [Option] ListFile of the settings file, shared by both programs.
//
// Stored forms:
//   empty                      no password;
//   "pbkdf2-sha256$<iterations>$<salt>$<hash>"
//                              the protected form written by this system: PBKDF2-HMAC-SHA-256 of the
//                              password's CP932 bytes, a random salt of 16 bytes, salt and 32-byte hash in
//                              base64;
//   anything else              the earlier form, each character shifted; only read, so that old settings
//                              files keep working, and replaced by the protected form at the first right
//                              password (AcceptStartupPassword).

#include <QByteArray>
#include <QString>

class TIniFile;

// Work factor of newly protected passwords.
constexpr int PasswordIterations = 600000;
// The work factor with which StorePassword protects a password: PasswordIterations. Each check of a password
// so stored takes about a second, so tests that set passwords lower it for their length.
extern int StoredPasswordIterations;
// The most a stored value may ask for; a value that asks for more matches nothing, so that a damaged or
// planted value cannot make each attempt take long.
constexpr int MaxPasswordIterations = 2 * PasswordIterations;

// The stored value of the start-up password; empty when none is set or the file is missing.
QString ReadStoredPassword(const TIniFile& ini);

// The protected form of the password with a fresh random salt; an empty password gives the empty value.
QString ProtectPassword(const QString& password, int iterations = PasswordIterations);

// True when typed is the password of the stored value (either form). The empty value matches nothing:
// with no password set there is nothing to type; nor does a typed text that cannot be kept as typed
// (CanKeepPassword), as no password set here holds one.
bool PasswordMatches(const QString& stored, const QString& typed);

// The check of the start-up password prompt of both programs: PasswordMatches of the value that the start read
// (stored) and the typed text. After a match a stored value in the earlier form is replaced in the settings file
// by the protected form of the typed password (with StoredPasswordIterations), so that the file no longer holds
// the password in a form that reads back; a value that is no longer the one the start read (the password set
// again meanwhile) is left as it is. A file that cannot be written keeps the earlier form, and the password
// opens all the same: the next right password tries again.
bool AcceptStartupPassword(TIniFile& ini, const QString& stored, const QString& typed);

// True when the value is in the protected form (marked by its prefix).
bool IsProtectedPassword(const QString& stored);

// The message of the password setting for a password that CanKeepPassword refuses.
inline const QString PasswordHasUnusableCharacters = QStringLiteral("パスワードに使用できない文字が含まれています。");

// True when the password is kept as typed: its CP932 bytes, over which the hash is taken, read back as the same
// text. A character that CP932 lacks would be kept as "?" (é as ?), and another text would open the programs.
bool CanKeepPassword(const QString& password);

// Sets the start-up password: writes its protected form (with StoredPasswordIterations), or the empty value to
// clear it.
// False when the password cannot be kept as typed (CanKeepPassword) or the settings file cannot be written.
bool StorePassword(TIniFile& ini, const QString& password);

// PBKDF2 (RFC 8018) with HMAC-SHA-256 as its pseudo-random function: the key of the given length in bytes.
QByteArray Pbkdf2HmacSha256(const QByteArray& password, const QByteArray& salt, int iterations, int length);
