#pragma once
// The year-end program's writer of the system log.

namespace yearend {

// The log writer of the windows with the year-end program's event 22 "給与支払報告書の印刷" besides the shared
// events. False when the log could not be written (the error has been shown).
bool WriteSystemLog(int code);

}  // namespace yearend
