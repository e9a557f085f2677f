#pragma once
// The LaTeX export dialog: the same choices of content as the print dialog, written as one
// LaTeX source file (expressions as display equations, tables, model equations and results,
// the graphs as pictures), then, if asked, opened in the user's LaTeX editor.
#include <QDialog>

#include <memory>

namespace Ui {
class TLatexDlg;
}
struct TcasesRapport;
class TpagesRapport;

class TLatexDlg : public QDialog {
    Q_OBJECT
public:
    explicit TLatexDlg(QWidget* parent = nullptr);
    ~TLatexDlg() override;

    Ui::TLatexDlg* ui;
    QString LatexEditor; // the editor program

    void FormCreate();
    // Writes the editor and whether to run it into the settings.
    void FormDestroy();
    void FormActivate();
    void SaveBtnClick();
    void EditorDirBtnClick();
    void PathEditorEditExit();
    void PagesBtnClick();
    void GraphePageRGClick();
    void HelpBtnClick();
    // Writes the report into the file; the editor is started on it when asked.
    void ExporteLatex(const QString& NomFichier);

protected:
    void showEvent(QShowEvent* evenement) override;
    void hideEvent(QHideEvent* evenement) override;

private:
    void Compose(const QString& NomFichier);
    void TableauPage();
    void GraphePage(const QString& NomFichier);
    void Resultats(int p);
    bool ChoixPages() const;
    // The file chosen in a file dialog: the report to write, or the editor program; empty when
    // cancelled.
    QString ChoisitFichier(bool editeur);

    std::unique_ptr<TcasesRapport> cases_;
    std::unique_ptr<TpagesRapport> pages_;
    // The folder the last file dialog was left in, where the next one opens.
    QString dossierChoisi_;
};

// The one LaTeX export dialog, made on first use and kept; null until then.
extern TLatexDlg* LatexDlg;
