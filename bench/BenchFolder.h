#pragma once

// A program folder holding a demo show, made once, with a copy of the folder as it was made, so
// each run of a benchmark that writes to the tables starts from the same show, dog master and
// owners. The folders live in the system's temporary folder (TMPDIR chooses it).

#include "BenchPrompter.h"
#include "data/Udatamod.h"
#include "data/Udemo.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>
#include <system_error>

inline std::filesystem::path benchPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

class DemoShowFolder {
public:
    explicit DemoShowFolder(const DemoOptions& options)
    {
        const DemoResult demo = makeDemoFolder(home_, options, prompter_);
        error_ = demo.error;
        showFile_ = demo.showFile;
        std::error_code failed;
        if (error_.isEmpty())
            std::filesystem::copy(benchPath(home_), benchPath(pristine_), std::filesystem::copy_options::recursive, failed);
        if (failed)
            error_ = QStringLiteral("the demo folder could not be copied: ") + QString::fromStdString(failed.message());
        else if (error_.isEmpty())
            error_ = reopen();
    }

    // Puts the folder back as it was made and opens the show; the reason when it cannot.
    QString reopen()
    {
        dm_.reset();
        std::error_code failed;
        std::filesystem::remove_all(benchPath(home_), failed);
        if (!failed)
            std::filesystem::copy(benchPath(pristine_), benchPath(home_), std::filesystem::copy_options::recursive, failed);
        if (failed)
            return QStringLiteral("the demo folder could not be put back: ") + QString::fromStdString(failed.message());
        dm_ = std::make_unique<Tdmod>(home_, prompter_);
        if (!dm_->startUp() || dm_->openShowFile(showFile_) != Tdmod::OpenShow::Opened)
            return QStringLiteral("the demo show could not be opened");
        return QString();
    }

    const QString& error() const { return error_; }
    Tdmod& dm() { return *dm_; }
    // A folder beside the program folder, for a run's own files (an export to import).
    QString work() const { return work_.path(); }

private:
    QTemporaryDir work_;
    QString home_ = work_.path() + QStringLiteral("/home");
    QString pristine_ = work_.path() + QStringLiteral("/pristine");
    SilentPrompter prompter_;
    std::unique_ptr<Tdmod> dm_;
    QString showFile_;
    QString error_;
};
