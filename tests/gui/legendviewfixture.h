#pragma once

// Shared by the diagram pane's window tests: a host window with its own zoom combo box, status
// text, collected messages and scripted dialogs around a CLegendView, and genes made by hand.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest/QTest>

#include "commands/commandids.h"
#include "commands/commandtarget.h"
#include "common/messagesink.h"
#include "diagramview/legendview.h"
#include "diagramview/legendviewhost.h"
#include "model/quorveldoc.h"
#include "tests/support/diagramgenes.h"
#include "tests/support/promptscript.h"

namespace qv::test {

class TestViewHost : public LegendViewHost {
public:
    QComboBox* combo = nullptr;
    QString status;
    std::vector<QString> statusHistory;
    CollectingMessageSink messages;
    ScriptedUserPrompts prompts;

    QComboBox* ZoomCombo() override { return combo; }
    void SetMessageText(const QString& text) override {
        status = text;
        statusHistory.push_back(text);
    }
    MessageSink& Messages() override { return messages; }
    UserPrompts& Prompts() override { return prompts; }
};

// The three genes most tests use: the longest is 3500 bp, so the unit is 100 bp.
inline GeneArray ThreeGenes() {
    GeneArray genes;
    genes.push_back(MakeGene("alpha", {300, 200, 400}, {1000, 1600}));
    genes.push_back(MakeGene("beta", {150, 150}, {700}));
    genes.push_back(MakeGene("gamma", {900}, {}));
    return genes;
}

inline QColor PixelOf(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}

inline QColor Inverted(const QColor& c) {
    return QColor(255 - c.red(), 255 - c.green(), 255 - c.blue());
}

// Turns Enter in a line edit into one call.
class EnterFilter : public QObject {
public:
    explicit EnterFilter(std::function<void()> onEnter) : m_onEnter(std::move(onEnter)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_onEnter();
                return true;
            }
        }
        return false;
    }

private:
    std::function<void()> m_onEnter;
};

// A window holding the zoom combo box above the diagram pane, like the main frame does.
class LegendViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        host.combo = new QComboBox(window.get());
        host.combo->setEditable(true);
        host.combo->setInsertPolicy(QComboBox::NoInsert);
        host.combo->addItems({"10%", "25%", "50%", "75%", "100%", "150%", "200%", "500%"});
        host.combo->setCurrentIndex(4);
        layout->addWidget(host.combo);
        view = new CLegendView(doc, host, window.get());
        layout->addWidget(view);
        // Enter in the zoom field goes to the pane as command 1, as the main frame routes it.
        // The key is taken here: left alone, the combo box hands it back to its line edit,
        // which would report the one Enter twice.
        enterFilter =
            std::make_unique<EnterFilter>([this] { CommandRouter::Execute({view}, ID_OK); });
        host.combo->lineEdit()->installEventFilter(enterFilter.get());
        window->resize(640, 480);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The pointer starts where no test moves it (the window's margin): a move to where the
        // pointer already is would not be a move.
        QTest::mouseMove(window.get(), QPoint(window->width() - 1, 0));
        view->OnInitialUpdate();
    }

    void TearDown() override { window.reset(); }

    // A successful Parse: the genes, the parsed flag, the views told.
    void Parse(GeneArray genes) {
        doc.m_GeneArray = std::move(genes);
        doc.m_bParsed = true;
        doc.UpdateAllViews(nullptr);
    }

    // Lets queued paints run.
    void Settle() { QCoreApplication::processEvents(); }

    // What the pane shows now, painted afresh (this renders when the picture is stale).
    QImage Grab() {
        return view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    void ScrollTo(int x, int y) {
        view->horizontalScrollBar()->setValue(x);
        view->verticalScrollBar()->setValue(y);
    }

    // A viewport point over the diagram point (x, y) at the current scroll position.
    QPoint ToViewport(int x, int y) const {
        const Point scroll = view->ScrollPosition();
        return QPoint(x - scroll.x, y - scroll.y);
    }

    void MoveTo(QPoint viewportPoint) {
        QTest::mouseMove(view->viewport(), viewportPoint);
        Settle();
    }

    CQuorvelDoc doc;
    TestViewHost host;
    std::unique_ptr<EnterFilter> enterFilter;
    std::unique_ptr<QWidget> window;
    CLegendView* view = nullptr;
};

}  // namespace qv::test
