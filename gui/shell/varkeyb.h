#pragma once
// The set-up of a new document whose values the user types: up to four experimental variables
// and two experimental parameters with their units, meanings and the axis ranges of the first
// graph, and a comment. The document is built by core (shell/varkeyb_document.h).
#include "shell/varkeyb_document.h"

#include <QDialog>

#include <functional>

class QTableWidget;
class TFTavinexoMain;
class TgrapheTav;

namespace Ui {
class TNewClavierDlg;
}

class TNewClavierDlg : public QDialog {
    Q_OBJECT
public:
    explicit TNewClavierDlg(QWidget* parent = nullptr);
    ~TNewClavierDlg() override;

    Ui::TNewClavierDlg* ui;

    // The axis ranges typed for the first two variables were readable.
    bool grapheMinMax = true;
    // The first graph as the rows define it, for the variables graph window.
    TgrapheClavier grapheClavier;
    // The comment lines appended to the expression memo.
    QStringList lignesMemo;

    void FormCreate();
    void FormActivate();
    void OKBtnClick();
    // What asks to save the current document and prepares a new one; false when the user
    // cancels. The main frame's question when empty.
    std::function<bool()> verifSauve;

protected:
    void showEvent(QShowEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    QString Cellule(const QTableWidget* grille, int ligne, int colonne) const;
};

// The dialog, created on first use and kept; null until then.
extern TNewClavierDlg* NewClavierDlg;

// The frame's "&Keyboard": shows the dialog (created once) modally; on OK, the first comment line
// and `grapheMinMax`. True on OK with the document built.
bool DialogueClavier(QWidget* parent, QString& commentaire, bool& grapheMinMax);

// Gives the graph the curves, axes and default ranges of the keyboard set-up.
void AppliqueGrapheClavier(TgrapheTav& graphe, const TgrapheClavier& config);
