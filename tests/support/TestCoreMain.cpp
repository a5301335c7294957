#include <QGuiApplication>
#include <gtest/gtest.h>

// Entry point of the logic tests: they link no widgets, so a plain GUI application (for fonts and
// pictures) is all they get.
int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
