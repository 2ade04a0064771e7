#include "common/test_files.h"

#include <QFile>

#include <gtest/gtest.h>

QByteArray readFile(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}
