/*
 * Sends every box, question and help page to the installed interface, or to standard error and a
 * fixed answer when there is none, and holds the folders and shared settings of the program.
 * InitialiseTavutil must run before the folder values are used, since they are empty until then,
 * and FinaliseTavutil empties them again. An error or message passes three stages in order: it is
 * dropped while a TboitesTaisees lives, kept while a TmessagesFichier collects, or else shown.
 * Questions skip the first two because the caller needs the answer at once. This state is kept in
 * plain globals without any lock.
 */
#include "util/tavutil_messages.h"

#include "util/tavutil_nombres.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTime>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

// InitialiseTavutil fills these texts and FinaliseTavutil clears them.
QString repertoireExemples;
QString fichierAide;
QString fichierAideFit;
QString repertoireAide;
QString repertoireDocuments;
QString repertoireData;
QString fichierIni;
QString repertoireVideo;
QString repertoireImages;
QString repertoireSon;
QString repertoireProgrammes;
QString repertoireTemp;
QString repertoireTempDefaut;
QString nomUtilisateur;

// InitialiseTavutil puts these settings back to their start values, except tailleFonteMemo,
// nomFonte and grilleImpression, which keep what they hold across a second start.
bool incrementAuto = false;
bool avecReticule = true;
bool avecTableauValeurs = true;
bool avecOptionsXY = true;
bool avecGraduationPi = false;
TligneRappel ligneRappelCourante = lrEquivalence;
TligneRappel ligneRappelTangente = lrEquivalence;
TlisteTriee listeAcquisition;
QStringList texteModelisation;
int echelleEcran = 1;
int tailleMarqueEcran = 5;
int tailleFonteMemo = 12;
QString nomFonte = QStringLiteral("Segoe UI");
bool grilleImpression = false;

namespace {

// Not owned: whoever installs an interface must take it out before destroying it, or the next box
// goes through a dangling pointer.
TinterfaceUtilisateur* interfaceInstallee = nullptr;
bool reponseSansInterface = false;
std::function<void()> pompeInstallee;
bool pompeEnCours = false;
// How many TboitesTaisees live: their boxes are dropped.
int boitesTaisees = 0;

// The program's folder with its final separator, kept for CheminVirtualStore.
QString dossierProgramme;
// The private folder made at start under another name when ours was not fit to use.
QString temporaireDeRechange;

const QChar separateur = QDir::separator();

// The text is converted to the local 8-bit encoding; the temporary byte array lives until fprintf
// returns, so the pointer stays valid.
void Ecrit(const QString& texte)
{
    std::fprintf(stderr, "%s\n", texte.toLocal8Bit().constData());
}

QString CheminProgrammeCourant()
{
    // applicationFilePath needs an application object. Before one exists, the link that Linux
    // keeps to the running executable gives the same answer.
    if (QCoreApplication::instance()) {
        return QCoreApplication::applicationFilePath();
    }
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

// The program keeps document backups in the temporary folder: the autosave (shared, or of a copy
// started beside a running one: "Tavinexo-....tw3"), and the copy each running program makes
// before a grouping ("Grouper-....TW3"). Emptying it must spare them.
bool EstSauvegardeDocument(const QString& nom)
{
    // With these tests "Tavinexo-2.tw3" and "grouper5.tw3" are spared, while "Tavinexo2.tw3" is an
    // ordinary work file and may be deleted.
    return nom.compare(QLatin1String("Tavinexo.tw3"), Qt::CaseInsensitive) == 0 ||
           (nom.startsWith(QLatin1String("Tavinexo-"), Qt::CaseInsensitive) &&
            nom.endsWith(QLatin1String(".tw3"), Qt::CaseInsensitive)) ||
           (nom.startsWith(QLatin1String("Grouper"), Qt::CaseInsensitive) &&
            nom.endsWith(QLatin1String(".TW3"), Qt::CaseInsensitive));
}

bool EstRepertoireTemporairePropre(const QString& dossier)
{
    // Cleaning drops the final separator, without which fileName would be empty:
    // "/tmp/Tavinexo-ana/" gives "Tavinexo-ana". The replacement folder has random characters in
    // its name, so it is recognised by its whole path instead.
    QString chemin = QDir::cleanPath(dossier);
    return !dossier.isEmpty() && (QFileInfo(chemin).fileName() == NomRepertoireTemporairePropre() ||
                                  (!temporaireDeRechange.isEmpty() && chemin == temporaireDeRechange));
}

} // namespace

// ---- The user interface

TinterfaceUtilisateur* FixeInterfaceUtilisateur(TinterfaceUtilisateur* interface)
{
    // Handing back the previous interface lets a caller install its own for a while and then
    // restore the other.
    return std::exchange(interfaceInstallee, interface);
}

TinterfaceUtilisateur* InterfaceUtilisateur()
{
    return interfaceInstallee;
}

void FixeReponseSansInterface(bool reponse)
{
    reponseSansInterface = reponse;
}

void FixePompeMessages(std::function<void()> pompe)
{
    pompeInstallee = std::move(pompe);
}

void PompeMessages()
{
    // The hook may run code that calls PompeMessages again; the flag stops that recursion.
    if (!pompeInstallee || pompeEnCours) {
        return;
    }
    pompeEnCours = true;
    // The flag is lowered by a destructor so that a hook that throws does not leave the pump
    // blocked for the rest of the run.
    struct Fin {
        ~Fin() { pompeEnCours = false; }
    } fin;
    pompeInstallee();
}

// ---- Message boxes and help

TboitesTaisees::TboitesTaisees()
{
    // A counter rather than a flag, so that the end of an inner object does not bring the boxes
    // back while an outer one still lives.
    ++boitesTaisees;
}

TboitesTaisees::~TboitesTaisees()
{
    --boitesTaisees;
}

void AfficheErreur(const QString& message, int aide)
{
    // Tested before Attend: a silenced box is lost for good and does not come back when the
    // waiting boxes are shown.
    if (boitesTaisees > 0) {
        return;
    }
    if (TmessagesFichier::Attend(message, aide, true)) {
        return;
    }
    if (interfaceInstallee) {
        interfaceInstallee->erreur(message, aide);
    } else {
        Ecrit(message);
    }
}

namespace {
// Common path of the two ordinary questions. Without an interface the question is written out with
// the answer it receives, so that the output shows what was decided.
bool Question(const QString& texte, int aide, bool curseurNormal)
{
    if (interfaceInstallee) {
        return interfaceInstallee->question(texte, aide, curseurNormal);
    }
    Ecrit(texte + (reponseSansInterface ? QStringLiteral(" Yes") : QStringLiteral(" No")));
    return reponseSansInterface;
}
} // namespace

bool ConfirmeOuiNon(const QString& question, int aide)
{
    return Question(question, aide, true);
}

bool ConfirmeOuiNonTexte(const QString& texte)
{
    return Question(texte, 0, false);
}

bool ConfirmeOuiNonNonParDefaut(const QString& texte)
{
    // Goes through its own virtual method so that an interface can make No the default button; one
    // that does not override it shows the ordinary question.
    if (interfaceInstallee) {
        return interfaceInstallee->questionNonParDefaut(texte, 0);
    }
    Ecrit(texte + (reponseSansInterface ? QStringLiteral(" Yes") : QStringLiteral(" No")));
    return reponseSansInterface;
}

void AfficheMessage(const QString& texte)
{
    if (boitesTaisees > 0) {
        return;
    }
    if (TmessagesFichier::Attend(texte, 0, false)) {
        return;
    }
    if (interfaceInstallee) {
        interfaceInstallee->message(texte);
    } else {
        Ecrit(texte);
    }
}

// ---- Boxes about a file

namespace {

// The one that collects the boxes; null when they show at once.
TmessagesFichier* messagesEnAttente = nullptr;

} // namespace

QString TexteMessageFichier(const QString& nom, TactionFichier action, const QString& texte, bool echec)
{
    const QString fichier = u'"' + QDir::toNativeSeparators(nom) + u'"';
    // After a success there is nothing to explain: the box is the quoted name, a colon, and the
    // text on the next line.
    if (!echec) {
        return fichier + QStringLiteral(":\n") + texte;
    }
    QString entete;
    QString conseil;
    switch (action) {
    case TactionFichier::ouverture:
        entete = QStringLiteral("Tavinexo cannot open %1.");
        break;
    case TactionFichier::fusion:
        entete = QStringLiteral("Tavinexo cannot merge %1 into the document.");
        break;
    case TactionFichier::lecture:
        entete = QStringLiteral("Tavinexo cannot read %1.");
        break;
    case TactionFichier::enregistrement:
        entete = QStringLiteral("Tavinexo cannot save %1.");
        break;
    }
    // The action is tested first, so a failed save gets the advice about folders and names
    // whatever the reason says. The other branches look at the start of the text, that is, at the
    // first reason when Montre has joined several; only the units test looks at its end, the last
    // reason.
    if (action == TactionFichier::enregistrement) {
        conseil = QStringLiteral("Save the document in a folder where you may write, or under another name.");
    } else if (texte.startsWith(texteFichierAbsent)) {
        conseil = QStringLiteral("It may have been moved, renamed or deleted: open it from where it is now.");
    } else if (texte.startsWith(texteFormatFichierIncorrect)) {
        conseil =
            QStringLiteral("Choose a file of a kind that Tavinexo reads (the Open dialog lists them), or "
                           "export the data as a text table from the program that made the file.");
    } else if (texte.startsWith(texteSansSpectre) || texte.startsWith(texteFusionImpossible) ||
               texte.startsWith(texteFusionXml)) {
        // The reason says what a file of the kind is for: nothing in the file is to check.
    } else if (texte.startsWith(texteNomsIncompatibles)) {
        // The file was read: what stands in the way is what it holds.
        conseil =
            QStringLiteral("Only a file whose variables have the names of the document's can be merged.");
    } else if (texte.trimmed().endsWith(texteRienAjoute)) {
        // The file was read whole: its units are what keep it out.
        conseil = QStringLiteral("The units differ: only quantities in units that convert to the "
                                 "document's can be merged.");
    } else {
        conseil = QStringLiteral("Check that the file is whole and that you may read it, then try again.");
    }
    // Only the heading goes through arg. The reason is added as a separate line, so a "%1" inside
    // it stays as written.
    QStringList lignes{entete.arg(fichier)};
    if (!texte.trimmed().isEmpty()) {
        lignes << texte.trimmed();
    }
    if (!conseil.isEmpty()) {
        lignes << conseil;
    }
    return lignes.join(u'\n');
}

TmessagesFichier::TmessagesFichier(const QString& nom, TactionFichier action) : nom_(nom), action_(action)
{
    // The first object to live becomes the collector. One made inside it registers nothing, and
    // its own list stays empty.
    if (messagesEnAttente == nullptr) {
        messagesEnAttente = this;
    }
}

TmessagesFichier::~TmessagesFichier()
{
    // True for an inner object and for one whose Montre has already run: neither has anything left
    // to show.
    if (messagesEnAttente != this) {
        return;
    }
    try {
        // Reaching the end without a call to Montre counts as a failure, as when an exception or
        // an early return leaves the scope. An exception must not leave a destructor, hence the
        // catch.
        Montre(false);
    } catch (...) {
        // A box that cannot be shown while the stack unwinds is lost, not a second fault.
        messagesEnAttente = nullptr;
    }
}

bool TmessagesFichier::Attend(const QString& texte, int aide, bool erreur)
{
    // False tells the caller to show the box itself, either because nobody collects or because an
    // open dialog needs the box now.
    if (messagesEnAttente == nullptr || (interfaceInstallee && interfaceInstallee->dialogueEnCours())) {
        return false;
    }
    messagesEnAttente->boites_.push_back({texte, aide, erreur});
    return true;
}

void TmessagesFichier::Montre(bool reussi)
{
    if (messagesEnAttente != this) {
        return;
    }
    // Must come before any box is shown: AfficheErreur and AfficheMessage ask Attend first, and
    // would put the boxes back in the list instead of showing them. From here on new boxes show at
    // once, even if this object lives on.
    messagesEnAttente = nullptr;
    // The list is moved to a local so that showing a box, which may run other code, cannot change
    // it during the loop.
    std::vector<Boite> boites = std::move(boites_);
    boites_.clear();
    // With no box waiting, even a failure shows nothing here.
    if (boites.empty()) {
        return;
    }
    // A box that names the file already (a window that says what to do about its own file) shows
    // as it was written.
    const QString chemin = QDir::toNativeSeparators(nom_);
    const QString court = QFileInfo(nom_).fileName();
    const auto nommeDeja = [&](const QString& texte) {
        // A name of fewer than five characters, such as "data", could appear in a sentence by
        // chance, so only its full path counts as naming the file.
        return texte.contains(chemin) || (court.size() >= 5 && texte.contains(court));
    };
    const auto montre = [](const QString& texte, const Boite& b) {
        if (b.erreur) {
            AfficheErreur(texte, b.aide);
        } else {
            AfficheMessage(texte);
        }
    };
    // One box says why the file was refused, whatever the reader said on the way.
    QStringList textes;
    // The joined box has a single Help button: it gets the first topic other than 0 among the
    // boxes it replaces.
    int aide = 0;
    bool nommee = false;
    for (const Boite& b : boites) {
        if (nommeDeja(b.texte)) {
            montre(b.texte, b);
            nommee = true;
        } else if (reussi) {
            montre(TexteMessageFichier(nom_, action_, b.texte, false), b);
        } else {
            // Empty reasons and repeats are left out: "A", "A", "B" become the two lines "A" and
            // "B" of one box.
            if (!b.texte.trimmed().isEmpty() && !textes.contains(b.texte.trimmed())) {
                textes << b.texte.trimmed();
            }
            if (aide == 0) {
                aide = b.aide;
            }
        }
    }
    // When the only boxes named the file they have been shown already and no other follows. When
    // all were blank, a box still comes, with the heading and the advice but no reason.
    if (!reussi && (!textes.isEmpty() || !nommee)) {
        AfficheErreur(TexteMessageFichier(nom_, action_, textes.join(u'\n'), true), aide);
    }
}

QString PageAide(int contexte)
{
    if (repertoireAide.isEmpty()) {
        return {};
    }
    const QDir dossier(repertoireAide);
    const QString sommaire = dossier.filePath(QStringLiteral("index.html"));
    // The contents page stands for the whole help: without it the result is empty, even if the
    // page of the topic exists.
    if (!QFileInfo(sommaire).isFile()) {
        return {};
    }
    // Topic 12 looks for "12.html" and falls back on the contents page when there is none.
    if (contexte != 0) {
        const QString page = dossier.filePath(QString::number(contexte) + QLatin1String(".html"));
        if (QFileInfo(page).isFile()) {
            return page;
        }
    }
    return sommaire;
}

void AfficheAide(int contexte)
{
    const QString page = PageAide(contexte);
    if (page.isEmpty()) {
        AfficheMessage(texteAideAbsente);
    } else if (interfaceInstallee) {
        // Without an interface nothing is opened and nothing is written.
        interfaceInstallee->ouvreDocument(page);
    }
}

// ---- Folders

QString DossierSpecial(int csidl)
{
    QString chemin;
    switch (csidl) {
    case dossierDocuments:
        chemin = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        break;
    case dossierMusique:
        chemin = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
        break;
    case dossierVideos:
        chemin = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
        break;
    case dossierDonneesLocales:
        chemin = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        break;
    case dossierProgrammes:
        chemin = QStringLiteral("/usr/bin");
        break;
    case dossierImages:
        chemin = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        break;
    default:
        break;
    }
    // Unknown numbers and places the system cannot name end here, before the separator is added:
    // an empty path would otherwise become "/", the root.
    if (chemin.isEmpty()) {
        return {};
    }
    chemin = QDir::toNativeSeparators(chemin);
    if (!chemin.endsWith(separateur)) {
        chemin += separateur;
    }
    return chemin;
}

void AjouteBackslash(QString& chemin)
{
    // The size test keeps an empty path empty instead of turning it into the root.
    if (chemin.size() > 1 && !chemin.endsWith(separateur)) {
        chemin += separateur;
    }
}

void SupprimeBackslash(QString& chemin)
{
    // The size test keeps "/" whole; without its separator it would be empty.
    if (chemin.size() > 1 && chemin.endsWith(separateur)) {
        chemin.chop(1);
    }
}

QString CheminVirtualStore(const QString& nom)
{
    QString dossier = dossierProgramme;
    // Without the root: the copy mirrors the program's folder under the redirection folder.
    if (dossier.size() > 1 && dossier[1] == u':') {
        // Removes the drive and its separator, three characters: "C:\Prog\" becomes "Prog\".
        dossier.remove(0, 3);
    } else if (dossier.startsWith(separateur)) {
        dossier.remove(0, 1);
    }
    const QString local = DossierSpecial(dossierDonneesLocales);
    if (local.isEmpty()) {
        return nom;
    }
    // For a program in "/opt/tavinexo/" and local data in "/home/ana/.local/share/", the copy of
    // "a.ini" is sought at "/home/ana/.local/share/VirtualStore/opt/tavinexo/a.ini".
    const QString copie = local + QLatin1String("VirtualStore") + separateur + dossier + nom;
    return QFileInfo::exists(copie) ? copie : nom;
}

bool IsRepertoireInscriptible(const QString& dossier)
{
    if (dossier.isEmpty()) {
        return false;
    }
    QFile essai(QDir(dossier).filePath(QStringLiteral("chk.tmp")));
    // A file of that name left by someone else is neither emptied nor removed.
    const bool existait = essai.exists();
    // ReadWrite creates the file when it is missing and does not truncate one that exists.
    if (!essai.open(QIODevice::ReadWrite)) {
        return false;
    }
    essai.close();
    if (!existait) {
        essai.remove();
    }
    return true;
}

bool ChoisitRepertoire(QString& dossier)
{
    // Without an interface the answer is False and `dossier` is left as it was.
    return interfaceInstallee && interfaceInstallee->choisitRepertoire(dossier);
}

QString NomRepertoireTemporairePropre()
{
    QString nom = NomUtilisateurWindows();
    // A slash in the name would make a further folder level: "a/b" gives "Tavinexo-a_b".
    // EstRepertoireTemporairePropre compares with this result, so a change here also changes which
    // folder may be emptied.
    nom.replace(u'/', u'_');
    return nom.isEmpty() ? QStringLiteral("Tavinexo") : QStringLiteral("Tavinexo-") + nom;
}

bool EstDossierPrive(const QString& dossier)
{
    if (dossier.isEmpty()) {
        return false;
    }
    // lstat on the cleaned path: a link, even to a private folder of ours, could be turned to
    // another place by whoever planted it.
    struct stat etat {};
    // Cleaning also removes a final separator, with which lstat would follow a link and describe
    // its target.
    if (::lstat(QFile::encodeName(QDir::cleanPath(dossier)).constData(), &etat) != 0) {
        return false;
    }
    // All three must hold: a real folder, owned by the effective user, with no right for group or
    // others. Mode 0700 passes, 0750 does not.
    return S_ISDIR(etat.st_mode) && etat.st_uid == ::geteuid() && (etat.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

bool PrepareDossierPrive(const QString& dossier)
{
    if (dossier.isEmpty()) {
        return false;
    }
    const QString chemin = QDir::cleanPath(dossier);
    // Only the parents are made this way. The last folder is left to mkdir, which sets its rights
    // as it creates it.
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    // Made owner-only from the start: there is no moment when others could enter it.
    if (::mkdir(QFile::encodeName(chemin).constData(), S_IRWXU) != 0 && errno != EEXIST) {
        return false;
    }
    // Also reached when the folder existed already (EEXIST), so its type, owner and rights are
    // checked before it is accepted.
    return EstDossierPrive(chemin);
}

QString CreeDossierPriveUnique(const QString& prefixe)
{
    // mkdtemp requires the six X at the end and replaces them in this buffer, which must therefore
    // be writable. It creates the folder with rights for its owner only.
    QByteArray modele = QFile::encodeName(prefixe) + QByteArrayLiteral("XXXXXX");
    if (::mkdtemp(modele.data()) == nullptr) {
        return {};
    }
    return QFile::decodeName(modele);
}

void VideRepertoireTemporaire()
{
    // Nothing is deleted from a folder chosen by the user, nor when repertoireTemp is empty, as it
    // is after FinaliseTavutil.
    if (!EstRepertoireTemporairePropre(repertoireTemp)) {
        return;
    }
    namespace fs = std::filesystem;
    const fs::path dossier(QDir::cleanPath(repertoireTemp).toStdString());
    std::error_code erreur;
    if (!fs::exists(dossier, erreur)) {
        return;
    }
    // The folder is read afresh for each extension.
    for (const char* extension : {".bmp", ".wav", ".tw3", ".avi"}) {
        fs::directory_iterator fichier(dossier, erreur);
        // `erreur` belongs to the reading of the folder alone: it ends the loop and leads to the
        // message below. The calls inside the loop use their own codes so as not to stop it.
        for (; !erreur && fichier != fs::directory_iterator(); fichier.increment(erreur)) {
            const QString nom = QString::fromStdString(fichier->path().filename().string());
            if (!nom.endsWith(QLatin1String(extension), Qt::CaseInsensitive) || EstSauvegardeDocument(nom)) {
                continue;
            }
            std::error_code etat;
            // symlink_status does not follow links: a real folder named "x.avi" stays, while a
            // link to a folder is removed as a file, its target untouched.
            if (fs::is_directory(fichier->symlink_status(etat))) {
                continue;
            }
            // A file that cannot be deleted is passed over without a message, and the rest are
            // still tried.
            std::error_code suppression;
            fs::remove(fichier->path(), suppression);
        }
        if (erreur) {
            AfficheMessage(QStringLiteral("The temporary folder %1 cannot be emptied: it may be protected. "
                                          "Choose another temporary folder in Options.")
                               .arg(repertoireTemp));
            return;
        }
    }
}

QString NomUtilisateurWindows()
{
    // The first variable that is set and not empty wins, in this order.
    for (const char* variable : {"USER", "LOGNAME", "USERNAME"}) {
        const QString nom = qEnvironmentVariable(variable);
        if (!nom.isEmpty()) {
            return nom;
        }
    }
    return {};
}

// ---- Small helpers

bool OptionLigneCommande(QChar lettre, bool defaut, const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        // The first argument that matches decides, and later ones are not looked at. For the
        // letter G, "/g" and "/G+" give True, "/G-" and "/Graph" give False.
        if (argument.size() >= 2 && argument[0] == u'/' && argument[1].toUpper() == lettre.toUpper()) {
            return argument.size() == 2 || argument[2] == u'+';
        }
    }
    return defaut;
}

bool OptionLigneCommande(QChar lettre, bool defaut)
{
    // mid(1) drops the program's own name. Without an application object the list is empty and the
    // default is returned.
    const QStringList arguments =
        QCoreApplication::instance() ? QCoreApplication::arguments().mid(1) : QStringList();
    return OptionLigneCommande(lettre, defaut, arguments);
}

double SecondesDepuis(const QTime& t0, const QTime& maintenant)
{
    constexpr int msParJour = 24 * 3600 * 1000;
    int ms = t0.msecsTo(maintenant);
    // A negative difference means that midnight has passed: from 23:59:50 to 00:00:10 it is
    // -86,380,000 ms, and a day of 86,400,000 ms brings it to 20,000, so 20 s. Longer waits lose
    // their whole days.
    if (ms < 0) {
        ms += msParJour;
    }
    return ms / 1000.0;
}

double SecondesDepuis(const QTime& t0)
{
    return SecondesDepuis(t0, QTime::currentTime());
}

void FixeEchelleEcran(int pixelsParPouce)
{
    // Whole division: 144 pixels per inch still give 1, 192 give 2 and markers of 10, and 72 would
    // give 0, which max raises to 1.
    echelleEcran = std::max(1, pixelsParPouce / 96);
    tailleMarqueEcran = 5 * echelleEcran;
}

// ---- Start and end

void InitialiseTavutil(const QString& cheminProgramme)
{
    const QFileInfo programme(cheminProgramme.isEmpty() ? CheminProgrammeCourant() : cheminProgramme);
    dossierProgramme = QDir::toNativeSeparators(programme.absolutePath());
    // Must come before the lines below, which append names directly to this path.
    AjouteBackslash(dossierProgramme);
    repertoireExemples = dossierProgramme + QLatin1String("Exemples") + separateur;
    // The PDF takes the program's name up to its last dot: "Tavinexo.bin" gives "Tavinexo.pdf".
    fichierAide = dossierProgramme + programme.completeBaseName() + QLatin1String(".pdf");
    fichierAideFit = dossierProgramme + QLatin1String("Tavinexo-Fit.pdf");
    repertoireAide = dossierProgramme + QLatin1String("Aide") + separateur;

    repertoireDocuments = DossierSpecial(dossierDocuments) + QLatin1String("Tavinexo");
    repertoireVideo = DossierSpecial(dossierVideos);
    repertoireImages = DossierSpecial(dossierImages);
    repertoireSon = DossierSpecial(dossierMusique);
    repertoireProgrammes = DossierSpecial(dossierProgrammes);

    QDir().mkpath(repertoireDocuments);
    // Taken before the separator is added to repertoireDocuments; swapping the two lines would
    // give repertoireData a final separator. fichierIni, in contrast, needs it and comes after.
    repertoireData = repertoireDocuments;
    AjouteBackslash(repertoireDocuments);
    fichierIni = repertoireDocuments + QLatin1String("Tavinexo.ini");

    // Our own subfolder: the work files of this user never mix with other programs' files. It
    // holds the autosave of the document, so it must be this user's alone; when the one of the
    // usual name belongs to someone else or is open to others, a fresh one takes its place
    // quietly. Should that fail too, the frame asks for another folder at its first activation.
    QString systeme = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    if (systeme.isEmpty()) {
        systeme = QStringLiteral("/tmp");
    }
    QString propre = QDir::cleanPath(QDir(systeme).filePath(NomRepertoireTemporairePropre()));
    // Forgets the replacement of an earlier start, which would otherwise still count as ours to
    // empty.
    temporaireDeRechange.clear();
    if (!PrepareDossierPrive(propre)) {
        const QString rechange = CreeDossierPriveUnique(propre + u'-');
        if (!rechange.isEmpty()) {
            // Remembered so that VideRepertoireTemporaire accepts this folder, whose name differs
            // from the usual one. It is stored cleaned, the form in which it is compared.
            propre = temporaireDeRechange = QDir::cleanPath(rechange);
        }
    }
    repertoireTemp = QDir::toNativeSeparators(propre);
    AjouteBackslash(repertoireTemp);
    repertoireTempDefaut = repertoireTemp;

    nomUtilisateur = NomUtilisateurWindows();

    precisionGlobale = 4;
    incrementAuto = false;
    avecReticule = true;
    avecTableauValeurs = true;
    avecOptionsXY = true;
    avecGraduationPi = false;
    ligneRappelCourante = lrEquivalence;
    ligneRappelTangente = lrEquivalence;
    listeAcquisition.Clear();
    texteModelisation.clear();
    // The windowed program sets the scale from the screen once it knows it.
    FixeEchelleEcran(96);
}

void FinaliseTavutil()
{
    listeAcquisition.Clear();
    texteModelisation.clear();
    // A new folder or path global must be added to this list too, or it keeps its value after the
    // end.
    for (QString* texte :
         {&repertoireExemples, &fichierAide, &fichierAideFit, &repertoireAide, &repertoireDocuments,
          &repertoireData, &fichierIni, &repertoireVideo, &repertoireImages, &repertoireSon,
          &repertoireProgrammes, &repertoireTemp, &repertoireTempDefaut, &nomUtilisateur, &dossierProgramme,
          &temporaireDeRechange}) {
        texte->clear();
    }
}

// ---- Sorted list

int TlisteTriee::Position(const QString& texte) const
{
    // The binary search relies on the list being sorted by this same comparison without case. In
    // "Alpha", "gamma", both "Beta" and "GAMMA" give 1, so callers must compare the entry found
    // there; a text after all the others gives Count().
    const auto it =
        std::lower_bound(textes_.cbegin(), textes_.cend(), texte, [](const QString& a, const QString& b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
    return static_cast<int>(it - textes_.cbegin());
}

int TlisteTriee::Add(const QString& texte)
{
    const int i = Position(texte);
    // The range test comes first because Position may point past the last entry. The spelling
    // added first is kept: adding "ALPHA" after "Alpha" changes nothing.
    if (i < Count() && textes_[i].compare(texte, Qt::CaseInsensitive) == 0) {
        return i;
    }
    // Inserting at this place keeps the order, and moves up by one the index of each entry after
    // it.
    textes_.insert(i, texte);
    return i;
}

int TlisteTriee::IndexOf(const QString& texte) const
{
    const int i = Position(texte);
    return i < Count() && textes_[i].compare(texte, Qt::CaseInsensitive) == 0 ? i : -1;
}

void TlisteTriee::Delete(int index)
{
    // An index out of range is ignored, so the -1 of IndexOf for a missing text can be passed
    // directly.
    if (index >= 0 && index < Count()) {
        textes_.removeAt(index);
    }
}
