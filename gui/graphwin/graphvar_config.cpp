// The variables graph window's block of the native document, after the head "£0 GRAPHE VAR": what
// each curve of its graphs plots and how, the scales and options, the annotations, the markers,
// the data cursors, the animation, the window's placement, the per-page settings and which pages
// had a fitted model. The sections of graph 2 and graph 3 end their keyword with "Bis" and "Ter".
#include "graphwin/graphvar_config.h"
#include "graphwin/graphvar.h"

#include "ui_graphvar.h"

#include "graph/dessin.h"
#include "graph/equivalence.h"
#include "graph/graphetav.h"
#include "graph/monde.h"
#include "graph/reglagesgraphe.h"
#include "graph/transfertgraphe.h"
#include "graphwin/gripsplitter.h"
#include "io/tw3_fenetres.h"
#include "io/txml_fenetres.h"
#include "model/compile_document.h"
#include "model/compile_page.h"
#include "platform/ecran.h"
#include "reglages/tavmain_etat.h"
#include "util/erreurs.h"
#include "util/tavutil_animation.h"
#include "util/tavutil_fichier.h"

#include <QAction>
#include <QCheckBox>
#include <QMdiSubWindow>
#include <QSlider>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace {

// The window whose block the document holds; the last one made.
TFgrapheVariab* fenetreBloc = nullptr;

const QString suffixeGraphe[] = {QString(), QString(), QStringLiteral("Bis"), QStringLiteral("Ter")};

// Lines of the OPTIONS section as written.
constexpr int lignesOptions = 26;
// Lines of a parameter of the animation as written.
constexpr int lignesParamAnimation = 7;
// Pages whose markers a graph keeps.
constexpr int pageMaxMarqueurs = NbreMaxPages;
// The data cursors a graph window stores.
constexpr int curseurDonnees1 = 4;
constexpr int curseurDonnees2 = 5;
// What the CURSEUR section holds besides the count: two records of eight lines and the options.
constexpr int lignesCurseur = 17;
// The name written for a data cursor that reads no quantity.
const QString sansGrandeur = QStringLiteral("zzzzz");

// Highest bit values of the sets the block stores.
constexpr int maxOptionGraphe = (1 << (OgZeroGradue + 1)) - 1;
constexpr int maxOptionModele = (1 << (OmManuel + 1)) - 1;
constexpr int maxOptionCurseur = (1 << nbreOptionsCurseur) - 1;
// WindowState: normal, minimised, maximised.
constexpr int maxEtatFenetre = 2;

void EnTete(int n, const QString& motCle)
{
    EcritEnTete(MarqueurSection, n, motCle);
}

// Lines that are read and left; the end of the file ends them.
void SauteLignes(int n)
{
    for (int i = 0; i < n && !finFichier; ++i)
        LitLigne();
}

// An integer line holding a value of an enumeration 0..maximum.
int LitEnumerationLigne(int maximum)
{
    return ValeurEnumeration(LitEntierLigne(), maximum);
}

// ---- Writing

void EcritCurseur(const TcurseurOsc& c)
{
    EcritEntierLigne(c.xi);
    EcritEntierLigne(c.yi);
    EcritEntierLigne(c.ic);
    EcritReelLigne(c.x);
    EcritReelLigne(c.y);
    EcritEntierLigne(c.courbe);
    EcritEntierLigne(c.monde);
    EcritLigne(c.grandeur != nullptr ? c.grandeur->nom : sansGrandeur);
}

void LitCurseur(TcurseurOsc& c)
{
    c.xi = LitEntierLigne();
    c.yi = LitEntierLigne();
    c.ic = LitEntierLigne();
    LitReelLigne(c.x);
    LitReelLigne(c.y);
    c.courbe = LitEntierLigne();
    c.monde = LitEnumerationLigne(maxMonde);
    const TcodeGrandeur index = IndexNom(LitLigneOctets());
    c.grandeur = index != grandeurInconnue ? tabGrandeurs[index] : nullptr;
    if (c.grandeur == nullptr)
        c.monde = mondeX;
}

// Annotations that the window or the graph makes again by itself are not kept.
bool DessinRefait(const Tdessin& d)
{
    return d.Identification == identAnimation || d.Identification == identDroite ||
           d.Identification == identRaie || d.repere != nullptr;
}

// The page number a marker's head ends with; 0 when there is none.
int PageTangente(const QString& entete)
{
    qsizetype debut = entete.indexOf(QLatin1String("TANGENTE"));
    if (debut < 0)
        debut = entete.indexOf(QLatin1String("Tangente"));
    if (debut < 0)
        return 0;
    debut += 8;
    qsizetype fin = debut;
    while (fin < entete.size() && entete[fin].isDigit() && fin - debut < 9)
        ++fin;
    return fin > debut ? entete.mid(debut, fin - debut).toInt() : 0;
}

enum class Tsection {
    inconnue,
    X,
    Y,
    monde,
    graduation,
    options,
    zero,
    maxi,
    mini,
    dessin,
    modeleCalc,
    inacheve,
    curseur,
    trace,
    pointCl,
    pointCodeCl,
    animationTemps,
    animationParam,
    couleur,
    ligne,
    motif,
    fenetre,
    tangente,
    inverse,
    retModele,
    defaut,
    plume
};

// The pages whose fit ended before it converged, beside the fitted flags.
constexpr const char* motCleInacheve = "AJUSTEMENT INACHEVE";

// The section a head opens: the first keyword of the list found in it, letter case significant.
Tsection SectionDe(const QString& entete)
{
    const auto a = [&entete](const char* motCle) { return entete.contains(QLatin1String(motCle)); };
    static const std::pair<const char*, Tsection> premiers[] = {
        {"X", Tsection::X},
        {"Y", Tsection::Y},
        {"MONDE", Tsection::monde},
        {"GRADUATION", Tsection::graduation},
        {"OPTIONS", Tsection::options},
        {"ZERO", Tsection::zero},
        {"Maxi", Tsection::maxi},
        {"MINI", Tsection::mini},
        {"DESSIN", Tsection::dessin},
        {"MODELECALC", Tsection::modeleCalc},
        {motCleInacheve, Tsection::inacheve},
        {"CURSEUR", Tsection::curseur},
        {"TRACE", Tsection::trace},
        {"PointCl", Tsection::pointCl},
        {"PointCodeCl", Tsection::pointCodeCl},
    };
    for (const auto& [motCle, section] : premiers)
        if (a(motCle))
            return section;
    if (a("ANIMATION") && (a("temporelle") || a("manuelle") || a("valeurs")))
        return a("temporelle") ? Tsection::animationTemps : Tsection::animationParam;
    static const std::pair<const char*, Tsection> suivants[] = {
        {"COULEUR", Tsection::couleur},   {"Couleur", Tsection::couleur}, {"LIGNE", Tsection::ligne},
        {"MOTIF", Tsection::motif},       {"FENETRE", Tsection::fenetre}, {"TANGENTE", Tsection::tangente},
        {"Tangente", Tsection::tangente}, {"INVERSE", Tsection::inverse}, {"RetModele", Tsection::retModele},
        {"DEFAUT", Tsection::defaut},     {"PLUME", Tsection::plume},
    };
    for (const auto& [motCle, section] : suivants)
        if (a(motCle))
            return section;
    return Tsection::inconnue;
}

// The frame that holds the window among the frame's children, else the window itself.
QWidget* CadreFenetre(QWidget& fenetre)
{
    auto* cadre = qobject_cast<QMdiSubWindow*>(fenetre.parentWidget());
    return cadre != nullptr ? static_cast<QWidget*>(cadre) : &fenetre;
}

} // namespace

// ---- What both readers share

void BornesCurseursAnimation(int n)
{
    for (int j = 0; j < n && j < MaxParamAnimation; ++j) {
        TparamAnimation& parametre = tabParamAnimation[static_cast<std::size_t>(j)];
        const int max = parametre.sliderMaxValue();
        if (parametre.sliderA == nullptr)
            continue;
        parametre.sliderA->setMaximum(max);
        parametre.sliderA->setSingleStep(max / 8 + 1);
        parametre.sliderA->setPageStep(max / 32 + 1);
    }
}

int CentiemesEchelleVecteur()
{
    return ArrondiEntierBorne(echelleVecteur * 100);
}

void EtatAvantLectureConfig(TFgrapheVariab& fenetre)
{
    Ui::TFgrapheVariab& ui = *fenetre.ui;
    ui.UngrapheItem->setChecked(true);
    ui.TitreAnimCB->setChecked(false);
    ui.BoucleCB->setChecked(false);
    ui.TraceCB->setChecked(false);
    fenetre.majFichierEnCours = true;
    fenetre.Curseur = curSelect;
    for (int g = 1; g <= 3; ++g) {
        TgrapheTav& G = *fenetre.Graphes[static_cast<std::size_t>(g)];
        for (std::size_t m = 0; m <= 3; ++m) {
            G.monde[m].Axe = nullptr;
            G.monde[m].defini = false;
        }
    }
    fenetre.ModeleCalc.fill(false);
    fenetre.ModeleInacheveLu.fill(false);
    ui.AnimationNone->setChecked(true);
    // The parameters of the animation are the document's: only a read gives them back.
    nbreParamAnimation = 0;
    fenetre.nbreGraphe = UnGr;
    fenetre.etatFenetreLu = -1;
    fenetre.curseursDonneesLus = false;
    penWidthEcran = 1;
}

void LieAxesConfig(TgrapheTav& G)
{
    for (int i = 1; i <= maxOrdonnee; ++i) {
        TCoordonnee& c = G.coordonnee[i];
        c.codeY = IndexNom(c.nomY);
        if (c.codeY != grandeurInconnue)
            G.monde[static_cast<std::size_t>(c.iMondeC)].Axe = tabGrandeurs[c.codeY];
        c.codeX = IndexNom(c.nomX);
        if (c.codeX != grandeurInconnue)
            G.monde[mondeX].Axe = tabGrandeurs[c.codeX];
        c.Trace.fixe(trSonagramme, false);
    }
}

// ---- Writing

namespace {

void EcritOptions(const TFgrapheVariab& fenetre, const TgrapheTav& G, const QString& s)
{
    EnTete(lignesOptions, QStringLiteral("OPTIONS") + s);
    EcritEntierLigne(G.OptionGraphe.bits());
    EcritEntierLigne(static_cast<int>(G.OptionModele.bits()));
    EcritEntierLigne(traceDefaut);
    EcritEntierLigne(ordreBSpline);
    EcritEntierLigne(dimPointBase);
    EcritEntierLigne(0);
    EcritBooleenLigne(G.superposePage);
    EcritBooleenLigne(avecEllipse);
    EcritBooleenLigne(projeteVitesse);
    EcritEntierLigne(G.indicateur != nullptr ? VueDocument().PositionIndicateur(G.indicateur) : -1);
    EcritBooleenLigne(G.FilDeFer);
    EcritBooleenLigne(fenetre.ui->IdentAction->isChecked());
    EcritEntierLigne(CentiemesEchelleVecteur());
    EcritBooleenLigne(prolongeAcceleration);
    EcritEntierLigne(ArrondiEntierBorne(gammaGris));
    EcritEntierLigne(G.PasPoint);
    EcritBooleenLigne(couleurVitesseImposee);
    EcritBooleenLigne(avecOrigineEquaDiff);
    EcritBooleenLigne(vecteurPointSelectionne);
    EcritEntierLigne(nbreVecteurs);
    EcritEntierLigne(nbreTexteMax);
    EcritEntierLigne(penWidthEcran);
    EcritReelLigne(G.zeroPolaire);
    EcritBooleenLigne(avecBandeConfiance);
    EcritBooleenLigne(avecBandePrediction);
    EcritEntierLigne(reperePage);
}

// The sections of graph index; the markers and the data cursors belong to graph 1 only.
void EcritGraphe(const TFgrapheVariab& fenetre, int index)
{
    const TgrapheTav& G = *fenetre.Graphes[static_cast<std::size_t>(index)];
    const QString& s = suffixeGraphe[index];
    const int n = std::clamp(G.NbreOrdonnee, 0, maxOrdonnee);
    const auto parCourbe = [&](const char* motCle, auto ecrit) {
        EnTete(n, QLatin1String(motCle) + s);
        for (int i = 1; i <= n; ++i)
            ecrit(G.coordonnee[i]);
    };
    parCourbe("LIGNE", [](const TCoordonnee& c) { EcritEntierLigne(c.Ligne); });
    parCourbe("COULEUR", [](const TCoordonnee& c) { EcritEntierLigne(c.couleur); });
    parCourbe("MOTIF", [](const TCoordonnee& c) { EcritEntierLigne(c.Motif); });
    parCourbe("X", [](const TCoordonnee& c) { EcritLigne(c.nomX); });
    parCourbe("Y", [](const TCoordonnee& c) { EcritLigne(c.nomY); });
    parCourbe("TRACE",
              [](const TCoordonnee& c) { EcritEntierLigne(static_cast<int>(c.Trace.bits() & 0xFFFFU)); });
    bool couleurPoint = false;
    for (int i = 1; i <= n; ++i)
        couleurPoint = couleurPoint || !G.coordonnee[i].couleurPoint.isEmpty();
    if (couleurPoint) {
        // Through the program's character table, as the reader takes it back.
        parCourbe("PointCl", [](const TCoordonnee& c) { EcritLigne(c.couleurPoint); });
        parCourbe("PointCodeCl", [](const TCoordonnee& c) { EcritEntierLigne(c.codeCouleur); });
    }
    parCourbe("MONDE", [](const TCoordonnee& c) { EcritEntierLigne(c.iMondeC); });
    // The pen styles, only when a curve is not drawn solid: a document without one keeps its
    // bytes, and an older reader skips the section.
    bool plume = false;
    for (int i = 1; i <= n; ++i)
        plume = plume || G.coordonnee[i].styleT != psSolid;
    if (plume)
        parCourbe("PLUME", [](const TCoordonnee& c) { EcritEntierLigne(c.styleT); });
    EnTete(3, QStringLiteral("GRADUATION") + s);
    for (std::size_t m = 0; m < 3; ++m)
        EcritEntierLigne(G.monde[m].Graduation);
    EnTete(3, QStringLiteral("ZERO") + s);
    for (std::size_t m = 0; m < 3; ++m)
        EcritBooleenLigne(G.monde[m].zeroInclus);
    EnTete(3, QStringLiteral("INVERSE") + s);
    for (std::size_t m = 0; m < 3; ++m)
        EcritBooleenLigne(G.monde[m].axeInverse);
    EcritOptions(fenetre, G, s);
    for (int k = 0; k < G.Dessins.Count(); ++k) {
        const Tdessin& d = *G.Dessins[k];
        if (DessinRefait(d))
            continue;
        EnTete(d.NbreData(), QStringLiteral("DESSIN") + s);
        d.Store();
    }
    if (index != 1)
        return;
    // Read back onto graph 1 whatever graph wrote them, they would multiply at each save.
    for (int p = 1; p <= NbrePages && p <= pageMaxMarqueurs; ++p) {
        const TlisteEquivalence& marqueurs = G.Equivalences[static_cast<std::size_t>(p)];
        for (int k = 0; k < marqueurs.Count(); ++k) {
            EnTete(Tequivalence::NbreData(), QStringLiteral("TANGENTE") + QString::number(p));
            marqueurs[k]->Store();
        }
    }
    if (fenetre.Curseur == curReticuleData) {
        EnTete(lignesCurseur, QStringLiteral("CURSEUR"));
        EcritCurseur(G.CurseurOsc[curseurDonnees1]);
        EcritCurseur(G.CurseurOsc[curseurDonnees2]);
        EcritEntierLigne(static_cast<int>(G.optionCurseur.bits()));
    }
}

void EcritDefaut(TgrapheTav& G)
{
    if (!G.useDefaut && !G.useDefautX && !G.useZoom)
        return;
    EnTete(13, QStringLiteral("DEFAUT"));
    for (std::size_t m = 0; m < 3; ++m) {
        Tmonde& monde = G.monde[m];
        if (G.useZoom)
            monde.GetMinMaxDefaut();
        if (m == 2 && !monde.defini) {
            monde.minDefaut = 0;
            monde.maxDefaut = 1;
        }
        EcritReelLigne(monde.minDefaut);
        EcritReelLigne(monde.maxDefaut);
        EcritReelLigne(monde.deltaAxe);
        EcritEntierLigne(monde.Nticks);
    }
    EcritBooleenLigne(G.AutoTick);
}

// The loop and the trail close both animation sections: a reader that does not know them skips
// them as lines beyond those it reads.
void EcritBoucleTrace(const Ui::TFgrapheVariab& ui)
{
    EcritBooleenLigne(ui.BoucleCB->isChecked());
    EcritBooleenLigne(ui.TraceCB->isChecked());
}

void EcritAnimation(const Ui::TFgrapheVariab& ui)
{
    const bool aucune = ui.AnimationNone->isChecked();
    const int n = NbreParamAnimationEcrits();
    if (aucune && n == 0)
        return;
    if (ui.AnimationTemps->isChecked()) {
        EnTete(4, QStringLiteral("ANIMATION temporelle"));
        EcritEntierLigne(ui.NbreTickBar->value());
        EcritBooleenLigne(ui.LignePointCB->isChecked());
        EcritBoucleTrace(ui);
        return;
    }
    if (!ui.AnimationParam->isChecked() && !(aucune && n > 0))
        return;
    EnTete(lignesParamAnimation * n + 5,
           QStringLiteral("ANIMATION ") + (aucune ? QStringLiteral("valeurs") : QStringLiteral("manuelle")));
    EcritEntierLigne(lignesParamAnimation);
    for (int j = 0; j < n; ++j)
        tabParamAnimation[static_cast<std::size_t>(j)].ecritFichier();
    EcritEntierLigne(ui.NbreTickBar->value());
    EcritBooleenLigne(ui.TitreAnimCB->isChecked());
    EcritBoucleTrace(ui);
}

} // namespace

void TFgrapheVariab::EcritConfig()
{
    EcritGraphe(*this, 1);
    EcritDefaut(*Graphes[1]);
    const bool residus = ui->ResidusItem->isChecked();
    if (ui->DeuxGraphesVert->isChecked() && !residus)
        EcritGraphe(*this, 2);
    if (ui->DeuxGraphesHoriz->isChecked() && !residus)
        EcritGraphe(*this, 3);
    EcritAnimation(*ui);
    if (DispositionEffective() == 4) {
        const QWidget* cadre = CadreFenetre(*this);
        EnTete(5, QStringLiteral("FENETRE"));
        EcritEntierLigne(cadre->isMaximized() ? 2 : cadre->isMinimized() ? 1 : 0);
        EcritEntierLigne(cadre->y());
        EcritEntierLigne(cadre->x());
        EcritEntierLigne(cadre->width());
        EcritEntierLigne(cadre->height());
    }
    if (configParPage)
        for (int p = 1; p <= 13; ++p)
            if (transfertPages[static_cast<std::size_t>(p)])
                transfertPages[static_cast<std::size_t>(p)]->Ecrit(p);
    // The pages' flags are written when a page is fitted, whatever page is shown: with a model per
    // page the page shown may have no model defined while others are fitted. Flags all false read
    // as no flags, so writing them only because the shown model happens to be compiled (by a visit,
    // or a refused fit) made a look change the file, and a reopen drop them again.
    bool ecrits = false;
    for (int p = 1; p <= NbrePages && !ecrits; ++p)
        ecrits = PageAjusteeEcrite(p);
    if (ecrits) {
        EnTete(NbrePages, QStringLiteral("MODELECALC"));
        for (int p = 1; p <= NbrePages; ++p)
            EcritBooleenLigne(PageAjusteeEcrite(p));
        // Only where a fit ended before it converged, under a keyword that holds none of the
        // others: a document without such a fit keeps its bytes, and a reader that does not
        // know the section skips it.
        const auto inachevee = [this](int p) { return PageAjusteeEcrite(p) && PageInachevee(p); };
        bool inachevees = false;
        for (int p = 1; p <= NbrePages; ++p)
            inachevees = inachevees || inachevee(p);
        if (inachevees) {
            EnTete(NbrePages, QString::fromLatin1(motCleInacheve));
            for (int p = 1; p <= NbrePages; ++p)
                EcritBooleenLigne(inachevee(p));
        }
    }
}

// ---- Reading

namespace {

// A section of one line per curve setting i = 1..nombre; lines past the six settings are read and
// left.
template <typename Lit> void ParCourbe(TgrapheTav& G, int nombre, Lit lit)
{
    for (int i = 1; i <= nombre && !finFichier; ++i) {
        if (i <= maxOrdonnee)
            lit(G.coordonnee[i]);
        else
            LitLigne();
    }
}

// The worlds of the curves or the scales of the worlds, a line each: a head met before the count
// is reached opens the next section. False then.
template <typename Affecte> bool LitJusquEnTete(int nombre, Affecte affecte)
{
    for (int i = 1; i <= nombre && !finFichier; ++i) {
        const QString ligne = LitLigne();
        if (ligne.startsWith(MarqueurSection))
            return false;
        affecte(i, EntierLigneTexte(ligne));
    }
    return true;
}

void LitOptions(TFgrapheVariab& fenetre, TgrapheTav& G, int nombre)
{
    G.OptionGraphe =
        TsetOptionGraphe::DepuisBits(static_cast<std::uint8_t>(LitEnumerationLigne(maxOptionGraphe)));
    G.OptionModele =
        TsetOptionModele::DepuisBits(static_cast<std::uint32_t>(LitEnumerationLigne(maxOptionModele)));
    bool ok = false;
    const int trace = LitLigne().trimmed().toInt(&ok);
    traceDefaut = static_cast<std::uint8_t>(ok && trace >= 0 && trace <= 2 ? trace : 1);
    ordreBSpline = std::clamp(LitEntierLigne(), 3, 7);
    dimPointBase = std::clamp(LitEntierLigne(), 1, 20);
    // Each further line is there in the documents of the versions that wrote it.
    int k = 6;
    const auto suivante = [&k, nombre] { return nombre >= k++ && !finFichier; };
    if (suivante()) {
        LitLigne();
        G.useDefaut = false;
    }
    if (suivante())
        G.superposePage = LitBooleenLigne();
    if (suivante())
        avecEllipse = LitBooleenLigne();
    if (suivante())
        projeteVitesse = LitBooleenLigne();
    if (suivante()) {
        bool nombreLu = false;
        const int position = LitLigne().trimmed().toInt(&nombreLu);
        G.indicateur = nombreLu ? VueDocument().Indicateur(position) : nullptr;
    }
    if (suivante())
        G.FilDeFer = LitBooleenLigne();
    if (suivante()) {
        const bool identification = LitBooleenLigne();
        fenetre.ui->IdentAction->setChecked(identification);
        for (int g = 1; g <= 3; ++g)
            fenetre.Graphes[static_cast<std::size_t>(g)]->identificationPages = identification;
    }
    if (suivante())
        echelleVecteur = LitEntierLigne() / 100.0;
    if (suivante())
        prolongeAcceleration = LitBooleenLigne();
    if (suivante())
        gammaGris = std::clamp(static_cast<double>(LitEntierLigne()), 0.4, 2.7);
    if (suivante())
        G.PasPoint = std::max(LitEntierLigne(), 1);
    if (suivante())
        couleurVitesseImposee = LitBooleenLigne();
    if (suivante())
        avecOrigineEquaDiff = LitBooleenLigne();
    if (suivante())
        vecteurPointSelectionne = LitBooleenLigne();
    if (suivante())
        nbreVecteurs = LitEntierLigne();
    if (suivante())
        nbreTexteMax = LitEntierLigne();
    if (suivante()) {
        double largeur = 1;
        LitReelLigne(largeur);
        penWidthEcran = std::max(ArrondiEntierBorne(largeur), 1);
    }
    if (suivante())
        LitReelLigne(G.zeroPolaire);
    if (suivante())
        avecBandeConfiance = LitBooleenLigne();
    if (suivante())
        avecBandePrediction = LitBooleenLigne();
    if (suivante()) {
        const int repere = LitEntierLigne();
        reperePage = static_cast<std::uint8_t>(repere >= 0 && repere <= 2 ? repere : 2);
    }
    SauteLignes(nombre - lignesOptions);
}

void LitDefaut(TgrapheTav& G, int nombre)
{
    G.useDefaut = true;
    G.useDefautX = true;
    G.useZoom = false;
    G.monde[mondeX].defini = true;
    for (std::size_t m = 0; m < 3; ++m) {
        Tmonde& monde = G.monde[m];
        double min = 0;
        double max = 1;
        LitReelLigne(min);
        LitReelLigne(max);
        LitReelLigne(monde.deltaAxe);
        monde.Nticks = LitEntierLigne();
        // The range does not decide whether zero is shown: the ZERO section read before does.
        const bool zero = monde.zeroInclus;
        monde.SetMinMaxDefaut(min, max);
        monde.zeroInclus = zero;
    }
    G.AutoTick = LitBooleenLigne();
    SauteLignes(nombre - 13);
}

// The loop and the trail from the reste lines left in an animation section; the lines after them
// are skipped.
void LitBoucleTrace(Ui::TFgrapheVariab& ui, int reste)
{
    if (reste >= 1)
        ui.BoucleCB->setChecked(LitBooleenLigne());
    if (reste >= 2)
        ui.TraceCB->setChecked(LitBooleenLigne());
    SauteLignes(reste - 2);
}

void LitAnimationParam(TFgrapheVariab& fenetre, const QString& entete, int nombre)
{
    Ui::TFgrapheVariab& ui = *fenetre.ui;
    const int k = LitEntierLigne();
    if (k > 0) {
        // The count holds the line of k: whole parameters first, then the speed and the value
        // band when there is room for them.
        const int d = (nombre - 1) / k;
        const int r = nombre - 1 - d * k;
        // The window has thirteen parameters: those a document announces beyond are passed over.
        // A file that ends first gives only the parameters it holds.
        int lus = 0;
        for (int j = 0; j < d && !finFichier; ++j) {
            if (j < MaxParamAnimation) {
                tabParamAnimation[static_cast<std::size_t>(j)].litFichier(k);
                ++lus;
            } else {
                SauteLignes(k);
            }
        }
        nbreParamAnimation = lus;
        BornesCurseursAnimation(lus);
        if (r >= 1)
            ui.NbreTickBar->setValue(LitEntierLigne());
        if (r >= 2)
            ui.TitreAnimCB->setChecked(LitBooleenLigne());
        LitBoucleTrace(ui, r - 2);
    } else {
        SauteLignes(nombre - 1);
    }
    const bool manuelle = entete.contains(QLatin1String("manuelle"));
    ui.AnimationParam->setChecked(manuelle);
    // Parameters kept without an animation leave the scales as the document has them.
    if (!manuelle)
        return;
    TgrapheTav& G1 = *fenetre.Graphes[1];
    G1.modif.fixe(gmEchelle, true);
    G1.useDefaut = false;
    G1.useDefautX = false;
    G1.useZoom = false;
    G1.AutoTick = true;
    fenetre.InitManuelleAfaire = true;
}

void LitFenetre(TFgrapheVariab& fenetre)
{
    const int etat = LitEnumerationLigne(maxEtatFenetre);
    const int haut = LitEntierLigne();
    const int gauche = LitEntierLigne();
    const int largeur = LitEntierLigne();
    const int hauteur = LitEntierLigne();
    QWidget* cadre = CadreFenetre(fenetre);
    // The state is applied with the other settings, once the document is read.
    cadre->setWindowState(cadre->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
    plateforme::FixePlaceDocument(*cadre, gauche, haut, largeur, hauteur);
    fenetre.etatFenetreLu = etat;
    dispositionDocument = true;
}

// A page block of the per-page settings; one of a page the window keeps no settings for is read
// whole and left.
void LitBlocPage(TFgrapheVariab& fenetre)
{
    const int p = LitEntierLigne();
    LitLigne();
    if (p < 1 || p > 13) {
        TtransfertGraphe ignore;
        ignore.Lit();
        return;
    }
    auto& slot = fenetre.transfertPages[static_cast<std::size_t>(p)];
    if (!slot)
        slot = std::make_unique<TtransfertGraphe>();
    slot->Lit();
    fenetre.configParPage = true;
}

} // namespace

void TFgrapheVariab::LitConfig()
{
    EtatAvantLectureConfig(*this);
    while (!ligneCourante.isEmpty() && ligneCourante.startsWith(MarqueurSection)) {
        configCharge = true;
        const QString entete = ligneCourante;
        const int nombre = NombreEnTete(entete);
        if (entete.contains(QLatin1String("DEBUT PAGE"))) {
            LitBlocPage(*this);
            continue;
        }
        int index = 1;
        if (entete.contains(QLatin1String("Bis"))) {
            index = 2;
            nbreGraphe = DeuxGrVert;
        } else if (entete.contains(QLatin1String("Ter"))) {
            index = 3;
            nbreGraphe = DeuxGrHoriz;
        }
        TgrapheTav& G = *Graphes[static_cast<std::size_t>(index)];
        TgrapheTav& G1 = *Graphes[1];
        bool suivante = true;
        switch (SectionDe(entete)) {
        case Tsection::X:
            ParCourbe(G, nombre, [](TCoordonnee& c) {
                c.nomX = LitLigneOctets();
                if (c.nomX == QLatin1String("Longueur d''onde"))
                    c.nomX = QStringLiteral("λ");
            });
            break;
        case Tsection::Y:
            ParCourbe(G, nombre, [](TCoordonnee& c) { c.nomY = LitLigneOctets(); });
            // The curves in use until the graph checks them against the document.
            G.NbreOrdonnee = std::clamp(nombre, 0, maxOrdonnee);
            break;
        case Tsection::monde:
            suivante = LitJusquEnTete(nombre, [&G](int i, int valeur) {
                const int monde = ValeurEnumeration(valeur, maxMonde);
                if (i <= maxOrdonnee)
                    G.coordonnee[i].iMondeC = monde;
            });
            break;
        case Tsection::graduation:
            suivante = LitJusquEnTete(nombre, [&G](int i, int valeur) {
                const auto graduation = static_cast<Tgraduation>(ValeurEnumeration(valeur, gBits));
                if (i <= nbreMondes)
                    G.monde[static_cast<std::size_t>(i - 1)].Graduation = graduation;
            });
            break;
        case Tsection::zero:
        case Tsection::inverse: {
            const bool zero = SectionDe(entete) == Tsection::zero;
            for (int i = 1; i <= nombre && !finFichier; ++i) {
                const bool b = LitBooleenLigne();
                if (i > nbreMondes)
                    continue;
                Tmonde& monde = G.monde[static_cast<std::size_t>(i - 1)];
                (zero ? monde.zeroInclus : monde.axeInverse) = b;
            }
            break;
        }
        case Tsection::maxi:
        case Tsection::mini: {
            const bool maxi = SectionDe(entete) == Tsection::maxi;
            for (int i = 1; i <= nombre && !finFichier; ++i) {
                double x = 0;
                LitReelLigne(x);
                if (i <= nbreMondes)
                    (maxi ? G.monde[static_cast<std::size_t>(i - 1)].maxDefaut
                          : G.monde[static_cast<std::size_t>(i - 1)].minDefaut) = x;
            }
            break;
        }
        case Tsection::options:
            LitOptions(*this, G, nombre);
            break;
        case Tsection::dessin: {
            auto dessin = std::make_unique<Tdessin>(&G);
            dessin->Load();
            G.Dessins.Add(std::move(dessin));
            break;
        }
        case Tsection::modeleCalc:
        case Tsection::inacheve: {
            auto& drapeaux = SectionDe(entete) == Tsection::modeleCalc ? ModeleCalc : ModeleInacheveLu;
            for (int i = 1; i <= nombre && !finFichier; ++i) {
                const bool drapeau = LitBooleenLigne();
                if (i <= NbreMaxPages)
                    drapeaux[static_cast<std::size_t>(i)] = drapeau;
            }
            break;
        }
        case Tsection::curseur:
            curseursDonneesLus = true;
            LitCurseur(G1.CurseurOsc[curseurDonnees1]);
            LitCurseur(G1.CurseurOsc[curseurDonnees2]);
            G1.optionCurseur = TsetOptionCurseur::DepuisBits(
                static_cast<std::uint32_t>(LitEnumerationLigne(maxOptionCurseur)));
            break;
        case Tsection::retModele:
            Curseur = curSelect;
            curseursDonneesLus = false;
            LitCurseur(G1.CurseurOsc[curseurDonnees2]);
            G1.optionCurseur = TsetOptionCurseur::DepuisBits(
                static_cast<std::uint32_t>(LitEnumerationLigne(maxOptionCurseur)));
            break;
        case Tsection::trace:
            ParCourbe(G, nombre, [](TCoordonnee& c) {
                c.Trace = TsetTrace::DepuisBits(static_cast<std::uint32_t>(LitEntierLigne()) & 0xFFFFU);
                c.Trace.fixe(trTexte, false);
                c.Trace.fixe(trSonagramme, false);
            });
            break;
        case Tsection::pointCl:
            ParCourbe(G, nombre, [](TCoordonnee& c) { c.couleurPoint = LitLigneOctets(); });
            break;
        case Tsection::pointCodeCl:
            ParCourbe(G, nombre, [](TCoordonnee& c) {
                c.codeCouleur = static_cast<TcodeCouleur>(LitEnumerationLigne(tSigne));
            });
            break;
        case Tsection::plume:
            ParCourbe(G, nombre,
                      [](TCoordonnee& c) { c.styleT = static_cast<TPenStyle>(LitEnumerationLigne(psDashDotDot)); });
            break;
        case Tsection::animationTemps:
            ui->AnimationTemps->setChecked(true);
            ui->NbreTickBar->setValue(LitEntierLigne());
            if (nombre >= 2)
                ui->LignePointCB->setChecked(LitBooleenLigne());
            LitBoucleTrace(*ui, nombre - 2);
            break;
        case Tsection::animationParam:
            LitAnimationParam(*this, entete, nombre);
            break;
        case Tsection::couleur: {
            int i = 0;
            ParCourbe(G, nombre, [&i](TCoordonnee& c) {
                ++i;
                c.couleur = LitCouleurLigne(couleurOrdonnee[static_cast<std::size_t>(i)]);
            });
            break;
        }
        case Tsection::ligne:
            ParCourbe(G, nombre,
                      [](TCoordonnee& c) { c.Ligne = static_cast<Tligne>(LitEnumerationLigne(LiSinc)); });
            break;
        case Tsection::motif:
            ParCourbe(G, nombre,
                      [](TCoordonnee& c) { c.Motif = static_cast<Tmotif>(LitEnumerationLigne(motifMax)); });
            break;
        case Tsection::fenetre:
            LitFenetre(*this);
            break;
        case Tsection::tangente: {
            const int p = PageTangente(entete);
            std::unique_ptr<Tequivalence> marqueur = Tequivalence::CreateVide(&G1);
            marqueur->Load();
            if (p >= 1 && p <= pageMaxMarqueurs)
                G1.Equivalences[static_cast<std::size_t>(p)].Add(std::move(marqueur));
            break;
        }
        case Tsection::defaut:
            LitDefaut(G1, nombre);
            break;
        case Tsection::inconnue:
            SauteLignes(nombre);
            break;
        }
        if (suivante)
            LitLigneOctets();
    }
    for (int g = 1; g <= 3; ++g)
        LieAxesConfig(*Graphes[static_cast<std::size_t>(g)]);
    const TlisteDessin& dessins = Graphes[1]->Dessins;
    for (int k = 0; k < dessins.Count(); ++k)
        if (dessins[k]->Identification == identAnimation)
            ui->TitreAnimCB->setChecked(true);
}

// ---- Registration

void EnregistreBlocGrapheVar(TFgrapheVariab* fenetre)
{
    if (fenetre == nullptr) {
        EnregistreBlocFenetre(blocGrapheVar, {});
        EnregistreElementFenetre(elementGraphe, {});
        fenetreBloc = nullptr;
        return;
    }
    fenetreBloc = fenetre;
    EnregistreElementFenetre(elementGraphe,
                             TelementFenetreXML{[] { return fenetreBloc != nullptr; },
                                                [](QXmlStreamWriter& ANode) {
                                                    if (fenetreBloc != nullptr)
                                                        fenetreBloc->EcritConfigXML(ANode);
                                                },
                                                [](QXmlStreamReader& ANode) {
                                                    if (fenetreBloc != nullptr)
                                                        fenetreBloc->LitConfigXML(ANode);
                                                    else
                                                        ANode.skipCurrentElement();
                                                }});
    EnregistreBlocFenetre(blocGrapheVar, TblocFenetre{[] { return fenetreBloc != nullptr; },
                                                      [] {
                                                          if (fenetreBloc != nullptr)
                                                              fenetreBloc->EcritConfig();
                                                      },
                                                      [] {
                                                          if (fenetreBloc != nullptr)
                                                              fenetreBloc->LitConfig();
                                                      }});
}

void RetireBlocGrapheVar(const TFgrapheVariab* fenetre)
{
    if (fenetreBloc == fenetre)
        EnregistreBlocGrapheVar(nullptr);
}
