// File > Open in a folder of a hundred thousand recordings, as the user waits on it: the frame made
// as at start, offscreen; its Open dialog answered key by key. Four actions are timed from the
// key until the event loop is idle again: Return on the typed folder's path (until the dialog's
// list of its files is whole and drawn), the first key of a file's name (until the completion list
// offers the names it matches: every file of the shown folder), the rest of the name typed a key
// every 30 ms (until the last key is handled), and Return on that name (until the document is
// open). Beside each time,
// the longest the program kept events waiting: a timer ticks every 5 ms throughout, and the
// longest time between two ticks is kept.
//
// Two folders: one whose recordings the dialog's first filter shows (*.tw3), one whose recordings
// it hides (*.csv); each holds the small table opened. Each run opens a new dialog; the medians of
// the runs are printed.
//
// Usage: dialogue_fichier_grand_dossier [runs] [files]; 3 runs of 100000 files unless given. On a
// loaded machine of two cores: taskset -c 0,1 dialogue_fichier_grand_dossier.
#include "cadre_banc.h"

#include "io/vuedocument.h"
#include "platform/modele_dossier.h"

#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Mesure {
    double duree = 0; // s
    double gel = 0;   // s, the longest time between two ticks
};

// Ticks every 5 ms from its making; `Lit` gives the time since `Depart` and the longest wait.
class Montre : public QObject {
public:
    Montre() { startTimer(5, Qt::PreciseTimer); }
    void Depart()
    {
        montre_.start();
        dernier_ = 0;
        attente_ = 0;
    }
    Mesure Lit() const
    {
        const qint64 maintenant = montre_.nsecsElapsed();
        return {maintenant * 1e-9, std::max(attente_, maintenant - dernier_) * 1e-9};
    }

protected:
    void timerEvent(QTimerEvent*) override
    {
        if (!montre_.isValid())
            return;
        const qint64 maintenant = montre_.nsecsElapsed();
        attente_ = std::max(attente_, maintenant - dernier_);
        dernier_ = maintenant;
    }

private:
    QElapsedTimer montre_;
    qint64 dernier_ = 0;
    qint64 attente_ = 0;
};

// Lets `ms` milliseconds pass in the event loop.
void Patiente(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 1);
}

// A key where the window system sends it: to the completer's list while it is up.
void Touche(QLineEdit& nom, int cle, const QString& texte = {})
{
    QWidget* cible = &nom;
    if (QCompleter* completeur = nom.completer(); completeur && completeur->popup()->isVisible())
        cible = completeur->popup();
    QKeyEvent appui(QEvent::KeyPress, cle, Qt::NoModifier, texte);
    QApplication::sendEvent(cible, &appui);
    QKeyEvent relache(QEvent::KeyRelease, cle, Qt::NoModifier, texte);
    QApplication::sendEvent(cible, &relache);
}

// Types `texte` a key every `intervalle` ms; gives the most names the completion list offered.
int Tape(QLineEdit& nom, const QString& texte, int intervalle)
{
    int offerts = 0;
    for (const QChar c : texte) {
        Touche(nom,
               c.unicode() >= 'a' && c.unicode() <= 'z' ? Qt::Key_A + (c.unicode() - 'a') : Qt::Key_unknown,
               c);
        Patiente(intervalle);
        if (QCompleter* completeur = nom.completer(); completeur && completeur->popup()->isVisible())
            offerts = std::max(offerts, completeur->completionCount());
    }
    return offerts;
}

struct Dossier {
    QString nom;
    QString chemin;
};

// The table opened, named as the recordings are: each key of its name up to its number keeps every
// recording of the folder in the list of names offered.
QString NomTable()
{
    return QStringLiteral("enr999999.csv");
}

// One run: File > Open, the folder entered, the name typed, the file opened.
std::map<std::string, Mesure> Tour(TFTavinexoMain& cadre, const QString& dossier, bool montres, int& offerts)
{
    std::map<std::string, Mesure> mesures;
    Montre montre;
    bool ouvert = false;
    auto* attente = new QTimer;
    QObject::connect(attente, &QTimer::timeout, [&, attente] {
        auto* dialogue = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialogue || !dialogue->isVisible())
            return;
        attente->stop();
        attente->deleteLater();
        auto* nom = dialogue->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QApplication::setActiveWindow(dialogue);
        nom->setFocus();
        Attend();
        nom->setText(dossier);
        Attend();

        // Listed once the rows the views show are read whole: by the dialog's own file model, or
        // by the rows it shows through.
        bool liste = false;
        const auto lu = [&](const QString& chemin) { liste = liste || chemin == dossier; };
        if (auto* lignes = qobject_cast<plateforme::ModeleDossier*>(dialogue->proxyModel()))
            QObject::connect(lignes, &plateforme::ModeleDossier::DossierLu, dialogue, lu);
        else
            QObject::connect(dialogue->findChild<QFileSystemModel*>(), &QFileSystemModel::directoryLoaded,
                             dialogue, lu);
        montre.Depart();
        Touche(*nom, Qt::Key_Return);
        Attend([&] { return liste; });
        mesures["enter the folder"] = montre.Lit();

        // The first key, until the completion list offers the names it matches (where the filter
        // shows any), then the rest of the name.
        montre.Depart();
        QCompleter* completeur = nom->completer();
        const auto offre = [&] { return completeur != nullptr && completeur->popup()->isVisible(); };
        Tape(*nom, NomTable().left(1), 0);
        Attend([&] { return !montres || offre(); });
        mesures["first key: names offered"] = montre.Lit();
        offerts = offre() ? completeur->completionCount() : 0;

        montre.Depart();
        offerts = std::max(offerts, Tape(*nom, NomTable().mid(1), 30));
        Attend();
        mesures["type the name"] = montre.Lit();

        montre.Depart();
        Touche(*nom, Qt::Key_Return);
    });
    attente->start(5);
    QTimer::singleShot(0, [&] {
        cadre.findChild<QAction*>(QStringLiteral("FileOpenItem"))->trigger();
        ouvert = true;
    });
    while (!ouvert)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    Attend();
    mesures["Return: open the file"] = montre.Lit();
    if (NomFichierData != QDir(dossier).filePath(NomTable()))
        std::fprintf(stderr, "the table was not opened: %s\n", qPrintable(NomFichierData));
    return mesures;
}

// `nombre` recordings, empty, and the table opened.
bool Remplit(const QString& chemin, const QString& extension, int nombre)
{
    if (!QDir().mkpath(chemin))
        return false;
    for (int k = 0; k < nombre - 1; ++k) {
        QFile f(QStringLiteral("%1/enr%2.%3").arg(chemin).arg(k, 6, 10, QLatin1Char('0')).arg(extension));
        if (!f.open(QIODevice::WriteOnly))
            return false;
    }
    QFile table(chemin + u'/' + NomTable());
    if (!table.open(QIODevice::WriteOnly))
        return false;
    table.write("t,x\n");
    for (int k = 0; k < 100; ++k)
        table.write(QByteArray::number(k) + ',' + QByteArray::number(k * 0.5) + '\n');
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    ProcessusBanc processus(argc, argv, 3, 100000, 2);
    const int tours = processus.tours, fichiers = processus.taille;
    const QTemporaryDir& maison = processus.maison;

    const std::vector<Dossier> dossiers = {
        {QStringLiteral("shown by the filter"), maison.filePath(QStringLiteral("montres"))},
        {QStringLiteral("hidden by the filter"), maison.filePath(QStringLiteral("caches"))}};
    if (!Remplit(dossiers[0].chemin, QStringLiteral("tw3"), fichiers) ||
        !Remplit(dossiers[1].chemin, QStringLiteral("csv"), fichiers)) {
        std::fprintf(stderr, "cannot write the folders\n");
        return 1;
    }

    CadreBanc<> banc;
    auto& cadre = banc.cadre;

    std::printf("%d files; medians of %d runs (each run's values in brackets)\n", fichiers, tours);
    std::printf("%-22s %-22s %9s %11s\n", "folder", "action", "time (s)", "frozen (s)");
    for (const Dossier& dossier : dossiers) {
        std::map<std::string, std::vector<Mesure>> releves;
        int offerts = 0;
        for (int tour = 0; tour < tours; ++tour) {
            // Each dialog opens in the data folder, with the first filter.
            modifDonnees = false;
            cadre->PrepareNouveauDocument();
            NomFichierData.clear();
            repertoireData = maison.path();
            cadre->indexFiltre = 1;
            Attend();
            int offertsTour = 0;
            for (const auto& [action, mesure] :
                 Tour(*cadre, dossier.chemin, &dossier == &dossiers[0], offertsTour))
                releves[action].push_back(mesure);
            offerts = std::max(offerts, offertsTour);
        }
        std::printf("%-22s the completion list offered up to %d names\n", qPrintable(dossier.nom), offerts);
        for (const char* action :
             {"enter the folder", "first key: names offered", "type the name", "Return: open the file"}) {
            std::vector<double> durees, gels;
            QString detail;
            for (const Mesure& m : releves[action]) {
                durees.push_back(m.duree);
                gels.push_back(m.gel);
                detail += QStringLiteral(" %1/%2").arg(m.duree, 0, 'f', 3).arg(m.gel, 0, 'f', 3);
            }
            std::printf("%-22s %-22s %9.3f %11.3f  [%s ]\n", qPrintable(dossier.nom), action, Mediane(durees),
                        Mediane(gels), qPrintable(detail));
        }
    }
    FermeCadreBanc(cadre);
    return 0;
}

// Measured offscreen on two cores of an 8-core virtual machine shared with other builds (load 5 to
// 9), taskset -c 0,1, three runs of each build one after the other, medians (time / frozen, s).
// Before: the dialog's own completer and its views as Qt makes them; after: names completed from a
// listing read on a thread of its own, the hidden list and the rows of the Detail mode laid out
// without measuring each name.
//
//   folder                action                   before            after
//   shown by the filter   enter the folder         2.236 / 0.713     2.041 / 0.655
//   shown by the filter   type the name            0.361 / 0.090     0.286 / 0.008
//   shown by the filter   Return: open the file    0.207 / 0.185     0.198 / 0.172
//   hidden by the filter  enter the folder         0.924 / 0.153     0.895 / 0.142
//   hidden by the filter  type the name            0.272 / 0.005     0.318 / 0.012
//   hidden by the filter  Return: open the file    0.430 / 0.411     0.444 / 0.421
//
// What is left is the dialog's file model, on the window's thread: it keeps a node per file, sorts
// every name the filter shows (0.6 s of the shown folder's entry) and frees every node when the
// dialog closes (0.15 to 0.4 s of the open); its reading thread asks the system about each file
// (1 s of the hidden folder's entry).
//
// Measured again the same way (load 4 to 9), the medians of three sets of three runs, then in the
// running program under a virtual display (File > Open driven by keys, a fresh settings folder
// each run, a window-system ping every 5 ms, medians of three; time / frozen, s):
//
//   folder                action                   offscreen                       running program
//   shown by the filter   enter the folder         2.19-2.59 / 0.70-0.92           1.54 / 0.54
//   shown by the filter   Return: open the file    0.24-0.28 / 0.21-0.24           0.25 / 0.21
//   hidden by the filter  enter the folder         0.95-1.13 / 0.16-0.23           0.88 / 0.15
//   hidden by the filter  Return: open the file    0.35-0.39 / 0.33-0.36           0.21 / 0.16
//
// The first run of the shown folder took 1.55 to 2.43 s, the next ones 2.19 to 4.38 s: a file
// dialog started by listing the folder the previous one was left in, given a folder or not, before
// it went to the folder it was given; the runs after the first listed the big folder twice.
//
// Since, each dialog is made in its folder and forgets the folder it was left in as it closes, so
// that it lists no other. Measured the same way (load 2 to 4), two sets of four and three runs,
// the runs after the first of each folder (time, s; the first runs in brackets):
//
//   folder                action                   before                      after
//   shown by the filter   enter the folder         2.17-2.46 (1.56, 2.10)      1.29-1.90 (1.60, 1.69)
//   shown by the filter   Return: open the file    0.18-0.33                   0.18-0.30
//   hidden by the filter  enter the folder         0.89-1.25 (1.60, 1.69)      0.77-0.86 (0.78, 0.88)
//   hidden by the filter  Return: open the file    0.36-0.60                   0.17-0.22
//
// The hidden folder's open no longer frees the nodes of the big folder listed for nothing.
//
// Where the shown folder's entry goes, from Return: the model's reading thread lists the folder
// for 0.85 to 1 s while the events flow; the window's thread then adds its hundred thousand files
// (0.15 to 0.3 s), then in one stretch sorts them (0.5 to 0.85 s, as much under en_US.UTF-8 as
// under C.UTF-8: each comparison reaches each file's information through three blocks of memory
// scattered in the heap, the names themselves compare cheaply) and lays the view out again
// (0.1 s). Closing the dialog frees every file's information (0.15 to 0.45 s).
//
// Tried and left out, none shortening that work: the model told not to watch the folder (it
// watches the folder, not each file: times within the runs' spread, and a file written meanwhile
// would no longer show); symbolic links left unresolved (resolved on Windows alone); the filtered
// names kept out of the view (the dialog does so already); the view's sorting turned off while
// the files come in (the model sorts the folder itself after each batch of files, whatever the
// view); a proxy sorting with a cheaper comparison (the model's own sort is skipped only for a
// column it does not have, and the proxy reaches each file through a lookup of its name, dearer
// than the comparison it saves); the model freed on another thread (its folder watcher and timers
// belong to the window's thread). The sort, the adding and the freeing stay on the window's thread
// as long as the dialog keeps its own file model.
//
// Since, the views show the folder through rows read, filtered and sorted on a thread of their own
// (platform/modele_dossier.cpp), and the file model lists no folder. Measured on two cores kept for
// timing (taskset -c 0,1) of the 8-core machine at a load of 20 to 24 from other work, three runs,
// medians (time / frozen, s); before, the build just before that change (its benchmark typed the
// whole name at once, so no "first key" line):
//
//   folder                action                      before            after
//   shown by the filter   enter the folder            5.431 / 1.025     0.732 / 0.037
//   shown by the filter   first key: names offered        -             0.457 / 0.036
//   shown by the filter   type the name               0.411 / 0.011     0.407 / 0.050
//   shown by the filter   Return: open the file       0.360 / 0.293     0.166 / 0.120
//   hidden by the filter  enter the folder            4.197 / 0.236     0.076 / 0.009
//   hidden by the filter  Return: open the file       0.333 / 0.240     0.057 / 0.035
//
// The running program (scripts/temps-dialogue-fichier, same cores): the first rows drawn 0.34 s
// after Return (0.33-0.39; before, the first hundred files at 0.08 s and the rest in one stretch),
// the longest wait 0.05 s (before 0.77); with a process spinning beside it on those two cores,
// 0.33 s and 0.07 s (before 1.28 s). The whole list takes the rest of the 0.7 s: the reading and
// each batch's sort share the two cores with the file model's own reader, which still reads every
// file of the folder (its results are dropped; nothing public reaches it to stop it).
