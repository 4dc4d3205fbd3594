#include <gtest/gtest.h>

#include <QApplication>

// Window tests run under the offscreen platform with a full widget application.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
