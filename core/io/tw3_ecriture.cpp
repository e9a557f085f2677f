// The writer of the native document: the head line, the document's sections, the windows'
// blocks and the pages.
#include "io/tw3_ecriture.h"

#include "io/tw3_empreinte.h"
#include "io/tw3_fenetres.h"
#include "io/tw3_interne.h"
#include "io/tw3_lecture.h"
#include "io/tw3_lecture_interne.h"
#include "io/tw3_page.h"
#include "model/compile_document.h"
#include "model/compile_lexer.h"
#include "model/compile_page.h"
#include "model/compile_parseur.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"
#include "util/fft.h"
#include "util/maths_vecteur.h"
#include "util/tavutil_fichier.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_texte.h"
#include "util/uniteker.h"

#include <QFileDevice>

#include <algorithm>
#include <array>
#include <limits>
#include <new>
#include <vector>

TetatEcritureTw3 etatEcritureTw3;

namespace {

const QString enTeteDocument = QStringLiteral("QUORVANE TAVINEXO WINDOWS 1.0");

void EnTete(int n, const QString& motCle)
{
    EcritEnTete(MarqueurFichier, n, motCle);
}

// A section of text lines.
void Section(const QString& motCle, const QStringList& lignes)
{
    EnTete(static_cast<int>(lignes.size()), motCle);
    for (const QString& ligne : lignes)
        EcritLigne(ligne);
}

// A section of one Boolean line.
void SectionBooleen(const QString& motCle, bool b)
{
    EnTete(1, motCle);
    EcritBooleenLigne(b);
}

Tgrandeur& Grandeur(TcodeGrandeur index)
{
    return *tabGrandeurs[index];
}

// The quantities of an index list, in table order.
template <typename Fonction> void PourChaque(const TtableauIndex& liste, int n, Fonction f)
{
    for (int i = 0; i < n; ++i)
        f(Grandeur(liste[static_cast<std::size_t>(i)]));
}

template <typename Texte> QStringList Textes(const TtableauIndex& liste, int n, Texte texte)
{
    QStringList lignes;
    PourChaque(liste, n, [&](const Tgrandeur& g) { lignes << texte(g); });
    return lignes;
}

bool AvecIncertitudeExpression(const TtableauIndex& liste, int n)
{
    for (int i = 0; i < n; ++i) {
        const Tgrandeur& g = Grandeur(liste[static_cast<std::size_t>(i)]);
        if (!g.IncertCalcA->expression.isEmpty() || !g.IncertCalcB->expression.isEmpty())
            return true;
    }
    return false;
}

QString NomParametre(TgenreGrandeur genre, int k)
{
    const Tgrandeur* parametre = tabParametres[genre][k];
    return parametre ? parametre->nom : QString();
}

// The meaning of a quantity, or the expression of a calculated one.
QString Signification(const Tgrandeur& g)
{
    return g.fonct->expression;
}

void SectionsVariables()
{
    const int nv = NbreVariab;
    const int ne = NbreVariabExp;
    Section(QStringLiteral("NOM VAR"), Textes(indexVariab, nv, [](const Tgrandeur& g) { return g.nom; }));
    EnTete(nv, QStringLiteral("GENRE VAR"));
    PourChaque(indexVariab, nv, [](const Tgrandeur& g) { EcritEntierLigne(g.fonct->genreC); });

    // With the uncertainty columns shown, each variable has two columns after the row numbers.
    const TvueDocument& vue = VueDocument();
    const int k = vue.IncertitudesAffichees() ? 2 : 1;
    EnTete(nv, QStringLiteral("LARGEUR VAR"));
    for (int a = 0; a < nv; ++a)
        EcritEntierLigne(vue.LargeurColonneVariab(a * k + 1));

    Section(QStringLiteral("UNITE VAR"), Textes(indexVariab, nv, [](const Tgrandeur& g) {
                return g.UniteDonnee ? g.nomUnite() : QString();
            }));
    bool uniteGraphe = false;
    PourChaque(indexVariab, nv,
               [&](const Tgrandeur& g) { uniteGraphe = uniteGraphe || g.UniteGrapheImposee; });
    if (uniteGraphe)
        Section(QStringLiteral("UNITE GRAPHE"), Textes(indexVariab, nv, [](const Tgrandeur& g) {
                    return g.UniteGrapheImposee ? g.UniteGraphe : QString();
                }));
    if (indexTri != 0)
        Section(QStringLiteral("GrandeurTri"), {nomTri});
    EnTete(nv, QStringLiteral("FORMAT VAR"));
    PourChaque(indexVariab, nv, [](const Tgrandeur& g) { EcritEntierLigne(g.FormatU); });
    bool affSignif = false;
    PourChaque(indexVariab, nv, [&](const Tgrandeur& g) { affSignif = affSignif || g.AffSignif; });
    if (affSignif) {
        EnTete(nv, QStringLiteral("AFF VAR"));
        PourChaque(indexVariab, nv, [](const Tgrandeur& g) { EcritBooleenLigne(g.AffSignif); });
    }
    if (coeffStoechBecher > 1 || coeffStoechBurette > 1) {
        EnTete(2, QStringLiteral("DOSAGE"));
        EcritEntierLigne(coeffStoechBecher);
        EcritEntierLigne(coeffStoechBurette);
    }
    EnTete(nv, QStringLiteral("PRECISION VAR"));
    PourChaque(indexVariab, nv, [](const Tgrandeur& g) { EcritEntierLigne(g.PrecisionU); });
    bool meca = false;
    PourChaque(indexVariab, nv, [&](const Tgrandeur& g) { meca = meca || g.GenreMecanique != gm_position; });
    if (meca) {
        EnTete(nv, QStringLiteral("MECA VAR"));
        PourChaque(indexVariab, nv, [](const Tgrandeur& g) {
            // The name of the position keeps its Greek letters, as names do everywhere else.
            EcritLigne(g.GenreMecanique == gm_position
                           ? QStringLiteral("0")
                           : QString::number(g.GenreMecanique) + QLatin1Char(' ') + g.nomVarPosition);
        });
    }
    // Line a is the meaning of variable a: enough lines to reach every experimental variable and
    // every text variable that has a meaning, whatever kinds stand between them.
    int signifies = 0;
    for (int a = 0; a < nv; ++a) {
        const Tfonction& f = *Grandeur(indexVariab[static_cast<std::size_t>(a)]).fonct;
        if (f.genreC == g_experimentale || (f.genreC == g_texte && !f.expression.isEmpty()))
            signifies = a + 1;
    }
    Section(QStringLiteral("SIGNIF VAR"), Textes(indexVariab, signifies, Signification));
    if (AvecIncertitudeExpression(indexVariabExp, ne)) {
        Section(QStringLiteral("INCERTITUDE"),
                Textes(indexVariabExp, ne, [](const Tgrandeur& g) { return g.IncertCalcA->expression; }));
        Section(QStringLiteral("INCERT_TYPEB"),
                Textes(indexVariabExp, ne, [](const Tgrandeur& g) { return g.IncertCalcB->expression; }));
    }
}

void SectionsConstantes()
{
    const int nc = NbreConstExp;
    const int np = NbreConstPython;
    if (nc + np > 0) {
        const auto nom = [](const Tgrandeur& g) { return g.nom; };
        Section(QStringLiteral("NOM CONST"),
                Textes(indexConstExp, nc, nom) + Textes(indexConstPython, np, nom));
        if (np > 0) {
            EnTete(nc + np, QStringLiteral("GENRE CONST"));
            const auto genre = [](const Tgrandeur& g) { EcritEntierLigne(g.fonct->genreC); };
            PourChaque(indexConstExp, nc, genre);
            PourChaque(indexConstPython, np, genre);
        }
        if (nc > 0) {
            Section(QStringLiteral("UNITE CONST"),
                    Textes(indexConstExp, nc, [](const Tgrandeur& g) { return g.nomUnite(); }));
            Section(QStringLiteral("SIGNIF CONST"), Textes(indexConstExp, nc, Signification));
            EnTete(nc, QStringLiteral("FORMAT CONST"));
            PourChaque(indexConstExp, nc, [](const Tgrandeur& g) { EcritEntierLigne(g.FormatU); });
            EnTete(nc, QStringLiteral("PRECISION CONST"));
            PourChaque(indexConstExp, nc, [](const Tgrandeur& g) { EcritEntierLigne(g.PrecisionU); });
            EnTete(nc, QStringLiteral("AFF CONST"));
            PourChaque(indexConstExp, nc, [](const Tgrandeur& g) { EcritBooleenLigne(g.AffSignif); });
            if (AvecIncertitudeExpression(indexConstExp, nc))
                Section(QStringLiteral("INCERT CONST"), Textes(indexConstExp, nc, [](const Tgrandeur& g) {
                            return g.IncertCalcA->expression;
                        }));
            // The type-B expressions of the constants, under a keyword that readers without it
            // skip.
            const QStringList typeB =
                Textes(indexConstExp, nc, [](const Tgrandeur& g) { return g.IncertCalcB->expression; });
            if (std::any_of(typeB.cbegin(), typeB.cend(), [](const QString& e) { return !e.isEmpty(); }))
                Section(QStringLiteral("INCERT B CST"), typeB);
        }
        // The band's choice is written as it shows, and only when the reader would not make the
        // same of a file without it: whether the band was drawn before the save (and so filled
        // its list) changes nothing in the file.
        const QStringList affiches = ParamAffichesVerifies();
        if (affiches != ParamAffichesParDefaut())
            Section(QStringLiteral("PANEL CONST"), affiches);
    }
    const int nt = NbreConstTexte;
    if (nt > 0) {
        Section(QStringLiteral("NOM TC"),
                Textes(indexConstTexte, nt, [](const Tgrandeur& g) { return g.nom; }));
        Section(QStringLiteral("SIGNIF TC"), Textes(indexConstTexte, nt, Signification));
    }
}

// The names a model text reads, in order, as the expression language finds them.
QStringList NomsLus(const QStringList& texte)
{
    QStringList noms;
    for (const QString& ligne : texte)
        PourChaqueNom(ligne, [&noms](QStringView nom, qsizetype) { noms << nom.toString(); });
    return noms;
}

void SectionsParametres()
{
    const int p = etatEcritureTw3.nbreParam;
    if (p > 0) {
        QStringList noms, unites;
        for (int i = 1; i <= p; ++i) {
            const int k = etatEcritureTw3.ordreParam[static_cast<std::size_t>(i)];
            noms << NomParametre(ParamNormal, k);
            const Tgrandeur* parametre = tabParametres[ParamNormal][k];
            unites << (parametre ? parametre->nomUnite() : QString());
        }
        Section(QStringLiteral("NOM PARAM"), noms);
        Section(QStringLiteral("UNITE PARAM"), unites);
    }
    const int g = std::clamp(NbreParametres[ParamGlb], 0, NbreMaxParam);
    if (g > 0) {
        QStringList noms;
        for (int k = 1; k <= g; ++k)
            noms << NomParametre(ParamGlb, k);
        Section(QStringLiteral("NOM GLB"), noms);
        EnTete(g, QStringLiteral("VALEUR PARAM GLB"));
        for (int k = 1; k <= g; ++k) {
            const Tgrandeur* parametre = tabParametres[ParamGlb][k];
            EcritReelLigne(parametre ? parametre->valeurCourante : std::numeric_limits<double>::quiet_NaN());
        }
    }
}

QStringList LignesMemo()
{
    return LignesMemoStockees(VueDocument().LignesMemo());
}

void SectionsOptions()
{
    SectionBooleen(QStringLiteral("TRIGO"), angleEnDegre);
    if (!fftPeriodique)
        SectionBooleen(QStringLiteral("FFTPERIODE"), false);
    SectionBooleen(QStringLiteral("uniteSI"), uniteSIActive);
    if (avecEllipse)
        SectionBooleen(QStringLiteral("ELLIPSE"), true);
    if (avecChi2)
        SectionBooleen(QStringLiteral("CHI2"), true);
    if (sansTri)
        SectionBooleen(QStringLiteral("TRIDATA"), true);
    if (modeAcquisition == acqSimulation) {
        SectionBooleen(QStringLiteral("LOGBOX"), VueDocument().LogBox());
        SectionBooleen(QStringLiteral("CBPAGESINDEP"), VueDocument().PagesIndependantes());
    }
    for (const auto& [motCle, lignes] :
         {std::pair{QStringLiteral("MEMO GRANDEURS"), LignesMemo()},
          std::pair{QStringLiteral("MODELISATION"), TexteModelisationEcrit()},
          std::pair{QStringLiteral("MODELEGLB"), VueDocument().LignesModeleGlb()}})
        if (!lignes.isEmpty())
            Section(motCle, lignes);
    EnTete(2, QStringLiteral("ACQUISITION"));
    EcritLigneAnsi(nomsAcquisition[std::min<std::size_t>(modeAcquisition, nomsAcquisition.size() - 1)]);
    EcritLigneAnsi(programmeAcquisition);
}

} // namespace

QStringList LignesMemoStockees(QStringList lignes)
{
    if (!lignes.isEmpty() && lignes.last().trimmed().isEmpty())
        lignes.removeLast();
    return lignes;
}

QString NomFichierTw3(const QString& NomFichier)
{
    const QString extension = QStringLiteral(".tw3");
    // Names differ by their letter case here: "A.TW3" stays the file the user chose.
    if (NomFichier.endsWith(extension, Qt::CaseInsensitive))
        return NomFichier;
    const qsizetype dossier = std::max(NomFichier.lastIndexOf(u'/'), NomFichier.lastIndexOf(u'\\'));
    const qsizetype point = NomFichier.lastIndexOf(u'.');
    return (point > dossier ? NomFichier.left(point) : NomFichier) + extension;
}

namespace {

// A reader knows that each page has a model of its own only from the pages' own model texts: a
// document none of whose pages holds one (the pages that had one deleted) reads back with one
// model for all, and is written as such, or its parameters would not go round.
bool ModelesParPageEcrits()
{
    if (!ModelePagesIndependantes)
        return false;
    for (int p = 1; p <= NbrePages; ++p)
        if (tabPages[p] && !tabPages[p]->TexteModeleP.isEmpty())
            return true;
    return false;
}

} // namespace

// The order of the parameters written: their slots as they stand, unless each page has a model
// of its own. The slots then follow the model compiled last, that of the page shown, and the
// document would change with the page looked at: its parameters are written in an order of
// their own instead, first as the models name them (the document's model text, then each
// page's), then those no model names, by name.
TordreParametres OrdreParametresEcrits(int n)
{
    TordreParametres ordre{};
    for (int k = 0; k <= NbreMaxParam; ++k)
        ordre[static_cast<std::size_t>(k)] = k;
    if (!ModelesParPageEcrits() || n < 2)
        return ordre;
    std::vector<int> places;
    std::array<bool, NbreMaxParam + 1> place{};
    const auto nomme = [&](const QStringList& texte) {
        for (const QString& nom : NomsLus(texte))
            for (int k = 1; k <= n; ++k)
                if (!place[static_cast<std::size_t>(k)] && NomParametre(ParamNormal, k) == nom) {
                    place[static_cast<std::size_t>(k)] = true;
                    places.push_back(k);
                }
    };
    nomme(TexteModelisationEcrit());
    for (int p = 1; p <= NbrePages; ++p)
        if (tabPages[p])
            nomme(tabPages[p]->TexteModeleP);
    const auto autres = places.size();
    for (int k = 1; k <= n; ++k)
        if (!place[static_cast<std::size_t>(k)])
            places.push_back(k);
    std::stable_sort(places.begin() + static_cast<std::ptrdiff_t>(autres), places.end(), [](int a, int b) {
        return NomParametre(ParamNormal, a) < NomParametre(ParamNormal, b);
    });
    for (std::size_t i = 0; i < places.size(); ++i)
        ordre[i + 1] = places[i];
    return ordre;
}

// The model text of the document. With a model per page, the reader gives page 1 its own model
// text back, whatever the document's: that text is written then, not the model of the page shown
// last. A page 1 without a model of its own is shown with the document's text, which follows each
// page shown that has one: the first of those pages' models is written then, so that the page
// looked at last does not change the file, unless page 1 was fitted with the text it shows.
QStringList TexteModelisationEcrit()
{
    if (!ModelesParPageEcrits() || NbrePages < 1 || !tabPages[1])
        return texteModelisation;
    if (!tabPages[1]->TexteModeleP.isEmpty())
        return tabPages[1]->TexteModeleP;
    if (tabPages[1]->ModeleCalcule)
        return texteModelisation;
    for (int p = 2; p <= NbrePages; ++p)
        if (tabPages[p] && !tabPages[p]->TexteModeleP.isEmpty())
            return tabPages[p]->TexteModeleP;
    return texteModelisation;
}

namespace {

// The fitted models of a model text: its lines that give a quantity by an expression, neither
// comments nor defined functions nor the starting value of a parameter.
int NbreModelesTexte(const QStringList& texte)
{
    int n = 0;
    for (const QString& ligne : texte) {
        const qsizetype egal = ligne.indexOf(u'=');
        if (egal < 0 || IsLigneCommentaire(ligne) || ligne.contains(QStringLiteral(":=")))
            continue;
        QString nom = ligne.left(egal);
        SupprimeEspaces(nom);
        bool parametre = false;
        for (int k = 1; k <= NbreMaxParam && !parametre; ++k)
            parametre = NomParametre(ParamNormal, k) == nom;
        n += !nom.isEmpty() && !parametre;
    }
    return std::min(n, NbreMaxModeles);
}

} // namespace

int NbreModelesEcrits(const Tpage& page)
{
    // The models compiled are those of the page shown: with a model per page, each page counts
    // the models of its own text, or of the document's.
    if (!ModelesParPageEcrits())
        return std::clamp(NbreModeles, 0, NbreMaxModeles);
    return NbreModelesTexte(page.TexteModeleP.isEmpty() ? TexteModelisationEcrit() : page.TexteModeleP);
}

int NbreParametresEcrits()
{
    int p = std::clamp(NbreParametres[ParamNormal], 0, NbreMaxParam);
    // Parameters named only in the models of other pages have values there too.
    if (p > 0 && ModelesParPageEcrits())
        while (p < NbreMaxParam && !NomParametre(ParamNormal, p + 1).isEmpty())
            ++p;
    return p;
}

// The variables whose texts the pages write, as the reader will expect them.
std::vector<int> VariablesTexteEcrites()
{
    QStringList definis;
    for (const QString& ligne : LignesMemo())
        definis << NomDefini(LigneMemoActuelle(ligne));
    std::vector<int> variables;
    for (int a = 0; a < NbreVariab; ++a) {
        const int index = indexVariab[static_cast<std::size_t>(a)];
        const Tgrandeur& g = *tabGrandeurs[index];
        const TgenreCalcul genre = g.fonct->genreC;
        if (genre == g_texte || ((genre == g_forward || genre == g_euler) && !definis.contains(g.nom)))
            variables.push_back(index);
    }
    return variables;
}

void EcritSectionsFichier()
{
    etatEcritureTw3.nbreParam = NbreParametresEcrits();
    etatEcritureTw3.ordreParam = OrdreParametresEcrits(etatEcritureTw3.nbreParam);
    etatEcritureTw3.variablesTexte = VariablesTexteEcrites();
    EcritLigneAnsi(enTeteDocument);
    SectionsVariables();
    SectionsConstantes();
    SectionsParametres();
    SectionsOptions();
}

void EcritFenetres()
{
    for (const QString& motCle : MotsClesBlocsFenetres()) {
        const TblocFenetre* bloc = BlocFenetre(motCle);
        if (!bloc || !bloc->existe || !bloc->EcritConfig || !bloc->existe())
            continue;
        EnTete(0, motCle);
        bloc->EcritConfig();
    }
}

namespace {

// The whole document into the file the caller opened in single bytes (octetsExacts), then closed:
// the same bytes for a save and for the autosave's snapshot. The document goes in single bytes, as
// documents always did, unless one of its texts holds a character they cannot carry: it is then
// written again from its start, into the file rouvreUtf8 opens anew in UTF-8, so that every text
// reads back as it was typed.
template <typename Rouvre> void EcritDocumentOuvert(const Rouvre& rouvreUtf8)
{
    const auto ecrit = [] {
        EcritSectionsFichier();
        EcritFenetres();
        for (int p = 1; p <= NbrePages; ++p)
            if (tabPages[p])
                EcritPage(p);
    };
    try {
        ecrit();
    } catch (const ETexteHorsOctets&) {
        fichierTexte.Abandonne();
        rouvreUtf8();
        ecrit();
    }
    fichierTexte.Ferme();
}

} // namespace

bool EcritFichierTw3(const QString& NomFichier, TmodeEcritureTw3 mode)
{
    const TsablierDocument sablier;
    const QString nom = NomFichierTw3(NomFichier);
    const bool sauvegarde = mode == TmodeEcritureTw3::sauvegarde;
    NoteEmpreinteEcrite({}, std::nullopt);
    // A save keeps beside the file the bytes it writes but the long runs of rows, whose columns
    // it names: the digest the document is later compared with is summed from them, at once,
    // while the document is as written.
    std::vector<TsectionDifferee> ecrites;
    const auto fin = [] { sectionsEcrites = nullptr; };
    const auto ouvre = [&](TcodageTexte codage) {
        fichierTexte.OuvreEcriture(nom, codage, sauvegarde);
        etatEcritureTw3 = {0, nom, !sauvegarde, {}, {}};
        ecrites.clear();
        sectionsEcrites = sauvegarde ? &ecrites : nullptr;
    };
    ouvre(TcodageTexte::octetsExacts);
    try {
        EcritDocumentOuvert([&] { ouvre(TcodageTexte::utf8); });
    } catch (const std::exception&) {
        fin();
        LibereReserveEcriture();
        fichierTexte.Abandonne();
        AfficheErreur(QStringLiteral("File write error"), 0);
        return false;
    }
    fin();
    LibereReserveEcriture();
    if (sauvegarde) {
        TinstantaneTw3 ecrit{nom, fichierTexte.PrendMemoire(), std::move(ecrites)};
        try {
            if (!etatEcritureTw3.documentChange)
                NoteEmpreinteEcrite(nom, EmpreinteInstantane(ecrit));
        } catch (const std::bad_alloc&) {
            // The file is written: the digest is taken again by whoever needs it.
        }
        modifDonnees = false;
    }
    return true;
}

std::unique_ptr<TinstantaneTw3> InstantaneTw3(const QString& NomFichier, TlignesInstantane lignes)
{
    auto instantane = std::make_unique<TinstantaneTw3>();
    instantane->nom = NomFichierTw3(NomFichier);
    const auto ouvre = [&](TcodageTexte codage) {
        fichierTexte.OuvreEcritureMemoire(codage);
        etatEcritureTw3 = {0, instantane->nom, true, {}, {}};
        instantane->sections.clear();
        sectionsDifferees = &instantane->sections;
        sectionsEmpruntees = lignes == TlignesInstantane::empruntees;
    };
    const auto fin = [] {
        sectionsDifferees = nullptr;
        sectionsEmpruntees = false;
    };
    ouvre(TcodageTexte::octetsExacts);
    try {
        EcritDocumentOuvert([&] { ouvre(TcodageTexte::utf8); });
    } catch (const std::exception&) {
        fin();
        fichierTexte.Abandonne();
        return nullptr;
    }
    fin();
    instantane->octets = fichierTexte.PrendMemoire();
    return instantane;
}

namespace {

void EcritOctetsInstantane(QIODevice& sortie, const QByteArray& octets, qsizetype debut, qsizetype fin)
{
    const qint64 n = fin - debut;
    if (n > 0 && sortie.write(octets.constData() + debut, n) != n)
        throw EInOutError(sortie.errorString());
}

} // namespace

bool EcritInstantaneTw3(const TinstantaneTw3& instantane)
{
    std::unique_ptr<QFileDevice> fichier;
    try {
        fichier = OuvreFichierEcriture(instantane.nom);
        qsizetype debut = 0;
        for (const TsectionDifferee& section : instantane.sections) {
            EcritOctetsInstantane(*fichier, instantane.octets, debut, section.position);
            EcritSectionDifferee(section, *fichier);
            debut = section.position;
        }
        EcritOctetsInstantane(*fichier, instantane.octets, debut, instantane.octets.size());
        ValideFichierEcrit(*fichier);
        LibereReserveEcriture();
        return true;
    } catch (const std::exception&) {
        LibereReserveEcriture();
        if (fichier)
            AbandonneFichierEcrit(*fichier);
        return false;
    }
}
