// GUI tests run offscreen; discovery runs this binary at build time without the test environment.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Each run gets a folder of its own for the conversations between copies of the program and
    // as its working folder: a test that starts a copy must not hand its file to a program the
    // user is running (or to another test run), and nothing a test writes by a relative name
    // lands in the folder it was started from.
    QTemporaryDir prive;
    if (prive.isValid()) {
        QFile::setPermissions(prive.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(prive.path()));
        QDir::setCurrent(prive.path());
    }
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
