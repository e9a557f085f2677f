// Editing a long recording in its table as the user does in the program: the frame made as at start,
// offscreen, at the size it has in scripts/temps-parcours; a comma CSV table t,x,y of 20 s at 48 kHz opened
// as File > Open does; the memo v=diff(x,t), z=sqrt(x^2+y^2), s=lisse(x), w=filter(x,1/(1+j*f/1000)) compiled
// (F2); x=a*t^2+b*t+c fitted with the Adjust button; then, each run, in the table of values: a value typed
// into a cell of x (the editor opened, the text typed, Return), a row selected and deleted (Delete, Yes), the
// deletion cancelled (Edit > Cancel deletion). Each action is timed until the program is idle as the script
// takes it (every thread: AttendRepos), with the CPU time of every thread of the process and what the program
// still takes in the second after; the medians are printed, with the resident memory a row at the end.
//
// Usage: edition_parcours [runs] [rows]; 5 runs of 10^6 rows unless given; then saved as .tw3 and
// .txml and both reopened, for the memory. With TAV_FIN_SANS_LIBERER set it ends without freeing
// anything, so that a heap profiler lists what the sequence kept. Beside a profiler,
// only the actions recorded: mkfifo CTL; TAV_PERF_CTL=CTL perf record --control fifo:CTL -D -1 -g
// edition_parcours 3.
#include "cadre_banc.h"
#include "parcours_long.h"
#include "graphwin/graphvar.h"
#include "io/vuedocument.h"
#include "model/compile_page.h"
#include "shell/tavmain_formats.h"
#include "shell/valeurs.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// The user who answers Yes to the deletion.
class UtilisateurOui : public UtilisateurBanc {
public:
    bool question(const QString&, int, bool) override { return true; }
};

double ResidentOctets()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096.0;
}

} // namespace

int main(int argc, char** argv)
{
    ProcessusParcoursLong processus(argc, argv, 100);
    const int tours = processus.tours, lignes = processus.taille;
    if (processus.table.isEmpty())
        return 1;
    CadreParcours<UtilisateurOui> banc;
    auto& cadre = banc.cadre;
    const double residentDebut = ResidentOctets();
    if (!PrepareEnregistrementLong(*cadre, processus.table))
        return 1;
    Enfant<QAbstractButton>(FgrapheVariab, "AjusteBtn")->click();
    AttendCalme();

    // The table of values in front, as Window > Physical quantities and its first sheet show it.
    Enfant<QAction>(cadre.get(), "GrandeursBtn")->trigger();
    AttendCalme();
    Enfant<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Enfant<QWidget>(FValeurs, "VariabSheet"));
    auto* grille = Enfant<QTableView>(FValeurs, "gridVariab");
    grille->setFocus();
    AttendCalme();
    auto* annule = Enfant<QAction>(cadre.get(), "RestaurerItem");
    auto* menuEdition = Enfant<QMenu>(cadre.get(), "MenuEdition");

    std::vector<double> dureeEdition, cpuEdition, dureeSuppression, cpuSuppression, dureeAnnulation,
        cpuAnnulation;
    const auto mesure = [&](const std::function<void()>& action, std::vector<double>& durees,
                            std::vector<double>& cpus) {
        Chronometre(action, durees, cpus);
        return CpuApres(1000);
    };
    for (int tour = 0; tour < tours; ++tour) {
        // A value typed into row 10 of x: the editor opened on the cell, the text, Return.
        const QModelIndex cellule = grille->model()->index(10, 1);
        grille->setCurrentIndex(cellule);
        grille->edit(cellule);
        Attend();
        auto* editeur = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (editeur == nullptr) {
            std::fprintf(stderr, "no editor on the cell\n");
            return 1;
        }
        editeur->setText(QString::number(1.5 + tour));
        const double apresEdition = mesure([&] { Touche(editeur, Qt::Key_Return); }, dureeEdition, cpuEdition);

        // Row 12 selected by a click on its number, Delete, Yes.
        grille->setFocus();
        grille->selectRow(12);
        const int avant = tabPages[pageCourante]->nmes();
        const double apresSuppression =
            mesure([&] { Touche(grille, Qt::Key_Delete); }, dureeSuppression, cpuSuppression);
        if (tabPages[pageCourante]->nmes() != avant - 1) {
            std::fprintf(stderr, "the row was not deleted\n");
            return 1;
        }

        Q_EMIT menuEdition->aboutToShow();
        const double apresAnnulation = mesure([&] { annule->trigger(); }, dureeAnnulation, cpuAnnulation);
        if (tabPages[pageCourante]->nmes() != avant) {
            std::fprintf(stderr, "the deletion was not cancelled\n");
            return 1;
        }
        std::printf("run %d: edit %.4f s (cpu %.4f, after %.4f), delete %.4f s (cpu %.4f, after %.4f), "
                    "undo %.4f s (cpu %.4f, after %.4f)\n",
                    tour, dureeEdition.back(), cpuEdition.back(), apresEdition, dureeSuppression.back(),
                    cpuSuppression.back(), apresSuppression, dureeAnnulation.back(), cpuAnnulation.back(),
                    apresAnnulation);
    }
    const double residentEdition = ResidentOctets();
    // The rest of the user's sequence: saved as .tw3 and .txml, both reopened.
    const QString natif = processus.maison.filePath(QStringLiteral("long.tw3"));
    const QString xml = processus.maison.filePath(QStringLiteral("long.txml"));
    cadre->EnregistreFichier(TformatEcriture::tw3, natif);
    AttendCalme();
    cadre->EnregistreFichier(TformatEcriture::txml, xml);
    AttendCalme();
    modifDonnees = false;
    if (!cadre->LitFichier(natif, false, false) || !(AttendCalme(), cadre->LitFichier(xml, false, false))) {
        std::fprintf(stderr, "the saved documents were not reopened\n");
        return 1;
    }
    AttendCalme();
    std::printf("%d rows, %d runs: edit %.4f s (cpu %.4f s), delete %.4f s (cpu %.4f s), undo %.4f s "
                "(cpu %.4f s); memory %.0f bytes a row after the edits, %.0f after the saves and reopenings, "
                "%.0f in all\n",
                lignes, tours, Mediane(dureeEdition), Mediane(cpuEdition), Mediane(dureeSuppression),
                Mediane(cpuSuppression), Mediane(dureeAnnulation), Mediane(cpuAnnulation),
                (residentEdition - residentDebut) / lignes, (ResidentOctets() - residentDebut) / lignes,
                ResidentOctets() / lignes);
    // Under a heap profiler, what is still allocated here is what the sequence kept.
    if (qEnvironmentVariableIsSet("TAV_FIN_SANS_LIBERER")) {
        std::fflush(stdout);
        std::_Exit(0);
    }
    FermeCadreBanc(cadre);
    return 0;
}
