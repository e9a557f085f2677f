#pragma once
// The editor of a text annotation: its lines with their value placeholders, the page it belongs
// to, and its look (size, colour, frame, guide, vertical, opaque background, decoration, the
// kind of position, the constants that place its anchor).
#include "util/tavutil_texte.h"

#include <QDialog>

namespace Ui {
class TLectureTexteDlg;
}

class Tdessin;
class TgrapheTav;

class TLectureTexteDlg : public QDialog {
    Q_OBJECT
public:
    explicit TLectureTexteDlg(QWidget* parent = nullptr);
    ~TLectureTexteDlg() override;

    Ui::TLectureTexteDlg* ui;
    TstrListe ListeVar;           // "mouse" (no name), then the names offered for X and Y
    Tdessin* DessinLoc = nullptr; // edited; cleared when it goes while the editor is open
    TgrapheTav* GrapheLoc = nullptr;
    bool NotSousDessin = true; // the annotation is not the caption of a line

    // The controls show DessinLoc.
    void FormActivate();
    // Stores the controls into DessinLoc and closes with OK.
    void OKBtnClick();

protected:
    void showEvent(QShowEvent* evenement) override;
};

// The one text editor, made on first use; null until then.
extern TLectureTexteDlg* LectureTexteDlg;
