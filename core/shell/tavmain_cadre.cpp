#include "shell/tavmain_cadre.h"

#include "io/tw3.h"
#include "io/tw3_fenetres.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "model/compile_pages.h"
#include "model/compile_parseur.h"
#include "model/compile_recalcul.h"
#include "reglages/options.h"
#include "reglages/tavmain_etat.h"
#include "util/erreurs.h"
#include "util/inifile.h"
#include "util/tavutil_messages.h"

#include "io/tw3_ecriture.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

const QString titreCadre = QStringLiteral("Tavinexo Windows");

QString TexteFichierAbsent(const QString& nom)
{
    return QStringLiteral("File not found") + QStringLiteral(" : ") + nom;
}

// The document's own file: the one it was read from or last saved to.
bool EstFichierDocument(const QString& nom)
{
    if (NomFichierData.isEmpty())
        return false;
    const QFileInfo fichier(nom);
    const QFileInfo document(NomFichierData);
    return fichier.absoluteFilePath() == document.absoluteFilePath() ||
           (fichier.exists() && fichier.canonicalFilePath() == document.canonicalFilePath());
}

// Every page's row count as the last saved state.
void NotePointsSauves()
{
    for (int p = 1; p <= NbrePages; ++p) {
        if (tabPages[p])
            tabPages[p]->NbrePointsSauves = tabPages[p]->nmes();
    }
}

TcadreDocument* cadreDocument = nullptr;

// What the windows kept of the document being replaced.
void VideVueDocument()
{
    if (auto* memoire = dynamic_cast<TvueDocumentMemoire*>(&VueDocument()))
        memoire->Vide();
}

} // namespace

// The document an open replaces, until the file is read.
struct TdocumentRemplace {
    QTemporaryDir dossier;
    // The native writer's copy.
    QString fichier;
    // What the copy does not hold, or holds otherwise.
    QString nom;
    QString titre;
    bool modifie = false;
    TmodeAcquisition mode = acqClavier;
    int page = 0;
    bool grandeursDevant = false;
    // Each page's picture or film as named (the copy keeps the name without its folder).
    std::vector<QString> images;
    // Each page's values to the last bit: the copy holds fifteen digits.
    int grandeurs = 0;
    std::vector<std::array<TVecteur, 128>> valeurs;
    std::vector<TableauGrandeur> constantes;
};

// The autosave's writer: the documents taken for it are stored by a thread of its own, the
// newest only when several wait, so that no action of the user waits for the disk. The last one
// taken is stored before the program ends.
class TsauvegardeFond {
public:
    ~TsauvegardeFond()
    {
        {
            const std::lock_guard verrou(mutex_);
            arret_ = true;
        }
        travail_.notify_all();
        if (fil_.joinable())
            fil_.join();
    }

    // False when no thread could be had: the caller stores it.
    bool Soumet(std::unique_ptr<TinstantaneTw3>& instantane)
    {
        const std::lock_guard verrou(mutex_);
        if (!fil_.joinable()) {
            try {
                fil_ = std::thread([this] { Travaille(); });
            } catch (const std::system_error&) {
                return false;
            }
        }
        attente_ = std::move(instantane);
        travail_.notify_all();
        return true;
    }

    void Attend()
    {
        std::unique_lock verrou(mutex_);
        fini_.wait(verrou, [this] { return !attente_ && !enCours_; });
    }

    // A store failed since the last call.
    bool Echec() { return echec_.exchange(false); }

private:
    void Travaille()
    {
        std::unique_lock verrou(mutex_);
        for (;;) {
            travail_.wait(verrou, [this] { return arret_ || attente_; });
            if (!attente_)
                return;
            std::unique_ptr<TinstantaneTw3> instantane = std::move(attente_);
            enCours_ = true;
            verrou.unlock();
            if (!EcritInstantaneTw3(*instantane))
                echec_ = true;
            instantane.reset();
            verrou.lock();
            enCours_ = false;
            fini_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable travail_, fini_;
    std::unique_ptr<TinstantaneTw3> attente_;
    bool enCours_ = false;
    bool arret_ = false;
    std::atomic<bool> echec_ = false;
    std::thread fil_;
};

TcadreDocument::TcadreDocument()
{
    if (cadreDocument == nullptr)
        cadreDocument = this;
}

TcadreDocument::~TcadreDocument()
{
    if (cadreDocument == this)
        cadreDocument = nullptr;
}

TcadreDocument* CadreDocument()
{
    return cadreDocument;
}

// ---- Replacing the document

bool TcadreDocument::VerifSauve()
{
    OuvreFenetresDocument();
    return VerifSauveFermeture();
}

bool TcadreDocument::VerifSauveFermeture()
{
    if (!AccepteRemplacement())
        return false;
    PrepareNouveauDocument();
    return true;
}

bool TcadreDocument::AccepteRemplacement()
{
    if (pageCourante > 0 && modifDonnees) {
        const QString texte =
            QStringLiteral("Save ") + (NomFichierData.isEmpty() ? QStringLiteral("data")
                                                                : QStringLiteral("modifications de ") +
                                                                      QFileInfo(NomFichierData).fileName());
        switch (QuestionSauve(texte)) {
        case TreponseSauve::annule:
            return false;
        case TreponseSauve::oui:
            // A save that did not happen (its dialog cancelled, the file not written) keeps the
            // document: replacing it would lose what the user asked to keep.
            if (!(NomFichierData.isEmpty() ? EnregistreSous() : Enregistre()))
                return false;
            break;
        case TreponseSauve::non:
            break;
        }
    }
    return true;
}

void TcadreDocument::PrepareNouveauDocument()
{
    FixeTitre(QStringLiteral("Tavinexo"));
    dispositionDocument = false;
    EnvoieMajDirect(FenetreGrandeurs(), MajDebutFichier);
    EnvoieMajDirect(FenetreGrapheVariab(), MajDebutFichier);
    FermeFenetresDependantes();
    RazDocument();
    VideVueDocument();
    PompeMessages();
}

void TcadreDocument::FichierAbsent(const QString& nom)
{
    // The document open meanwhile stays as it is, its name and its place among the recent files
    // included: only the missing name goes.
    erreurFichier = TexteFichierAbsent(nom);
    RetireFichierRecent(nom);
    AfficheErreur(erreurFichier, 0);
}

bool TcadreDocument::LitFichier(const QString& FileName, bool verif, bool isPasco)
{
    return Ouvre(FileName, verif, FormatOuverture(FileName, isPasco), isPasco);
}

bool TcadreDocument::LitFichierFormat(const QString& FileName, TformatFichier format)
{
    return Ouvre(FileName, true, format, false);
}

bool TcadreDocument::Ouvre(const QString& FileName, bool verif, TformatFichier format, bool isPasco)
{
    if (!QFileInfo(FileName).isFile()) {
        FichierAbsent(FileName);
        return false;
    }
    if (verif) {
        OuvreFenetresDocument();
        if (!AccepteRemplacement())
            return false;
    }
    // Kept until the file is read: a refused file gives the document back.
    const std::unique_ptr<TdocumentRemplace> garde = GardeDocument();
    PrepareNouveauDocument();
    PrepareLecture(FileName);
    const bool pris = LitSelonFormat(format, TusageLecteur::ouverture, FileName, isPasco);
    // An acquisition window that took its file may wait for the user before it builds the
    // document: the open then ends on an empty document, with no refusal.
    const bool parFenetre =
        format == TformatFichier::video || format == TformatFichier::son || format == TformatFichier::image;
    const bool lu = pris && (!parFenetre || pageCourante > 0);
    if (!pris && garde && RestaureDocument(*garde, FileName)) {
        Attente(false);
        return false;
    }
    if (!lu && NbrePages > 0) {
        // What a reader left before it failed is no document: the open ends on an empty one.
        RazDocument();
        VideVueDocument();
    }
    FinOuvertureFichier(lu);
    if (lu) {
        SansNomSiSauvegarde(FileName);
        EnvoieMajDirect(FenetreGrapheVariab(), MajFinFichier);
    }
    Attente(false);
    return lu;
}

void TcadreDocument::PrepareLecture(const QString& nom)
{
    ResetConfig();
    OuvreFenetresDocument();
    // The graph window hears of the read straight from the frame: it paints nothing from the
    // start of the read until its end.
    EnvoieMajDirect(FenetreGrapheVariab(), MajDebutFichier);
    modeAcquisition = acqFichier;
    Attente(true);
    NomFichierData = nom;
    erreurCompilation = false;
    erreurFichier.clear();
}

std::unique_ptr<TdocumentRemplace> TcadreDocument::GardeDocument()
{
    if (pageCourante <= 0 || NbrePages <= 0)
        return nullptr;
    auto garde = std::make_unique<TdocumentRemplace>();
    if (!garde->dossier.isValid())
        return nullptr;
    garde->fichier = garde->dossier.filePath(QStringLiteral("document.tw3"));
    try {
        if (!EcritFichierTw3(garde->fichier, TmodeEcritureTw3::copie))
            return nullptr;
    } catch (const std::exception&) {
        // A copy that cannot be made leaves the open as it was without one.
        return nullptr;
    }
    garde->nom = NomFichierData;
    garde->titre = Titre();
    garde->modifie = modifDonnees;
    garde->mode = modeAcquisition;
    garde->page = pageCourante;
    garde->grandeursDevant = GrandeursDevant();
    garde->grandeurs = NbreGrandeurs;
    for (int p = 1; p <= NbrePages; ++p) {
        const Tpage* page = tabPages[p].get();
        garde->images.push_back(page ? page->FNomFichierBitMap : QString());
        garde->valeurs.push_back(page ? page->ValeurVar : std::array<TVecteur, 128>{});
        garde->constantes.push_back(page ? page->ValeurConst : TableauGrandeur{});
    }
    return garde;
}

bool TcadreDocument::RestaureDocument(const TdocumentRemplace& garde, const QString& refuse)
{
    const QString erreur = erreurFichier;
    // What the reader left before it failed goes, with the windows it opened.
    PrepareNouveauDocument();
    PrepareLecture(garde.fichier);
    bool lu = false;
    try {
        lu = LitFichierTw3();
    } catch (const std::exception&) {
        lu = false;
    }
    if (!lu || NbrePages != static_cast<int>(garde.images.size())) {
        if (NbrePages > 0) {
            RazDocument();
            VideVueDocument();
        }
        NomFichierData = refuse;
        erreurFichier = erreur;
        return false;
    }
    // The values to the last bit, before any window shows them.
    if (NbreGrandeurs == garde.grandeurs)
        for (int p = 1; p <= NbrePages; ++p) {
            Tpage* page = tabPages[p].get();
            const auto k = static_cast<std::size_t>(p - 1);
            if (page == nullptr)
                continue;
            for (std::size_t g = 0; g < page->ValeurVar.size(); ++g)
                if (page->ValeurVar[g].size() == garde.valeurs[k][g].size())
                    page->ValeurVar[g] = garde.valeurs[k][g];
            page->ValeurConst = garde.constantes[k];
        }
    // The refused file leaves the recent files; the document back keeps its place there.
    RetireFichierRecent(refuse);
    FinOuverture(true, &garde);
    // Nothing tells that the document came back from the copy.
    NomFichierData = garde.nom;
    modeAcquisition = garde.mode;
    for (int p = 1; p <= NbrePages; ++p)
        if (tabPages[p])
            tabPages[p]->setNomFichierBitMap(garde.images[static_cast<std::size_t>(p - 1)]);
    if (garde.page > 1 && garde.page <= NbrePages)
        ChangePageCourante(garde.page);
    FixeTitre(garde.titre);
    modifDonnees = garde.modifie;
    if (!erreur.isEmpty())
        AfficheErreur(erreur, 0);
    return true;
}

void TcadreDocument::SansNomSiSauvegarde(const QString& nom)
{
    const QFileInfo lu(nom);
    const QFileInfo sauvegarde(nomFichierSauvegarde);
    if (nomFichierSauvegarde.isEmpty() || !lu.exists() || lu.canonicalFilePath() != sauvegarde.canonicalFilePath())
        return;
    // The autosave file, whatever road opened it, is no document of the user's: a save asks for
    // a name rather than write into the file the next autosave overwrites.
    NomFichierData.clear();
    modifDonnees = true;
    FixeTitreDocument();
}

void TcadreDocument::FixeTitreDocument()
{
    // The caption names the document; an unnamed one (handed over, read back from the autosave)
    // gets none.
    FixeTitre(NomFichierData.isEmpty()
                  ? titreCadre
                  : titreCadre + QStringLiteral(" [") + NomFichierData + QLatin1Char(']'));
}

void TcadreDocument::FinOuvertureFichier(bool LectureOK)
{
    FinOuverture(LectureOK, nullptr);
}

void TcadreDocument::FinOuverture(bool LectureOK, const TdocumentRemplace* rendu)
{
    lectureEnCours = false;
    ajoutEnCours = false;
    modifDonnees = false;
    if (LectureOK) {
        bool actives = false;
        for (int p = 1; p <= NbrePages; ++p)
            actives = actives || (tabPages[p] && tabPages[p]->Active);
        if (!actives && NbrePages > 0 && tabPages[1])
            tabPages[1]->Active = true;
        if (rendu == nullptr)
            AjouteFichierRecent(NomFichierData);
        FixeTitreDocument();
        NotePointsSauves();
    } else {
        RetireFichierRecent(NomFichierData);
        NomFichierData.clear();
        if (!erreurFichier.isEmpty())
            AfficheErreur(erreurFichier, 0);
        FixeTitre(titreCadre);
        MinimiseFenetres();
    }
    pageCourante = NbrePages == 0 ? 0 : 1;
    // A document just read from its file is stored there as it is: an autosave has nothing to
    // add until it changes. One made from elsewhere (handed over, a sound excerpt) has no file.
    if (LectureOK && rendu == nullptr && !NomFichierData.isEmpty())
        NoteDocumentSauve();
    if (NbrePages > 0 && ModelePagesIndependantes && tabPages[1] && !tabPages[1]->TexteModeleP.isEmpty()) {
        RecupereParam = true;
        texteModelisation = tabPages[1]->TexteModeleP;
    }
    EnvoieMaj(MajFinFichier);
    NbreGrandeursSauvees = NbreGrandeurs;
    UpdateMenuItems();
    // A document given back comes with the window it was seen in.
    if (LectureOK)
        MontreFenetreDocument(rendu ? rendu->grandeursDevant : erreurCompilation || NbreVariab < 2);
}

// ---- Extending the document

bool TcadreDocument::FusionneFichier(const QString& NomFichier)
{
    const int courante = pageCourante;
    erreurFichier.clear();
    // A name without extension is merged as the native document it most likely is, under the
    // name chosen (the file exists under that name, not with ".TW3" added).
    const bool fusionne = LitSelonFormat(FormatFusion(NomFichier), TusageLecteur::fusion, NomFichier, false);
    if (!fusionne && !erreurFichier.isEmpty())
        AfficheErreur(erreurFichier, 0);
    for (int p = courante + 1; p <= NbrePages; ++p) {
        if (tabPages[p])
            RecalculP(*tabPages[p]);
    }
    return fusionne;
}

void TcadreDocument::FusionneFichiers(const QStringList& noms)
{
    // A merge cancelled in its dialog changes nothing.
    if (noms.isEmpty())
        return;
    Attente(true);
    ajoutEnCours = true;
    // The windows draw again whatever way the merge ends.
    struct FinAjout {
        ~FinAjout() { ajoutEnCours = false; }
    } finAjout;
    // Only a file merged changes the document.
    bool fusionne = false;
    for (const QString& nom : noms)
        fusionne = FusionneFichier(nom) || fusionne;
    EnvoieMaj(MajFinFichier);
    Attente(false);
    if (fusionne)
        modifDonnees = true;
}

void TcadreDocument::ImporteCalculs(const QString& nom)
{
    if (pageCourante > 0) {
        try {
            ImporteCalculsTw3(nom);
        } catch (const EErreur& e) {
            AfficheErreur(e.message(), 0);
        } catch (const std::bad_alloc&) {
            AfficheErreur(QStringLiteral("File read error"), 0);
        }
        return;
    }
    if (!QFileInfo(nom).isFile()) {
        FichierAbsent(nom);
        return;
    }
    NomFichierData = nom;
    erreurFichier.clear();
    const bool lu = LitSelonFormat(TformatFichier::tw3, TusageLecteur::ouverture, nom, false);
    FinOuvertureFichier(lu);
    if (lu)
        SansNomSiSauvegarde(nom);
}

// ---- Storing the document

bool TcadreDocument::Enregistre()
{
    if (pageCourante == 0)
        return false;
    if (NomFichierData.isEmpty())
        return EnregistreSous();
    const TchoixEcriture choix = ChoixEnregistrement(NomFichierData);
    // A document read from another kind of file is written beside it under another name: a file
    // already there is someone else's until the user says otherwise.
    if (!EstFichierDocument(choix.nom) && !ConfirmeRemplacement(choix.nom))
        return false;
    if (!EcritFichierFormat(choix.format, choix.nom))
        // Not written: the document keeps its name and still counts as modified.
        return false;
    NomFichierData = choix.nom;
    AjouteFichierRecent(NomFichierData);
    modifDonnees = false;
    NoteDocumentSauve();
    return true;
}

bool TcadreDocument::EnregistreFichier(TformatEcriture filtre, const QString& nom)
{
    const TchoixEcriture choix = ChoixEnregistrementSous(filtre, nom);
    // The file written may not be the one the dialog showed (its extension follows the format):
    // the question is asked here, once, about the file replaced.
    if (!ConfirmeRemplacement(choix.nom))
        return false;
    if (!EcritFichierFormat(choix.format, choix.nom))
        return false;
    if (choix.format == TformatEcriture::tw3) {
        AjouteFichierRecent(choix.nom);
        NomFichierData = choix.nom;
        FixeTitreDocument();
    }
    return true;
}

void TcadreDocument::RecupereSauvegarde()
{
    OuvreFenetresDocument();
    AttendSauvegarde();
    PrepareNouveauDocument();
    NomFichierData = nomFichierSauvegarde;
    erreurFichier.clear();
    bool lu = false;
    if (QFileInfo(nomFichierSauvegarde).isFile())
        lu = LitSelonFormat(TformatFichier::tw3, TusageLecteur::ouverture, nomFichierSauvegarde, false);
    else
        erreurFichier = TexteFichierAbsent(nomFichierSauvegarde);
    FinOuvertureFichier(lu);
    // The document read back has no name: a save asks for one.
    NomFichierData.clear();
    modifDonnees = true;
    FixeTitreDocument();
}

void TcadreDocument::NouvelleSimulation()
{
    NomFichierData.clear();
    modeAcquisition = acqSimulation;
    ordreSpline = 3;
    ordreLissage = 2;
    AjoutePage();
    ResetConfig();
    const TcodeGrandeur t = AjouteGrandeurExp(QStringLiteral("t"), Variable);
    if (t != grandeurInconnue)
        tabGrandeurs[t]->AffecteNomUnite(QStringLiteral("s"));
    OuvreFenetresDocument();
    MontreFenetreDocument(true);
    UpdateMenuItems();
    EnvoieMajDirect(FenetreGrandeurs(), MajFinFichier);
}

// ---- Autosave

double TcadreDocument::Maintenant() const
{
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 86'400'000.0;
}

bool TcadreDocument::EcritCopie(const QString& nom)
{
    std::unique_ptr<TinstantaneTw3> instantane = InstantaneTw3(nom);
    if (!instantane)
        return false;
    if (!sauvegardeFond_)
        sauvegardeFond_ = std::make_unique<TsauvegardeFond>();
    return sauvegardeFond_->Soumet(instantane) || EcritInstantaneTw3(*instantane);
}

void TcadreDocument::NoteDocumentSauve()
{
    revisionSauvee_ = modifDonnees.Revision();
    memoSauve_ = VueDocument().LignesMemo();
}

bool TcadreDocument::DocumentChangeDepuisSauvegarde() const
{
    return modifDonnees.Revision() != revisionSauvee_ || VueDocument().LignesMemo() != memoSauve_;
}

void TcadreDocument::AttendSauvegarde()
{
    if (sauvegardeFond_)
        sauvegardeFond_->Attend();
}

void TcadreDocument::SauveEtatCourant()
{
    if (pageCourante == 0 || lectureEnCours || !sauvegardeActive || nomFichierSauvegarde.isEmpty())
        return;
    try {
        // Nothing changed since the document was last stored whole, by an autosave or in its own
        // file: there is nothing to write again.
        const bool echec = sauvegardeFond_ && sauvegardeFond_->Echec();
        if (DocumentChangeDepuisSauvegarde() || echec) {
            // A copy: the document still counts as modified until the user saves it, so that the
            // close still offers to save what otherwise would live only in the temporary folder.
            if (!EcritCopie(nomFichierSauvegarde))
                return;
            NoteDocumentSauve();
        }
        HeureSauvegarde = Maintenant();
        NbreGrandeursSauvees = NbreGrandeurs;
        NotePointsSauves();
    } catch (...) {
        // The bookkeeping stays: the rules fire again at the next occasion.
    }
}

void TcadreDocument::VerifSauvegarde()
{
    if (Maintenant() - HeureSauvegarde > dixMinutes)
        SauveEtatCourant();
}

void TcadreDocument::VerifSauvegardeGrandeurs()
{
    if (NbreGrandeurs > NbreGrandeursSauvees)
        SauveEtatCourant();
}

void TcadreDocument::VerifSauvegardeLignes(const Tpage& page)
{
    if (page.nmes() > page.NbrePointsSauves + 8)
        SauveEtatCourant();
}

// ---- Examples

std::vector<Texemple> LitExemples(const QString& repertoire)
{
    const QString fichier = QDir(repertoire).filePath(QStringLiteral("Exemples.ini"));
    if (!QFileInfo(fichier).isFile())
        return {};
    std::vector<Texemple> exemples;
    try {
        const TfichierIni ini(fichier);
        for (int i = 0; i < nbreExemples; ++i) {
            const QString section = QString::number(i);
            exemples.push_back({ini.ReadString(section, QStringLiteral("Name"), QString()),
                                ini.ReadString(section, QStringLiteral("Texte"), QString())});
        }
    } catch (...) {
        return {};
    }
    return exemples;
}
