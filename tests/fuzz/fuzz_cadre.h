#pragma once
// What the targets that go through the main frame share: the frame made once as the program makes
// it (its windows registered, its dialogs and exchange form wired), its settings, temporary and
// desktop folders in this process's own folder, every window or dialog a road would leave open
// for the user closed at once, and a new document opened as the frame opens one.
#include "fuzz_fenetres.h"
#include "io/tw3_fenetres.h"
#include "io/vuedocument.h"
#include "model/notification.h"
#include "reglages/tavmain_etat.h"
#include "shell/demarrage.h"
#include "shell/tavmain.h"
#include "util/tavutil_messages.h"

#include <QDialog>
#include <QDir>
#include <QTimer>

namespace fuzz {

inline QString DossierCadre()
{
    static const QString dossier = [] {
        const QString chemin =
            QFileInfo(Fichier(nullptr, 0, QStringLiteral(".cadre"))).path() + QStringLiteral("/cadre");
        QDir().mkpath(chemin + QStringLiteral("/temp"));
        return chemin;
    }();
    return dossier;
}

// The frame, made at the first call; the last one lives as long as the process.
inline TFTavinexoMain& Cadre()
{
    static TFTavinexoMain* cadre = [] {
        const QString dossier = DossierCadre();
        fichierIni = dossier + QStringLiteral("/Tavinexo.ini");
        repertoireTemp = dossier + QStringLiteral("/temp/");
        qputenv("XDG_DATA_HOME", (dossier + QStringLiteral("/donnees")).toUtf8());
        qputenv("XDG_RUNTIME_DIR", dossier.toUtf8());
        static TvueDocumentProgramme vue;
        FixeVueDocument(&vue);
        EnregistreFenetresProgramme();
        auto* c = new TFTavinexoMain(QStringList());
        CableProgramme(*c);
        c->resize(1200, 800);
        c->show();
        // A dialog left open would wait for a user who never comes: it is cancelled as soon as
        // it shows.
        auto* fermeDialogues = new QTimer(c);
        QObject::connect(fermeDialogues, &QTimer::timeout, [] {
            if (auto* dialogue = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialogue->reject();
            else if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        fermeDialogues->start(5);
        return c;
    }();
    return *cadre;
}

// A new document as the frame makes one before it reads a file (the dependent windows closed,
// the quantities and graph windows open and told), then the small measured document in it.
inline void NouveauDocumentCadre()
{
    TFTavinexoMain& cadre = Cadre();
    cadre.PrepareNouveauDocument();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    cadre.OuvreFenetresDocument();
    EnvoieMajDirect(FenetreGrapheVariab(), MajDebutFichier);
    DocumentNeuf();
    lectureEnCours = true;
}

// The end of a read as the frame ends an open that succeeded, and what the event loop then does
// (the windows lay themselves out and show the document).
inline void FinLectureCadre()
{
    Appelle("FinOuvertureFichier", [] {
        Cadre().FinOuvertureFichier(true);
        EnvoieMajDirect(FenetreGrapheVariab(), MajFinFichier);
        QCoreApplication::processEvents();
    });
}

// A window's block of the native document (the bytes, from their first section head on) read
// into a new document of the frame through the registry the document reader uses, then the open
// ended: only the exceptions Permises may leave the reader, which returns on the first line after
// its sections. False when it raised one.
template <class... Permises>
bool LitBlocCadre(const char* lieu, const QByteArray& octets, const QString& nom, const QString& bloc)
{
    NouveauDocumentCadre();
    OuvreBlocOctets(octets, nom);
    const bool lu = Appelle<Permises...>(lieu, [&] { BlocFenetre(bloc)->LitConfig(); });
    if (lu)
        ExigeFinBloc(lieu);
    FermeBloc();
    FinLectureCadre();
    return lu;
}

// The small measured document opened from its file by the frame, as the user opens one, and
// shown: each input starts from the same document.
inline void OuvreDocumentCadre()
{
    static const QString chemin = [] {
        const QString c = DossierCadre() + QStringLiteral("/mesures.tw3");
        NouveauDocumentCadre();
        FinLectureCadre();
        bool ecrit = false;
        Appelle("EcritFichierTw3", [&] { ecrit = EcritFichierTw3(c, TmodeEcritureTw3::copie); });
        Exige(ecrit, "EcritFichierTw3", c);
        return c;
    }();
    modifDonnees = false;
    bool lu = false;
    Appelle("LitFichier", [&] { lu = Cadre().LitFichier(chemin, false, false); });
    Exige(lu, "LitFichier", QStringLiteral("the measured document does not open"));
    QCoreApplication::processEvents();
}

// The application of the window targets and the frame in it, for the targets that go through
// the frame. The measured document is opened once here: the frame's first open lays out and
// shows every window for the first time, a second's work that would otherwise count against the
// first input's time (and past the fuzzer's limit on a busy machine).
inline void InitialiseCadre(int* argc, char*** argv)
{
    InitialiseFenetres(argc, argv);
    Cadre();
    OuvreDocumentCadre();
}

} // namespace fuzz
