/*
 * Gives each test its own temporary program folder and writes, reads and recodes files below it by
 * relative path.
 */
#include "TempHome.h"

#include "data/engine/Udbf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

TempHome::TempHome()
{
    // A folder that could not be made fails the test without stopping it.
    EXPECT_TRUE(dir_.isValid());
}

QString TempHome::writeFile(const QString& relativePath, const QByteArray& bytes) const
{
    const QString full = QDir(dir_.path()).filePath(relativePath);
    QDir().mkpath(QFileInfo(full).path());
    QFile file(full);
    // A failed open is reported, and the full path is returned all the same.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return full;
}

QByteArray TempHome::readFile(const QString& relativePath) const
{
    QFile file(QDir(dir_.path()).filePath(relativePath));
    // A missing or unreadable file reads as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray TempHome::rewriteInCodePage(const QString& relativePath, int codePage, unsigned char languageDriver) const
{
    const QByteArray bytes = readFile(relativePath);
    const int header = dbf::readStructure(QDir(dir_.path()).filePath(relativePath).toStdString()).headerLength;
    const std::string records = bytes.mid(header).toStdString();
    // Only the records after the header are recoded, read as cp1252 and written in the target code
    // page; text with no form there is reported, and the records are then kept unchanged.
    const auto text = dbf::CodePageText(codePage).fromUtf8(dbf::cp1252ToUtf8(records));
    EXPECT_TRUE(text.has_value()) << relativePath.toStdString() << " holds text code page " << codePage << " lacks";
    QByteArray rewritten = bytes.left(header) + QByteArray::fromStdString(text.value_or(records));
    // Byte 29 of the dBASE header holds the language driver.
    rewritten[29] = static_cast<char>(languageDriver);
    writeFile(relativePath, rewritten);
    return rewritten;
}
