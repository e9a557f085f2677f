#pragma once
// Messages to the user, help topics, the program's folders and the settings path.
//
// Core never shows a window itself: every box goes through the user interface installed at
// start (the windowed program installs message boxes, tests a scripted fake). With none
// installed, errors and messages go to the standard error output and questions get a fixed
// answer. Paths use the native separator, '/' on Linux: the folder globals below end with one.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

class QTime;

// ---- The user interface as core sees it

class TinterfaceUtilisateur {
public:
    virtual ~TinterfaceUtilisateur() = default;
    // Error box: error icon, the message, OK, and Help for topic `aide` when it is not 0.
    virtual void erreur(const QString& message, int aide) = 0;
    // Yes/No question with Yes, No and Help (topic `aide`, shown for topic 0 too); True on
    // Yes, False on No or when the box is closed. With `curseurNormal` the default arrow
    // cursor is shown while the box is up and the previous cursor comes back after.
    virtual bool question(const QString& texte, int aide, bool curseurNormal) = 0;
    // The Yes/No question about what cannot be undone (replacing a file): No is the button that
    // Enter presses.
    virtual bool questionNonParDefaut(const QString& texte, int aide) { return question(texte, aide, false); }
    // Plain message box with OK.
    virtual void message(const QString& texte) = 0;
    // True while a dialog waits for the user: a box asked for then belongs to that dialog.
    virtual bool dialogueEnCours() const { return false; }
    // Opens a document (help page, PDF, web page) with the desktop's viewer; False on failure.
    virtual bool ouvreDocument(const QString& chemin) = 0;
    // Folder chooser starting at `dossier`, which may create a new folder; True and the chosen
    // folder when the user accepts.
    virtual bool choisitRepertoire(QString& dossier) = 0;
};

// Installs the interface through which messages reach the user (nullptr: none). The caller
// keeps ownership. Returns the interface installed before.
TinterfaceUtilisateur* FixeInterfaceUtilisateur(TinterfaceUtilisateur* interface);
TinterfaceUtilisateur* InterfaceUtilisateur();

// The answer to questions asked while no interface is installed (No at start).
void FixeReponseSansInterface(bool reponse);

// Long loops call PompeMessages so that the windows stay responsive. It runs the hook
// installed here (the windowed program lets pending events run); a call made while the hook
// already runs returns at once.
void FixePompeMessages(std::function<void()> pompe);
void PompeMessages();

// ---- Message boxes and help

void AfficheErreur(const QString& message, int aide);
bool ConfirmeOuiNon(const QString& question, int aide);
// The Yes/No box with help topic 0 (its Help button still shown), the cursor left as it is.
bool ConfirmeOuiNonTexte(const QString& texte);
// The same box on a formatted text: %1, %2... replaced in one pass by the arguments.
template <typename... Args> bool ConfirmeOuiNonFormat(const QString& format, const Args&... args);
// The Yes/No box with No as its default button, for what cannot be undone.
bool ConfirmeOuiNonNonParDefaut(const QString& texte);
// A plain box with the text and OK.
void AfficheMessage(const QString& texte);
// While one lives, the boxes of AfficheErreur and AfficheMessage are dropped (questions are still
// asked): for work whose every word was said before, as a document read back from the copy kept
// of it while a refused file was tried.
class TboitesTaisees {
public:
    TboitesTaisees();
    ~TboitesTaisees();
    TboitesTaisees(const TboitesTaisees&) = delete;
    TboitesTaisees& operator=(const TboitesTaisees&) = delete;
};
// Opens help topic `contexte` (0: the table of contents) from the help folder; a message
// when the program has no help.
void AfficheAide(int contexte);
// The page that shows help topic `contexte`; empty when the help folder is missing.
QString PageAide(int contexte);

// This version is shipped without its help and its PDF documentation.
inline const QString texteAideAbsente =
    QStringLiteral("The help is not available in this version of Tavinexo");
inline const QString texteDocumentationAbsente =
    QStringLiteral("The documentation is not available in this version of Tavinexo");

// ---- Boxes about a file

// What the user asked of the file a box speaks of.
enum class TactionFichier { ouverture, fusion, lecture, enregistrement };

// The reasons a file is refused that come with advice of their own.
inline const QString texteFormatFichierIncorrect = QStringLiteral("Incorrect file format");
inline const QString texteFichierAbsent = QStringLiteral("The file does not exist.");
inline const QString texteNomsIncompatibles = QStringLiteral("Incompatible variable names");
// The end of the reason a merge gives when a quantity of the file is in units that do not
// convert to the document's.
inline const QString texteRienAjoute = QStringLiteral(": nothing is added.");
// Reasons that say themselves what the file is for, with no advice added.
// A FITS file that holds an image or a cube rather than a spectrum.
inline const QString texteSansSpectre = QStringLiteral(
    "The file holds an image, not a spectrum: a spectrum is a FITS file of one axis, or of two "
    "whose second is far shorter than the first.");
// A file of a kind the program opens as a document of its own but never merges.
inline const QString texteFusionImpossible = QStringLiteral(
    "A file of this kind opens as a document of its own (File > Open): it cannot be merged into a document.");
// A document saved as XML: its pages are merged once it is saved as a native document.
inline const QString texteFusionXml = QStringLiteral(
    "A Tavinexo XML document (.txml) cannot be merged as it stands: open it, save it as a Tavinexo "
    "document (.tw3) with File > Save as, then merge that file.");

// The text of a box about the file `nom`: the file named in full; when the action failed, what
// failed and what the user can do about it.
QString TexteMessageFichier(const QString& nom, TactionFichier action, const QString& texte, bool echec);

// While one lives, the error boxes and messages shown through AfficheErreur and AfficheMessage
// wait (a box asked for while a dialog is up shows at once; questions never wait); Montre shows
// them once the windows show what the user will be left with: a refused open comes back to the
// document open before it first. Each then names the file (a box that names it already comes as
// written); the reasons of a failure come together in one box. One inside another adds its boxes
// to the outer one's.
class TmessagesFichier {
public:
    TmessagesFichier(const QString& nom, TactionFichier action);
    // Shows what still waits, as after a failure.
    ~TmessagesFichier();
    TmessagesFichier(const TmessagesFichier&) = delete;
    TmessagesFichier& operator=(const TmessagesFichier&) = delete;
    // Shows the boxes that wait; `reussi` tells whether the action on the file succeeded.
    void Montre(bool reussi);

private:
    struct Boite {
        QString texte;
        int aide;
        bool erreur;
    };
    // True when the box waits in the one that lives.
    static bool Attend(const QString& texte, int aide, bool erreur);
    friend void AfficheErreur(const QString& message, int aide);
    friend void AfficheMessage(const QString& texte);

    QString nom_;
    TactionFichier action_;
    std::vector<Boite> boites_;
};

// ---- Folders

// Shell folder numbers known to DossierSpecial.
inline constexpr int dossierDocuments = 5;
inline constexpr int dossierMusique = 13;
inline constexpr int dossierVideos = 14;
inline constexpr int dossierDonneesLocales = 28;
inline constexpr int dossierProgrammes = 38;
inline constexpr int dossierImages = 39;

// The path of a known folder with a final separator; empty when unknown.
QString DossierSpecial(int csidl);
// Appends the separator to a path of more than one character that does not end with one.
void AjouteBackslash(QString& chemin);
// Removes the final separator of a path of more than one character.
void SupprimeBackslash(QString& chemin);
// The user's redirected copy of a file of the program's folder when it exists, else `nom`.
QString CheminVirtualStore(const QString& nom);
// True when a file can be created in the folder (it creates and removes "chk.tmp").
bool IsRepertoireInscriptible(const QString& dossier);
bool ChoisitRepertoire(QString& dossier);
// Deletes the work files (*.bmp, *.wav, *.tw3, *.avi) of our own temporary folder. Folders,
// other files, the autosave and the grouping backup stay; so does everything when the
// temporary folder in use is not ours.
void VideRepertoireTemporaire();
// The name of our own subfolder inside the system's temporary folder.
QString NomRepertoireTemporairePropre();
// True when `dossier` is a folder (not a link to one) that belongs to the user running the program
// and that nobody else may read, write or enter.
bool EstDossierPrive(const QString& dossier);
// Creates `dossier` for the user alone when it is missing (its parents as needed), then says
// whether it is private: a folder that someone else made first does not count.
bool PrepareDossierPrive(const QString& dossier);
// A new private folder whose name is `prefixe` followed by a few random characters; empty when
// none could be made.
QString CreeDossierPriveUnique(const QString& prefixe);
// The user name, from the environment; empty when unknown.
QString NomUtilisateurWindows();

// ---- Small helpers

// The command-line switch "/<lettre>": True for "/X" or "/X+", False for "/X" followed by
// anything else, `defaut` when no argument begins with it (letter case ignored).
bool OptionLigneCommande(QChar lettre, bool defaut, const QStringList& arguments);
// The same on the program's own arguments.
bool OptionLigneCommande(QChar lettre, bool defaut);
// Seconds from the time of day `t0` to `maintenant` (to now), across midnight too.
double SecondesDepuis(const QTime& t0, const QTime& maintenant);
double SecondesDepuis(const QTime& t0);
// The screen scale of the picture windows from the screen's pixels per inch.
void FixeEchelleEcran(int pixelsParPouce);

// ---- Start and end

// Computes the folders, the settings path and the user name and sets the shared settings to
// their start values. `cheminProgramme` is the program file (empty: this process's).
void InitialiseTavutil(const QString& cheminProgramme = {});
// Empties the lists and texts set by InitialiseTavutil.
void FinaliseTavutil();

// ---- Shared values

// A sorted list of texts whose duplicates are ignored; comparisons ignore letter case.
class TlisteTriee {
public:
    // Index of the text once added (of the equal entry already there).
    int Add(const QString& texte);
    int IndexOf(const QString& texte) const;
    void Delete(int index);
    void Clear() { textes_.clear(); }
    int Count() const { return static_cast<int>(textes_.size()); }
    const QString& operator[](int index) const { return textes_[index]; }
    const QStringList& Textes() const { return textes_; }

private:
    // Position where `texte` is or would go.
    int Position(const QString& texte) const;
    QStringList textes_;
};

// Kinds of reference line given to new markers by the graph's tools.
enum TligneRappel : std::uint8_t {
    lrEquivalence,
    lrTangente,
    lrXdeY,
    lrReticule,
    lrEquivalenceManuelle,
    lrX,
    lrY,
    lrPente
};

extern QString repertoireExemples;  // examples shipped beside the program
extern QString fichierAide;         // the PDF documentation
extern QString fichierAideFit;      // the PDF documentation of fitting
extern QString repertoireAide;      // help pages beside the program, one per topic
extern QString repertoireDocuments; // the user folder "Tavinexo" under Documents
extern QString repertoireData;      // the same without the final separator: data files
extern QString fichierIni;          // the user settings file
extern QString repertoireVideo;
extern QString repertoireImages;
extern QString repertoireSon;
extern QString repertoireProgrammes;
extern QString repertoireTemp;       // the temporary folder in use
extern QString repertoireTempDefaut; // the one found at start
extern QString nomUtilisateur;

extern bool incrementAuto;
extern bool avecReticule;
extern bool avecTableauValeurs; // the table of cursor values is shown beside the graph
extern bool avecOptionsXY;
extern bool avecGraduationPi;
extern TligneRappel ligneRappelCourante;
extern TligneRappel ligneRappelTangente;
extern TlisteTriee listeAcquisition;  // outside acquisition programs
extern QStringList texteModelisation; // the modelling text of the document
extern int echelleEcran;              // screen pixels per inch div 96, at least 1
extern int tailleMarqueEcran;         // 5 × echelleEcran
extern int tailleFonteMemo;
extern QString nomFonte;
extern bool grilleImpression;

// ---- Template definitions

namespace detail_messages {
inline QString EnTexte(const QString& s)
{
    return s;
}
inline QString EnTexte(const char* s)
{
    return QString::fromUtf8(s);
}
inline QString EnTexte(QChar c)
{
    return QString(c);
}
template <typename T>
requires std::is_arithmetic_v<T> QString EnTexte(T x)
{
    if constexpr (std::is_same_v<T, bool>) {
        return x ? QStringLiteral("True") : QStringLiteral("False");
    } else if constexpr (std::is_floating_point_v<T>) {
        return QString::number(x, 'g', 15);
    } else {
        return QString::number(x);
    }
}
} // namespace detail_messages

template <typename... Args> bool ConfirmeOuiNonFormat(const QString& format, const Args&... args)
{
    if constexpr (sizeof...(Args) == 0) {
        return ConfirmeOuiNonTexte(format);
    } else {
        return ConfirmeOuiNonTexte(format.arg(detail_messages::EnTexte(args)...));
    }
}
