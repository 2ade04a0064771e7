// The online manual's connection test lives in a module that the programs load only when the manual is asked
// for; here the module is loaded from the program folder and asked to fetch a page from a local server.

#include "platform/network/connection_test.h"

#include <QDir>
#include <QLibrary>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

TConnectionTest LoadConnectionTest() {
    static QLibrary module(QDir(QStringLiteral(TAVENOR_TEST_PROGRAM_DIR)).filePath(QString::fromLatin1(ConnectionTestModuleName)));
    return reinterpret_cast<TConnectionTest>(module.resolve(ConnectionTestEntryPoint));
}

// Answers every request with the status line given.
class LocalPage : public QTcpServer {
public:
    explicit LocalPage(QByteArray statusLine) : statusLine_(std::move(statusLine)) {
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* client = nextPendingConnection();
            connect(client, &QTcpSocket::readyRead, client, [this, client] {
                client->readAll();
                client->write(statusLine_ + "\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
                client->disconnectFromHost();
            });
        });
        listen(QHostAddress::LocalHost);
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/manual/index.htm").arg(serverPort())); }

private:
    QByteArray statusLine_;
};

TEST(ConnectionTest, TheModuleFetchesAPageAndFailsWithoutOne) {
    const TConnectionTest test = LoadConnectionTest();
    ASSERT_NE(test, nullptr);

    LocalPage page("HTTP/1.1 200 OK");
    ASSERT_TRUE(page.isListening());
    EXPECT_TRUE(test(page.url(), 5000));

    LocalPage missing("HTTP/1.1 404 Not Found");
    EXPECT_FALSE(test(missing.url(), 5000));

    const QUrl nobody = page.url();
    page.close();
    EXPECT_FALSE(test(nobody, 5000));
}

}  // namespace
