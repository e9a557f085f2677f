// The long recording's actions in the running program, as the user waits on them: the frame made
// as at start, offscreen, with its quantities and graph windows; each action started from the
// event loop and timed until the loop is idle again with the graph drawn. Beside each time: the
// longest an event waited for the loop (while the action ran, events posted from another thread
// every few milliseconds; after it, each turn of the loop), how long a click on the File menu
// during the action took to show the menu, and the ratio to reading the CSV table with a plain
// loop.
//
// The actions: the saved native document opened in a program just started, the CSV table opened, the four
// expressions compiled from the memo, the model fitted with the Adjust button, the saved native and XML
// documents opened again in a fresh document, and a cell typed, a row deleted from the table and the deletion
// undone.
//
// Usage: enregistrement_long_fenetres [runs]; BANC_ACTIONS="4,5" runs those actions alone (to
// profile one of them).
#include "../enregistrement_long.h"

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
#include <QDir>
#include <QElapsedTimer>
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
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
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

// An event posted from another thread, with the time it was posted.
class Appel : public QEvent {
public:
    static constexpr QEvent::Type type = static_cast<QEvent::Type>(QEvent::User + 17);
    explicit Appel(qint64 poste) : QEvent(type), poste(poste) {}
    qint64 poste;
};

// The user's click on the title of a menu, where the menu bar shows it when the click comes.
class Clic : public QEvent {
public:
    static constexpr QEvent::Type type = static_cast<QEvent::Type>(QEvent::User + 18);
    Clic() : QEvent(type) {}
};

// Receives the calls and keeps the longest wait; clicks on the File menu as it is told to.
class Oreille : public QObject {
public:
    Oreille(const QElapsedTimer& montre, QMenuBar* barre, QMenu* menu)
        : montre_(montre), barre_(barre), menu_(menu)
    {
    }
    bool event(QEvent* e) override
    {
        if (e->type() == Clic::type) {
            const QPoint titre = barre_->actionGeometry(menu_->menuAction()).center();
            QMouseEvent appui(QEvent::MouseButtonPress, titre, barre_->mapToGlobal(titre), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(barre_, &appui);
            return true;
        }
        if (e->type() != Appel::type)
            return QObject::event(e);
        attente = std::max(attente, montre_.nsecsElapsed() - static_cast<Appel*>(e)->poste);
        return true;
    }
    qint64 attente = 0;

private:
    const QElapsedTimer& montre_;
    QMenuBar* barre_;
    QMenu* menu_;
};

class Programme {
public:
    Programme()
    {
        InitialiseTavutil(QCoreApplication::applicationFilePath());
        InitialiseEmplacementsOptions(QCoreApplication::applicationFilePath());
        InitialisationCompile();
        FixeVueDocument(&vue);
        FixeInterfaceUtilisateur(&utilisateur);
        FixePompeMessages([] { QCoreApplication::processEvents(); });
        EnregistreFenetresProgramme();
        cadre = std::make_unique<TFTavinexoMain>(QStringList{QStringLiteral("/N")});
        CableProgramme(*cadre);
        cadre->resize(1280, 800);
        cadre->show();
        Attend();
    }
    ~Programme()
    {
        modifDonnees = false;
        cadre.reset();
        FixeVueDocument(nullptr);
        FixeInterfaceUtilisateur(nullptr);
        FinalisationCompile();
    }

    // Runs the action from the event loop; the loop then runs until nothing is left to do and
    // the graph is drawn. Meanwhile another thread posts an event every few milliseconds, and,
    // once the action has run for a twentieth of a second, a click on the File menu.
    Mesure Lance(const std::function<void()>& action)
    {
        Mesure m;
        QElapsedTimer montre;
        montre.start();
        QMenuBar* barre = cadre->menuBar();
        QMenu* fichier = cadre->findChild<QMenu*>(QStringLiteral("MenuFile"));
        Oreille oreille(montre, barre, fichier);
        std::atomic<qint64> clicPoste = -1;
        const auto ouvert = QObject::connect(fichier, &QMenu::aboutToShow, fichier, [&] {
            if (const qint64 clic = clicPoste; clic >= 0 && m.menu == 0)
                m.menu = (montre.nsecsElapsed() - clic) * 1e-9;
            QMetaObject::invokeMethod(
                fichier, [fichier] { fichier->hide(); }, Qt::QueuedConnection);
        });
        std::atomic<bool> fait = false;
        std::thread appels([&] {
            while (!fait) {
                QCoreApplication::postEvent(&oreille, new Appel(montre.nsecsElapsed()));
                if (clicPoste < 0 && montre.nsecsElapsed() > 50'000'000) {
                    clicPoste = montre.nsecsElapsed();
                    QCoreApplication::postEvent(&oreille, new Clic);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(4));
            }
        });
        QTimer::singleShot(0, [&] {
            action();
            fait = true;
        });
        while (!fait)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        appels.join();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        m.gel = oreille.attente * 1e-9;
        // What the action left to the event loop: each turn of the loop is a wait.
        Attend({}, &m.gel);
        m.duree = montre.nsecsElapsed() * 1e-9;
        QObject::disconnect(ouvert);
        return m;
    }

    // Until the condition holds, the loop has nothing left and the graph is drawn.
    void Attend(const std::function<bool()>& condition = {}, double* gel = nullptr)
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
            QElapsedTimer tour;
            tour.start();
            const bool occupe = boucle->processEvents(QEventLoop::AllEvents);
            if (gel != nullptr)
                *gel = std::max(*gel, tour.nsecsElapsed() * 1e-9);
            const bool pret = (!condition || condition()) && GrapheDessine();
            calmes = occupe || !pret ? 0 : calmes + 1;
        }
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

    void Ajuste()
    {
        FgrapheVariab->AffichePanelModele(true);
        FgrapheVariab->findChild<QTextEdit*>(QStringLiteral("memoModele"))
            ->setPlainText(enregistrement::Modele());
        Tpage& page = *tabPages[pageCourante];
        for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
            page.ValeurParam[ParamNormal][k] =
                tabParametres[ParamNormal][k]->nom == QLatin1String("a") ? 1 : 0;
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

    // The documents, written by a program of their own: the table opened, its expressions
    // compiled and its model fitted, then saved.
    if (arguments.size() == 3 && arguments[1] == QLatin1String("--documents")) {
        const QDir dossier(arguments[2]);
        Programme programme;
        if (!enregistrement::EcritCsv(dossier.filePath(QStringLiteral("long.csv"))))
            return 1;
        programme.cadre->LitFichier(dossier.filePath(QStringLiteral("long.csv")), false, false);
        programme.Attend();
        programme.CompileMemo(enregistrement::Memo());
        programme.Ajuste();
        programme.Attend();
        if (!tabPages[1] || !tabPages[1]->ModeleCalcule) {
            std::fprintf(stderr, "the fit failed\n");
            return 1;
        }
        EcritFichierTw3(dossier.filePath(QStringLiteral("long.tw3")), TmodeEcritureTw3::copie);
        EcritDocumentXML(dossier.filePath(QStringLiteral("long.txml")));
        return 0;
    }
    // The number of runs of each action, 3 unless given.
    const int repetitions = arguments.size() > 1 ? std::max(1, arguments[1].toInt()) : 3;
    QTemporaryDir dossier;
    if (QProcess::execute(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--documents"), dossier.path()}) != 0)
        return 1;
    const QString csv = dossier.filePath(QStringLiteral("long.csv"));
    const QString tw3 = dossier.filePath(QStringLiteral("long.tw3"));
    const QString txml = dossier.filePath(QStringLiteral("long.txml"));

    // The first open of a program just started, which has built nothing yet.
    Programme programme;
    const Mesure premiere = programme.Lance([&] { programme.cadre->LitFichier(tw3, false, false); });

    std::map<std::string, Resultat> resultats;
    const std::vector<std::string> ordre = {"plain read of the CSV table",
                                            "open the CSV table",
                                            "compile 4 expressions",
                                            "fit (Adjust)",
                                            "reopen the .tw3",
                                            "reopen the .txml",
                                            "edit a cell",
                                            "delete a row",
                                            "undo the deletion"};
    enregistrement::LectureBoucle boucle;
    const auto note = [&](const std::string& nom, Mesure m) {
        std::fprintf(stderr, "%s: %.3f s, frozen %.3f s, menu %.3f s\n", nom.c_str(), m.duree, m.gel, m.menu);
        resultats[nom].durees.push_back(m.duree);
        resultats[nom].gels.push_back(m.gel);
        resultats[nom].menus.push_back(m.menu);
    };
    QTableView* grille = nullptr;
    const int ligne = enregistrement::nbreLignes / 2;
    // Each action with what makes it ready, untimed.
    const std::vector<std::pair<std::function<void()>, std::function<void()>>> actions = {
        {{}, [&] { boucle.Lit(csv); }},
        {[&] { programme.Vide(); }, [&] { programme.cadre->LitFichier(csv, false, false); }},
        {{}, [&] { programme.CompileMemo(enregistrement::Memo()); }},
        {{}, [&] { programme.Ajuste(); }},
        {[&] { programme.Vide(); }, [&] { programme.cadre->LitFichier(tw3, false, false); }},
        {[&] { programme.Vide(); }, [&] { programme.cadre->LitFichier(txml, false, false); }},
        {[&] { grille = programme.Grille(); },
         [&] {
             grille->model()->setData(grille->model()->index(ligne, 1), QStringLiteral("1.5"), Qt::EditRole);
         }},
        {{},
         [&] {
             grille->setFocus();
             grille->selectionModel()->select(
                 QItemSelection(grille->model()->index(ligne, 0), grille->model()->index(ligne, 2)),
                 QItemSelectionModel::ClearAndSelect);
             QKeyEvent appui(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
             QCoreApplication::sendEvent(grille, &appui);
         }},
        {{},
         [&] {
             if (QAction* annule = programme.cadre->findChild<QAction*>(QStringLiteral("RestaurerItem")))
                 annule->trigger();
         }},
    };
    std::vector<int> choisies;
    for (const QString& n : qEnvironmentVariable("BANC_ACTIONS").split(u',', Qt::SkipEmptyParts))
        choisies.push_back(n.toInt());
    if (choisies.empty())
        for (int a = 0; a < static_cast<int>(actions.size()); ++a)
            choisies.push_back(a);
    for (int r = 0; r < repetitions; ++r) {
        for (const int a : choisies) {
            const auto& [prepare, action] = actions[static_cast<std::size_t>(a)];
            if (prepare)
                prepare();
            note(ordre[static_cast<std::size_t>(a)], programme.Lance(action));
        }
    }

    const double reference = Resultat::Mediane(resultats[ordre[0]].durees);
    std::printf("%-30s %9s %11s %9s %7s\n", "action (median of the runs)", "time (s)", "frozen (s)",
                "menu (s)", "ratio");
    for (const std::string& nom : ordre) {
        const Resultat& r = resultats[nom];
        const double duree = r.Mediane(r.durees);
        if (r.durees.empty())
            continue;
        std::printf("%-30s %9.3f %11.3f %9.3f %7.2f\n", nom.c_str(), duree, Resultat::Mediane(r.gels),
                    Resultat::Mediane(r.menus), reference > 0 ? duree / reference : 0.0);
    }
    std::printf("%-30s %9.3f %11.3f %9.3f %7.2f\n", "reopen the .tw3, program started", premiere.duree,
                premiere.gel, premiere.menu, reference > 0 ? premiere.duree / reference : 0.0);
    for (const QString& boite : programme.utilisateur.boites)
        std::printf("box shown: %s\n", qPrintable(boite));
    return 0;
}

// Measured on an 8-core virtual machine shared with other builds (load 5 to 6), medians of three
// programs of three runs each; "frozen" is the longest an event waited, "menu" how long the File
// menu clicked during the action took to come up, and the ratio is to the plain read of the CSV
// table (0.10 s; np.loadtxt takes several times as long). Before: the program as it was when the
// autosave went off the GUI thread and the filtered columns were first computed once; after:
// events between the steps of an open and of the stored fit it shows, the autosave of the running
// program on its own thread, the transform's tables built on several threads, no room taken for
// uncertainties a fit does not use, and the spectra's fingerprints read side by side.
//
//   action                            before: s  frozen   menu     after: s  frozen   menu   ratio
//   open the CSV table                    0.176   0.152  0.103        0.182   0.044  0.035    1.82
//   compile 4 expressions                 0.263   0.245  0.195        0.211   0.186  0.133    2.09
//   fit (Adjust)                          0.320   0.107  0.054        0.250   0.107  0.055    2.46
//   reopen the .tw3                       0.461   0.301  0.254        0.448   0.099  0.032    4.33
//   reopen the .txml                      0.523   0.343  0.297        0.488   0.098  0.032    4.83
//   edit a cell                           0.208   0.206  0.153        0.169   0.167  0.118    1.68
//   delete a row                          0.196   0.175  0.125        0.177   0.153  0.102    1.72
//   undo the deletion                     0.348   0.336  0.286        0.238   0.225  0.175    2.35
//   reopen the .tw3, program started      0.652   0.451  0.403        0.564   0.085  0.037    5.59
