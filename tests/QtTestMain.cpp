// GoogleTest's main for tests that need the application object.
#include <vcl/Forms.h>

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Windows under test need no display, listing the tests included.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    vcl::TApplication Application(argc, argv);
    Application.Initialize();
    return RUN_ALL_TESTS();
}
