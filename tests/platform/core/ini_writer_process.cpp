// A second program writing the settings file, for the test of two programs writing it at once.
//
//   ini_writer_process <file> <prefix> <count>
//
// Writes the keys <prefix>0 .. <prefix><count - 1> into [Keys] one by one, each with an object of its own as the
// programs do. After every write it reads the file anew and ends with exit code 1 when a key is gone: one of its
// own, the company name, or one of another writer's that it saw before.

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
    if (args.size() != 4) return Fail(QStringLiteral("usage: ini_writer_process <file> <prefix> <count>"));
    const QString& file = args[1];
    const QString& prefix = args[2];
    const int count = args[3].toInt();

    qsizetype othersSeen = 0;
    for (int i = 0; i < count; ++i) {
        if (!TIniFile(file).WriteInteger(Keys, prefix + QString::number(i), i)) {
            return Fail(QStringLiteral("write %1 refused").arg(i));
        }
        const TIniFile ini(file);
        if (ini.ReadString(QStringLiteral("Option"), QStringLiteral("CorpName"), QString()).isEmpty()) {
            return Fail(QStringLiteral("the company name is gone after write %1").arg(i));
        }
        const QStringList keys = ini.ReadSection(Keys);
        const qsizetype own = keys.filter(QRegularExpression(QLatin1Char('^') + prefix + QStringLiteral("\\d+$"))).size();
        const qsizetype others = keys.size() - own;
        if (own != i + 1) return Fail(QStringLiteral("%1 of my %2 keys after write %3").arg(own).arg(i + 1).arg(i));
        if (others < othersSeen) return Fail(QStringLiteral("the other writer's keys went from %1 to %2").arg(othersSeen).arg(others));
        othersSeen = others;
    }
    return 0;
}
