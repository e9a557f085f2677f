// Saving a long recording as the user saves it in the program: the frame made as at start, offscreen, at the
// size it has in scripts/temps-parcours; a comma CSV table t,x,y of 20 s at 48 kHz opened as File > Open
// does; the memo v=diff(x,t), z=sqrt(x^2+y^2), s=lisse(x), w=filter(x,1/(1+j*f/1000)) compiled (F2);
// x=a*t^2+b*t+c fitted with the Adjust button; then, each run, a value typed into the grid's first row (the
// document changed), File > Save (the native file beside the table) and Save as into the XML format right
// after, the document unchanged since (the frame's own road once the dialog answered). Each save is timed
// until the program is idle as the script takes it (every thread, the file there: AttendRepos), with the CPU
// time of every thread of the process and what the program still takes in the 4 s after, when an autosave
// left for the user's pause would be written; the medians are printed.
//
// Usage: enregistrement_parcours [runs] [rows]; 5 runs of 10^6 rows unless given. Beside a
// profiler, only the saves recorded: mkfifo CTL; TAV_PERF_CTL=CTL perf record --control fifo:CTL
// -D -1 -g enregistrement_parcours 3.
#include "cadre_banc.h"
#include "parcours_long.h"
#include "graph/graphetav.h"
#include "graphwin/graphvar.h"
#include "io/vuedocument.h"
#include "model/compile_page.h"
#include "shell/tavmain_formats.h"
#include "shell/valeurs.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <numbers>
#include <vector>

int main(int argc, char** argv)
{
    ProcessusParcoursLong processus(argc, argv, 10);
    const int tours = processus.tours, lignes = processus.taille;
    const QString& table = processus.table;
    const QString natif = processus.maison.filePath(QStringLiteral("long.tw3"));
    const QString xml = processus.maison.filePath(QStringLiteral("long.txml"));
    if (table.isEmpty())
        return 1;
    CadreParcours<> banc;
    auto& cadre = banc.cadre;
    if (!PrepareEnregistrementLong(*cadre, table))
        return 1;
    Enfant<QAbstractButton>(FgrapheVariab, "AjusteBtn")->click();
    AttendCalme();

    auto* enregistre = Enfant<QAction>(cadre.get(), "FileSaveItem");
    const int colonneX = IndexNom(QStringLiteral("x"));
    std::vector<double> cpuNatif, cpuXml, dureeNatif, dureeXml;
    // One save until the program is idle and the file there: its wall time and the CPU time of
    // every thread.
    const auto mesure = [&](const std::function<void()>& sauve, std::vector<double>& durees,
                            std::vector<double>& cpus, const QString& fichier) {
        Chronometre(sauve, durees, cpus, [&] { return QFile::exists(fichier); });
        return CpuApres(4000);
    };
    // A change as the user's: the document modified, its autosave left for the next pause (as a
    // compilation leaves it), so that each save has something to store.
    const auto change = [&] {
        tabPages[pageCourante]->ValeurVar[colonneX][0] += 1e-3;
        modifDonnees = true;
        cadre->SauveEtatCourantAuRepos();
    };
    for (int tour = 0; tour < tours; ++tour) {
        QFile::remove(natif);
        QFile::remove(xml);
        // The next Save goes to the native file beside the table.
        NomFichierData = table;
        change();
        AttendCalme();
        const double apresNatif = mesure([&] { enregistre->trigger(); }, dureeNatif, cpuNatif, natif);
        // Saved as XML right after, the document unchanged since, as the user's next step.
        const double apresXml =
            mesure([&] { cadre->EnregistreFichier(TformatEcriture::txml, xml); }, dureeXml, cpuXml, xml);
        std::printf("run %d: save .tw3 %.4f s (cpu %.4f s, after %.4f), save .txml %.4f s (cpu %.4f s, "
                    "after %.4f)\n",
                    tour, dureeNatif.back(), cpuNatif.back(), apresNatif, dureeXml.back(), cpuXml.back(),
                    apresXml);
    }
    std::printf("%d rows, %d runs: save .tw3 %.4f s (cpu %.4f s), save .txml %.4f s (cpu %.4f s); "
                "files %lld and %lld bytes\n",
                lignes, tours, Mediane(dureeNatif), Mediane(cpuNatif), Mediane(dureeXml), Mediane(cpuXml),
                static_cast<long long>(QFile(natif).size()), static_cast<long long>(QFile(xml).size()));
    FermeCadreBanc(cadre);
    return 0;
}
