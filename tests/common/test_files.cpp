#include "common/test_files.h"

#include "platform/core/cp932.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

QByteArray readFile(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

QByteArray readFileIfExists(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
}

void writeFileWrittenAgo(const QString& path, const QByteArray& bytes, int secondsAgo) {
    writeFile(path, bytes);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime));
}

void writeOldFile(const QString& path, const QByteArray& bytes) {
    writeFileWrittenAgo(path, bytes, 3600);
}

QStringList iniKeys(const QString& path, const QString& section) {
    QStringList keys;
    bool inSection = false;
    for (const QString& line : cp932::decode(readFileIfExists(path)).split(QLatin1Char('\n'))) {
        const QString text = line.trimmed();
        if (text.startsWith(QLatin1Char('['))) {
            inSection = text.endsWith(QLatin1Char(']')) && text.mid(1, text.size() - 2).compare(section, Qt::CaseInsensitive) == 0;
        } else if (inSection && !text.startsWith(QLatin1Char(';')) && text.contains(QLatin1Char('='))) {
            keys << text.left(text.indexOf(QLatin1Char('='))).trimmed();
        }
    }
    return keys;
}

QMap<QString, QByteArray> contentsOf(const QString& folder) {
    QMap<QString, QByteArray> contents;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        contents.insert(QDir(folder).relativeFilePath(path), readFile(path));
    }
    return contents;
}
