#include "platform/ui/online.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>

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

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QTimer deadline;  // the whole request, however slowly data trickle in
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply.get(), &QNetworkReply::abort);
    deadline.start(timeoutMs);
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    reply->readAll();  // the content only proves the connection
    return reply->error() == QNetworkReply::NoError;
}

bool OpenUrlInBrowser(const QUrl& url) {
    if (hook().openUrl) return hook().openUrl(url);
    return QDesktopServices::openUrl(url);
}
