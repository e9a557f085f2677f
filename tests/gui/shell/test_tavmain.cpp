#include "shell/tavmain.h"

#include <QMainWindow>
#include <QTest>
#include <gtest/gtest.h>

TEST(FenetrePrincipale, SeMontreAvecLeTitreDuProgramme)
{
    auto fenetre = CreeFenetrePrincipale();
    fenetre->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fenetre.get()));
    EXPECT_EQ(fenetre->windowTitle(), QStringLiteral("Tavinexo"));
    EXPECT_FALSE(fenetre->grab().isNull());
}
