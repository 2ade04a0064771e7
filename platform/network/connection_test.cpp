// The connection test of the online manual, in a module of its own: the programs load it, and Qt Network with
// it, only when the manual is asked for, so a start maps no network library.

#include "platform/network/connection_test.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>

extern "C" Q_DECL_EXPORT bool TavenorTestConnection(const QUrl& url, int timeoutMs) {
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
