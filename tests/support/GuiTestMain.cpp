// main() of the window tests: a QApplication on the offscreen platform around GoogleTest.
// The offscreen screen is the one most trial-site laptops have, 1366×768, and windows get a
// frame, so a test sees what a window would show there. The keys the program gives every window
// are installed as the program does.

#include "ui/Upagekeys.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    const QString config = QDir::temp().filePath(QStringLiteral("quindle-test-screen-%1.json").arg(QCoreApplication::applicationPid()));
    {
        QFile file(config);
        if (file.open(QIODevice::WriteOnly))
            file.write(R"({"windowFrameMargins": true, "screens": [{"name": "Laptop", "x": 0, "y": 0,
                          "width": 1366, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    }
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    int result = 0;
    {
        QApplication app(argc, argv);
        QFile::remove(config);
        installPageKeys(app);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    return result;
}
