#include <gtest/gtest.h>

#include <QGuiApplication>

// The graphics tests measure and draw text, which needs a Qt Gui application (offscreen).
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
