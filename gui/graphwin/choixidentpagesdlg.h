#pragma once
// The modal dialog "Page identification options": what the page legend writes for each page
// (its comment, the values of the constants and fitted parameters ticked) and whether the legend
// goes into a side panel. Made on first use and kept for the run, so the ticks stay from one use
// to the next; the legend of the graphs reads it each time it draws.
#include "graph/choixidentpages.h"

#include <QDialog>

namespace Ui {
class TChoixIdentPagesDlg;
}

class TChoixIdentPagesDlg : public QDialog, public TchoixIdentPages {
    Q_OBJECT
public:
    explicit TChoixIdentPagesDlg(QWidget* parent = nullptr);
    ~TChoixIdentPagesDlg() override;

    Ui::TChoixIdentPagesDlg* ui;

    bool CommentaireCoche() const override;
    int NombreItems() const override;
    bool ItemCoche(int item) const override;
    // The constants of the document in their list order, then the fitted parameters; the names
    // ticked before stay ticked.
    void InitParam() override;
    // "Side pannel" is ticked.
    bool PanneauLateral() const;
};

// The one dialog; null until first needed.
extern TChoixIdentPagesDlg* ChoixIdentPagesDlg;
// The dialog, made when missing as a child of proprietaire.
TChoixIdentPagesDlg& ChoixIdentPagesDlgCree(QWidget* proprietaire);
