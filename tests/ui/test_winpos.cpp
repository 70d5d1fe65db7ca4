/*
 * Checks window placement and file-dialog helpers. Covered here: placeWindow's rectangle from a
 * stored WindowPosition; WindowPositionKeeper restoring geometry from GenDefs settings and writing
 * it back when the window goes; and a laid-out window growing without leaving the screen. A
 * FileDialogRequest is also turned into a start path and a Qt filter string. Placement and filter
 * checks are pure computations. The keeper tests get their own settings from TempHome, and the
 * growing-window test shows real windows and waits on the windowing system.
 */
#include "TempHome.h"
#include "ui/Uprompterqt.h"
#include "ui/Uwinpos.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

TEST(WindowPlacement, CentredAtDesignedSizeWhenNothingIsStored)
{
    // WindowPosition's fields run top, left, height, width, so {10, 20, 300, 400} maps to
    // QRect(20, 10, 400, 300). A top of -1 centres the designed size: x = (1280 - 800) / 2 = 240
    // and y = (1024 - 600) / 2 = 212.
    const QRect screen(0, 0, 1280, 1024);
    const struct {
        WindowPosition stored;
        QRect expected;
    } cases[] = {
        {{-1, -1, -1, -1}, QRect(240, 212, 800, 600)},
        {{-1, 50, 100, 100}, QRect(240, 212, 800, 600)},   // only Top decides
        {{10, 20, 300, 400}, QRect(20, 10, 400, 300)},
        {{0, 0, -1, -1}, QRect(0, 0, 800, 600)},           // a lost size keeps the designed one
    };
    // After the table, a default-constructed position counts as nothing stored, and centring adds
    // the screen's origin: 1280 + (1000 - 200) / 2 = 1680 and (800 - 100) / 2 = 350.
    for (const auto& c : cases)
        EXPECT_EQ(placeWindow(c.stored, QSize(800, 600), screen), c.expected) << c.stored.top;
    // A second screen's offset is kept.
    EXPECT_EQ(placeWindow({}, QSize(200, 100), QRect(1280, 0, 1000, 800)), QRect(1680, 350, 200, 100));
}

TEST(WindowPlacement, KeeperRestoresOnCreationAndWritesOnDestruction)
{
    TempHome home;
    const GenDefs settings = home.settings();
    // Stored top 30, left 40, height 250 and width 350 must override the window's own 500x400.
    ASSERT_TRUE(settings.setWindowPosition(QStringLiteral("TDogForm"), {30, 40, 250, 350}));
    {
        QWidget window;
        window.resize(500, 400);
        // The keeper is not held in a variable; it is tied to the window, and the test expects it
        // to write the geometry when the window is destroyed at the end of this block.
        new WindowPositionKeeper(&window, settings, QStringLiteral("TDogForm"));
        EXPECT_EQ(window.pos(), QPoint(40, 30));
        EXPECT_EQ(window.size(), QSize(350, 250));
        window.move(70, 60);
        window.resize(360, 260);
    }
    // Read after the block, so the values are the ones written on destruction: the moved and
    // resized 70,60 at 360x260.
    const WindowPosition p = settings.windowPosition(QStringLiteral("TDogForm"));
    EXPECT_EQ(p.top, 60);
    EXPECT_EQ(p.left, 70);
    EXPECT_EQ(p.height, 260);
    EXPECT_EQ(p.width, 360);
}

TEST(WindowPlacement, FirstOpeningWritesItsSectionOnClose)
{
    TempHome home;
    const GenDefs settings = home.settings();
    {
        QWidget window;
        window.resize(320, 200);
        // No section is stored, so the window keeps its own size, and its first close still
        // creates the section.
        new WindowPositionKeeper(&window, settings, QStringLiteral("TRibbonForm"));
        EXPECT_EQ(window.size(), QSize(320, 200));
    }
    const WindowPosition p = settings.windowPosition(QStringLiteral("TRibbonForm"));
    // A top other than -1 shows a real position was written rather than the nothing-stored value.
    EXPECT_NE(p.top, -1);
    EXPECT_EQ(p.width, 320);
    EXPECT_EQ(p.height, 200);
}

// A window whose layout grows after it was placed (more of its controls shown) keeps itself on
// the screen; where the user moved it stays as long as all of it is on the screen.
TEST(WindowPlacement, AGrowingWindowStaysOnTheScreenWithoutUndoingAMove)
{
    // A -1 in expected lets that coordinate change; any other value must equal where the window
    // was moved to.
    const struct {
        const char* what;
        QPoint movedTo;  // (-1, -1): left where it was centred
        QSize grown;     // the shown part's least size
        QPoint expected; // (-1, -1): anywhere on the screen
    } cases[] = {
        {"centred, then grown taller than the room below it", {-1, -1}, {200, 560}, {-1, -1}},
        {"moved, grown and still on the screen", {20, 30}, {200, 560}, {20, 30}},
        {"moved to the right, grown past the right edge", {900, 100}, {700, 100}, {-1, 100}},
        {"moved low, grown past the bottom", {40, 500}, {200, 400}, {40, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* small = new QWidget(&window);
        small->setMinimumSize(240, 60);
        auto* more = new QWidget(&window);
        more->setMinimumSize(c.grown);
        // Hidden at first, so centring and showing size the window for small alone; showing it
        // later forces the layout to grow.
        more->hide();
        layout->addWidget(small);
        layout->addWidget(more);
        centreOnScreen(&window);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QRect screen = window.screen()->availableGeometry();
        if (c.movedTo.x() >= 0) {
            window.move(c.movedTo);
            // QTRY waits because the move goes through the windowing system and pos() updates
            // later.
            QTRY_COMPARE(window.pos(), c.movedTo);
        }
        const QSize before = window.size();
        more->show();
        QTRY_VERIFY(window.height() > before.height() || window.width() > before.width());
        // Lets any repositioning queued by the growth finish before the frame is checked against
        // the available area.
        QApplication::processEvents();
        EXPECT_TRUE(screen.contains(window.frameGeometry()))
            << window.frameGeometry().x() << "," << window.frameGeometry().y() << " "
            << window.frameGeometry().width() << "x" << window.frameGeometry().height();
        if (c.expected.x() >= 0) {
            EXPECT_EQ(window.pos().x(), c.expected.x());
        }
        if (c.expected.y() >= 0) {
            EXPECT_EQ(window.pos().y(), c.expected.y());
        }
    }
}

TEST(FileDialogStart, ProposesTheKeptNameWithItsExtensionWhenOnlyThatFileExists)
{
    TempHome home;
    const QString folder = home.path();
    // Creates empty files; notes exists both with and without the extension, so its bare name is
    // already a real file.
    for (const char* name : {"Show-00001-03-15-2008.dbf", "notes", "notes.dbf"}) {
        QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    struct Case {
        QString proposed;
        QString expected;  // in the folder
    };
    // An empty name starts in the folder itself. A bare name gets .dbf only when that file exists
    // and the bare one does not. Otherwise the name stays as given, as for notes and the absent
    // Show-00009 name.
    const Case cases[] = {
        {QString(), QString()},
        {QStringLiteral("Show-00001-03-15-2008"), QStringLiteral("Show-00001-03-15-2008.dbf")},
        {QStringLiteral("Show-00001-03-15-2008.dbf"), QStringLiteral("Show-00001-03-15-2008.dbf")},
        {QStringLiteral("notes"), QStringLiteral("notes")},
        {QStringLiteral("Show-00009-03-15-2008"), QStringLiteral("Show-00009-03-15-2008")},
    };
    for (const Case& c : cases) {
        FileDialogRequest request;
        request.folder = folder;
        request.defaultExtension = QStringLiteral("dbf");
        request.proposedName = c.proposed;
        EXPECT_EQ(fileDialogStartPath(request), c.expected.isEmpty() ? folder : QDir(folder).filePath(c.expected))
            << c.proposed.toStdString();
    }
}

TEST(FileDialogFilter, PairsBecomeQtFilters)
{
    // Each description|pattern pair becomes one Qt filter. Pairs are joined by ;; and a pattern's
    // semicolons become spaces inside the parentheses. A description already ending in its pattern
    // in parentheses is kept as it is.
    EXPECT_EQ(qtFileFilter(QStringLiteral("Show Databases  (*.dbf)|*.dbf")), QStringLiteral("Show Databases  (*.dbf)"));
    EXPECT_EQ(qtFileFilter(QStringLiteral("Rich Text|*.rtf|Text|*.txt;*.lst")),
              QStringLiteral("Rich Text (*.rtf);;Text (*.txt *.lst)"));
}
