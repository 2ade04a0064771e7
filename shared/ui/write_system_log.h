#pragma once
// The windows' writer of the system log.

// Appends the line of the event code (TSystemLogEvent) at the present time. A line that cannot be written
// shows its error in a message box and gives false; the caller goes on.
bool WriteSystemLog(int code);
