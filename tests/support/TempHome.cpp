#include "TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

TempHome::TempHome()
{
    EXPECT_TRUE(dir_.isValid());
}

QString TempHome::writeFile(const QString& relativePath, const QByteArray& bytes) const
{
    const QString full = QDir(dir_.path()).filePath(relativePath);
    QDir().mkpath(QFileInfo(full).path());
    QFile file(full);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return full;
}

QByteArray TempHome::readFile(const QString& relativePath) const
{
    QFile file(QDir(dir_.path()).filePath(relativePath));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
