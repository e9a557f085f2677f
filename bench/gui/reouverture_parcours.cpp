// Opening again the documents a long recording was saved into, as the user opens them in the program: the
// frame made as at start, offscreen, at the size it has in scripts/temps-parcours; a comma CSV table t,x,y of
// 20 s at 48 kHz opened as File > Open does; the memo v=diff(x,t), z=sqrt(x^2+y^2), s=lisse(x),
// w=filter(x,1/(1+j*f/1000)) compiled (F2); x=a*t^2+b*t+c fitted with the Adjust button; saved with File >
// Save beside the table, then as XML. Each run opens the native document, then the XML one, as File > Open
// does once its dialog answered (each replaces the other, kept until the file is read), and times each open
// until the program is idle as the script takes it (every thread: AttendRepos), with the CPU time of every
// thread of the process; the medians are printed, with a sum of each column of the document last read, to the
// bit. This profiles the reopenings; the user's time, through the Open dialog, is scripts/temps-parcours's:
// the figures here read about a third less.
//
// Usage: reouverture_parcours [runs] [rows]; 5 runs of 10^6 rows unless given. Beside a profiler,
// only the opens recorded: mkfifo CTL; TAV_PERF_CTL=CTL perf record --control fifo:CTL -D -1 -g
// reouverture_parcours 3. TAV_REOUVERTURE=tw3 or txml times only that one.
#include "cadre_banc.h"
#include "model/compile_page.h"
#include "parcours_long.h"
#include "shell/tavmain_formats.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>

#include <cstdio>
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
    Enfant<QAction>(cadre.get(), "FileSaveItem")->trigger();
    AttendCalme();
    cadre->EnregistreFichier(TformatEcriture::txml, xml);
    AttendCalme();
    if (!QFile::exists(natif) || !QFile::exists(xml)) {
        std::fprintf(stderr, "the documents were not saved\n");
        return 1;
    }

    const QByteArray seul = qgetenv("TAV_REOUVERTURE");
    std::vector<double> dureeNatif, cpuNatif, dureeXml, cpuXml;
    const auto ouvre = [&](const QString& nom, std::vector<double>& durees, std::vector<double>& cpus) {
        bool lu = false;
        Chronometre([&] { lu = cadre->LitFichier(nom, true, false); }, durees, cpus);
        if (!lu || pageCourante != 1 || tabPages[1]->nmes() != lignes) {
            std::fprintf(stderr, "%s was not opened\n", qPrintable(nom));
            std::exit(1);
        }
    };
    const auto ouvreSansMesure = [&](const QString& nom) {
        cadre->LitFichier(nom, true, false);
        AttendCalme();
    };
    for (int tour = 0; tour < tours; ++tour) {
        if (seul.isEmpty() || seul == "tw3")
            ouvre(natif, dureeNatif, cpuNatif);
        else
            ouvreSansMesure(natif);
        if (seul.isEmpty() || seul == "txml")
            ouvre(xml, dureeXml, cpuXml);
        else
            ouvreSansMesure(xml);
    }
    std::printf("%d rows, %d runs: reopen .tw3 %.4f s (cpu %.4f s), reopen .txml %.4f s (cpu %.4f s)\n",
                lignes, tours, Mediane(dureeNatif), Mediane(cpuNatif), Mediane(dureeXml), Mediane(cpuXml));
    // The first of each is the user's: the native one replaces the document the recording became.
    for (const auto* durees : {&dureeNatif, &dureeXml}) {
        for (double d : *durees)
            std::printf(" %.4f", d);
        std::printf("\n");
    }
    ImprimeSommesColonnes();
    FermeCadreBanc(cadre);
    return 0;
}
