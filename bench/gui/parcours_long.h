#pragma once
// The long recording of the benchmarks that walk the user's road through it (the same table as the
// timing script's), and what they use to drive the frame and time it.
#include "cadre_banc.h"
#include "graphwin/graphvar.h"
#include "model/compile_page.h"
#include "shell/tavmain.h"
#include "shell/valeurs.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QObject>
#include <QString>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <numbers>
#include <vector>

// A word of noise in [-1, 1) for row i, the same as the timing script's recording.
inline double Bruit(std::uint64_t i)
{
    std::uint64_t x = ((i * 2654435761ULL) & 0xffffffffULL) ^ 0x9e3779b9ULL;
    x ^= x >> 13;
    x = (x * 0x5bd1e995ULL) & 0xffffffffULL;
    x ^= x >> 15;
    return static_cast<double>(x & 0xffffff) / static_cast<double>(1 << 23) - 1;
}

// The recording: a tone over a parabola x and a hum y with a little noise.
inline bool EcritTable(const QString& nom, int lignes)
{
    std::FILE* f = std::fopen(qPrintable(nom), "w");
    if (f == nullptr)
        return false;
    std::fputs("t,x,y\n", f);
    const double pi = std::numbers::pi;
    for (int r = 0; r < lignes; ++r) {
        const auto i = static_cast<std::uint64_t>(r);
        const double t = static_cast<double>(r) / 48000.0;
        const double x = 0.5 * std::sin(2 * pi * 440 * t) + 2 * t * t + 0.05 * Bruit(i);
        const double y = 0.3 * std::cos(2 * pi * 50 * t) + 0.05 * Bruit(i + 7);
        std::fprintf(f, "%.9g,%.9g,%.9g\n", t, x, y);
    }
    return std::fclose(f) == 0;
}

// The process of a benchmark of the long recording, 5 runs of 10^6 rows unless asked, and the
// recording written in its home folder: `table` is empty, with a word on stderr, where it could not be.
class ProcessusParcoursLong : public ProcessusBanc {
public:
    ProcessusParcoursLong(int& argc, char** argv, int lignesMinimum)
        : ProcessusBanc(argc, argv, 5, 1000000, lignesMinimum), table(Ecrit(maison, taille))
    {
    }

    const QString table;

private:
    static QString Ecrit(const QTemporaryDir& maison, int lignes)
    {
        const QString nom = maison.filePath(QStringLiteral("long.csv"));
        if (EcritTable(nom, lignes))
            return nom;
        std::fprintf(stderr, "cannot write the table\n");
        return {};
    }
};

template <typename T> inline T* Enfant(QObject* parent, const char* nom)
{
    auto* enfant = parent->findChild<T*>(QString::fromLatin1(nom));
    if (enfant == nullptr) {
        std::fprintf(stderr, "no %s\n", nom);
        std::exit(1);
    }
    return enfant;
}

inline void Touche(QWidget* cible, int cle)
{
    QKeyEvent appui(QEvent::KeyPress, cle, Qt::NoModifier);
    QApplication::sendEvent(cible, &appui);
    QKeyEvent relache(QEvent::KeyRelease, cle, Qt::NoModifier);
    QApplication::sendEvent(cible, &relache);
}

inline double CpuProcessus()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// perf record --control fifo:CTL -D -1 ...: only the runs are recorded when TAV_PERF_CTL names CTL.
inline void Profileur(bool actif)
{
    static std::FILE* controle = [] {
        const QByteArray chemin = qgetenv("TAV_PERF_CTL");
        return chemin.isEmpty() ? nullptr : std::fopen(chemin.constData(), "w");
    }();
    if (controle == nullptr)
        return;
    std::fputs(actif ? "enable\n" : "disable\n", controle);
    std::fflush(controle);
}

// The frame of a benchmark of the long recording, at the size the timing script's window has: the
// frame's own, which no window manager maximises there.
template <typename Utilisateur = UtilisateurBanc> struct CadreParcours : CadreBanc<Utilisateur> {
    CadreParcours() : CadreBanc<Utilisateur>(QSize()) {}
};

// The end of an action as scripts/temps-parcours takes it in the running program: the CPU time of
// every thread of the process read every 20 ms, the action ends with the last step in which it ran
// more than 10 ms, once it ran less for 0.5 s on end and `fini` holds (what the action makes is
// there). The loop runs meanwhile, so that timers, queued calls and drawing go on as for the user,
// and threads the action left working are waited for. Gives the end in `montre`'s seconds.
inline double AttendRepos(const QElapsedTimer& montre, double cpuDebut,
                          const std::function<bool()>& fini = {})
{
    constexpr double occupe = 10e-3;
    constexpr double calme = 0.5;
    double precedent = cpuDebut, dernierOccupe = 0, calmeDepuis = 0;
    QEventLoop boucle;
    QTimer pas;
    pas.setTimerType(Qt::PreciseTimer);
    QObject::connect(&pas, &QTimer::timeout, &boucle, [&] {
        const double cpu = CpuProcessus();
        const double maintenant = montre.nsecsElapsed() * 1e-9;
        if (cpu - precedent > occupe) {
            dernierOccupe = maintenant;
            calmeDepuis = maintenant;
        }
        precedent = cpu;
        if (maintenant - calmeDepuis >= calme && (!fini || fini()))
            boucle.quit();
    });
    pas.start(20);
    boucle.exec();
    return dernierOccupe;
}

// Until the program is idle as the script waits for it between two actions.
inline void AttendCalme(const std::function<bool()>& fini = {})
{
    QElapsedTimer montre;
    montre.start();
    AttendRepos(montre, CpuProcessus(), fini);
}

// One action timed as scripts/temps-parcours times it (AttendRepos): its wall time and the CPU time
// of every thread of the process until then, the half second of calm included as the script counts
// it, beside a profiler only it recorded.
inline void Chronometre(const std::function<void()>& action, std::vector<double>& durees,
                        std::vector<double>& cpus, const std::function<bool()>& fini = {})
{
    QElapsedTimer montre;
    const double cpu = CpuProcessus();
    montre.start();
    Profileur(true);
    action();
    const double duree = AttendRepos(montre, cpu, fini);
    Profileur(false);
    durees.push_back(duree);
    cpus.push_back(CpuProcessus() - cpu);
}

// The CPU time the program still takes in the `ms` milliseconds after, as a user waits on it.
inline double CpuApres(int ms)
{
    const double cpu = CpuProcessus();
    QEventLoop boucle;
    QTimer::singleShot(ms, &boucle, &QEventLoop::quit);
    boucle.exec();
    return CpuProcessus() - cpu;
}

// The times of the road's first two actions, each taken once as the timing script takes it.
struct TempsDebutParcours {
    std::vector<double> ouverture, cpuOuverture, compilation, cpuCompilation;
};

// The user's road up to the fit: the recording `table` opened as File > Open does, the memo typed
// in the Expressions sheet and compiled with F2, the graph shown and the parabola typed as its
// model (Update pressed); the open and the compilation timed into `temps`. False, with a word on
// stderr, when a step did not come.
inline bool PrepareEnregistrementLong(TFTavinexoMain& cadre, const QString& table,
                                      TempsDebutParcours* temps = nullptr)
{
    TempsDebutParcours ignores;
    TempsDebutParcours& t = temps != nullptr ? *temps : ignores;
    bool lu = false;
    Chronometre([&] { lu = cadre.LitFichier(table, false, false); }, t.ouverture, t.cpuOuverture);
    if (!lu || pageCourante != 1) {
        std::fprintf(stderr, "the table was not opened\n");
        return false;
    }

    Enfant<QAction>(&cadre, "GrandeursBtn")->trigger();
    AttendCalme();
    Enfant<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Enfant<QWidget>(FValeurs, "ExpSheet"));
    auto* memo = Enfant<QTextEdit>(FValeurs, "Memo");
    memo->setFocus();
    // As typed: the change is the user's, not a document's memo being shown.
    memo->setPlainText(
        QStringLiteral("v=diff(x,t)\nz=sqrt(x^2+y^2)\ns=lisse(x)\nw=filter(x,1/(1+j*f/1000))\n"));
    AttendCalme();
    Chronometre([&] { Touche(memo, Qt::Key_F2); }, t.compilation, t.cpuCompilation);

    Enfant<QAction>(&cadre, "GrapheBtn")->trigger();
    AttendCalme();
    if (FgrapheVariab == nullptr) {
        std::fprintf(stderr, "no graph window\n");
        return false;
    }
    if (!FgrapheVariab->PanelModeleOuvert())
        Enfant<QAction>(FgrapheVariab, "ModeleBtn")->trigger();
    Enfant<QTextEdit>(FgrapheVariab, "memoModele")->setPlainText(QStringLiteral("x=a*t^2+b*t+c"));
    Enfant<QAbstractButton>(FgrapheVariab, "MajBtn")->click();
    AttendCalme();
    return true;
}

// The sum of each quantity's column on page 1, to the bit: two builds that compute alike print the
// same lines.
inline void ImprimeSommesColonnes()
{
    const Tpage& page = *tabPages[1];
    for (int g = 0; g < NbreGrandeurs; ++g) {
        double somme = 0;
        for (int i = 0; i < page.nmes(); ++i)
            somme += page.ValeurVar[static_cast<std::size_t>(g)][static_cast<std::size_t>(i)];
        std::printf("%s %a\n", qPrintable(tabGrandeurs[g]->nom), somme);
    }
}
