// The compilation and the fit of a long recording as the user makes them in the program: the frame made as at
// start, offscreen, at the size it has in scripts/temps-parcours; a comma CSV table t,x,y of 20 s at 48 kHz
// opened as File > Open does; the memo v=diff(x,t), z=sqrt(x^2+y^2), s=lisse(x), w=filter(x,1/(1+j*f/1000))
// typed in the Expressions sheet and compiled (F2), timed once as the user meets it; the graph shown, its
// modelling panel opened, x=a*t^2+b*t+c typed and applied (Update), then fitted with the Adjust button from
// the parameters as the program starts them. Each run times Adjust until the program is idle as the script
// takes it (every thread, the graph redrawn: AttendRepos); the parameters go back to their start between
// runs, and the CPU time the program still takes in the second after each is printed. The first run takes its
// columns fresh; the medians are printed, with the CPU time of the process, and the results to the bit. The
// compilation reads as the user's time; the fit's is scripts/temps-parcours's (the model typed key by key
// there, the fit often costs a fraction of the first run here), which this profiles.
//
// Usage: ajustement_parcours [runs] [rows]; 5 runs of 10^6 rows unless given. Beside a profiler,
// only the runs recorded: mkfifo CTL; TAV_PERF_CTL=CTL perf record --control fifo:CTL -D -1 -g
// ajustement_parcours 3.
#include "cadre_banc.h"
#include "parcours_long.h"
#include "graph/graphetav.h"
#include "graphwin/graphvar.h"
#include "io/vuedocument.h"
#include "model/compile_page.h"
#include "shell/valeurs.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QDir>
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
    if (processus.table.isEmpty())
        return 1;
    CadreParcours<> banc;
    TempsDebutParcours debut;
    if (!PrepareEnregistrementLong(*banc.cadre, processus.table, &debut))
        return 1;
    Tpage& page = *tabPages[pageCourante];
    const auto depart = page.ValeurParam;

    const bool avantModifie = modifDonnees;
    auto* ajuste = Enfant<QAbstractButton>(FgrapheVariab, "AjusteBtn");
    std::vector<double> durees, cpus;
    for (int tour = 0; tour < tours; ++tour) {
        page.ValeurParam = depart;
        AttendCalme();
        Chronometre([&] { ajuste->click(); }, durees, cpus);
        // What the program still does in the second after, as a user waits on it.
        std::printf("after: %.4f s cpu\n", CpuApres(1000));
    }
    std::printf("document changed before the fit: %d\n", avantModifie ? 1 : 0);
    std::printf("compile (F2) %.4f s (cpu %.4f s)\n", debut.compilation[0], debut.cpuCompilation[0]);
    std::printf(
        "%d rows, %d runs: Adjust %.4f s (cpu %.4f s), the first %.4f s; a=%.9g b=%.9g c=%.9g fitted %d\n",
        lignes, tours, Mediane(durees), Mediane(cpus), durees[0], page.ValeurParam[ParamNormal][1],
        page.ValeurParam[ParamNormal][2], page.ValeurParam[ParamNormal][3], page.ParamAjustes ? 1 : 0);
    for (double d : durees)
        std::printf(" %.4f", d);
    std::printf("\n");
    // What the fit left, to the bit: parameters, uncertainties, the model's scatter and a sum of
    // its values.
    double somme = 0;
    for (int j = page.Debut[1]; j <= page.Fin[1]; ++j)
        somme += page.ValeurTheorique[1][static_cast<std::size_t>(j)];
    for (int i = 1; i <= NbreParametres[ParamNormal]; ++i)
        std::printf("p%d %a ± %a\n", i, page.ValeurParam[ParamNormal][i], page.incertParam[i]);
    std::printf("sigma %a precision %a values %a\n", tabModeles[1]->sigmaY, page.PrecisionModele[1], somme);
    FermeCadreBanc(banc.cadre);
    return 0;
}
