#include "shell/tavmain_cadre.h"

#include "io/csv.h"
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
#include "util/pages_larges.h"
#include "util/tavutil_messages.h"
#include "util/travail_long.h"

#include "io/tw3_ecriture.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace {

const QString titreCadre = QStringLiteral("Tavinexo");

QString TexteFichierAbsent(const QString& nom)
{
    return TexteMessageFichier(nom, TactionFichier::ouverture, texteFichierAbsent, true);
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

// What a page of the document an open replaces holds, slot by slot as the document had them:
// the values to the last bit (the native copy holds fifteen digits) and the rows the copy leaves
// out (an empty last row being typed into).
struct TpageGardee {
    int lignes = 0;
    QString image; // the picture or film as named (the copy keeps the name without its folder)
    std::array<TVecteur, 128> valeurs;      // the page's own, taken as the document is emptied
    std::array<TVecteur, 128> incertitudes; // empty: the column had no storage
    std::array<QStringList, 128> textes;
    TableauGrandeur constantes{};
    TableauGrandeur incertConstantes{};
    std::array<QString, 128> textesConstantes;
    TtableauBorne<TableauParam, ParamNormal, ParamDiff2> parametres;
    TableauParam incertParametres{}, incert95Parametres{};
    TMatriceParam covariance;
};

// The document an open replaces, until the file is read.
struct TdocumentRemplace {
    QTemporaryDir dossier;
    // The native writer's copy: taken in memory, and stored there only when the document comes
    // back. Formatting and writing a long recording at every open cost the open more than reading
    // the new file.
    QString fichier;
    std::unique_ptr<TinstantaneTw3> instantane;
    // What the copy does not hold, or holds otherwise.
    QString nom;
    QString titre;
    bool modifie = false;
    std::optional<TempreinteDocument> empreinte;
    std::optional<TempreinteDocument> empreinteLue;
    TmodeAcquisition mode = acqClavier;
    int page = 0;
    bool grandeursDevant = false;
    // The quantities by slot, and the parameters by number, each known by its name and kind: the
    // copy read back may put them in other slots (a calculated quantity among the variables).
    std::vector<std::pair<QString, TgenreGrandeur>> grandeurs;
    TtableauBorne<QString, 1, NbreMaxParam> nomsParametres, nomsParametresGlb;
    TtableauBorne<double, 1, NbreMaxParam> valeursGlb{}, incertGlb{}, incert95Glb{};
    std::vector<TpageGardee> pages;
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
            // The copy and the lines made from it go back to the system: the program does not
            // keep a document's worth of memory for the next autosave.
            RendMemoireLibre();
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

namespace {

// The slot of the copy read back that holds the quantity kept in slot g, by its name and kind.
TcodeGrandeur SlotRendu(const TdocumentRemplace& garde, std::size_t g)
{
    const auto& [nom, genre] = garde.grandeurs[g];
    const TcodeGrandeur k = IndexGrandeur(nom);
    if (k == grandeurInconnue || k >= NbreMaxGrandeurs || tabGrandeurs[k]->genreG != genre)
        return grandeurInconnue;
    return k;
}

// The number the copy read back gives the parameter kept as `nom`; 0 when it has none.
int NumeroRendu(TgenreGrandeur genre, const QString& nom)
{
    if (nom.isEmpty())
        return 0;
    for (int k = 1; k <= NbreMaxParam; ++k)
        if (const Tgrandeur* p = tabParametres[genre][k]; p && p->nom == nom)
            return k;
    return 0;
}

// Each value the page held goes back into the slot its quantity holds now.
void RendPage(const TdocumentRemplace& garde, const TpageGardee& gardee, Tpage& page)
{
    if (page.nmes() != gardee.lignes)
        page.EcritNmes(gardee.lignes);
    for (std::size_t g = 0; g < garde.grandeurs.size(); ++g) {
        const TcodeGrandeur k = SlotRendu(garde, g);
        if (k == grandeurInconnue)
            continue;
        if (garde.grandeurs[g].second == Variable) {
            TVecteur& valeurs = page.ValeurVar[k];
            const TVecteur& gardees = gardee.valeurs[g];
            std::copy_n(gardees.begin(), std::min(valeurs.size(), gardees.size()), valeurs.begin());
            TcolonneDifferee& incertitudes = page.IncertVar[k];
            const TVecteur& incertGardees = gardee.incertitudes[g];
            for (std::size_t i = 0; i < std::min(incertitudes.size(), incertGardees.size()); ++i)
                incertitudes.Ecrit(i, incertGardees[i]);
            page.FTexteVar[k] = gardee.textes[g];
        } else {
            page.ValeurConst[k] = gardee.constantes[g];
            page.IncertConst[k] = gardee.incertConstantes[g];
            page.TexteConst[k] = gardee.textesConstantes[g];
        }
    }
    for (int k = 1; k <= NbreMaxParam; ++k) {
        const int r = NumeroRendu(ParamNormal, garde.nomsParametres[k]);
        if (r == 0)
            continue;
        for (TgenreGrandeur genre : {ParamNormal, ParamDiff1, ParamDiff2})
            page.ValeurParam[genre][r] = gardee.parametres[genre][k];
        page.incertParam[r] = gardee.incertParametres[k];
        page.incert95Param[r] = gardee.incert95Parametres[k];
        for (int j = 1; j <= NbreMaxParam; ++j)
            if (const int s = NumeroRendu(ParamNormal, garde.nomsParametres[j]); s > 0)
                page.CovarianceParam[r][s] = gardee.covariance[k][j];
    }
}

} // namespace

TcadreDocument::TcadreDocument()
{
    if (cadreDocument == nullptr)
        cadreDocument = this;
}

TcadreDocument::~TcadreDocument()
{
    if (!sauvegardePropre_.isEmpty()) {
        // The thread stores what it was handed before it ends: only then is the file gone for good.
        sauvegardeFond_.reset();
        QFile::remove(sauvegardePropre_);
    }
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

bool TcadreDocument::ChangementsNonSauves()
{
    if (pageCourante <= 0)
        return false;
    // Typed and not applied yet: a save applies it and keeps it.
    if (SaisiesEnAttente())
        return true;
    // One saved is compared with what was written: a road that forgot the flag is caught, and a
    // change undone by hand (an option set back) asks nothing.
    if (empreinteSauvee_) {
        const std::optional<TempreinteDocument> maintenant = EmpreinteDocument();
        if (!maintenant)
            return true;
        const bool change = *maintenant != *empreinteSauvee_;
        if (change)
            modifDonnees = true;
        return change;
    }
    // One not saved since it was read follows its flag, which a look at it never sets, but a
    // view its windows keep (a zoom) would change what was read: the digest of the read only
    // takes away the question of a change undone by hand (a value typed back as it was).
    if (!modifDonnees)
        return false;
    if (!empreinteLue_)
        return true;
    const std::optional<TempreinteDocument> maintenant = EmpreinteDocument();
    return !maintenant || *maintenant != *empreinteLue_;
}

void TcadreDocument::NoteEmpreinteSauvee(const TchoixEcriture& ecrit)
{
    // A native file's save summed what it wrote: a second pass over a long recording would cost
    // the save a good part of its time again.
    std::optional<TempreinteDocument> ecrite =
        PrendEmpreinteEcrite(ecrit.format == TformatEcriture::tw3 ? NomFichierTw3(ecrit.nom) : QString());
    if (pageCourante <= 0)
        empreinteSauvee_.reset();
    else
        empreinteSauvee_ = ecrite ? std::move(ecrite) : EmpreinteDocument();
}

bool TcadreDocument::AccepteRemplacement()
{
    if (!AccepteAbandonMesures())
        return false;
    if (ChangementsNonSauves()) {
        const QString texte = NomFichierData.isEmpty()
                                  ? QStringLiteral("Save the data?")
                                  : QStringLiteral("Save the changes to %1?")
                                        .arg(QFileInfo(ChoixEnregistrement(NomFichierData).nom).fileName());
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
    PrepareNouveauDocument(nullptr);
}

void TcadreDocument::PrepareNouveauDocument(TdocumentRemplace* garde)
{
    // The autosave still waiting for a pause holds the document going: it is taken before it
    // goes (a close, another document) and before its columns are handed to the kept copy, and
    // its thread stores it before the program ends.
    SauveEtatEnAttente();
    empreinteSauvee_.reset();
    empreinteLue_.reset();
    FixeTitre(QStringLiteral("Tavinexo"));
    dispositionDocument = false;
    EnvoieMajDirect(FenetreGrandeurs(), MajDebutFichier);
    EnvoieMajDirect(FenetreGrapheVariab(), MajDebutFichier);
    FermeFenetresDependantes();
    // The columns of the pages go to the document kept, rather than a copy of them: nothing reads
    // the pages between here and their end. Moved, not copied, their rows stay where the kept
    // copy of the document reads them.
    if (garde != nullptr)
        for (int p = 1; p <= NbrePages && static_cast<std::size_t>(p) <= garde->pages.size(); ++p)
            if (tabPages[p])
                garde->pages[static_cast<std::size_t>(p - 1)].valeurs.swap(tabPages[p]->ValeurVar);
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
    // The run-export choice of the Open dialog narrows what the dialog lists: a file that begins
    // as no such export is read by what it holds, as with any other choice.
    const bool pasco = isPasco && EstExportPasco(FileName);
    return Ouvre(FileName, verif, FormatOuverture(FileName, pasco), pasco);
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
    // The columns of the document replaced, and the copy kept of it, serve the one read.
    const TreemploiBlocsLongs reemploi;
    if (verif) {
        OuvreFenetresDocument();
        if (!AccepteRemplacement())
            return false;
    }
    // Kept until the file is read: a refused file gives the document back.
    std::unique_ptr<TdocumentRemplace> garde = GardeDocument();
    // What the reader has to say comes once the document the user is left with shows.
    TmessagesFichier messages(FileName, TactionFichier::ouverture);
    PrepareNouveauDocument(garde.get());
    // From here to the end of the open the windows answer: the menus open, what would change the
    // document waits for the end.
    const TtravailLong travail;
    PrepareLecture(FileName);
    const bool pris = LitSelonFormat(format, TusageLecteur::ouverture, FileName, isPasco);
    // An acquisition window that took its file may wait for the user before it builds the
    // document: the open then ends on an empty document, with no refusal.
    const bool parFenetre =
        format == TformatFichier::video || format == TformatFichier::son || format == TformatFichier::image;
    const bool lu = pris && (!parFenetre || pageCourante > 0);
    if (!pris && garde && RestaureDocument(*garde, FileName)) {
        Attente(false);
        messages.Montre(false);
        return false;
    }
    // Nothing gives the document replaced back from here: its columns, freed while the open
    // goes on, become the room the new document's calculated columns ask for, rather than
    // fresh memory the system clears page by page.
    garde.reset();
    if (!lu && NbrePages > 0) {
        // What a reader left before it failed is no document: the open ends on an empty one.
        RazDocument();
        VideVueDocument();
    }
    empreinteLueDifferee_ = true;
    FinOuvertureFichier(lu);
    if (lu) {
        SansNomSiSauvegarde(FileName);
        EnvoieMajDirect(FenetreGrapheVariab(), MajFinFichier);
        // The graph window compiles the document's models only now (they wait for expressions
        // that did not compile when the end of the file came first): what a save writes of the
        // document read is taken once they stand, or a value typed back would ask.
        if (empreinteLue_)
            empreinteLue_ = EmpreinteDocument();
    }
    Attente(false);
    // A window that took the file and waits for the user refused nothing.
    messages.Montre(pris);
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
    // The copy's rows are the pages' own columns of values, which the document hands over to the
    // kept pages as it is emptied, their room untouched: copying a long recording's columns cost
    // the open a good part of reading the new file. Uncertainty columns are copied into the kept
    // pages instead, so a document that writes them has its rows copied.
    bool emprunte = true;
    for (int p = 1; p <= NbrePages; ++p)
        if (const Tpage* page = tabPages[p].get(); page && page->incertDefinie() && !page->IncertCalculee())
            emprunte = false;
    try {
        garde->instantane = InstantaneTw3(garde->fichier, emprunte ? TlignesInstantane::empruntees
                                                                   : TlignesInstantane::copiees);
        if (!garde->instantane)
            return nullptr;
    } catch (const std::exception&) {
        // A copy that cannot be made leaves the open as it was without one.
        return nullptr;
    }
    garde->nom = NomFichierData;
    garde->titre = Titre();
    garde->modifie = modifDonnees;
    garde->empreinte = empreinteSauvee_;
    garde->empreinteLue = empreinteLue_;
    garde->mode = modeAcquisition;
    garde->page = pageCourante;
    garde->grandeursDevant = GrandeursDevant();
    for (int g = 0; g < NbreGrandeurs; ++g)
        garde->grandeurs.emplace_back(tabGrandeurs[g]->nom, tabGrandeurs[g]->genreG);
    for (int k = 1; k <= NbreMaxParam; ++k) {
        if (const Tgrandeur* p = tabParametres[ParamNormal][k])
            garde->nomsParametres[k] = p->nom;
        if (const Tgrandeur* p = tabParametres[ParamGlb][k]; p && k <= NbreParametres[ParamGlb]) {
            garde->nomsParametresGlb[k] = p->nom;
            garde->valeursGlb[k] = p->valeurCourante;
        }
    }
    garde->incertGlb = incertParamGlb;
    garde->incert95Glb = incert95ParamGlb;
    for (int p = 1; p <= NbrePages; ++p) {
        TpageGardee& gardee = garde->pages.emplace_back();
        const Tpage* page = tabPages[p].get();
        if (page == nullptr)
            continue;
        gardee.lignes = page->nmes();
        gardee.image = page->FNomFichierBitMap;
        for (int g = 0; g < NbreGrandeurs; ++g)
            if (const TVecteur* incertitudes = page->IncertVar[static_cast<std::size_t>(g)].Stockage())
                gardee.incertitudes[static_cast<std::size_t>(g)] = *incertitudes;
        gardee.textes = page->FTexteVar;
        gardee.constantes = page->ValeurConst;
        gardee.incertConstantes = page->IncertConst;
        gardee.textesConstantes = page->TexteConst;
        gardee.parametres = page->ValeurParam;
        gardee.incertParametres = page->incertParam;
        gardee.incert95Parametres = page->incert95Param;
        gardee.covariance = page->CovarianceParam;
    }
    return garde;
}

bool TcadreDocument::RestaureDocument(const TdocumentRemplace& garde, const QString& refuse)
{
    const QString erreur = erreurFichier;
    // What the document says on its way back (expressions that do not compile) it said when it
    // was first read: the one box of the open is the refusal's.
    std::optional<TboitesTaisees> taisees;
    taisees.emplace();
    // What the reader left before it failed goes, with the windows it opened.
    PrepareNouveauDocument();
    PrepareLecture(garde.fichier);
    // The read back shows the wait cursor as any read does; the open that called it takes its
    // own away, so this one goes whatever way the read back ends.
    struct FinAttente {
        TcadreDocument& cadre;
        ~FinAttente() { cadre.Attente(false); }
    } finAttente{*this};
    bool lu = false;
    try {
        lu = garde.instantane && EcritInstantaneTw3(*garde.instantane) && LitFichierTw3();
    } catch (const std::exception&) {
        lu = false;
    }
    if (!lu || NbrePages != static_cast<int>(garde.pages.size())) {
        if (NbrePages > 0) {
            RazDocument();
            VideVueDocument();
        }
        NomFichierData = refuse;
        erreurFichier = erreur;
        return false;
    }
    // The values to the last bit, each quantity's into the slot it has now, before any window
    // shows them.
    for (int p = 1; p <= NbrePages; ++p)
        if (Tpage* page = tabPages[p].get())
            RendPage(garde, garde.pages[static_cast<std::size_t>(p - 1)], *page);
    for (int k = 1; k <= NbreMaxParam; ++k)
        if (const int r = NumeroRendu(ParamGlb, garde.nomsParametresGlb[k]); r > 0) {
            tabParametres[ParamGlb][r]->valeurCourante = garde.valeursGlb[k];
            incertParamGlb[r] = garde.incertGlb[k];
            incert95ParamGlb[r] = garde.incert95Glb[k];
        }
    // The refused file leaves the recent files; the document back keeps its place there.
    RetireFichierRecent(refuse);
    FinOuverture(true, &garde);
    // As at the end of any open: the graph takes the settings read (the pages' fit flags, the
    // models' intervals), which otherwise only the quantities compiled give it, so that
    // expressions that do not compile left them out and Save wrote another document.
    EnvoieMajDirect(FenetreGrapheVariab(), MajFinFichier);
    // Nothing tells that the document came back from the copy.
    NomFichierData = garde.nom;
    modeAcquisition = garde.mode;
    for (int p = 1; p <= NbrePages; ++p)
        if (tabPages[p])
            tabPages[p]->setNomFichierBitMap(garde.pages[static_cast<std::size_t>(p - 1)].image);
    if (garde.page > 1 && garde.page <= NbrePages)
        ChangePageCourante(garde.page);
    FixeTitre(garde.titre);
    modifDonnees = garde.modifie;
    empreinteSauvee_ = garde.empreinte;
    empreinteLue_ = garde.empreinteLue;
    taisees.reset();
    if (!erreur.isEmpty())
        AfficheErreur(erreur, 0);
    return true;
}

void TcadreDocument::SansNomSiSauvegarde(const QString& nom)
{
    const QFileInfo lu(nom);
    const QFileInfo sauvegarde(nomFichierSauvegarde);
    if (nomFichierSauvegarde.isEmpty() || !lu.exists() ||
        lu.canonicalFilePath() != sauvegarde.canonicalFilePath())
        return;
    // The autosave file, whatever road opened it, is no document of the user's: a save asks for
    // a name rather than write into the file the next autosave overwrites.
    NomFichierData.clear();
    modifDonnees = true;
    empreinteSauvee_.reset();
    empreinteLue_.reset();
    FixeTitreDocument();
}

void TcadreDocument::FixeTitreDocument()
{
    // The caption names the document; an unnamed one (handed over, read back from the autosave)
    // gets none.
    FixeTitre(NomFichierData.isEmpty() ? titreCadre
                                       : titreCadre + QStringLiteral(" [") +
                                             QFileInfo(NomFichierData).fileName() + QLatin1Char(']'));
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
    // What a save would write of the document just read, its windows having taken it: a change
    // undone by hand comes back to it and asks nothing. Until the first save it only takes a
    // question away (see ChangementsNonSauves).
    const bool differee = std::exchange(empreinteLueDifferee_, false);
    if (rendu == nullptr) {
        empreinteSauvee_.reset();
        empreinteLue_.reset();
        if (LectureOK && !NomFichierData.isEmpty())
            empreinteLue_ = differee ? std::optional(TempreinteDocument{}) : EmpreinteDocument();
    }
}

// ---- Extending the document

bool TcadreDocument::FusionneFichier(const QString& NomFichier)
{
    const int courante = pageCourante;
    // The readers note where the document came from as they start; a file refused leaves it as
    // it was, since a save writes it.
    const TmodeAcquisition mode = modeAcquisition;
    TmessagesFichier messages(NomFichier, TactionFichier::fusion);
    erreurFichier.clear();
    // A name without extension is merged as the native document it most likely is, under the
    // name chosen (the file exists under that name, not with ".TW3" added).
    const bool fusionne = LitSelonFormat(FormatFusion(NomFichier), TusageLecteur::fusion, NomFichier, false);
    if (!fusionne) {
        modeAcquisition = mode;
        if (!erreurFichier.isEmpty())
            AfficheErreur(erreurFichier, 0);
    }
    for (int p = courante + 1; p <= NbrePages; ++p) {
        if (tabPages[p])
            RecalculP(*tabPages[p]);
    }
    messages.Montre(fusionne);
    return fusionne;
}

void TcadreDocument::FusionneFichiers(const QStringList& noms)
{
    // A merge cancelled in its dialog changes nothing.
    if (noms.isEmpty())
        return;
    AjouteAuDocument([this, &noms] {
        bool fusionne = false;
        for (const QString& nom : noms)
            fusionne = FusionneFichier(nom) || fusionne;
        return fusionne;
    });
}

bool TcadreDocument::AjouteAuDocument(const std::function<bool()>& ajout)
{
    Attente(true);
    ajoutEnCours = true;
    // The windows draw again, and the cursor comes back, whatever way the add ends.
    struct FinAjout {
        TcadreDocument& cadre;
        ~FinAjout()
        {
            ajoutEnCours = false;
            cadre.Attente(false);
        }
    } finAjout{*this};
    const bool modifie = modifDonnees;
    // What a save would write before the add: a file refused before it touched the document
    // leaves it as it stood. The end of file the windows hear compiles the expressions as read,
    // what the user typed and had not applied with them, and takes the modified flag away: sent
    // for nothing, it would apply that typing behind the user's back and forget to ask about it.
    const std::optional<TempreinteDocument> avant =
        pageCourante > 0 ? EmpreinteDocument() : std::optional<TempreinteDocument>{};
    const int montree = pageCourante;
    bool ajoute = false;
    try {
        ajoute = ajout();
    } catch (...) {
        // What was read before the failure may have changed the document all the same.
    }
    const bool change = ajoute || (avant ? EmpreinteDocument() != avant : pageCourante > 0);
    // The windows still show the page shown before: they hear of the pages added on it, then go
    // to the page the add left current as a visit goes there. Heard on a page they did not show,
    // the end of file would give that page the model shown, not its own.
    const int nouvelle = pageCourante;
    const bool visite = change && montree > 0 && montree <= NbrePages && nouvelle != montree;
    if (visite)
        pageCourante = montree;
    if (change) {
        finAjoutEnCours = true;
        struct FinAnnonce {
            ~FinAnnonce() { finAjoutEnCours = false; }
        } finAnnonce;
        EnvoieMaj(MajFinFichier);
    }
    if (visite)
        ChangePageCourante(nouvelle);
    modifDonnees = change || modifie;
    return ajoute;
}

void TcadreDocument::ImporteCalculs(const QString& nom)
{
    if (pageCourante > 0) {
        // Whatever is said here is about the file, which the document does not take.
        TmessagesFichier messages(nom, TactionFichier::lecture);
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
    TmessagesFichier messages(nom, TactionFichier::ouverture);
    NomFichierData = nom;
    erreurFichier.clear();
    const bool lu = LitSelonFormat(TformatFichier::tw3, TusageLecteur::ouverture, nom, false);
    FinOuvertureFichier(lu);
    if (lu)
        SansNomSiSauvegarde(nom);
    messages.Montre(lu);
}

// ---- Storing the document

bool TcadreDocument::Enregistre()
{
    if (pageCourante == 0)
        return false;
    AppliqueSaisiesEnAttente();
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
    // The caption names the file written, which may not be the one read (a table is saved as a
    // document beside it).
    FixeTitreDocument();
    AjouteFichierRecent(NomFichierData);
    modifDonnees = false;
    NoteDocumentSauve();
    NoteEmpreinteSauvee(choix);
    return true;
}

bool TcadreDocument::EnregistreFichier(TformatEcriture filtre, const QString& nom)
{
    AppliqueSaisiesEnAttente();
    const TchoixEcriture choix = ChoixEnregistrementSous(filtre, nom);
    // The file written may not be the one the dialog showed (its extension follows the format):
    // the question is asked here, once, about the file replaced.
    if (!ConfirmeRemplacement(choix.nom))
        return false;
    if (!EcritFichierFormat(choix.format, choix.nom))
        return false;
    // A native or XML file holds the whole document and reads back as it: the file written is
    // now the document's own, in its format, as a Save would make it (its name, the caption, the
    // recent files, and the next Save writes it again). Kept under the name it was read from,
    // it would be called saved while that file still holds it as it was. Other formats export
    // it.
    if (choix.format == TformatEcriture::tw3 || choix.format == TformatEcriture::txml) {
        AjouteFichierRecent(choix.nom);
        NomFichierData = choix.nom;
        FixeTitreDocument();
        NoteEmpreinteSauvee(choix);
        // The native writer takes the flag away itself.
        if (choix.format == TformatEcriture::txml)
            modifDonnees = false;
        // The file holds the document whole, as a Save's does: an autosave waiting for the
        // user's pause would copy and write a long recording again for nothing.
        NoteDocumentSauve();
    }
    return true;
}

bool TcadreDocument::PrendSauvegardePropre(const QString& dossier)
{
    QTemporaryFile fichier(dossier + QStringLiteral("Tavinexo-XXXXXX.tw3"));
    fichier.setAutoRemove(false);
    if (dossier.isEmpty() || !fichier.open()) {
        nomFichierSauvegarde.clear();
        return false;
    }
    fichier.close();
    nomFichierSauvegarde = sauvegardePropre_ = fichier.fileName();
    return true;
}

void TcadreDocument::RecupereSauvegarde()
{
    // The copy the autosave's thread may still be writing is whole before it is read.
    AttendSauvegarde();
    // Read as any file is opened: a change not saved is asked about first, and a missing or
    // unreadable autosave file is told with the document the user has left as it was. The file
    // read is the autosave's, so the document gets no name: a save asks for one.
    LitFichierFormat(nomFichierSauvegarde, TformatFichier::tw3);
}

void TcadreDocument::RetrouveEtatFichier(const TetatFichier& etat)
{
    empreinteSauvee_ = etat.empreinteSauvee;
    empreinteLue_ = etat.empreinteLue;
    modifDonnees = true;
}

void TcadreDocument::NouvelleSimulation()
{
    // The document before is gone: the caption may have named it again meanwhile.
    NomFichierData.clear();
    FixeTitreDocument();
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
    SauveEtatEnAttente();
    if (sauvegardeFond_)
        sauvegardeFond_->Attend();
}

void TcadreDocument::SauveEtatCourantAuRepos()
{
    if (sauvegardeEnAttente_)
        return;
    sauvegardeEnAttente_ = true;
    ProgrammeSauvegarde();
}

void TcadreDocument::SauveEtatEnAttente()
{
    if (sauvegardeEnAttente_)
        SauveEtatCourant();
}

void TcadreDocument::SauveEtatCourant()
{
    // The document is taken as it stands now: what waited for the next pause is in it.
    sauvegardeEnAttente_ = false;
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
