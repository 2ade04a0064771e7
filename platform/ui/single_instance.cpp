#include "platform/ui/single_instance.h"

#include <QDir>
#include <QLocalSocket>

#include <unistd.h>

namespace {

const QByteArray RaiseRequest = QByteArrayLiteral("raise\n");
constexpr int SocketWaitMs = 2000;

}  // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    : QObject(parent), serverName_(QStringLiteral("%1-%2").arg(name).arg(::getuid())) {
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
}

SingleInstance::~SingleInstance() {
    Release();
}

bool SingleInstance::Acquire() {
    lock_ = std::make_unique<QLockFile>(QDir::tempPath() + QLatin1Char('/') + serverName_ + QStringLiteral(".lock"));
    // The lock stays valid however long the program runs; only a lock left by a dead process is taken over.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        lock_.reset();
        return false;
    }
    // A socket file left behind by a copy that died belongs to nobody now that we hold the lock.
    QLocalServer::removeServer(serverName_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.listen(serverName_);  // without it a second start cannot raise this copy, but it is still refused
    return true;
}

void SingleInstance::Release() {
    server_.close();
    lock_.reset();
}

void SingleInstance::AskRunningCopyToRaise() {
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(SocketWaitMs)) return;
    socket.write(RaiseRequest);
    socket.waitForBytesWritten(SocketWaitMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(SocketWaitMs);
}

void SingleInstance::acceptConnections() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        auto readRequest = [this, socket] {
            if (!socket->canReadLine()) return;
            if (socket->readLine() == RaiseRequest) emit raiseRequested();
            socket->disconnectFromServer();
        };
        connect(socket, &QLocalSocket::readyRead, this, readRequest);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        readRequest();
    }
}
