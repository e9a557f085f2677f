#pragma once
// What the printed report and the LaTeX report share, and the parts of the LaTeX report that
// need no window: the header line, the simulation range line, the active pages, the current
// page kept across the page loops, and the LaTeX of the expressions and of the models.
#include "model/compile_types.h"
#include "util/tavutil_messages.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

class Tpage;

// The name of each kind of reference line, as the reports title its table.
QString NomLigneRappel(TligneRappel ligne);

// The header of the printed report: the text, then a blank and the date in the locale's short
// format when avecDate. Empty when there is nothing to print.
QString LigneEntete(const QString& entete, bool avecDate, const QDate& date);

// The range of a simulation on page p: the first quantity's name, "=", its minimum, "..", its
// maximum, both with the unit; a formula while modeLatex is set.
QString LigneIntervalleSimulation(int p);

// Constant `index` on the page as the band of constants shows it: name = value unit, or name =
// its text for a text constant.
QString ConstanteAffichee(TcodeGrandeur index, const Tpage& page);

// The shown constants of the current page (ListeParamAffiches), each as name = value unit, the
// pieces joined without separator; empty when none is listed.
QString LigneParametresAffiches();

// Pages 1..NbrePages whose Active flag is set, in page order.
std::vector<int> PagesActives();

// Keeps pageCourante and gives it back when it goes, whatever ends the page loop.
class TgardePageCourante {
public:
    TgardePageCourante();
    ~TgardePageCourante();
    TgardePageCourante(const TgardePageCourante&) = delete;
    TgardePageCourante& operator=(const TgardePageCourante&) = delete;

private:
    int page_;
};

// The expressions of the memo as LaTeX: comment lines as text, definitions as the display
// equation of their quantity, lone expressions as their equation and value; then the
// experimental quantities that have a description. modeLatex is set by the caller.
void AjouteExpressionsLatex(const QStringList& memo);
// The comment lines of the modelling text, then the equations of the fitted and of the drawn
// models, in their colours when there are two or more.
void AjouteModelesLatex(const QStringList& modelisation);
