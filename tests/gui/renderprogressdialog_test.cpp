/*
 * Tests that the progress box of a long job appears only once its delay has passed and that
 * cancelling it ends the job. The work reports its progress through Advance and goes on only while
 * that returns true.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressDialog>
#include <QWidget>
#include <QtTest/QTest>

#include "diagramview/renderprogressdialog.h"

namespace qv::test {
namespace {

QProgressDialog* ShownBox() {
    return qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
}

TEST(RenderProgressDialog, ShowsAfterHalfASecondAndCancelStopsTheWork) {
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    RenderProgressDialog progress(&window, QStringLiteral("Drawing the diagram..."));
    EXPECT_TRUE(progress.Advance(10, 1000));
    EXPECT_EQ(ShownBox(), nullptr);  // short work shows nothing

    // qSleep processes no events, so the box found below was put up by the Advance call itself,
    // not by a timer in between.
    QTest::qSleep(RenderProgressDialog::kDelayMs + 100);
    EXPECT_TRUE(progress.Advance(500, 1000));
    QProgressDialog* box = ShownBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Quorvel"));
    EXPECT_EQ(box->labelText(), QStringLiteral("Drawing the diagram..."));
    EXPECT_EQ(box->value(), 500);
    EXPECT_TRUE(box->isVisible());

    box->cancel();
    EXPECT_FALSE(progress.Advance(600, 1000));
    EXPECT_TRUE(progress.WasCanceled());
    EXPECT_FALSE(progress.Advance(700, 1000));  // stays stopped
}

}  // namespace
}  // namespace qv::test
