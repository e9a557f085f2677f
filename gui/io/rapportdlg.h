#pragma once
// What the print dialog and the LaTeX export dialog share: the content check boxes and when
// they are shown, the windows the reports reach, the choice of pages and the repaint of the
// variables graph for each page of a report.
#include "shell/tavmain.h"

#include <QString>

#include <vector>

class QCheckBox;
class QDialog;
class QGroupBox;
class QTableView;

// The content check boxes and their groups, found in the dialog by their names.
struct TcasesRapport {
    explicit TcasesRapport(QDialog& dialogue);
    QCheckBox *GrandeursCB, *TableauVariabCB, *GrapheVariabCB, *ModeleVariabCB, *TangenteCB;
    QCheckBox *TableauParamCB, *GrapheParamCB, *ModeleParamCB;
    QCheckBox *TableauFourierCB, *GrapheFourierCB, *TableauStatCB, *GrapheStatCB;
    QGroupBox *ParamGB, *FourierGB, *StatGB;

    // Shows the boxes that apply to the document and its windows. modeleVariab: the fit box is
    // shown; effaceCaches: a hidden fit box is cleared.
    void MajVisibilite(bool modeleVariab, const QString& titreTangente, bool effaceCaches);
    // Brings up to date, with the texts of the screen, the windows whose graphs or tables are
    // ticked: a window kept behind another since the document was read has built nothing yet.
    // Called before a report's texts turn to LaTeX.
    void PrepareFenetres() const;
};

// The window of that kind when it is made and goes into reports; null otherwise.
TfenetreRapport* FenetreRapport(TfenetreCadre genre);
// The page selection dialog made when missing, with that caption, shown modally for a report:
// it sets the pages the report is made of, and leaves the current page and the windows alone.
void ChoisitPagesRapport(QWidget* parent, const QString& titre);

// A report is made of the active pages, chosen for that report alone: its dialog keeps the
// document's choice when it shows and gives it back when it closes, so that a report changes
// neither what a save writes nor what the windows show.
class TpagesRapport {
public:
    void Garde();
    void Rend();

private:
    std::vector<bool> actives_;
    bool garde_ = false;
};
// The graphs of the variables graph window rebuilt from the active pages at their next paint.
void MarqueGraphesPages();
// Each visible graph of the variables graph window rebuilt for the current page, at once.
void RedessineGraphesPage();
// The current page has tangent or equivalence markers in the first graph.
bool PageAvecEquivalences();
// A grid of the quantities window (gridVariab, GridParam, GridParamGlb), which must exist.
QTableView* GrilleGrandeurs(const char* nom);
// A checked box that is shown.
bool Coche(const QCheckBox* cb);
