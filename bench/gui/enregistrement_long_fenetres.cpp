// The long recording's actions in the running program, as the user waits on them: the frame made
// as at start, offscreen, with its quantities and graph windows; each action started from the
// event loop and timed until the loop is idle again with the graph drawn and every thread of the
// program idle. Beside each time: the
// longest the program kept events waiting (a timer ticks every few milliseconds throughout: the
// longest time between two ticks), how long a click on the File menu during the action took to
// show the menu, and the ratio to reading the CSV table with a plain loop.
//
// Each run is a program of its own, just started, that plays the user's road in the order
// scripts/temps-parcours plays it: it opens the CSV table, compiles the four expressions of the
// memo, fits the model with the Adjust button, types a cell, deletes a row from the table, undoes
// the deletion, saves the document as .tw3 and as .txml, opens the saved .tw3 and .txml again,
// and last opens the spectrum window. An action timed after a document was read and compiled
// once finds the transform tables built and the memory already mapped: it then took half the time
// the user waits on it in a program just started. It then tells how much memory the program
// holds, and how many autosaves each action wrote. The plain read is timed between the programs,
// so that the load of the machine weighs on both alike.
//
// Usage: enregistrement_long_fenetres [runs]; BANC_ACTIONS="1,2" runs, after the open of the CSV
// table, those actions alone (to profile one of them).
#include "../enregistrement_long.h"
#include "cadre_banc.h"

#include "graph/graphetav.h"
#include "graphwin/graphvar.h"
#include "io/tw3.h"
#include "io/txml.h"
#include "io/vuedocument.h"
#include "model/compile.h"
#include "model/compile_document.h"
#include "reglages/options.h"
#include "reglages/tavmain_etat.h"
#include "shell/demarrage.h"
#include "shell/tavmain.h"
#include "shell/valeurs.h"
#include "util/tavutil_messages.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAbstractItemModel>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProcess>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The user: every question answered Yes, every box noted and printed at the end.
class UtilisateurBanc : public TinterfaceUtilisateur {
public:
    void erreur(const QString& message, int) override { boites << message; }
    bool question(const QString&, int, bool) override { return true; }
    void message(const QString& texte) override { boites << texte; }
    bool ouvreDocument(const QString&) override { return false; }
    bool choisitRepertoire(QString&) override { return false; }
    QStringList boites;
};

struct Mesure {
    double duree = 0; // s, from the start of the action until the loop is idle again
    double gel = 0;   // s, the longest the loop kept an event waiting
    double menu = 0;  // s, from a click on the File menu during the action until the menu shows
};

// Ticks every 4 ms while the action and what it leaves to the event loop run: the longest time
// between two ticks is the longest the loop kept events waiting, inside the pauses that long work
// makes for events as between the turns of the loop. Once 50 ms are past, clicks on the title of
// the File menu, where the menu bar shows it.
class Oreille : public QObject {
public:
    Oreille(const QElapsedTimer& montre, QMenuBar* barre, QMenu* menu)
        : montre_(montre), barre_(barre), menu_(menu), dernier_(montre.nsecsElapsed())
    {
        minuterie_ = startTimer(4, Qt::PreciseTimer);
    }
    qint64 attente = 0;
    qint64 clic = -1;

    // Once the event loop is idle, a tick every 20 ms is enough to see it kept waiting; five a
    // step were work enough of their own, on a loaded machine, for the program never to look idle.
    void Ralentit()
    {
        killTimer(minuterie_);
        minuterie_ = startTimer(20, Qt::PreciseTimer);
        dernier_ = montre_.nsecsElapsed();
    }

protected:
    void timerEvent(QTimerEvent*) override
    {
        const qint64 maintenant = montre_.nsecsElapsed();
        attente = std::max(attente, maintenant - dernier_);
        dernier_ = maintenant;
        if (clic >= 0 || maintenant < 50'000'000)
            return;
        clic = maintenant;
        const QPoint titre = barre_->actionGeometry(menu_->menuAction()).center();
        QMouseEvent appui(QEvent::MouseButtonPress, titre, barre_->mapToGlobal(titre), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(barre_, &appui);
    }

private:
    const QElapsedTimer& montre_;
    QMenuBar* barre_;
    QMenu* menu_;
    qint64 dernier_;
    int minuterie_ = 0;
};

class Programme {
public:
    Programme() : cadre(DemarreCadreBanc(vue, utilisateur)) { Attend(); }
    ~Programme() { FermeCadreBanc(cadre); }

    // Runs the action from the event loop; the loop then runs until nothing is left to do and
    // the graph is drawn. Meanwhile a timer ticks every few milliseconds, and, once the action has
    // run for a twentieth of a second, the File menu is clicked: the menu's time is from the moment
    // the click was due until the menu shows.
    Mesure Lance(const std::function<void()>& action)
    {
        Mesure m;
        QElapsedTimer montre;
        montre.start();
        QMenuBar* barre = cadre->menuBar();
        QMenu* fichier = cadre->findChild<QMenu*>(QStringLiteral("MenuFile"));
        Oreille oreille(montre, barre, fichier);
        const auto ouvert = QObject::connect(fichier, &QMenu::aboutToShow, fichier, [&] {
            if (oreille.clic >= 0 && m.menu == 0)
                m.menu = montre.nsecsElapsed() * 1e-9 - 0.05;
            QMetaObject::invokeMethod(
                fichier, [fichier] { fichier->hide(); }, Qt::QueuedConnection);
        });
        bool fait = false;
        QTimer::singleShot(0, [&] {
            action();
            fait = true;
        });
        while (!fait)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        Attend();
        oreille.Ralentit();
        m.duree = std::max(montre.nsecsElapsed() * 1e-9, FinFils(montre));
        m.gel = oreille.attente * 1e-9;
        QObject::disconnect(ouvert);
        return m;
    }

    // Until the condition holds, the loop has nothing left and the graph is drawn.
    void Attend(const std::function<bool()>& condition = {})
    {
        QAbstractEventDispatcher* boucle = QAbstractEventDispatcher::instance();
        int calmes = 0;
        QElapsedTimer limite;
        limite.start();
        while (calmes < 3) {
            if (limite.elapsed() > 60000) {
                std::fprintf(stderr, "still busy after a minute\n");
                return;
            }
            const bool occupe = boucle->processEvents(QEventLoop::AllEvents);
            const bool pret = (!condition || condition()) && GrapheDessine();
            calmes = occupe || !pret ? 0 : calmes + 1;
        }
    }

    // The time on `montre` of the end of what the action left to the program's other threads (a
    // spectrum, an autosave, the numbers of a save): the last 20 ms in which the program ran more
    // than 2 ms, once it ran less for half a second, as scripts/temps-parcours times the program.
    static double FinFils(const QElapsedTimer& montre)
    {
        double fin = 0;
        // Reading the threads' times is work of this thread, the program's own: what the last
        // reading cost is no work of the action's. Counted in, it came near the 2 ms of a busy
        // step on a loaded machine, and the action seemed to go on for seconds.
        qint64 lecture = CpuCeFil();
        qint64 precedent = TempsFils();
        lecture = CpuCeFil() - lecture;
        QElapsedTimer calme;
        calme.start();
        while (calme.elapsed() < 500) {
            // The events run for 20 ms, the loop asleep between them: processEvents given a time
            // returns as soon as none is pending, and calling it again and again ran this thread
            // itself every step, so the program never looked idle.
            QEventLoop pas;
            QTimer::singleShot(20, &pas, &QEventLoop::quit);
            pas.exec();
            const qint64 avant = CpuCeFil();
            const qint64 temps = TempsFils();
            const qint64 propre = std::exchange(lecture, CpuCeFil() - avant);
            if (temps - precedent - propre > 2'000'000) {
                fin = montre.nsecsElapsed() * 1e-9;
                calme.restart();
            }
            precedent = temps;
        }
        return fin;
    }

    // The CPU time this thread has run, in nanoseconds.
    static qint64 CpuCeFil()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return qint64{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
    }

    // The CPU time every thread of the program has run, in nanoseconds.
    static qint64 TempsFils()
    {
        qint64 total = 0;
        const QDir taches(QStringLiteral("/proc/self/task"));
        for (const QString& t : taches.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile stat(taches.filePath(t + QStringLiteral("/schedstat")));
            if (stat.open(QIODevice::ReadOnly))
                total += stat.readAll().split(' ').value(0).toLongLong();
        }
        return total;
    }

    static bool GrapheDessine()
    {
        if (FgrapheVariab == nullptr || pageCourante == 0 || FgrapheVariab->visibleRegion().isEmpty())
            return true;
        const TgrapheTav& g = *FgrapheVariab->Graphes[1];
        return g.grapheOK && g.modif.vide();
    }

    // A fresh document, as in a program just started.
    void Vide()
    {
        modifDonnees = false;
        cadre->PrepareNouveauDocument();
        Attend();
    }

    void CompileMemo(const QStringList& lignes)
    {
        FValeurs->FixeLignesMemo(lignes);
        FValeurs->CompileMemo();
    }

    // The model typed, then Adjust: the parameters start where the program starts them.
    void Ajuste()
    {
        FgrapheVariab->AffichePanelModele(true);
        FgrapheVariab->findChild<QTextEdit*>(QStringLiteral("memoModele"))
            ->setPlainText(enregistrement::Modele());
        FgrapheVariab->findChild<QAbstractButton*>(QStringLiteral("AjusteBtn"))->click();
    }

    QTableView* Grille() const
    {
        auto* feuillets = FValeurs->findChild<QTabWidget*>(QStringLiteral("Feuillets"));
        feuillets->setCurrentWidget(FValeurs->findChild<QWidget*>(QStringLiteral("VariabSheet")));
        return FValeurs->findChild<QTableView*>(QStringLiteral("gridVariab"));
    }

    UtilisateurBanc utilisateur;
    TvueDocumentProgramme vue;
    std::unique_ptr<TFTavinexoMain> cadre;
};

struct Resultat {
    std::vector<double> durees, gels, menus;
    static double Mediane(std::vector<double> v)
    {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    }
};

// The memory the program holds (resident set), in bytes.
double Memoire()
{
    QFile statut(QStringLiteral("/proc/self/status"));
    if (!statut.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& ligne : statut.readAll().split('\n'))
        if (ligne.startsWith("VmRSS:"))
            return ligne.mid(6).trimmed().split(' ').value(0).toDouble() * 1024;
    return 0;
}

// The autosave file's time of last write, once the autosave has stored what it was given.
qint64 MarqueSauvegarde(TFTavinexoMain& cadre)
{
    cadre.AttendSauvegarde();
    const QFileInfo fichier(cadre.nomFichierSauvegarde);
    return fichier.exists() ? fichier.lastModified().toMSecsSinceEpoch() * 1000 + fichier.size() % 1000 : -1;
}

// With BANC_PERF naming the control pipe of a profiler started with its recording held
// ("perf record -D -1 --control fifo:PIPE"), the profiler records the chosen actions only.
void Profileur(bool enregistre)
{
    const QString tube = qEnvironmentVariable("BANC_PERF");
    if (tube.isEmpty())
        return;
    QFile controle(tube);
    if (controle.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        controle.write(enregistre ? "enable\n" : "disable\n");
}

// One program just started: the user's sequence, from the open of the CSV table to the saved
// documents opened again. Each measure goes to the standard output as
// "action;time;frozen;menu;autosaves".
int Sequence(const QDir& dossier)
{
    Programme programme;
    const double memoireDebut = Memoire();
    const QString csv = dossier.filePath(QStringLiteral("long.csv"));
    const QString tw3 = dossier.filePath(QStringLiteral("sequence.tw3"));
    const QString txml = dossier.filePath(QStringLiteral("sequence.txml"));
    QTableView* grille = nullptr;
    const int ligne = enregistrement::nbreLignes / 2;
    const auto commande = [&](const char* nom) {
        if (QAction* a = programme.cadre->findChild<QAction*>(QString::fromLatin1(nom)))
            a->trigger();
    };
    struct Action {
        const char* nom;
        std::function<void()> prepare, action;
    };
    const std::vector<Action> actions = {
        {"open the CSV table", {}, [&] { programme.cadre->LitFichier(csv, false, false); }},
        {"compile the memo", {}, [&] { programme.CompileMemo(enregistrement::Memo()); }},
        {"fit (Adjust)", {}, [&] { programme.Ajuste(); }},
        {"edit a cell",
         [&] {
             grille = programme.Grille();
             programme.Attend();
         },
         [&] {
             grille->model()->setData(grille->model()->index(ligne, 1), QStringLiteral("1.5"), Qt::EditRole);
         }},
        {"delete a row",
         [&] {
             grille = programme.Grille();
             programme.Attend();
         },
         [&] {
             grille->setFocus();
             grille->selectionModel()->select(
                 QItemSelection(grille->model()->index(ligne, 0), grille->model()->index(ligne, 2)),
                 QItemSelectionModel::ClearAndSelect);
             QKeyEvent appui(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
             QCoreApplication::sendEvent(grille, &appui);
         }},
        {"undo the deletion", {}, [&] { commande("RestaurerItem"); }},
        {"save the .tw3", {}, [&] { programme.cadre->EnregistreFichier(TformatEcriture::tw3, tw3); }},
        {"save the .txml", {}, [&] { programme.cadre->EnregistreFichier(TformatEcriture::txml, txml); }},
        {"reopen the .tw3", {}, [&] { programme.cadre->LitFichier(tw3, false, false); }},
        {"reopen the .txml", {}, [&] { programme.cadre->LitFichier(txml, false, false); }},
        {"open the spectrum window", {}, [&] { commande("FourierItem"); }},
    };
    const auto note = [&](const char* nom, const Mesure& m, int sauvegardes) {
        std::printf("%s;%.4f;%.4f;%.4f;%d\n", nom, m.duree, m.gel, m.menu, sauvegardes);
        std::fflush(stdout);
    };
    qint64 marque = MarqueSauvegarde(*programme.cadre);
    const auto sauvegardes = [&] {
        const qint64 nouvelle = MarqueSauvegarde(*programme.cadre);
        return std::exchange(marque, nouvelle) != nouvelle ? 1 : 0;
    };
    // The table is opened in every run: the other actions work on it.
    std::vector<int> choisies = {0};
    for (const QString& n : qEnvironmentVariable("BANC_ACTIONS").split(u',', Qt::SkipEmptyParts))
        if (n.toInt() > 0)
            choisies.push_back(n.toInt());
    if (choisies.size() == 1)
        for (int a = 1; a < static_cast<int>(actions.size()); ++a)
            choisies.push_back(a);
    for (const int a : choisies) {
        const Action& action = actions.at(static_cast<std::size_t>(a));
        if (action.prepare)
            action.prepare();
        marque = MarqueSauvegarde(*programme.cadre);
        const bool profile = qEnvironmentVariable("BANC_PROFIL", QString::number(a)).toInt() == a;
        Profileur(profile);
        const Mesure m = programme.Lance(action.action);
        Profileur(false);
        note(action.nom, m, sauvegardes());
        if (a == 0 && (NbrePages != 1 || tabPages[1]->nmes() != enregistrement::nbreLignes))
            std::fprintf(stderr, "the table did not come whole\n");
    }
    // What the windows still compute on their own threads (the spectrum of the last change) ends
    // before the memory is read.
    {
        QEventLoop calme;
        QTimer::singleShot(1000, &calme, &QEventLoop::quit);
        calme.exec();
    }
    programme.Attend();
    const double memoire = Memoire();
    std::printf("memory;%.0f;%.0f\n", memoire, memoireDebut);
    for (const QString& boite : programme.utilisateur.boites)
        std::printf("box;%s\n", qPrintable(boite));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The settings, autosave and recent files of the run stay in a folder of its own.
    QTemporaryDir maison;
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "TMPDIR"})
        qputenv(variable, maison.filePath(QString::fromLatin1(variable)).toUtf8());
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "TMPDIR"})
        QDir().mkpath(maison.filePath(QString::fromLatin1(variable)));
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();

    if (arguments.size() == 3 && arguments[1] == QLatin1String("--sequence"))
        return Sequence(QDir(arguments[2]));

    // The number of programs started, 3 unless given.
    const int repetitions = arguments.size() > 1 ? std::max(1, arguments[1].toInt()) : 3;
    QTemporaryDir dossier;
    if (!enregistrement::EcritCsv(dossier.filePath(QStringLiteral("long.csv"))))
        return 1;
    const QString csv = dossier.filePath(QStringLiteral("long.csv"));

    std::map<std::string, Resultat> resultats;
    std::map<std::string, std::vector<int>> sauvegardes;
    std::vector<std::string> ordre = {"plain read of the CSV table"};
    std::vector<double> memoires, memoiresAjoutees;
    QStringList boites;
    enregistrement::LectureBoucle boucle;
    for (int r = 0; r < repetitions; ++r) {
        {
            QElapsedTimer montre;
            montre.start();
            boucle.Lit(csv);
            resultats[ordre[0]].durees.push_back(montre.nsecsElapsed() * 1e-9);
            QProcess programme;
            programme.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            programme.start(QCoreApplication::applicationFilePath(),
                            {QStringLiteral("--sequence"), dossier.path()});
            if (!programme.waitForFinished(-1) || programme.exitCode() != 0) {
                std::fprintf(stderr, "a program of the sequence failed\n");
                return 1;
            }
            for (const QByteArray& ligne : programme.readAllStandardOutput().split('\n')) {
                const QList<QByteArray> champs = ligne.split(';');
                if (champs.value(0) == "memory" && champs.size() == 3) {
                    memoires.push_back(champs[1].toDouble());
                    memoiresAjoutees.push_back(champs[1].toDouble() - champs[2].toDouble());
                } else if (champs.value(0) == "box" && champs.size() >= 2) {
                    boites << QString::fromUtf8(ligne.mid(4));
                } else if (champs.size() == 5) {
                    const std::string nom = champs[0].toStdString();
                    if (std::find(ordre.begin(), ordre.end(), nom) == ordre.end())
                        ordre.push_back(nom);
                    std::fprintf(stderr, "%s: %.3f s, frozen %.3f s, menu %.3f s\n", nom.c_str(),
                                 champs[1].toDouble(), champs[2].toDouble(), champs[3].toDouble());
                    resultats[nom].durees.push_back(champs[1].toDouble());
                    resultats[nom].gels.push_back(champs[2].toDouble());
                    resultats[nom].menus.push_back(champs[3].toDouble());
                    sauvegardes[nom].push_back(champs[4].toInt());
                }
            }
        }
    }

    const double reference = Resultat::Mediane(resultats[ordre[0]].durees);
    std::printf("%-36s %9s %11s %9s %7s %10s\n", "action (median of the runs)", "time (s)", "frozen (s)",
                "menu (s)", "ratio", "autosaves");
    for (const std::string& nom : ordre) {
        const Resultat& r = resultats[nom];
        if (r.durees.empty())
            continue;
        const double duree = r.Mediane(r.durees);
        int ecrites = 0;
        for (const int n : sauvegardes[nom])
            ecrites = std::max(ecrites, n);
        std::printf("%-36s %9.3f %11.3f %9.3f %7.2f %10s\n", nom.c_str(), duree, Resultat::Mediane(r.gels),
                    Resultat::Mediane(r.menus), reference > 0 ? duree / reference : 0.0,
                    sauvegardes[nom].empty() ? "" : std::to_string(ecrites).c_str());
    }
    const double lignes = enregistrement::nbreLignes;
    std::printf("memory after the sequence: %.0f MB, %.0f bytes a row (%.0f bytes a row since the program "
                "started)\n",
                Resultat::Mediane(memoires) / 1e6, Resultat::Mediane(memoires) / lignes,
                Resultat::Mediane(memoiresAjoutees) / lignes);
    boites.removeDuplicates();
    for (const QString& boite : boites)
        std::printf("box shown: %s\n", qPrintable(boite));
    return 0;
}

// Measured on the 8-core virtual machine shared with other builds, at a load of 13 to 18, three
// programs, medians, beside scripts/temps-parcours on the same build just before (3 runs, the
// real program under a virtual display, times to idle). The benchmark once reported 0.38 s for
// the compilation where the user waited 0.73 to 1.17 s: its programs opened a saved document
// before the table, so the compilation found the transform tables built and the memory mapped,
// and it stopped at the first idle turn of the event loop, before the threads' work was done.
// Both now follow the user's order and wait for every thread; on so loaded a machine they still
// differ by more than a fifth on several actions (the script's own runs spread by 0.5 to 4
// times), the benchmark mostly above: its own ticks and readings run in the program it times.
//
//   action                    benchmark: s  frozen    script: s  frozen
//   open the CSV table               1.571   0.300        1.570   0.264
//   compile the memo                 1.660   0.198        1.272   0.176
//   fit (Adjust)                     1.647   0.181        1.127   0.160
//   edit a cell                      0.895   0.071        0.410   0.057
//   delete a row                     0.864   0.105        0.261   0.064
//   undo the deletion                1.454   0.239        0.974   0.219
//   save the .tw3                    1.660   0.693        0.639   0.469
//   save the .txml                   1.048   0.089        0.964   0.102
//   reopen the .tw3                  2.208   0.603        3.681   0.798
//   reopen the .txml                 2.659   0.569        1.910   0.373
//   memory since the program started, bytes a row    179        203
