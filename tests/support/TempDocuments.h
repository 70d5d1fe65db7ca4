#pragma once

// The user's documents folder, as the XDG user-dirs file names it, moved to a temporary folder
// for as long as the object lives: a test sees where the save dialogs start without reading or
// touching the real one.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class TempDocuments {
public:
    TempDocuments()
        : hadConfigHome_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")), configHome_(qgetenv("XDG_CONFIG_HOME"))
    {
        const QDir root(dir_.path());
        root.mkpath(QStringLiteral("config"));
        root.mkpath(QStringLiteral("Documents"));
        QFile dirs(root.filePath(QStringLiteral("config/user-dirs.dirs")));
        if (dirs.open(QIODevice::WriteOnly))
            dirs.write("XDG_DOCUMENTS_DIR=\"" + path().toUtf8() + "\"\n");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.filePath(QStringLiteral("config"))));
    }
    ~TempDocuments()
    {
        if (hadConfigHome_)
            qputenv("XDG_CONFIG_HOME", configHome_);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    TempDocuments(const TempDocuments&) = delete;
    TempDocuments& operator=(const TempDocuments&) = delete;

    QString path() const { return QDir(dir_.path()).filePath(QStringLiteral("Documents")); }
    // Takes the documents folder away, as on an account that has none.
    void remove() const { QDir(path()).removeRecursively(); }

private:
    QTemporaryDir dir_;
    bool hadConfigHome_;
    QByteArray configHome_;
};
