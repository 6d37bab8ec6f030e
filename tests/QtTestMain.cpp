// GoogleTest's main for tests that need the application object.
#include <vcl/Forms.h>

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

#include <optional>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Windows under test need no display, listing the tests included.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Where the session has no runtime folder (a CI job), one of the run's
    // own: Qt would warn on every start and leave /tmp/runtime-USER behind.
    std::optional<QTemporaryDir> Runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && Runtime.emplace().isValid())
        qputenv("XDG_RUNTIME_DIR", Runtime->path().toLocal8Bit());
    vcl::TApplication Application(argc, argv);
    Application.Initialize();
    return RUN_ALL_TESTS();
}
