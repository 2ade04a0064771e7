#pragma once
// The two uses of the network: a connection test (an HTTP GET whose content is thrown away) and opening a page
// in the user's browser, with the seam through which tests answer both without a network.

#include <QString>
#include <QUrl>

#include <functional>

// Host names of the support site (connection test) and of the web site (the manual pages).
struct OnlineHosts {
    const char* support;
    const char* web;
};
inline constexpr OnlineHosts ManualHosts{"support.tavenor.example", "www.tavenor.example"};

// How long the connection test may take before it counts as failed.
constexpr int ConnectionTestTimeoutMs = 10000;

// What the connection test found.
struct TConnectionTestResult {
    bool Connected = false;
    // Set when the module with the test could not be used: the text that names it and says why.
    QString ModuleProblem;
};

// Fetches the page with the module of the connection test in moduleFolder (the program folder, ending in "/"):
// connected when that succeeded within the time-out. Blocks until the request ends; the window stays painted but
// takes no input meanwhile.
TConnectionTestResult TestConnection(const QUrl& url, const QString& moduleFolder,
                                     int timeoutMs = ConnectionTestTimeoutMs);

// Opens the page in the user's default browser; false when that failed.
bool OpenUrlInBrowser(const QUrl& url);

// Tests answer both calls instead of the network and the browser. Empty functions restore the real ones.
struct OnlineHook {
    std::function<bool(const QUrl&)> testConnection;
    std::function<bool(const QUrl&)> openUrl;
};
void SetOnlineHook(OnlineHook hook);
