// GUI tests run offscreen; discovery runs this binary at build time without the test environment.
#include "quand_modal.h"
#include "acquisition/serveur_son.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The waits for windows a test armed end with it. One still waiting was armed for a window the
// test's road never brought: the test believes a road the program does not take. (The end of a
// test is heard before the result printer hears it, so the failure shows under the test.)
class FinAttentes : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { AttentesDuTest() = new QObject; }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        int laissees = 0;
        for (const QTimer* attente : AttentesDuTest()->findChildren<QTimer*>())
            laissees += attente->isActive() ? 1 : 0;
        EXPECT_EQ(laissees, 0) << "waits armed for windows that never came up";
        delete AttentesDuTest().data();
    }
};

// Tests on real sound devices need the private server up before Qt Multimedia is first touched,
// which any earlier test of the same run may do.
class ServeurSonAvantTout : public ::testing::EmptyTestEventListener {
    void OnTestIterationStart(const ::testing::UnitTest& tests, int) override
    {
        for (int s = 0; s < tests.total_test_suite_count(); ++s) {
            const ::testing::TestSuite* suite = tests.GetTestSuite(s);
            if (suite->test_to_run_count() > 0 && serveurSon::SuiteAuxPeripheriques(suite->name())) {
                QString raison;
                serveurSon::Demarre(raison); // a failure is told by the test itself, as it skips
                return;
            }
        }
    }
};

} // namespace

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
    ::testing::UnitTest::GetInstance()->listeners().Append(new FinAttentes);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ServeurSonAvantTout);
    return RUN_ALL_TESTS();
}
