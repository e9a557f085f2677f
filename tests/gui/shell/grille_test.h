#pragma once
// Typing into a cell of a table view as the user does.
#include <QCoreApplication>
#include <QTableView>
#include <QTest>

#include <functional>

// Opens the cell's editor with F2, lets `frappe` type into it, then Enter; false when no editor
// opened.
inline bool TapeCellule(QTableView* grille, int ligne, int colonne,
                        const std::function<void(QWidget*)>& frappe)
{
    grille->setFocus();
    grille->setCurrentIndex(grille->model()->index(ligne, colonne));
    QTest::keyClick(grille, Qt::Key_F2);
    QWidget* editeur = grille->indexWidget(grille->currentIndex());
    if (editeur == nullptr)
        return false;
    frappe(editeur);
    QTest::keyClick(editeur, Qt::Key_Return);
    // The editor hands its text over once the key has gone through.
    QCoreApplication::processEvents();
    return true;
}
