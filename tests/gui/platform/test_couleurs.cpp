/*
 * Checks that plain colours pass through the conversions unchanged while desktop colours are
 * looked up in the application's palette. The expected desktop values are read from that palette
 * at run time, as they vary with the desktop's theme.
 */
#include "platform/couleurs.h"

#include "reglages/options_reglages.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

TEST(Couleurs, DesktopColoursTakeThePaletteAndOthersStayAsTheyAre)
{
    EXPECT_EQ(plateforme::CouleurRGB(RGBVersCouleur(1, 2, 3)), RGBVersCouleur(1, 2, 3));
    EXPECT_EQ(plateforme::VersQColor(clRed), QColor(255, 0, 0));
    const QColor infobulle = QGuiApplication::palette().color(QPalette::Active, QPalette::ToolTipBase);
    EXPECT_EQ(plateforme::VersQColor(clInfoBk), infobulle);
    const QColor fenetre = QGuiApplication::palette().color(QPalette::Active, QPalette::Base);
    EXPECT_EQ(plateforme::CouleurRGB(clWindow),
              RGBVersCouleur(fenetre.red(), fenetre.green(), fenetre.blue()));
}
