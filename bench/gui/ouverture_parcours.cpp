// Opening a long recording as the user opens it in the program: the frame made as at start, offscreen, at the
// size it has in scripts/temps-parcours; a comma CSV table t,x,y of 20 s at 48 kHz opened as File > Open does
// once its dialog answered. Each run times the open until the program is idle as the script takes it (every
// thread, the windows shown: AttendRepos), with the CPU time of every thread of the process; between runs the
// document goes as File > New takes it. The first run is the user's, in a program that has not read a table
// yet; it is printed beside the median. This profiles the open; the user's time, the Open dialog's road
// included, is scripts/temps-parcours's: the figures here read about a third less. Beside it, the same bytes
// read into three columns by a plain std::from_chars loop; the medians are printed, with a sum of each column
// to the bit.
//
// Usage: ouverture_parcours [runs] [rows]; 5 runs of 10^6 rows unless given. Beside a profiler,
// only the opens recorded: mkfifo CTL; TAV_PERF_CTL=CTL perf record --control fifo:CTL -D -1 -g
// ouverture_parcours 3.
#include "cadre_banc.h"
#include "parcours_long.h"
#include "io/vuedocument.h"
#include "model/compile_page.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <vector>

namespace {

// The floor: the file read at once and its fields converted into three columns.
double LectureBoucle(const QString& table, int lignes)
{
    QElapsedTimer montre;
    montre.start();
    QFile f(table);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray octets = f.readAll();
    std::vector<double> colonnes[3];
    for (auto& c : colonnes)
        c.reserve(static_cast<std::size_t>(lignes));
    const char* p = octets.constData();
    const char* fin = p + octets.size();
    p = std::find(p, fin, '\n') + 1; // the names
    while (p < fin) {
        for (auto& c : colonnes) {
            double x = 0;
            p = std::from_chars(p, fin, x).ptr + 1;
            c.push_back(x);
        }
    }
    const double duree = montre.nsecsElapsed() * 1e-9;
    return colonnes[2].size() == static_cast<std::size_t>(lignes) ? duree : 0;
}

} // namespace

int main(int argc, char** argv)
{
    ProcessusParcoursLong processus(argc, argv, 10);
    const int tours = processus.tours, lignes = processus.taille;
    const QString& table = processus.table;
    if (table.isEmpty())
        return 1;
    CadreParcours<> banc;
    auto& cadre = banc.cadre;

    std::vector<double> durees, cpus, boucles;
    for (int tour = 0; tour < tours; ++tour) {
        cadre->PrepareNouveauDocument();
        AttendCalme();
        boucles.push_back(LectureBoucle(table, lignes));
        bool lu = false;
        Chronometre([&] { lu = cadre->LitFichier(table, false, false); }, durees, cpus);
        if (!lu || pageCourante != 1 || tabPages[1]->nmes() != lignes) {
            std::fprintf(stderr, "the table was not opened\n");
            return 1;
        }
    }
    std::printf(
        "%d rows, %d runs: open %.4f s (cpu %.4f s), the first %.4f s (cpu %.4f s), from_chars loop %.4f s, "
        "ratio %.2f\n",
        lignes, tours, Mediane(durees), Mediane(cpus), durees[0], cpus[0], Mediane(boucles),
        Mediane(durees) / Mediane(boucles));
    for (double d : durees)
        std::printf(" %.4f", d);
    std::printf("\n");
    ImprimeSommesColonnes();
    FermeCadreBanc(cadre);
    return 0;
}
