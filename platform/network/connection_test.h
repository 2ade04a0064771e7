#pragma once
// The module that holds the connection test, and the name of its one entry point.

#include <QUrl>

// The module's file in the program folder.
inline constexpr char ConnectionTestModuleFileName[] = "libtavenor_connection_test.so";

// True when the page could be fetched within the time-out. Blocks until the request ends.
using TConnectionTest = bool (*)(const QUrl& url, int timeoutMs);
inline constexpr char ConnectionTestEntryPoint[] = "TavenorTestConnection";
