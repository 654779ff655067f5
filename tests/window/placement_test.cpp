// A window larger than the screen's available area (here the offscreen screen at 200 % scale) is
// placed at the area's top-left corner, its title bar within reach, not centred off the screen.
#include <QScreen>
#include <QTest>

#include "three_questions.h"
#include "window/trainer_window.h"

using namespace testolet;
using namespace testolet::testing;

class PlacementTest : public QObject {
    Q_OBJECT

  private slots:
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
