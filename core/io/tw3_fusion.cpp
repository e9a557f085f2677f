// Merging another native document into the open one, and importing its calculations.
#include "io/tw3_fusion.h"

#include "io/fusion_unites.h"
#include "io/tw3_fenetres.h"
#include "io/tw3_interne.h"
#include "io/tw3_lecture.h"
#include "io/tw3_lecture_interne.h"
#include "model/compile_document.h"
#include "model/compile_pages.h"
#include "model/compile_recalcul.h"
#include "util/tavutil_fichier.h"
#include "util/tavutil_messages.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

const QString texteErreurFusion = QStringLiteral("Error reading the file");

bool Contient(const QString& ligne, const char* mot)
{
    return ligne.contains(QLatin1String(mot));
}

// The next line of a section; false when the file ends before it.
bool LigneLue(QString& ligne, bool codec)
{
    if (fichierTexte.FinAtteinte())
        return false;
    ligne = codec ? LitLigneOctets() : LitLigne();
    return true;
}

// The lines of a section, through the program's byte table, as far as the file goes.
QStringList LignesSection(int n)
{
    QStringList lignes;
    QString ligne;
    for (int i = 0; i < n && LigneLue(ligne, true); ++i)
        lignes << ligne;
    return lignes;
}

void SauteLignes(int n)
{
    for (int i = 0; i < n; ++i)
        LitLigneBrute();
}

bool EstVariable(TcodeGrandeur index)
{
    const Tgrandeur* g = index < NbreMaxGrandeurs ? tabGrandeurs[index] : nullptr;
    return g && g->genreG == Variable;
}

bool EstExperimentale(TcodeGrandeur index)
{
    return tabGrandeurs[index]->fonct->genreC == g_experimentale;
}

// Computed from an expression: a text variable is typed, not calculated.
bool EstCalculee(TcodeGrandeur index)
{
    const TgenreCalcul genre = tabGrandeurs[index]->fonct->genreC;
    return genre != g_experimentale && genre != g_texte;
}

// The expression lines of the file that define no quantity of the document (comments included),
// in today's form.
QStringList LignesNouvelles(const QStringList& lignesFichier)
{
    QStringList lignes;
    for (const QString& ligne : lignesFichier) {
        const QString nom = NomDefini(ligne);
        if (nom.isEmpty() || IndexNom(nom) == grandeurInconnue)
            lignes << LigneMemoActuelle(ligne);
    }
    return lignes;
}

void AjouteAuMemo(const QStringList& lignes)
{
    TvueDocument& vue = VueDocument();
    vue.FixeLignesMemo(vue.LignesMemo() + lignes);
}

// A calculated quantity of the document becomes experimental: its values stay as data and the
// expression line that defined it leaves the expression editor.
void DevientExperimentale(TcodeGrandeur index)
{
    Tgrandeur& g = *tabGrandeurs[index];
    g.fonct->genreC = g_experimentale;
    MajListesGrandeurs();
    QStringList memo = VueDocument().LignesMemo();
    for (qsizetype i = 0; i < memo.size(); ++i)
        if (NomDefini(memo[i]) == g.nom) {
            memo.removeAt(i);
            VueDocument().FixeLignesMemo(memo);
            return;
        }
}

// The constants of the file, matched by name with the document's experimental constants; a name
// the document lacks makes one. The file's positions that the document's experimental constants
// hold must be such constants: otherwise the message and False. Further names that are no
// experimental constant of the document are dropped.
bool LitConstantes(int n, std::vector<TcodeGrandeur>& constantes, std::vector<bool>& creees,
                   const QString& message)
{
    constantes.clear();
    creees.clear();
    QString ligne;
    for (int i = 0; i < n && LigneLue(ligne, true); ++i) {
        const QString nom = NomGrandeurLu(ligne);
        TcodeGrandeur index = IndexNom(nom);
        const bool cree = index == grandeurInconnue;
        if (cree)
            index = AjouteGrandeurExp(nom, Constante);
        creees.push_back(cree && index != grandeurInconnue);
        const Tgrandeur* g = tabGrandeurs[index];
        if (!g || g->genreG != Constante || g->fonct->genreC != g_experimentale) {
            if (i < NbreConstExp) {
                AfficheErreur(message, 0);
                return false;
            }
            index = grandeurInconnue;
        }
        constantes.push_back(index);
    }
    return true;
}

// The units ("UNITE CONST") or meanings ("SIGNIF CONST") of the file's constants, for those the
// document lacked and the file made: a constant of the document keeps its own. With
// `conversions`, a constant of the document gets there, by the file's position, how the file's
// values go into its unit; False, the user told, when a unit does not convert.
bool LitReglagesConstantesCreees(const QString& enTete, int n, const std::vector<TcodeGrandeur>& constantes,
                                 const std::vector<bool>& creees,
                                 std::vector<TconversionFusion>* conversions = nullptr)
{
    const bool unite = Contient(enTete, "UNITE");
    const QStringList lignes = LignesSection(n);
    if (conversions != nullptr && unite)
        conversions->assign(constantes.size(), TconversionFusion{});
    for (qsizetype i = 0; i < lignes.size() && i < static_cast<qsizetype>(constantes.size()); ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (constantes[k] == grandeurInconnue)
            continue;
        Tgrandeur& g = *tabGrandeurs[constantes[k]];
        if (!creees[k]) {
            if (conversions == nullptr || !unite)
                continue;
            (*conversions)[k] = ConversionFusion(g.nom, lignes[i], g.nom, g, false);
            if (!(*conversions)[k].possible) {
                AfficheErreur((*conversions)[k].refus, 0);
                return false;
            }
            continue;
        }
        if (unite)
            g.AffecteNomUnite(lignes[i]);
        else
            g.fonct->expression = lignes[i];
    }
    return true;
}

bool ReglagesConstantes(const QString& enTete)
{
    return Contient(enTete, "UNITE CONST") || Contient(enTete, "SIGNIF CONST");
}

// ---- The merge

struct Tfusion {
    bool continuer = true;
    QString prefixe; // the file's name and " : ", before the comment of each merged page
    // By variable position of the file: its name, the document's quantity it goes to
    // (grandeurInconnue: none) and its kind in the file (none known without "GENRE VAR").
    QStringList noms;
    std::vector<TcodeGrandeur> variables;
    std::vector<bool> variablesCreees; // made by this merge, at the user's word
    std::vector<int> genres;
    QStringList unites; // the unit each variable's values are written in ("UNITE VAR")
    // By variable position: how its values go into the document's quantity, once known.
    std::vector<TconversionFusion> conversions;
    bool conversionsPretes = false;
    std::vector<TcodeGrandeur> constantes;
    std::vector<bool> constantesCreees;
    std::vector<TconversionFusion> conversionsConstantes; // by the file's constant position
    QStringList memo;                                     // the file's expression lines
    // The file's parameters by position ("NOM PARAM"); none named: the positions are the slots.
    QStringList nomsParam;
    bool pagesPerdues = false;
    bool arrete = false;
    int pagesLues = 0; // the pages that took the file's rows (an empty page of the document too)

    // The document's slot of the file's i-th parameter, found by its name: the slots follow the
    // model compiled last, in the document as in the file, and the same position may name another
    // parameter in each. A name the document lacks takes a free slot, where a model naming it
    // finds its values again. 0: no slot left.
    int SlotParametre(int i)
    {
        if (i < 0 || i >= NbreMaxParam)
            return 0;
        const QString nom = nomsParam.value(i).trimmed();
        if (nom.isEmpty())
            return i + 1;
        TpoolParametres& pool = tabParametres[ParamNormal];
        for (int k = 1; k <= NbreMaxParam; ++k)
            if (pool[k] && pool[k]->nom == nom)
                return k;
        for (int k = NbreParametres[ParamNormal] + 1; k <= NbreMaxParam; ++k)
            if (pool[k] && pool[k]->nom.isEmpty()) {
                pool[k]->nom = nom;
                return k;
            }
        return 0;
    }

    void Arrete()
    {
        AfficheErreur(texteErreurFusion, 0);
        Annule();
    }
    // The user said no: the merge stops as a refused one does, but nothing was wrong with the
    // file, so no box says so.
    void Annule()
    {
        continuer = false;
        arrete = true;
    }

    // The positions whose values the rows hold: the file's experimental variables.
    bool EstChamp(std::size_t p) const
    {
        return genres.empty() || (p < genres.size() && genres[p] == g_experimentale);
    }
    // The fields of a row: the file's experimental variables, in its table order.
    std::vector<TcodeGrandeur> ChampsLignes() const
    {
        std::vector<TcodeGrandeur> champs;
        for (std::size_t p = 0; p < variables.size(); ++p)
            if (EstChamp(p))
                champs.push_back(variables[p]);
        return champs;
    }
    // The conversion of each field, in the order of ChampsLignes.
    std::vector<const TconversionFusion*> ConversionsLignes() const
    {
        std::vector<const TconversionFusion*> champs;
        for (std::size_t p = 0; p < variables.size(); ++p)
            if (EstChamp(p))
                champs.push_back(p < conversions.size() ? &conversions[p] : nullptr);
        return champs;
    }

    // The text variables of the file. Kinds 18 and 20 held texts in older documents; today they
    // are quantities that an expression line defines.
    int NbreTextes() const
    {
        if (genres.empty())
            return NbreVariabTexte;
        QStringList definis;
        for (const QString& ligne : memo)
            definis << NomDefini(ligne);
        int textes = 0;
        for (std::size_t p = 0; p < genres.size(); ++p) {
            const bool ancien = genres[p] == g_forward || genres[p] == g_euler;
            if (genres[p] == g_texte || (ancien && !definis.contains(noms.value(static_cast<qsizetype>(p)))))
                ++textes;
        }
        return textes;
    }
};

// The first variable of the document that no earlier position of the file took.
TcodeGrandeur PremiereVariableLibre(const Tfusion& f)
{
    int j = 0;
    const auto libre = [](int k) { return EstVariable(static_cast<TcodeGrandeur>(k)); };
    for (const TcodeGrandeur pris : f.variables)
        if (pris == j)
            for (++j; j < NbreGrandeurs && !libre(j); ++j) {
            }
    return j < NbreGrandeurs && libre(j) ? static_cast<TcodeGrandeur>(j) : grandeurInconnue;
}

// A variable of the file that the document lacks: the user creates it or names one of the
// document's instead.
TcodeGrandeur VariableAbsente(Tfusion& f, const QString& nom)
{
    QString remplacant;
    switch (VueDocument().DemandeFusion(nom, remplacant)) {
    case TreponseFusion::cree: {
        const TcodeGrandeur index = AjouteGrandeurExp(nom, Variable);
        if (index == grandeurInconnue) {
            f.Arrete();
            return index;
        }
        // The pages already there did not measure it: their rows miss it, rather than holding a
        // value no one measured.
        for (int p = 1; p <= pageCourante; ++p)
            if (Tpage* page = tabPages[p].get()) {
                TVecteur& colonne = page->ValeurVar[index];
                for (int i = 0; i < page->nmes() && static_cast<std::size_t>(i) < colonne.size(); ++i)
                    colonne[static_cast<std::size_t>(i)] = std::numeric_limits<double>::quiet_NaN();
            }
        return index;
    }
    case TreponseFusion::remplace: {
        TcodeGrandeur index = IndexNom(remplacant);
        if (index == grandeurInconnue)
            index = PremiereVariableLibre(f);
        if (!EstVariable(index))
            f.Arrete();
        return index;
    }
    case TreponseFusion::annule:
        break;
    }
    f.Annule();
    return grandeurInconnue;
}

void LitVariablesFusion(Tfusion& f, int n)
{
    f.noms.clear();
    f.variables.clear();
    f.variablesCreees.clear();
    QString ligne;
    for (int i = 0; i < n && f.continuer && LigneLue(ligne, true); ++i) {
        const QString nom = NomGrandeurLu(ligne);
        TcodeGrandeur index = IndexNom(nom);
        const int avant = NbreGrandeurs;
        if (i < NbreVariabExp) {
            if (index == grandeurInconnue) {
                index = VariableAbsente(f, nom);
            } else if (!EstVariable(index)) {
                // A constant, or a parameter, cannot take the column.
                f.Arrete();
            } else if (EstCalculee(index)) {
                if (ConfirmeOuiNon(QStringLiteral("Make %1 an experimental quantity?").arg(nom), 0))
                    DevientExperimentale(index);
                else
                    f.Annule();
            }
        } else if (!EstVariable(index)) {
            index = grandeurInconnue;
        }
        f.noms << nom;
        f.variables.push_back(index);
        f.variablesCreees.push_back(NbreGrandeurs > avant);
    }
}

// The file's values are written in the units it names, the document's in those of its
// quantities: 0.5 ms go into t in seconds as 0.0005. A variable the merge made takes the file's
// unit; a unit that does not convert refuses the merge, saying so.
void PrepareConversions(Tfusion& f)
{
    f.conversionsPretes = true;
    f.conversions.assign(f.variables.size(), TconversionFusion{});
    for (std::size_t p = 0; p < f.variables.size(); ++p) {
        const TcodeGrandeur index = f.variables[p];
        if (!f.EstChamp(p) || !EstVariable(index) || p >= static_cast<std::size_t>(f.unites.size()))
            continue;
        Tgrandeur& g = *tabGrandeurs[index];
        const QString& unite = f.unites[static_cast<qsizetype>(p)];
        if (p < f.variablesCreees.size() && f.variablesCreees[p]) {
            g.AffecteNomUnite(unite);
            continue;
        }
        const TconversionFusion conversion =
            ConversionFusion(f.noms.value(static_cast<qsizetype>(p)), unite, g.nom, g, false);
        if (!conversion.possible) {
            AfficheErreur(conversion.refus, 0);
            f.Annule();
            return;
        }
        f.conversions[p] = conversion;
    }
}

void LitGenresFusion(Tfusion& f, int n)
{
    f.genres.clear();
    QString ligne;
    for (int i = 0; i < n && LigneLue(ligne, false); ++i) {
        const int genre = EntierLu(ligne);
        f.genres.push_back(genre);
        const TcodeGrandeur index = i < static_cast<int>(f.variables.size())
                                        ? f.variables[static_cast<std::size_t>(i)]
                                        : grandeurInconnue;
        if (index == grandeurInconnue)
            continue;
        const Tgrandeur& g = *tabGrandeurs[index];
        if (genre == g_experimentale && EstCalculee(index)) {
            if (ConfirmeOuiNon(QStringLiteral("Make %1 an experimental quantity?").arg(g.nom), 0))
                DevientExperimentale(index);
        } else if (genre != g_experimentale && EstExperimentale(index)) {
            AfficheMessage(QStringLiteral("The values of %1 are not given in the merged file").arg(g.nom));
        }
    }
}

// Returns False when a short row ended the section: the line to examine next is then current.
bool LitValeursFusion(const Tfusion& f, Tpage& page, int n)
{
    std::vector<TVecteur*> colonnes;
    for (const TcodeGrandeur index : f.ChampsLignes())
        colonnes.push_back(EstVariable(index) ? &page.ValeurVar[index] : nullptr);
    bool complet = true;
    LitLignesPage(page, n, colonnes, complet);
    const std::vector<const TconversionFusion*> conversions = f.ConversionsLignes();
    for (std::size_t k = 0; k < colonnes.size() && k < conversions.size(); ++k) {
        if (colonnes[k] == nullptr || conversions[k] == nullptr || conversions[k]->Identite())
            continue;
        TVecteur& colonne = *colonnes[k];
        const auto lignes = std::min(static_cast<std::size_t>(std::max(page.nmes(), 0)), colonne.size());
        for (std::size_t i = 0; i < lignes; ++i)
            colonne[i] = conversions[k]->Convertit(colonne[i]);
    }
    return complet;
}

void LitPageFusion(Tfusion& f)
{
    const QString commentaire = LitLigneOctets();
    if (!AjoutePage()) {
        f.pagesPerdues = true;
        LitLigne();
        return;
    }
    ++f.pagesLues;
    Tpage& page = *tabPages[pageCourante];
    page.CommentaireP = f.prefixe + commentaire;
    LitLigne();
    while (ligneCourante.startsWith(MarqueurSection)) {
        const QString enTete = ligneCourante;
        const int n = CompteSection(enTete);
        const auto contient = [&enTete](const char* mot) { return Contient(enTete, mot); };
        bool suite = true;
        if (contient("VALEUR") && contient("VAR")) {
            suite = LitValeursFusion(f, page, n);
        } else if (contient("VALEUR") && contient("PYCONST")) {
            SauteLignes(n);
        } else if (contient("VALEUR") && contient("CONST")) {
            for (int i = 0; i < n; ++i) {
                double x = 0;
                LitReelLigne(x);
                const auto k = static_cast<std::size_t>(i);
                if (i < static_cast<int>(f.constantes.size()) && f.constantes[k] != grandeurInconnue)
                    page.ValeurConst[f.constantes[k]] =
                        k < f.conversionsConstantes.size() ? f.conversionsConstantes[k].Convertit(x) : x;
            }
        } else if (contient("PARAM") && (contient("VALEUR") || contient("INCERT") || contient("STDEV"))) {
            TableauParam& cible = contient("VALEUR")   ? page.ValeurParam[ParamNormal]
                                  : contient("INCERT") ? page.incertParam
                                                       : page.incert95Param;
            for (int i = 0; i < n; ++i) {
                double x = 0;
                LitReelLigne(x);
                if (const int k = f.SlotParametre(i); k > 0)
                    cible[k] = x;
            }
        } else if (contient("MODELEPAGE") && ModelePagesIndependantes) {
            // Each page of the document has a model of its own: the page keeps the one it had.
            page.TexteModeleP = LignesSection(n);
        } else if (contient("TEXTE") && contient("VAR")) {
            // Each text variable of the file wrote n lines; they fill the document's text
            // variables in order.
            const int textes = f.NbreTextes();
            for (int t = 0; t < textes && !finFichier; ++t)
                for (int i = 0; i < n; ++i) {
                    const QString texte = LitLigneOctets();
                    if (finFichier)
                        break;
                    if (t < NbreVariabTexte)
                        page.setTexteVar(indexVariabTexte[static_cast<std::size_t>(t)], i, texte);
                }
        } else if (contient("TEXTE") && contient("CONST")) {
            for (int i = 0; i < n; ++i) {
                const QString texte = LitLigneOctets();
                if (i < NbreConstTexte)
                    page.TexteConst[indexConstTexte[static_cast<std::size_t>(i)]] = texte;
            }
        } else if (contient("REPERE")) {
            LitReperes(page, n);
        } else {
            SauteLignes(n);
        }
        if (suite)
            LitLigne();
    }
}

void AnnoncePagesPerdues()
{
    AfficheMessage(
        QStringLiteral("The document holds %1 pages: the pages of the file beyond them were not added.")
            .arg(NbreMaxPages));
}

} // namespace

bool AjouteFichierTw3(const QString& NomFichier)
{
    const TfermeFichierLu fermeture;
    if (!OuvreDocumentLu(NomFichier))
        return false;
    Tfusion f;
    f.prefixe = NomSansDossier(NomFichier) + QStringLiteral(" : ");
    LitLigne();
    while (f.continuer && ligneCourante.startsWith(MarqueurFichier)) {
        const QString enTete = ligneCourante;
        const int n = CompteSection(enTete);
        if (Contient(enTete, "NOM CONST")) {
            f.continuer = LitConstantes(n, f.constantes, f.constantesCreees, texteErreurFusion);
            LitLigneOctets();
        } else if (ReglagesConstantes(enTete)) {
            if (!LitReglagesConstantesCreees(enTete, n, f.constantes, f.constantesCreees,
                                             &f.conversionsConstantes))
                f.Annule();
            LitLigneOctets();
        } else if (Contient(enTete, "NOM VAR")) {
            LitVariablesFusion(f, n);
            LitLigneOctets();
        } else if (Contient(enTete, "NOM PARAM")) {
            f.nomsParam = LignesSection(n);
            LitLigneOctets();
        } else if (Contient(enTete, "GENRE VAR")) {
            LitGenresFusion(f, n);
            LitLigne();
        } else if (Contient(enTete, "UNITE VAR")) {
            f.unites = LignesSection(n);
            LitLigneOctets();
        } else if (Contient(enTete, "MEMO GRANDEURS")) {
            const QStringList lignes = LignesSection(n);
            f.memo << lignes;
            AjouteAuMemo(LignesNouvelles(lignes));
            LitLigneOctets();
        } else if (MotCleEn4(enTete, QStringLiteral("PAGE"))) {
            if (!f.conversionsPretes)
                PrepareConversions(f);
            if (f.continuer)
                LitPageFusion(f);
        } else {
            SauteSectionEtSousSections(n);
        }
    }
    if (f.pagesPerdues)
        AnnoncePagesPerdues();
    if (Tpage* page = pageCourante > 0 ? tabPages[pageCourante].get() : nullptr) {
        AffecteConstParam(*page, false);
        page->AffecteVariableP(false);
    }
    // A file cut short before its pages, or that holds none, adds nothing: it is refused.
    if (f.pagesLues == 0 && !f.pagesPerdues && !f.arrete)
        throw EFichierIncorrect(texteErreurFusion);
    return f.pagesLues > 0;
}

void ImporteCalculsTw3(const QString& NomFichier)
{
    if (!QFileInfo::exists(NomFichier)) {
        AfficheErreur(texteFichierAbsent, 0);
        return;
    }
    const TsablierDocument sablier;
    bool resultat = false;
    try {
        const TfermeFichierLu fermeture;
        if (!OuvreDocumentLu(NomFichier))
            return;
        LitLigne();
        resultat = true;
        std::vector<TcodeGrandeur> constantes;
        std::vector<bool> constantesCreees;
        std::vector<TconversionFusion> conversionsConstantes; // by the file's constant position
        bool premierePage = false;
        while (resultat && !premierePage && !ligneCourante.isEmpty()) {
            if (!ligneCourante.startsWith(MarqueurFichier)) {
                LitLigne();
                continue;
            }
            const QString enTete = ligneCourante;
            const int n = CompteSection(enTete);
            if (Contient(enTete, "NOM CONST")) {
                resultat = LitConstantes(n, constantes, constantesCreees, texteNomsIncompatibles);
                LitLigne();
            } else if (ReglagesConstantes(enTete)) {
                // The file's constants are written in its units: 2.5 N/cm go into k in N/m as 250.
                // A unit that does not convert stops the import before anything is applied.
                resultat = LitReglagesConstantesCreees(enTete, n, constantes, constantesCreees,
                                                       &conversionsConstantes);
                LitLigne();
            } else if (Contient(enTete, "NOM VAR")) {
                // The file's experimental variables must be the document's.
                const int ne = NbreVariabExp;
                QString ligne;
                for (int i = 0; i < n && resultat && LigneLue(ligne, true); ++i) {
                    const TcodeGrandeur index = IndexNom(NomGrandeurLu(ligne));
                    resultat = i >= ne || (EstVariable(index) && EstExperimentale(index));
                }
                resultat = resultat && n >= ne;
                if (!resultat)
                    AfficheErreur(texteNomsIncompatibles, 0);
                LitLigne();
            } else if (Contient(enTete, "MEMO GRANDEURS")) {
                AjouteAuMemo(QStringList{QStringLiteral("'Added")} + LignesNouvelles(LignesSection(n)) +
                             QStringList{QString()});
                LitLigne();
            } else if (Contient(enTete, "MODELISATION")) {
                texteModelisation = LignesSection(n);
                VueDocument().FixeLignesModele(texteModelisation);
                LitLigne();
            } else if (Contient(enTete, "MODELEGLB")) {
                VueDocument().FixeLignesModeleGlb(LignesSection(n));
                LitLigne();
            } else if (MotCleEn4(enTete, QStringLiteral("PAGE"))) {
                // The constants of the file's first page, for the document's current page.
                premierePage = true;
                LitLigneOctets();
                LitLigne();
                while (ligneCourante.startsWith(MarqueurSection)) {
                    const QString section = ligneCourante;
                    const int m = CompteSection(section);
                    if (Contient(section, "VALEUR") && Contient(section, "CONST") &&
                        !Contient(section, "PYCONST")) {
                        Tpage* page = tabPages[pageCourante].get();
                        for (int i = 0; i < m; ++i) {
                            double x = 0;
                            LitReelLigne(x);
                            const auto k = static_cast<std::size_t>(i);
                            if (page && k < constantes.size() && constantes[k] != grandeurInconnue)
                                page->ValeurConst[constantes[k]] = k < conversionsConstantes.size()
                                                                       ? conversionsConstantes[k].Convertit(x)
                                                                       : x;
                        }
                        if (page)
                            AffecteConstParam(*page, false);
                        break;
                    }
                    SauteLignes(m);
                    LitLigne();
                }
            } else {
                SauteSectionEtSousSections(n);
            }
        }
    } catch (const EInOutError&) {
        AfficheErreur(texteErreurLecture, 0);
        resultat = false;
    } catch (const EFichierIncorrect&) {
        AfficheErreur(texteErreurLecture, 0);
        resultat = false;
    } catch (const std::exception&) {
        resultat = false;
    }
    if (resultat)
        VueDocument().MajCalculsImportes();
}
