#pragma once
// The editor of a line annotation: its pen, its caption (slope, equation, gap), the size of the
// caption's text, the constants it may follow as a vertical or horizontal guide, and its heads.
#include "util/tavutil_texte.h"

#include <QDialog>

namespace Ui {
class TOptionLigneDlg;
}

class Tdessin;
class TgrapheTav;

class TOptionLigneDlg : public QDialog {
    Q_OBJECT
public:
    explicit TOptionLigneDlg(QWidget* parent = nullptr);
    ~TOptionLigneDlg() override;

    Ui::TOptionLigneDlg* ui;
    TstrListe ListeVar;           // "none" (no name), then the names offered for the guides
    Tdessin* DessinLoc = nullptr; // edited; cleared when it goes while the editor is open
    TgrapheTav* Agraphe = nullptr;

    // The controls show DessinLoc.
    void FormActivate();
    // Stores the controls into DessinLoc and closes with OK.
    void OKBtnClick();

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    void FormCreate();
};

// The one line editor, made on first use; null until then.
extern TOptionLigneDlg* OptionLigneDlg;
