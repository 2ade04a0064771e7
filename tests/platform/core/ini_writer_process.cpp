// A second program writing the settings file, for the test of two programs writing it at once, and for a longer
// run of many by hand.
//
//   ini_writer_process <file> <prefix> <count> [<keys>]
//
// Makes <count> writes into [Keys], each with an object of its own as the programs do: write i stores i under
// <prefix>(i mod <keys>), so the keys <prefix>0 .. <prefix><keys - 1> (<keys> is <count> when not given). After
// every write it reads the file anew and ends with exit code 1 when a write was refused or something is gone:
// the value it wrote, one of its own keys, the company name, or one of another writer's keys that it saw before.

#include "common/test_files.h"
#include "platform/core/ini_file.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include <cstdio>

namespace {

const QString Keys = QStringLiteral("Keys");

int Fail(const QString& text) {
    std::fprintf(stderr, "%s\n", qPrintable(text));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 && args.size() != 5) {
        return Fail(QStringLiteral("usage: ini_writer_process <file> <prefix> <count> [<keys>]"));
    }
    const QString& file = args[1];
    const QString& prefix = args[2];
    const int count = args[3].toInt();
    const int keyCount = args.size() == 5 ? args[4].toInt() : count;
    if (count < 1 || keyCount < 1) return Fail(QStringLiteral("the count and the keys must be 1 or more"));
    const QRegularExpression ownKey(QLatin1Char('^') + QRegularExpression::escape(prefix) + QStringLiteral("\\d+$"));

    qsizetype othersSeen = 0;
    for (int i = 0; i < count; ++i) {
        const QString key = prefix + QString::number(i % keyCount);
        if (!TIniFile(file).WriteInteger(Keys, key, i)) return Fail(QStringLiteral("write %1 refused").arg(i));
        const TIniFile ini(file);
        if (ini.ReadString(QStringLiteral("Option"), QStringLiteral("CorpName"), QString()).isEmpty()) {
            return Fail(QStringLiteral("the company name is gone after write %1").arg(i));
        }
        if (ini.ReadInteger(Keys, key, -1) != i) return Fail(QStringLiteral("write %1 is gone").arg(i));
        const QStringList keys = iniKeys(file, Keys);
        const qsizetype own = keys.filter(ownKey).size();
        const qsizetype others = keys.size() - own;
        const qsizetype ownExpected = qMin(i + 1, keyCount);
        if (own != ownExpected) return Fail(QStringLiteral("%1 of my %2 keys after write %3").arg(own).arg(ownExpected).arg(i));
        if (others < othersSeen) return Fail(QStringLiteral("the other writers' keys went from %1 to %2").arg(othersSeen).arg(others));
        othersSeen = others;
    }
    return 0;
}
