#pragma once
// The module that holds the connection test, and the name of its one entry point.

#include <QUrl>

// The module's file in the program folder, without the prefix and suffix of the system's libraries.
inline constexpr char ConnectionTestModuleName[] = "tavenor_connection_test";

// True when the page could be fetched within the time-out. Blocks until the request ends.
using TConnectionTest = bool (*)(const QUrl& url, int timeoutMs);
inline constexpr char ConnectionTestEntryPoint[] = "TavenorTestConnection";
