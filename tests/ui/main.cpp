#include "ui/Look.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // qputenv, since Windows has no setenv.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The program's own style and font, so that layouts are tested as users see them.
    pw::ui::setUpApplication(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
