// The online manual's connection test lives in a module that the programs load from their folder only when the
// manual is asked for; here the programs' own call loads it and asks it to fetch a page from a local server.

#include "platform/network/connection_test.h"
#include "platform/ui/online.h"

#include "common/test_files.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

const QString ProgramDir = QStringLiteral(TAVENOR_TEST_PROGRAM_DIR);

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

TEST(ConnectionTest, TheModuleOfTheProgramFolderFetchesAPageAndFailsWithoutOne) {
    LocalPage page("HTTP/1.1 200 OK");
    ASSERT_TRUE(page.isListening());
    LocalPage missing("HTTP/1.1 404 Not Found");
    const QUrl nobody = [] {
        LocalPage closed("HTTP/1.1 200 OK");
        return closed.url();
    }();
    struct Case {
        const char* name;
        QUrl url;
        bool connected;
    };
    const Case cases[] = {
        {"a page", page.url(), true},
        {"no such page", missing.url(), false},
        {"no server", nobody, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TConnectionTestResult result = TestConnection(c.url, ProgramDir, 5000);
        EXPECT_EQ(result.Connected, c.connected);
        EXPECT_EQ(result.ModuleProblem, QString());
    }
}

// A module that is missing or cannot be loaded is named, not taken for a missing connection.
TEST(ConnectionTest, AMissingOrDamagedModuleIsNamed) {
    const QByteArray module = readFile(ProgramDir + QString::fromLatin1(ConnectionTestModuleFileName));
    ASSERT_GT(module.size(), 1000);
    struct Case {
        const char* name;
        std::optional<QByteArray> bytes;  // none: no module
        const char* problem;
    };
    const Case cases[] = {
        {"missing", std::nullopt, "オンラインマニュアル用のモジュール[%1]が見つかりません。"},
        {"empty", QByteArray(), "オンラインマニュアル用のモジュール[%1]を読み込めません。"},
        {"cut short", module.left(module.size() / 3), "オンラインマニュアル用のモジュール[%1]を読み込めません。"},
        {"its last bytes lost", module.left(module.size() - 64), "オンラインマニュアル用のモジュール[%1]を読み込めません。"},
        {"not a library", QByteArray(4096, 'x'), "オンラインマニュアル用のモジュール[%1]を読み込めません。"},
    };
    LocalPage page("HTTP/1.1 200 OK");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString path = folder.path() + QLatin1Char('/') + QString::fromLatin1(ConnectionTestModuleFileName);
        if (c.bytes) writeFile(path, *c.bytes);
        const TConnectionTestResult result = TestConnection(page.url(), folder.path() + QLatin1Char('/'), 5000);
        EXPECT_FALSE(result.Connected);
        EXPECT_EQ(result.ModuleProblem, QString::fromUtf8(c.problem).arg(path));
    }
}

}  // namespace
