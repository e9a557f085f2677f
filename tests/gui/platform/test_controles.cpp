/*
 * Checks three helpers for widgets: the text and width of status bar panels, the uniform font size
 * of a memo, and key presses simulated on the focused widget. They work on live widgets, so they
 * need the QApplication of the test program; the memo size comes from the global tailleFonteMemo.
 */
#include "platform/controles.h"

#include "util/tavutil_messages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

TEST(Controles, PanneauxDeLaBarreDEtat)
{
    QStatusBar barre;
    AffichePanneau(&barre, 2, QStringLiteral("x = 3 cm"));
    QLabel* panneau = plateforme::Panneau(&barre, 2);
    EXPECT_EQ(panneau->text(), QStringLiteral(" x = 3 cm "));
    // The width counts the 8 characters of the text without the two blanks added around it, at two
    // thirds of the font's pixel size: for 12 pixels, 8 * 12 * 2 / 3 = 64.
    EXPECT_EQ(panneau->width(), 8 * QFontInfo(panneau->font()).pixelSize() * 2 / 3);
    EXPECT_EQ(plateforme::Panneau(&barre, 1)->text(), QString());
    EffacePanneau(&barre, 2);
    EXPECT_EQ(panneau->text(), QString());
    EXPECT_EQ(panneau->width(), 16);
    // Asking for panel 2 also created panels 0 and 1.
    EXPECT_EQ(barre.findChildren<QLabel*>().size(), 3);
}

TEST(Controles, TailleDuMemo)
{
    QTextEdit memo;
    memo.setHtml(QStringLiteral("<p><b>y=<span style='font-size:20pt; color:#ff0000'>a*x</span></b></p>"));
    QTextCursor curseur = memo.textCursor();
    curseur.setPosition(1);
    curseur.setPosition(3, QTextCursor::KeepAnchor);
    memo.setTextCursor(curseur);
    const int ancienneTaille = tailleFonteMemo;
    tailleFonteMemo = 14;

    AppliqueTailleMemo(&memo);
    EXPECT_EQ(memo.textCursor().position(), 3);
    EXPECT_FALSE(memo.textCursor().hasSelection());
    // charFormat() describes the character before the position, so 1 to size covers the whole
    // text.
    for (int i = 1; i <= memo.toPlainText().size(); ++i) {
        SCOPED_TRACE(i);
        QTextCursor lu(memo.document());
        lu.setPosition(i);
        EXPECT_EQ(lu.charFormat().fontPointSize(), 14);
        EXPECT_EQ(lu.charFormat().fontWeight(), QFont::Normal);
    }
    // Colours stay; what is typed next has the new size.
    QTextCursor rouge(memo.document());
    rouge.setPosition(4);
    EXPECT_EQ(rouge.charFormat().foreground().color(), QColor(Qt::red));
    // The cursor stood at 3, so the new letter is the character before position 4.
    memo.textCursor().insertText(QStringLiteral("b"));
    QTextCursor tape(memo.document());
    tape.setPosition(4);
    EXPECT_EQ(tape.charFormat().fontPointSize(), 14);
    EXPECT_EQ(memo.font().pointSize(), 14);
    tailleFonteMemo = ancienneTaille;
}

TEST(Controles, ToucheSimuleeOuvreLEditeurDeCellule)
{
    QTableWidget grille(2, 2);
    grille.setItem(0, 1, new QTableWidgetItem(QStringLiteral("x")));
    grille.show();
    QApplication::setActiveWindow(&grille);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grille));
    grille.setCurrentCell(0, 1);
    grille.setFocus();
    SimuleTouche(Qt::Key_F2);
    EXPECT_NE(grille.findChild<QLineEdit*>(), nullptr);
}
