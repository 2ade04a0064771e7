#pragma once
// The windows' writer of the system log.

#include <QString>

// Appends the line of the event text at the present time. A line that cannot be written shows its error in a
// message box and gives false; the caller goes on.
bool WriteSystemLogText(const QString& eventText);

// The same for an event code (TSystemLogEvent).
bool WriteSystemLog(int code);
