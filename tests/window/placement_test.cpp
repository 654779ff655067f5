// The window opens centred where its title bar stays on the screen's available area, and at the
// area's top-left corner where it would not: a small netbook screen, 200 % scaling (here the
// offscreen screen of 800 x 600 at QT_SCALE_FACTOR=2).
#include <QScreen>
#include <QTest>

#include "three_questions.h"
#include "window/placement.h"
#include "window/trainer_window.h"

using namespace testolet;
using namespace testolet::testing;

class PlacementTest : public QObject {
    Q_OBJECT

  private slots:
    void centredOnlyWhereTheTitleBarStaysOnTheArea_data() {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<bool>("centred");
        QTest::newRow("1280 x 1024") << QRect(0, 0, 1280, 1024) << true;
        QTest::newRow("1024 x 768 under a panel") << QRect(0, 27, 1024, 741) << true;
        QTest::newRow("800 x 600, room for the title bar just left")
            << QRect(0, 0, 800, 600) << true;
        QTest::newRow("1024 x 600 netbook with a panel") << QRect(0, 24, 1024, 576) << false;
        QTest::newRow("1280 x 1024 at 200 %") << QRect(0, 0, 640, 512) << false;
        QTest::newRow("narrower than the window") << QRect(0, 0, 720, 1024) << false;
    }
    void centredOnlyWhereTheTitleBarStaysOnTheArea() {
        QFETCH(QRect, area);
        QFETCH(bool, centred);
        QCOMPARE(fitsCentred(QSize(724, 538), area), centred);
    }

    void largerThanTheScreenOpensAtItsTopLeft() {
        Setting setting;
        TrainerWindow form(setting.folder.path(), &setting.dialogs, setting.clock);
        const QRect area = form.screen()->availableGeometry();
        QVERIFY2(form.width() > area.width() || form.height() > area.height(),
                 "the screen must be smaller than the window (QT_SCALE_FACTOR=2)");
        QVERIFY(showWindow(form));
        QCOMPARE(form.frameGeometry().topLeft(), area.topLeft());
        QCOMPARE(form.size(), QSize(724, 538));
    }
};

QTEST_MAIN(PlacementTest)
#include "placement_test.moc"
