#pragma once
// The two uses of the network: a connection test (an HTTP GET whose content is thrown away) and opening a page
// in the user's browser, with the seam through which tests answer both without a network.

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

// True when the page could be fetched within the time-out. Blocks until the request ends; the window stays
// painted but takes no input meanwhile.
bool TestConnection(const QUrl& url, int timeoutMs = ConnectionTestTimeoutMs);

// Opens the page in the user's default browser; false when that failed.
bool OpenUrlInBrowser(const QUrl& url);

// Tests answer both calls instead of the network and the browser. Empty functions restore the real ones.
struct OnlineHook {
    std::function<bool(const QUrl&)> testConnection;
    std::function<bool(const QUrl&)> openUrl;
};
void SetOnlineHook(OnlineHook hook);
