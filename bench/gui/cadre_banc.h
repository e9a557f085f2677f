#pragma once
// The main frame of a benchmark of the running program, made as the program makes it at start,
// and its end.
#include "io/tw3_fenetres.h"
#include "io/vuedocument.h"
#include "model/compile_document.h"
#include "reglages/options.h"
#include "reglages/tavmain_etat.h"
#include "shell/demarrage.h"
#include "shell/tavmain.h"
#include "util/tavutil_messages.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

// The user of a benchmark: errors go to stderr, every question is answered No.
class UtilisateurBanc : public TinterfaceUtilisateur {
public:
    void erreur(const QString& message, int) override { std::fprintf(stderr, "%s\n", qPrintable(message)); }
    bool question(const QString&, int, bool) override { return false; }
    void message(const QString&) override {}
    bool ouvreDocument(const QString&) override { return false; }
    bool choisitRepertoire(QString&) override { return false; }
};

// Before the application is made: no display needed, and the settings and recent files of the run
// stay in `maison`, a folder of its own.
inline void PrepareProcessusBanc(const QTemporaryDir& maison)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        qputenv(variable, maison.filePath(QString::fromLatin1(variable)).toUtf8());
        QDir().mkpath(maison.filePath(QString::fromLatin1(variable)));
    }
}

// A benchmark's process: its home folder made first, then the application in it, and the runs and
// the size asked on the command line (`benchmark [runs] [size]`), the defaults where not given.
class MaisonBanc {
public:
    MaisonBanc() { PrepareProcessusBanc(maison); }
    QTemporaryDir maison;
};

class ProcessusBanc : public MaisonBanc {
public:
    ProcessusBanc(int& argc, char** argv, int toursParDefaut, int tailleParDefaut, int tailleMinimum)
        : application(argc, argv), tours(Argument(1, toursParDefaut, 1)),
          taille(Argument(2, tailleParDefaut, tailleMinimum))
    {
    }

    QApplication application;
    const int tours;
    const int taille;

private:
    static int Argument(int rang, int parDefaut, int minimum)
    {
        const QStringList arguments = QCoreApplication::arguments();
        return arguments.size() > rang ? std::max(minimum, arguments[rang].toInt()) : parDefaut;
    }
};

// Until the condition holds and the loop has had nothing to do three turns running.
inline void Attend(const std::function<bool()>& condition = {})
{
    QAbstractEventDispatcher* boucle = QAbstractEventDispatcher::instance();
    QElapsedTimer limite;
    limite.start();
    for (int calmes = 0; calmes < 3 && limite.elapsed() < 120000;) {
        const bool occupe = boucle->processEvents(QEventLoop::AllEvents);
        calmes = occupe || (condition && !condition()) ? 0 : calmes + 1;
    }
}

inline double Mediane(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The program's start around the frame (settings, compiler, the document view and the user given,
// the windows), then the frame shown at `taille` (an empty size leaves the frame at its own) and the
// loop left idle.
inline std::unique_ptr<TFTavinexoMain> DemarreCadreBanc(TvueDocument& vue, TinterfaceUtilisateur& utilisateur,
                                                        QSize taille)
{
    InitialiseTavutil(QCoreApplication::applicationFilePath());
    InitialiseEmplacementsOptions(QCoreApplication::applicationFilePath());
    InitialisationCompile();
    FixeVueDocument(&vue);
    FixeInterfaceUtilisateur(&utilisateur);
    FixePompeMessages([] { QCoreApplication::processEvents(); });
    EnregistreFenetresProgramme();
    auto cadre = std::make_unique<TFTavinexoMain>(QStringList{QStringLiteral("/N")});
    CableProgramme(*cadre);
    if (!taille.isEmpty())
        cadre->resize(taille);
    cadre->show();
    Attend();
    return cadre;
}

// The frame of a benchmark with the user who answers it and the document view, started as the
// program starts it, 1280×800 unless given; FermeCadreBanc closes it.
template <typename Utilisateur = UtilisateurBanc> struct CadreBanc {
    explicit CadreBanc(QSize taille = QSize(1280, 800)) : cadre(DemarreCadreBanc(vue, utilisateur, taille)) {}
    Utilisateur utilisateur;
    TvueDocumentProgramme vue;
    std::unique_ptr<TFTavinexoMain> cadre;
};

// The frame closed without a question, and what its start set undone.
inline void FermeCadreBanc(std::unique_ptr<TFTavinexoMain>& cadre)
{
    modifDonnees = false;
    cadre.reset();
    FixeVueDocument(nullptr);
    FixeInterfaceUtilisateur(nullptr);
    FinalisationCompile();
}
