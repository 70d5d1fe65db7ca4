#include "TempHome.h"
#include "data/Usavefile.h"

#include <QDir>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

TEST(SaveWholeFile, ReplacesTheFileWhole)
{
    TempHome home;
    const QString path = home.writeFile(QStringLiteral("out.rtf"), QByteArray("old"));
    EXPECT_TRUE(saveWholeFile(path, QByteArray("new and longer")));
    EXPECT_EQ(home.readFile(QStringLiteral("out.rtf")), QByteArray("new and longer"));
    EXPECT_FALSE(saveWholeFile(home.path() + QStringLiteral("/no/such/folder/out.rtf"), QByteArray("x")));
}

#ifndef _WIN32
// A disk that takes only part of the new file: the answer is false, the old file is as it was
// and no cut-off copy is left beside it.
TEST(SaveWholeFile, ADiskThatRefusesPartOfItKeepsTheOldFile)
{
    TempHome home;
    const QByteArray old(100, 'o');
    const QString path = home.writeFile(QStringLiteral("gendefs.ini"), old);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(saveWholeFile(path, QByteArray(5000, 'n')) ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the cut-off write was reported as done";
    EXPECT_EQ(home.readFile(QStringLiteral("gendefs.ini")), old);
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("gendefs.ini")});
}
#endif
