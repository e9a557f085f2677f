// The variables graph window's element "Graphe" of the XML document: a reduced form of its block of
// the native document. It keeps the curve settings, options and manual ranges of graph 1, its
// annotations and markers, the pages' model flags, the data cursors, the per-page settings, the
// second graph and the animation; the placement is not stored there. What a document without them
// would write the same is left out, so that such a document keeps its bytes.
#include "graphwin/graphvar.h"
#include "graphwin/graphvar_config.h"
#include "io/tw3_fenetres.h"

#include "ui_graphvar.h"

#include "graph/dessin.h"
#include "graph/equivalence.h"
#include "graph/graphetav.h"
#include "graph/monde.h"
#include "graph/reglagesgraphe.h"
#include "graph/transfertgraphe.h"
#include "model/compile_document.h"
#include "model/compile_page.h"
#include "util/tavutil_animation.h"
#include "util/tavutil_texte.h"

#include <QAction>
#include <QCheckBox>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The element that marks a page whose fit ended before it converged.
const QString elementInacheve = QStringLiteral("AjustementInacheve");

TattributsXml Attribut(const QString& nom, int valeur)
{
    return {{nom, QString::number(valeur)}};
}

void DebutElement(QXmlStreamWriter& ANode, const QString& nom, const QString& attribut, int valeur)
{
    ANode.writeStartElement(nom);
    ANode.writeAttribute(attribut, QString::number(valeur));
}

// An integer attribute of the element the reader stands on; -1 when it has none.
int AttributEntier(const QXmlStreamReader& ANode, const QString& nom)
{
    bool ok = false;
    const int valeur = ANode.attributes().value(nom).toInt(&ok);
    return ok ? valeur : -1;
}

// An enumeration read from an element: the value it had stays when the text is none of its own.
template <typename E> void Enumeration(QXmlStreamReader& ANode, int maximum, E& valeur)
{
    const int n = LitNoeudEntier(ANode);
    if (n >= 0 && n <= maximum)
        valeur = static_cast<E>(n);
}

// Where the reading of the children stands.
struct TlectureXML {
    TlectureXML(TFgrapheVariab& f, TgrapheTav& g) : fenetre(f), G(g)
    {
        minimum.fill(0);
        maximum.fill(1);
    }
    TFgrapheVariab& fenetre;
    TgrapheTav& G;
    int c = 0; // curve setting of the current COORD element
    int w = 0; // world of the current DEFAUT element
    bool dansCoord = false;
    bool bornes = false;                // a manual range was read
    std::array<bool, nbreMondes> lus{}; // the worlds whose range was read
    std::array<double, nbreMondes> minimum{};
    std::array<double, nbreMondes> maximum{};
    // The scale of the curve's world, applied once the whole COORD element is read.
    std::optional<Tgraduation> graduation;
    std::optional<bool> zero;
    std::optional<bool> inverse;

    TCoordonnee* Courbe() const { return c >= 1 && c <= maxOrdonnee ? &G.coordonnee[c] : nullptr; }
    Tmonde* Monde(int m) const
    {
        return m >= 0 && m <= maxMonde ? &G.monde[static_cast<std::size_t>(m)] : nullptr;
    }
};

void LitElement(QXmlStreamReader& ANode, TlectureXML& l);
void LitGrapheXML(QXmlStreamReader& ANode, TFgrapheVariab& fenetre);

void LitEnfants(QXmlStreamReader& ANode, TlectureXML& l)
{
    while (ANode.readNextStartElement())
        LitElement(ANode, l);
}

// A COORD element: a curve setting whose children come in any order; the scale it carries is
// the one of the world the curve is drawn on.
void LitCoord(QXmlStreamReader& ANode, TlectureXML& l)
{
    l.c = AttributEntier(ANode, QStringLiteral("Index"));
    l.dansCoord = true;
    l.graduation.reset();
    l.zero.reset();
    l.inverse.reset();
    LitEnfants(ANode, l);
    l.dansCoord = false;
    const TCoordonnee* courbe = l.Courbe();
    Tmonde* monde = courbe != nullptr ? l.Monde(courbe->iMondeC) : nullptr;
    if (monde == nullptr)
        return;
    if (l.graduation)
        monde->Graduation = *l.graduation;
    if (l.zero)
        monde->zeroInclus = *l.zero;
    if (l.inverse)
        monde->axeInverse = *l.inverse;
}

// The scale children of a curve: kept for its world inside a COORD element, else for the world
// of the curve's index.
void LitEchelle(QXmlStreamReader& ANode, TlectureXML& l, QStringView nom)
{
    if (nom == u"GRADUATION") {
        const int n = LitNoeudEntier(ANode);
        if (n < gLin || n > gBits)
            return;
        const auto graduation = static_cast<Tgraduation>(n);
        if (l.dansCoord)
            l.graduation = graduation;
        else if (Tmonde* monde = l.Monde(l.c))
            monde->Graduation = graduation;
        return;
    }
    const bool b = LitNoeudBooleen(ANode);
    std::optional<bool>& attente = nom == u"ZERO" ? l.zero : l.inverse;
    if (l.dansCoord)
        attente = b;
    else if (Tmonde* monde = l.Monde(l.c))
        (nom == u"ZERO" ? monde->zeroInclus : monde->axeInverse) = b;
}


// ---- What the native block holds beyond the reduced form

// The options of the native block that the reduced form had no room for; each is written only
// when it is not the program's start value, which the reader gives back to those no preference holds.
void EcritOptionsSupplementXML(QXmlStreamWriter& ANode, const TFgrapheVariab& fenetre, const TgrapheTav& G)
{
    const auto entier = [&ANode](const char* nom, int valeur, int defaut) {
        if (valeur != defaut)
            AjouteNoeudEntier(ANode, QLatin1String(nom), valeur);
    };
    const auto booleen = [&ANode](const char* nom, bool valeur) {
        if (valeur)
            AjouteNoeudBooleen(ANode, QLatin1String(nom), true);
    };
    entier("TraceDefaut", traceDefaut, 1);
    entier("DimPoint", dimPointBase, 3);
    entier("Indicateur", G.indicateur != nullptr ? VueDocument().PositionIndicateur(G.indicateur) : -1, -1);
    booleen("Identification", fenetre.ui->IdentAction->isChecked());
    // As the native block keeps them: the vector scale in hundredths, the contrast rounded.
    entier("EchelleVecteur", CentiemesEchelleVecteur(), 6);
    entier("GammaGris", ArrondiEntierBorne(gammaGris), 1);
    entier("PasPoint", G.PasPoint, 1);
    booleen("OrigineEquaDiff", avecOrigineEquaDiff);
    booleen("VecteurSelection", vecteurPointSelectionne);
    entier("EpaisseurTrait", penWidthEcran, 1);
    if (G.zeroPolaire != 0)
        AjouteNoeudReel(ANode, QStringLiteral("ZeroPolaire"), G.zeroPolaire);
    booleen("BandeConfiance", avecBandeConfiance);
    booleen("BandePrediction", avecBandePrediction);
}

// One of those options read; false for an element of another name.
bool LitOptionXML(QXmlStreamReader& ANode, TlectureXML& l, QStringView nom)
{
    TgrapheTav& G = l.G;
    const std::pair<const char*, bool*> booleens[] = {
        {"OrigineEquaDiff", &avecOrigineEquaDiff},
        {"VecteurSelection", &vecteurPointSelectionne},
        {"BandeConfiance", &avecBandeConfiance},
        {"BandePrediction", &avecBandePrediction},
    };
    for (const auto& [cle, valeur] : booleens)
        if (nom == QLatin1String(cle)) {
            *valeur = LitNoeudBooleen(ANode);
            return true;
        }
    if (nom == u"TraceDefaut") {
        const int n = LitNoeudEntier(ANode);
        traceDefaut = static_cast<std::uint8_t>(n >= 0 && n <= 2 ? n : 1);
    } else if (nom == u"DimPoint") {
        dimPointBase = std::clamp(LitNoeudEntier(ANode), 1, 20);
    } else if (nom == u"Indicateur") {
        G.indicateur = VueDocument().Indicateur(LitNoeudEntier(ANode));
    } else if (nom == u"Identification") {
        const bool identification = LitNoeudBooleen(ANode);
        l.fenetre.ui->IdentAction->setChecked(identification);
        for (int g = 1; g <= 3; ++g)
            l.fenetre.Graphes[static_cast<std::size_t>(g)]->identificationPages = identification;
    } else if (nom == u"EchelleVecteur") {
        echelleVecteur = LitNoeudEntier(ANode) / 100.0;
    } else if (nom == u"GammaGris") {
        gammaGris = std::clamp(static_cast<double>(LitNoeudEntier(ANode)), 0.4, 2.7);
    } else if (nom == u"PasPoint") {
        G.PasPoint = std::max(LitNoeudEntier(ANode), 1);
    } else if (nom == u"EpaisseurTrait") {
        penWidthEcran = std::max(LitNoeudEntier(ANode), 1);
    } else if (nom == u"ZeroPolaire") {
        const double x = LitNoeudReel(ANode);
        G.zeroPolaire = std::isfinite(x) ? x : 0;
    } else {
        return false;
    }
    return true;
}

// The data cursors of graph 1, kept while the data crosshairs are the cursor in use.
void EcritCurseursXML(QXmlStreamWriter& ANode, const TgrapheTav& G)
{
    ANode.writeStartElement(QStringLiteral("CurseursDonnees"));
    for (int k : {4, 5}) {
        const TcurseurOsc& c = G.CurseurOsc[k];
        DebutElement(ANode, QStringLiteral("Curseur"), QStringLiteral("Index"), k);
        AjouteNoeudEntier(ANode, QStringLiteral("Xi"), c.xi);
        AjouteNoeudEntier(ANode, QStringLiteral("Yi"), c.yi);
        AjouteNoeudEntier(ANode, QStringLiteral("Point"), c.ic);
        AjouteNoeudReel(ANode, QStringLiteral("Xr"), c.x);
        AjouteNoeudReel(ANode, QStringLiteral("Yr"), c.y);
        AjouteNoeudEntier(ANode, QStringLiteral("Courbe"), c.courbe);
        AjouteNoeudEntier(ANode, QStringLiteral("Monde"), c.monde);
        if (c.grandeur != nullptr)
            AjouteNoeudTexte(ANode, QStringLiteral("Grandeur"), c.grandeur->nom);
        ANode.writeEndElement();
    }
    AjouteNoeudEntier(ANode, QStringLiteral("OptionCurseur"), static_cast<int>(G.optionCurseur.bits()));
    ANode.writeEndElement();
}

void LitCurseurXML(QXmlStreamReader& ANode, TcurseurOsc& c)
{
    c.grandeur = nullptr;
    TindiceMonde monde = mondeX;
    while (ANode.readNextStartElement()) {
        const QStringView nom = ANode.name();
        if (nom == u"Xi")
            c.xi = LitNoeudEntier(ANode);
        else if (nom == u"Yi")
            c.yi = LitNoeudEntier(ANode);
        else if (nom == u"Point")
            c.ic = LitNoeudEntier(ANode);
        else if (nom == u"Xr")
            c.x = LitNoeudReel(ANode);
        else if (nom == u"Yr")
            c.y = LitNoeudReel(ANode);
        else if (nom == u"Courbe")
            c.courbe = LitNoeudEntier(ANode);
        else if (nom == u"Monde")
            Enumeration(ANode, maxMonde, monde);
        else if (nom == u"Grandeur") {
            const TcodeGrandeur index = IndexNom(ANode.readElementText(QXmlStreamReader::SkipChildElements));
            c.grandeur = index != grandeurInconnue ? tabGrandeurs[index] : nullptr;
        } else
            ANode.skipCurrentElement();
    }
    // A cursor that reads no quantity is not shown.
    c.monde = c.grandeur != nullptr ? monde : mondeX;
}

void LitCurseursXML(QXmlStreamReader& ANode, TlectureXML& l)
{
    l.fenetre.curseursDonneesLus = true;
    while (ANode.readNextStartElement()) {
        const int k = AttributEntier(ANode, QStringLiteral("Index"));
        if (ANode.name() == u"Curseur" && (k == 4 || k == 5))
            LitCurseurXML(ANode, l.G.CurseurOsc[k]);
        else if (ANode.name() == u"OptionCurseur")
            l.G.optionCurseur = TsetOptionCurseur::DepuisBits(static_cast<std::uint32_t>(
                std::clamp(LitNoeudEntier(ANode), 0, (1 << nbreOptionsCurseur) - 1)));
        else
            ANode.skipCurrentElement();
    }
}

// The name names a quantity a curve can plot: a variable or a constant.
bool TraceableXML(const QString& nom)
{
    const TcodeGrandeur index = IndexNom(nom);
    const Tgrandeur* g = index != grandeurInconnue ? tabGrandeurs[index] : nullptr;
    return g != nullptr && (g->genreG == Variable || g->genreG == Constante || g->genreG == ConstanteGlb);
}

// A page's own graph settings: the curves it plots, renumbered in their order as the native page
// block keeps them, the scales of its three first worlds and its options. Nothing for a page
// whose settings plot no curve.
void EcritPageXML(QXmlStreamWriter& ANode, const TtransfertGraphe& t, int p)
{
    std::vector<int> courbes;
    for (int i = 1; i <= maxOrdonnee; ++i)
        if (TraceableXML(t.nomX[i]) && TraceableXML(t.nomY[i]))
            courbes.push_back(i);
    if (courbes.empty())
        return;
    DebutElement(ANode, QStringLiteral("PAGE"), QStringLiteral("Numero"), p);
    int rang = 0;
    for (const int i : courbes) {
        DebutElement(ANode, QStringLiteral("COORD"), QStringLiteral("Index"), ++rang);
        AjouteNoeudEntier(ANode, QStringLiteral("LIGNE"), t.Ligne[i]);
        AjouteNoeudEntier(ANode, QStringLiteral("Couleur"), t.Couleur[i]);
        AjouteNoeudEntier(ANode, QStringLiteral("MOTIF"), t.Motif[i]);
        if (t.Style[i] != psSolid)
            AjouteNoeudEntier(ANode, QStringLiteral("STYLE"), t.Style[i]);
        if (!t.couleurPoint[i].isEmpty())
            AjouteNoeudTexte(ANode, QStringLiteral("PointCl"), t.couleurPoint[i]);
        AjouteNoeudTexte(ANode, QStringLiteral("X"), t.nomX[i]);
        AjouteNoeudTexte(ANode, QStringLiteral("Y"), t.nomY[i]);
        // Every plot mode, as the native block keeps them.
        AjouteNoeudEntier(ANode, QStringLiteral("TRACE"), static_cast<int>(t.Trace[i].bits() & 0xFFFFU));
        AjouteNoeudEntier(ANode, QStringLiteral("MONDE"), t.iMonde[i]);
        ANode.writeEndElement();
    }
    for (std::size_t w = 0; w < 3; ++w) {
        DebutElement(ANode, QStringLiteral("ECHELLE"), QStringLiteral("Index"), static_cast<int>(w));
        AjouteNoeudEntier(ANode, QStringLiteral("GRADUATION"), t.Grad[w]);
        AjouteNoeudBooleen(ANode, QStringLiteral("ZERO"), t.Zero[w]);
        AjouteNoeudBooleen(ANode, QStringLiteral("INVERSE"), t.AxeInverse[w]);
        ANode.writeEndElement();
    }
    AjouteNoeudEntier(ANode, QStringLiteral("OptGraphe"), t.optionGr.bits());
    AjouteNoeudEntier(ANode, QStringLiteral("OptModele"), static_cast<int>(t.optionModele.bits()));
    AjouteNoeudBooleen(ANode, QStringLiteral("UseDefaut"), t.UseDefaut);
    AjouteNoeudBooleen(ANode, QStringLiteral("UseDefautX"), t.UseDefautX);
    AjouteNoeudBooleen(ANode, QStringLiteral("SuperPage"), t.SuperposePage);
    AjouteNoeudEntier(ANode, QStringLiteral("Indicateur"),
                      t.indicateur != nullptr ? VueDocument().PositionIndicateur(t.indicateur) : -1);
    AjouteNoeudBooleen(ANode, QStringLiteral("FilDeFer"), t.FilDeFer);
    AjouteNoeudEntier(ANode, QStringLiteral("PasPoint"), t.PasPoint);
    ANode.writeEndElement();
}

void LitCoordPageXML(QXmlStreamReader& ANode, TtransfertGraphe& t, int i)
{
    while (ANode.readNextStartElement()) {
        const QStringView nom = ANode.name();
        if (i < 1 || i > maxOrdonnee)
            ANode.skipCurrentElement();
        else if (nom == u"LIGNE")
            Enumeration(ANode, LiSinc, t.Ligne[i]);
        else if (nom == u"Couleur")
            t.Couleur[i] = LitNoeudEntier(ANode) & 0xFFFFFF;
        else if (nom == u"MOTIF")
            Enumeration(ANode, motifMax, t.Motif[i]);
        else if (nom == u"STYLE")
            Enumeration(ANode, psDashDotDot, t.Style[i]);
        else if (nom == u"PointCl" || nom == u"X" || nom == u"Y")
            (nom == u"X" ? t.nomX[i] : nom == u"Y" ? t.nomY[i] : t.couleurPoint[i]) =
                ANode.readElementText(QXmlStreamReader::SkipChildElements);
        else if (nom == u"TRACE")
            t.Trace[i] = TsetTrace::DepuisBits(static_cast<std::uint32_t>(LitNoeudEntier(ANode)) &
                                               ((1U << (trCouleursSpectre + 1)) - 1));
        else if (nom == u"MONDE")
            Enumeration(ANode, maxMonde, t.iMonde[i]);
        else
            ANode.skipCurrentElement();
    }
}

void LitPageXML(QXmlStreamReader& ANode, TFgrapheVariab& fenetre)
{
    const int p = AttributEntier(ANode, QStringLiteral("Numero"));
    auto t = std::make_unique<TtransfertGraphe>();
    while (ANode.readNextStartElement()) {
        const QStringView nom = ANode.name();
        const int index = AttributEntier(ANode, QStringLiteral("Index"));
        if (nom == u"COORD") {
            LitCoordPageXML(ANode, *t, index);
        } else if (nom == u"ECHELLE") {
            const auto w = static_cast<std::size_t>(index);
            while (ANode.readNextStartElement()) {
                const QStringView enfant = ANode.name();
                if (index < 0 || index > 2)
                    ANode.skipCurrentElement();
                else if (enfant == u"GRADUATION")
                    Enumeration(ANode, gBits, t->Grad[w]);
                else if (enfant == u"ZERO" || enfant == u"INVERSE")
                    (enfant == u"ZERO" ? t->Zero[w] : t->AxeInverse[w]) = LitNoeudBooleen(ANode);
                else
                    ANode.skipCurrentElement();
            }
        } else if (nom == u"OptGraphe") {
            t->optionGr = TsetOptionGraphe::DepuisBits(static_cast<std::uint8_t>(LitNoeudEntier(ANode) & 0xFF));
        } else if (nom == u"OptModele") {
            t->optionModele =
                TsetOptionModele::DepuisBits(static_cast<std::uint32_t>(LitNoeudEntier(ANode)) & 0x7U);
        } else if (nom == u"UseDefaut" || nom == u"UseDefautX" || nom == u"SuperPage" || nom == u"FilDeFer") {
            const bool b = LitNoeudBooleen(ANode);
            (nom == u"UseDefaut"    ? t->UseDefaut
             : nom == u"UseDefautX" ? t->UseDefautX
             : nom == u"SuperPage"  ? t->SuperposePage
                                    : t->FilDeFer) = b;
        } else if (nom == u"Indicateur") {
            t->indicateur = VueDocument().Indicateur(LitNoeudEntier(ANode));
        } else if (nom == u"PasPoint") {
            t->PasPoint = std::max(LitNoeudEntier(ANode), 1);
        } else {
            ANode.skipCurrentElement();
        }
    }
    // A page the window keeps no settings for is read and left, as in the native block.
    if (p < 1 || p > 13)
        return;
    fenetre.transfertPages[static_cast<std::size_t>(p)] = std::move(t);
    fenetre.configParPage = true;
}

void LitElement(QXmlStreamReader& ANode, TlectureXML& l)
{
    Ui::TFgrapheVariab& ui = *l.fenetre.ui;
    TgrapheTav& G = l.G;
    const QString nom = ANode.name().toString();
    TCoordonnee* courbe = l.Courbe();
    Tmonde* mondeW = l.Monde(l.w);

    // Booleans of the program, of graph 1 and of the window's controls.
    const std::pair<const char*, bool*> booleens[] = {
        {"CouleurVitesseImposee", &couleurVitesseImposee},
        {"SuperPage", &G.superposePage},
        {"AutoTick", &G.AutoTick},
        {"UseDefaut", &G.useDefaut},
        {"ProjeteVecteur", &projeteVitesse},
        {"ProjeteVect", &projeteVitesse},
        {"FilDeFer", &G.FilDeFer},
        {"Ellipse", &avecEllipse},
        {"ProlongeVect", &prolongeAcceleration},
    };
    for (const auto& [cle, valeur] : booleens)
        if (nom == QLatin1String(cle)) {
            *valeur = LitNoeudBooleen(ANode);
            return;
        }
    const std::pair<const char*, QAction*> actions[] = {
        {"AnimationTemporelle", ui.AnimationTemps},
        {"AnimationManuelle", ui.AnimationParam},
    };
    for (const auto& [cle, action] : actions)
        if (nom == QLatin1String(cle)) {
            action->setChecked(LitNoeudBooleen(ANode));
            return;
        }
    const std::pair<const char*, QCheckBox*> cases[] = {
        {"TitreAnimation", ui.TitreAnimCB},
        {"LignePoint", ui.LignePointCB},
        {"Boucle", ui.BoucleCB},
        {"TraceAnimation", ui.TraceCB},
    };
    for (const auto& [cle, boite] : cases)
        if (nom == QLatin1String(cle)) {
            boite->setChecked(LitNoeudBooleen(ANode));
            return;
        }
    const std::pair<const char*, int*> entiers[] = {
        {"NvecteurMax", &nbreVecteurs},
        {"NtexteMax", &nbreTexteMax},
    };
    for (const auto& [cle, valeur] : entiers)
        if (nom == QLatin1String(cle)) {
            *valeur = LitNoeudEntier(ANode);
            return;
        }

    if (LitOptionXML(ANode, l, nom))
        return;
    if (nom == u"COORD") {
        LitCoord(ANode, l);
    } else if (nom == u"PointCl") {
        const QString texte = ANode.readElementText(QXmlStreamReader::SkipChildElements);
        if (courbe != nullptr)
            courbe->couleurPoint = texte;
    } else if (nom == u"PointCodeCl") {
        if (courbe != nullptr)
            Enumeration(ANode, tSigne, courbe->codeCouleur);
        else
            ANode.skipCurrentElement();
    } else if (nom == u"CurseursDonnees") {
        LitCurseursXML(ANode, l);
    } else if (nom == u"PAGE") {
        LitPageXML(ANode, l.fenetre);
    } else if (nom == u"GRAPHE") {
        LitGrapheXML(ANode, l.fenetre);
    } else if (nom == u"ECHELLE") {
        // The scale of a world of its own: its children name the world by the index.
        l.c = AttributEntier(ANode, QStringLiteral("Index"));
        LitEnfants(ANode, l);
        l.c = 0;
    } else if (nom == u"ANIMATION" || nom == u"OPTIONS") {
        LitEnfants(ANode, l);
    } else if (nom == u"DEFAUT") {
        l.w = AttributEntier(ANode, QStringLiteral("Index"));
        LitEnfants(ANode, l);
    } else if (nom == u"NbreTick") {
        ui.NbreTickBar->setValue(LitNoeudEntier(ANode));
    } else if (nom == u"NbreParamAnim") {
        nbreParamAnimation = std::clamp(LitNoeudEntier(ANode), 0, MaxParamAnimation);
    } else if (nom == u"ParamAnim") {
        const int j = AttributEntier(ANode, QStringLiteral("Index"));
        if (j >= 0 && j < MaxParamAnimation)
            tabParamAnimation[static_cast<std::size_t>(j)].loadXML(ANode);
        else
            ANode.skipCurrentElement();
    } else if (nom == u"X" || nom == u"Y") {
        const QString texte = ANode.readElementText(QXmlStreamReader::SkipChildElements);
        if (courbe != nullptr)
            (nom == u"X" ? courbe->nomX : courbe->nomY) = texte;
    } else if (nom == u"MONDE") {
        if (courbe != nullptr)
            Enumeration(ANode, maxMonde, courbe->iMondeC);
        else
            ANode.skipCurrentElement();
    } else if (nom == u"GRADUATION" || nom == u"ZERO" || nom == u"INVERSE") {
        LitEchelle(ANode, l, nom);
    } else if (nom == u"MAXIT" || nom == u"MINIT") {
        (nom == u"MAXIT" ? G.MaxiTemps : G.MiniTemps) = LitNoeudReel(ANode);
    } else if (nom == u"OptGraphe") {
        G.OptionGraphe =
            TsetOptionGraphe::DepuisBits(static_cast<std::uint8_t>(LitNoeudEntier(ANode) & 0xFF));
    } else if (nom == u"OptModele") {
        G.OptionModele =
            TsetOptionModele::DepuisBits(static_cast<std::uint32_t>(LitNoeudEntier(ANode)) & 0x7U);
    } else if (nom == u"TEXTE" || nom == u"SHAPE") {
        auto dessin = std::make_unique<Tdessin>(&G);
        dessin->LoadXML(ANode);
        G.Dessins.Add(std::move(dessin));
    } else if (nom == u"MODELECALC" || nom == elementInacheve) {
        const int p = AttributEntier(ANode, QStringLiteral("Page"));
        const bool drapeau = LitNoeudBooleen(ANode);
        auto& drapeaux = nom == u"MODELECALC" ? l.fenetre.ModeleCalc : l.fenetre.ModeleInacheveLu;
        if (p >= 1 && p <= NbreMaxPages)
            drapeaux[static_cast<std::size_t>(p)] = drapeau;
    } else if (nom == u"TRACE") {
        const int n = LitNoeudEntier(ANode);
        if (courbe != nullptr) {
            courbe->Trace = EntierVersTrace(static_cast<std::uint16_t>(n));
            courbe->Trace.fixe(trSonagramme, false);
        }
    } else if (nom == u"Couleur") {
        const int n = LitNoeudEntier(ANode);
        if (courbe != nullptr)
            courbe->couleur = n & 0xFFFFFF;
    } else if (nom == u"ReperePage") {
        const int n = LitNoeudEntier(ANode);
        if (n >= 0 && n <= 2)
            reperePage = static_cast<std::uint8_t>(n);
    } else if (nom == u"NTicks") {
        const int n = LitNoeudEntier(ANode);
        if (mondeW != nullptr)
            mondeW->Nticks = n;
    } else if (nom == u"MinD" || nom == u"MaxD") {
        const double x = LitNoeudReel(ANode);
        if (mondeW != nullptr) {
            (nom == u"MinD" ? l.minimum : l.maximum)[static_cast<std::size_t>(l.w)] = x;
            l.lus[static_cast<std::size_t>(l.w)] = true;
        }
        l.bornes = l.bornes || nom == u"MinD";
    } else if (nom == u"Delta") {
        const double x = LitNoeudReel(ANode);
        if (mondeW != nullptr)
            mondeW->deltaAxe = x;
    } else if (nom == u"LIGNE") {
        if (courbe != nullptr)
            Enumeration(ANode, LiSinc, courbe->Ligne);
        else
            ANode.skipCurrentElement();
    } else if (nom == u"MOTIF") {
        if (courbe != nullptr)
            Enumeration(ANode, motifMax, courbe->Motif);
        else
            ANode.skipCurrentElement();
    } else if (nom == u"STYLE") {
        if (courbe != nullptr)
            Enumeration(ANode, psDashDotDot, courbe->styleT);
        else
            ANode.skipCurrentElement();
    } else if (nom == u"OrdreLissage") {
        ordreBSpline = std::clamp(LitNoeudEntier(ANode), 3, 7);
    } else if (nom == u"Tangente") {
        G.modif.fixe(gmEquivalence, true);
        const int p = AttributEntier(ANode, QStringLiteral("Page"));
        std::unique_ptr<Tequivalence> marqueur = Tequivalence::CreateVide(&G);
        marqueur->LoadXML(ANode);
        if (p >= 1 && p <= NbreMaxPages)
            G.Equivalences[static_cast<std::size_t>(p)].Add(std::move(marqueur));
    } else {
        ANode.skipCurrentElement();
    }
}

// couleurPoint: some curve of the graph colours its points by an expression, and every curve then
// keeps its expression and its colour code.
void EcritCoord(QXmlStreamWriter& ANode, const TgrapheTav& G, int i, bool couleurPoint)
{
    const TCoordonnee& c = G.coordonnee[i];
    // The scale of the world the curve is drawn on, which the reader gives back to that world.
    const Tmonde& monde = G.monde[static_cast<std::size_t>(std::clamp(c.iMondeC, 0, maxMonde))];
    DebutElement(ANode, QStringLiteral("COORD"), QStringLiteral("Index"), i);
    AjouteNoeudEntier(ANode, QStringLiteral("LIGNE"), c.Ligne);
    AjouteNoeudEntier(ANode, QStringLiteral("Couleur"), c.couleur);
    AjouteNoeudEntier(ANode, QStringLiteral("MOTIF"), c.Motif);
    // Only a pen other than solid: a document without one keeps its bytes.
    if (c.styleT != psSolid)
        AjouteNoeudEntier(ANode, QStringLiteral("STYLE"), c.styleT);
    if (couleurPoint) {
        AjouteNoeudTexte(ANode, QStringLiteral("PointCl"), c.couleurPoint);
        AjouteNoeudEntier(ANode, QStringLiteral("PointCodeCl"), c.codeCouleur);
    }
    AjouteNoeudTexte(ANode, QStringLiteral("X"), c.nomX);
    AjouteNoeudTexte(ANode, QStringLiteral("Y"), c.nomY);
    AjouteNoeudEntier(ANode, QStringLiteral("TRACE"), TraceVersEntier(c.Trace));
    AjouteNoeudEntier(ANode, QStringLiteral("MONDE"), c.iMondeC);
    AjouteNoeudEntier(ANode, QStringLiteral("GRADUATION"), monde.Graduation);
    AjouteNoeudEntier(ANode, QStringLiteral("ZERO"), monde.zeroInclus ? 1 : 0);
    AjouteNoeudEntier(ANode, QStringLiteral("INVERSE"), monde.axeInverse ? 1 : 0);
    ANode.writeEndElement();
}

void EcritOptionsXML(QXmlStreamWriter& ANode, const TFgrapheVariab& fenetre, const TgrapheTav& G)
{
    ANode.writeStartElement(QStringLiteral("OPTIONS"));
    AjouteNoeudEntier(ANode, QStringLiteral("OptGraphe"), G.OptionGraphe.bits());
    AjouteNoeudEntier(ANode, QStringLiteral("OptModele"), static_cast<int>(G.OptionModele.bits()));
    AjouteNoeudBooleen(ANode, QStringLiteral("SuperPage"), G.superposePage);
    AjouteNoeudBooleen(ANode, QStringLiteral("Ellipse"), avecEllipse);
    AjouteNoeudBooleen(ANode, QStringLiteral("ProjeteVecteur"), projeteVitesse);
    AjouteNoeudBooleen(ANode, QStringLiteral("FilDeFer"), G.FilDeFer);
    AjouteNoeudBooleen(ANode, QStringLiteral("ProlongeVect"), prolongeAcceleration);
    AjouteNoeudBooleen(ANode, QStringLiteral("CouleurVitesseImposee"), couleurVitesseImposee);
    AjouteNoeudEntier(ANode, QStringLiteral("ReperePage"), reperePage);
    AjouteNoeudEntier(ANode, QStringLiteral("OrdreLissage"), ordreBSpline);
    AjouteNoeudEntier(ANode, QStringLiteral("NvecteurMax"), nbreVecteurs);
    AjouteNoeudEntier(ANode, QStringLiteral("NtexteMax"), nbreTexteMax);
    AjouteNoeudBooleen(ANode, QStringLiteral("AutoTick"), G.AutoTick);
    EcritOptionsSupplementXML(ANode, fenetre, G);
    ANode.writeEndElement();
}

// The curves, the scales of the three first worlds, the options and the annotations of graph 2 or
// 3, shown beside graph 1.
void EcritGrapheXML(QXmlStreamWriter& ANode, TFgrapheVariab& fenetre, int index)
{
    const TgrapheTav& G = *fenetre.Graphes[static_cast<std::size_t>(index)];
    DebutElement(ANode, QStringLiteral("GRAPHE"), QStringLiteral("Index"), index);
    const int n = std::clamp(G.NbreOrdonnee, 0, maxOrdonnee);
    bool couleurPoint = false;
    for (int i = 1; i <= n; ++i)
        couleurPoint = couleurPoint || !G.coordonnee[i].couleurPoint.isEmpty();
    for (int i = 1; i <= n; ++i)
        EcritCoord(ANode, G, i, couleurPoint);
    for (int w = 0; w < 3; ++w) {
        const Tmonde& monde = G.monde[static_cast<std::size_t>(w)];
        DebutElement(ANode, QStringLiteral("ECHELLE"), QStringLiteral("Index"), w);
        AjouteNoeudEntier(ANode, QStringLiteral("GRADUATION"), monde.Graduation);
        AjouteNoeudEntier(ANode, QStringLiteral("ZERO"), monde.zeroInclus ? 1 : 0);
        AjouteNoeudEntier(ANode, QStringLiteral("INVERSE"), monde.axeInverse ? 1 : 0);
        ANode.writeEndElement();
    }
    EcritOptionsXML(ANode, fenetre, G);
    for (int k = 0; k < G.Dessins.Count(); ++k) {
        const Tdessin& d = *G.Dessins[k];
        if (d.repere != nullptr)
            continue;
        ANode.writeStartElement(d.isTexte ? QStringLiteral("TEXTE") : QStringLiteral("SHAPE"));
        d.StoreXML(ANode);
        ANode.writeEndElement();
    }
    ANode.writeEndElement();
}

void LitGrapheXML(QXmlStreamReader& ANode, TFgrapheVariab& fenetre)
{
    const int index = AttributEntier(ANode, QStringLiteral("Index"));
    if (index != 2 && index != 3) {
        ANode.skipCurrentElement();
        return;
    }
    TgrapheTav& G = *fenetre.Graphes[static_cast<std::size_t>(index)];
    TlectureXML l(fenetre, G);
    LitEnfants(ANode, l);
    G.NbreOrdonnee = 0;
    for (int i = 1; i <= maxOrdonnee; ++i)
        if (!G.coordonnee[i].nomY.isEmpty())
            G.NbreOrdonnee = i;
    fenetre.nbreGraphe = index == 2 ? DeuxGrVert : DeuxGrHoriz;
}

} // namespace

void TFgrapheVariab::EcritConfigXML(QXmlStreamWriter& ANode)
{
    TgrapheTav& G = *Graphes[1];
    const int n = std::clamp(G.NbreOrdonnee, 0, maxOrdonnee);
    bool couleurPoint = false;
    for (int i = 1; i <= n; ++i)
        couleurPoint = couleurPoint || !G.coordonnee[i].couleurPoint.isEmpty();
    for (int i = 1; i <= n; ++i)
        EcritCoord(ANode, G, i, couleurPoint);
    EcritOptionsXML(ANode, *this, G);
    if (G.useDefaut || G.useDefautX || G.useZoom) {
        for (int m = 0; m < 3; ++m) {
            Tmonde& monde = G.monde[static_cast<std::size_t>(m)];
            // A world scaled on its curves beside a kept one is written as it is shown: read
            // again, it keeps that range rather than one it had before.
            const bool garde = m == mondeX ? G.useDefautX : G.useDefaut;
            if (G.useZoom || (!garde && monde.defini))
                monde.GetMinMaxDefaut();
            DebutElement(ANode, QStringLiteral("DEFAUT"), QStringLiteral("Index"), m);
            AjouteNoeudReel(ANode, QStringLiteral("MinD"), monde.minDefaut);
            AjouteNoeudReel(ANode, QStringLiteral("MaxD"), monde.maxDefaut);
            AjouteNoeudReel(ANode, QStringLiteral("Delta"), monde.deltaAxe);
            AjouteNoeudEntier(ANode, QStringLiteral("NTicks"), monde.Nticks);
            ANode.writeEndElement();
        }
    }
    for (int k = 0; k < G.Dessins.Count(); ++k) {
        const Tdessin& d = *G.Dessins[k];
        // A page marker is made again from its page at each paint: kept, it would come back once
        // more at each save.
        if (d.repere != nullptr)
            continue;
        ANode.writeStartElement(d.isTexte ? QStringLiteral("TEXTE") : QStringLiteral("SHAPE"));
        d.StoreXML(ANode);
        ANode.writeEndElement();
    }
    for (int p = 1; p <= NbrePages && p <= NbreMaxPages; ++p) {
        const TlisteEquivalence& marqueurs = G.Equivalences[static_cast<std::size_t>(p)];
        for (int k = 0; k < marqueurs.Count(); ++k) {
            DebutElement(ANode, QStringLiteral("Tangente"), QStringLiteral("Page"), p);
            marqueurs[k]->StoreXML(ANode);
            ANode.writeEndElement();
        }
        AjouteNoeudBooleen(ANode, QStringLiteral("MODELECALC"), PageAjusteeEcrite(p),
                           Attribut(QStringLiteral("Page"), p));
        // Only for a fit that ended before it converged: a reader that does not know the element
        // skips it.
        if (PageAjusteeEcrite(p) && PageInachevee(p))
            AjouteNoeudBooleen(ANode, elementInacheve, true, Attribut(QStringLiteral("Page"), p));
    }
    // The second graph as the native block keeps it: not while it shows the residuals.
    const bool residus = ui->ResidusItem->isChecked();
    if (ui->DeuxGraphesVert->isChecked() && !residus)
        EcritGrapheXML(ANode, *this, 2);
    if (ui->DeuxGraphesHoriz->isChecked() && !residus)
        EcritGrapheXML(ANode, *this, 3);
    if (Curseur == curReticuleData)
        EcritCurseursXML(ANode, G);
    if (configParPage)
        for (int p = 1; p <= 13; ++p)
            if (const TtransfertGraphe* t = transfertPages[static_cast<std::size_t>(p)].get())
                EcritPageXML(ANode, *t, p);
    const int parametres = NbreParamAnimationEcrits();
    if (ui->AnimationNone->isChecked() && parametres == 0)
        return;
    ANode.writeStartElement(QStringLiteral("ANIMATION"));
    AjouteNoeudBooleen(ANode, QStringLiteral("AnimationTemporelle"), ui->AnimationTemps->isChecked());
    AjouteNoeudBooleen(ANode, QStringLiteral("AnimationManuelle"), ui->AnimationParam->isChecked());
    AjouteNoeudBooleen(ANode, QStringLiteral("TitreAnimation"), ui->TitreAnimCB->isChecked());
    AjouteNoeudEntier(ANode, QStringLiteral("NbreTick"), ui->NbreTickBar->value());
    AjouteNoeudBooleen(ANode, QStringLiteral("LignePoint"), ui->LignePointCB->isChecked());
    AjouteNoeudBooleen(ANode, QStringLiteral("Boucle"), ui->BoucleCB->isChecked());
    AjouteNoeudBooleen(ANode, QStringLiteral("TraceAnimation"), ui->TraceCB->isChecked());
    AjouteNoeudEntier(ANode, QStringLiteral("NbreParamAnim"), parametres);
    for (int j = 0; j < parametres; ++j) {
        DebutElement(ANode, QStringLiteral("ParamAnim"), QStringLiteral("Index"), j);
        tabParamAnimation[static_cast<std::size_t>(j)].storeXML(ANode);
        ANode.writeEndElement();
    }
    ANode.writeEndElement();
}

void TFgrapheVariab::LitConfigXML(QXmlStreamReader& ANode)
{
    EtatAvantLectureConfig(*this);
    // The element leaves out these options at their start value: a document read after another
    // takes that value back, as it would in a program just started.
    echelleVecteur = 0.06;
    gammaGris = 1;
    avecOrigineEquaDiff = false;
    vecteurPointSelectionne = false;
    for (int g = 1; g <= 3; ++g) {
        TgrapheTav& Gg = *Graphes[static_cast<std::size_t>(g)];
        for (int i = 1; i <= maxOrdonnee; ++i) {
            TCoordonnee& c = Gg.coordonnee[i];
            c.nomX.clear();
            c.nomY.clear();
            c.couleurPoint.clear();
            c.Trace.fixe(trSonagramme, false);
        }
    }
    configCharge = true;
    TgrapheTav& G = *Graphes[1];
    TlectureXML l(*this, G);
    LitEnfants(ANode, l);

    // The curves in use until the graph checks them against the document.
    G.NbreOrdonnee = 0;
    for (int i = 1; i <= maxOrdonnee; ++i)
        if (!G.coordonnee[i].nomY.isEmpty())
            G.NbreOrdonnee = i;
    for (int g = 1; g <= 3; ++g)
        LieAxesConfig(*Graphes[static_cast<std::size_t>(g)]);
    if (l.bornes) {
        // Only the worlds whose range the file holds keep it: the abscissa and the ordinates are
        // kept apart, and a world not read is scaled on the curves as it would be without any.
        const bool abscisse = l.lus[mondeX];
        const bool ordonnees = std::any_of(l.lus.begin() + 1, l.lus.begin() + 3, [](bool lu) { return lu; });
        G.useDefaut = ordonnees;
        G.useDefautX = abscisse;
        G.useZoom = false;
        for (std::size_t m = 0; m < 3; ++m) {
            if (!l.lus[m])
                continue;
            const bool zero = G.monde[m].zeroInclus;
            G.monde[m].SetMinMaxDefaut(l.minimum[m], l.maximum[m]);
            G.monde[m].zeroInclus = zero;
        }
        // The whole range kept, nothing is searched; else the curves give the worlds not kept.
        G.monde[mondeX].defini = abscisse && ordonnees;
    }
    if (ui->AnimationTemps->isChecked() || ui->AnimationParam->isChecked()) {
        BornesCurseursAnimation(nbreParamAnimation);
        G.modif.fixe(gmEchelle, true);
        G.useDefaut = false;
        G.useDefautX = false;
        G.useZoom = false;
        G.AutoTick = true;
        InitManuelleAfaire = true;
    }
}
