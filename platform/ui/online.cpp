#include "platform/ui/online.h"

#include "platform/network/connection_test.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLibrary>

namespace {

OnlineHook& hook() {
    static OnlineHook h;
    return h;
}

}  // namespace

void SetOnlineHook(OnlineHook h) {
    hook() = std::move(h);
}

bool TestConnection(const QUrl& url, int timeoutMs) {
    if (hook().testConnection) return hook().testConnection(url);

    // The module stays loaded once the manual has been asked for.
    QLibrary module(QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(ConnectionTestModuleName)));
    const auto test = reinterpret_cast<TConnectionTest>(module.resolve(ConnectionTestEntryPoint));
    return test != nullptr && test(url, timeoutMs);
}

bool OpenUrlInBrowser(const QUrl& url) {
    if (hook().openUrl) return hook().openUrl(url);
    return QDesktopServices::openUrl(url);
}
