// The parameter graph window's settings in the documents: its block "GRAPHE CONST" of the native
// document (the names and worlds of the ordinates and, with the manual window layout, its
// placement) and its element "GrapheP" of the XML document (the ordinates with their styles and
// scales, and the global model text). The native document keeps the model text in its own section.
#include "analysis/graphpar.h"

#include "ui_graphpar.h"

#include "graph/dessin.h"
#include "graph/graphetav.h"
#include "graph/monde.h"
#include "graph/transfertgraphe.h"
#include "io/tw3_fenetres.h"
#include "io/txml_fenetres.h"
#include "model/compile_document.h"
#include "platform/ecran.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"
#include "shell/tavmain.h"
#include "util/erreurs.h"
#include "util/tavutil_fichier.h"
#include "util/tavutil_texte.h"

#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace {

// The worlds the ordinates of the parameter graph may be drawn on.
constexpr int premierMondeOrdonnee = mondeY;
// Upper end of the range MondeOrdonnee allows. LitConfigXML resets the worlds up to the same
// number with a literal 3, so the two have to change together.
constexpr int dernierMondeOrdonnee = 3;
// WindowState: normal, minimised, maximised.
constexpr int maxEtatFenetre = 2;
// The model text in one XML field: its lines separated by CR.
constexpr QChar delimiteurModele = QChar(13);
// The global fit in the XML element: for each global parameter by its index, its uncertainties.
const QString elementAjustement = QStringLiteral("AjustementGlb");

// Forces a world number into the range from mondeY to dernierMondeOrdonnee, so that the result can
// index the worlds of the graph. A 7 read from a document becomes 3, and a number below mondeY
// becomes mondeY.
int MondeOrdonnee(int monde)
{
    return std::clamp(monde, premierMondeOrdonnee, dernierMondeOrdonnee);
}

// Gives the widget whose position and state stand for the window: the MDI frame when the parent is
// one, else the window itself. EcritConfig and LitConfig both go through it, so the place written
// and the place restored belong to the same widget.
QWidget* CadreFenetre(QWidget& fenetre)
{
    // qobject_cast returns null for a null parent as well as for one of another class, so a window
    // without a parent needs no test of its own.
    auto* cadre = qobject_cast<QMdiSubWindow*>(fenetre.parentWidget());
    return cadre != nullptr ? static_cast<QWidget*>(cadre) : &fenetre;
}

// Reads and drops n lines, stopping early at the end of the file. A zero or negative n reads
// nothing, which lets callers pass differences such as n - m without testing them.
void SauteLignes(int n)
{
    for (int i = 0; i < n && !finFichier; ++i)
        LitLigne();
}

// The sections of a block no window takes: each read and left.
void SauteBloc()
{
    // The current line is a section head on entry. Its count tells how many lines to drop, and one
    // more read brings the next head. The loop ends on the first line that is not a head, where
    // LitConfig would also leave the reader.
    while (!ligneCourante.isEmpty() && ligneCourante.startsWith(MarqueurSection) && !finFichier) {
        SauteLignes(NombreEnTete(ligneCourante));
        LitLigne();
    }
}

// The value inconnue is what SectionDe returns when no keyword matches; LitConfig then skips the
// section by its count.
enum class Tsection { inconnue, X, Y, monde, fenetre, ajustement };

// The global fit's section: three lines per global parameter. Its keyword holds none of the
// others, so that a reader that does not know it skips it.
const QString motCleAjustement = QStringLiteral("AJUSTEMENT GLB");
// The order is uncertainty, 95 % uncertainty, rounded uncertainty, the same in EcritConfig and
// LitConfig. Two parameters thus make a section of 6 lines.
constexpr int lignesParParametre = 3;

// The keyword is found anywhere in the head; the later of the list wins.
Tsection SectionDe(const QString& entete)
{
    Tsection section = Tsection::inconnue;
    // The order of this table is the precedence. The single letters come first because they may
    // also occur inside a longer head: one holding both X and MONDE is taken as MONDE.
    const std::pair<const char*, Tsection> motsCles[] = {{"X", Tsection::X},
                                                         {"Y", Tsection::Y},
                                                         {"MONDE", Tsection::monde},
                                                         {"FENETRE", Tsection::fenetre},
                                                         {"AJUSTEMENT GLB", Tsection::ajustement}};
    // The loop does not stop at the first match; that is what lets a later keyword replace an
    // earlier one.
    for (const auto& [motCle, s] : motsCles)
        if (entete.contains(QLatin1String(motCle)))
            section = s;
    return section;
}

// The axis quantities of the worlds from the names read.
void LieAxes(TgrapheTav& G)
{
    // When several ordinates share a world, the last one with a known name gives it its axis; the
    // abscissa world is settled the same way by the last known nomX. A name that is empty or not
    // found leaves the axis as it was.
    for (int i = 1; i <= maxOrdonnee; ++i) {
        const TCoordonnee& c = G.coordonnee[i];
        const TcodeGrandeur y = IndexNom(c.nomY);
        if (!c.nomY.isEmpty() && y != grandeurInconnue)
            G.monde[static_cast<std::size_t>(MondeOrdonnee(c.iMondeC))].Axe = tabGrandeurs[y];
        const TcodeGrandeur x = IndexNom(c.nomX);
        if (!c.nomX.isEmpty() && x != grandeurInconnue)
            G.monde[mondeX].Axe = tabGrandeurs[x];
    }
}

// Returns the window, asking the main window to open it first if it does not exist yet. The result
// may still be null, so the callers must be ready to skip their block or element.
TfgrapheParam* FenetreALire()
{
    if (fgrapheParam == nullptr && FTavinexoMain != nullptr)
        FTavinexoMain->OuvreFenetre(TfenetreCadre::grapheParam);
    // The global is read again here, after the opening that may have set it.
    return fgrapheParam;
}

} // namespace

// ---- Native block

void TfgrapheParam::EcritConfig()
{
    const TgrapheTav& G = *GrapheP;
    // At least one ordinate is written even when the count is 0, possibly with empty names, and
    // the count can't run past the table.
    const int n = std::clamp(G.NbreOrdonnee, 1, maxOrdonnee);
    // The number in the head must equal the number of lines that follow it, since readers store or
    // skip by that count alone.
    EcritEnTete(MarqueurSection, n, QStringLiteral("X"));
    for (int i = 1; i <= n; ++i)
        EcritLigne(G.coordonnee[i].nomX);
    EcritEnTete(MarqueurSection, n, QStringLiteral("Y"));
    for (int i = 1; i <= n; ++i)
        EcritLigne(G.coordonnee[i].nomY);
    EcritEnTete(MarqueurSection, n, QStringLiteral("MONDE"));
    for (int i = 1; i <= n; ++i)
        EcritEntierLigne(G.coordonnee[i].iMondeC);
    // Without a fit to keep, the whole section is left out instead of being written with a count
    // of zero.
    if (const std::optional<TajustementGlbEcrit> ajustement = AjustementGlbEcrit()) {
        EcritEnTete(MarqueurSection, lignesParParametre * ajustement->n, motCleAjustement);
        for (int k = 1; k <= ajustement->n; ++k) {
            const auto i = static_cast<std::size_t>(k);
            EcritReelLigne(ajustement->incert[i]);
            EcritReelLigne(ajustement->incert95[i]);
            EcritReelLigne(ajustement->arrondie[i]);
        }
    }
    // In the other layouts no placement is written, and LitConfig then leaves the window where it
    // is.
    if (DispositionEffective() == 4) {
        const QWidget* cadre = CadreFenetre(*this);
        EcritEnTete(MarqueurSection, 5, QStringLiteral("FENETRE"));
        EcritEntierLigne(cadre->isMaximized() ? 2 : cadre->isMinimized() ? 1 : 0);
        // The top comes before the left, then width and height. LitConfig reads them by position,
        // so the order is part of the format.
        EcritEntierLigne(cadre->y());
        EcritEntierLigne(cadre->x());
        EcritEntierLigne(cadre->width());
        EcritEntierLigne(cadre->height());
    }
}

// Expects the first section head in the current line. Each case consumes the lines of its section,
// then the read at the bottom of the loop fetches the next head. A case that read too few or too
// many would have a data line tested as a head and end the block early or misread it.
void TfgrapheParam::LitConfig()
{
    majFichierEnCours = true;
    // A document without a fit section must not inherit the fit still waiting from an earlier one.
    ajustementGlbLu.reset();
    TgrapheTav& G = *GrapheP;
    while (!ligneCourante.isEmpty() && ligneCourante.startsWith(MarqueurSection) && !finFichier) {
        const QString entete = ligneCourante;
        // A negative count is treated as an empty section.
        const int n = std::max(NombreEnTete(entete), 0);
        // Only the first m lines have a place in the table. With maxOrdonnee + 2 lines announced,
        // maxOrdonnee are stored and the last 2 are skipped to stay in step with the next head.
        const int m = std::min(n, maxOrdonnee);
        switch (SectionDe(entete)) {
        case Tsection::X:
            for (int i = 1; i <= m && !finFichier; ++i)
                G.coordonnee[i].nomX = LitLigneOctets();
            SauteLignes(n - m);
            break;
        case Tsection::Y:
            for (int i = 1; i <= m && !finFichier; ++i)
                G.coordonnee[i].nomY = LitLigneOctets();
            // Ordinates past those read lose their Y name, so none from the previous content of
            // the window stays in the graph. The Y section alone fixes the number of ordinates; X
            // and MONDE only fill in fields.
            for (int i = m + 1; i <= maxOrdonnee; ++i)
                G.coordonnee[i].nomY.clear();
            G.NbreOrdonnee = std::max(m, 1);
            SauteLignes(n - m);
            break;
        case Tsection::monde:
            for (int i = 1; i <= m && !finFichier; ++i)
                G.coordonnee[i].iMondeC = MondeOrdonnee(LitEntierLigne());
            SauteLignes(n - m);
            break;
        case Tsection::fenetre: {
            const int etat = ValeurEnumeration(LitEntierLigne(), maxEtatFenetre);
            const int haut = LitEntierLigne();
            const int gauche = LitEntierLigne();
            const int largeur = LitEntierLigne();
            const int hauteur = LitEntierLigne();
            // Passes over the lines a longer section may hold after the five known ones.
            SauteLignes(n - 5);
            // The place is the window's normal one: a window maximised or minimised when it was
            // made would take its own back on leaving that state, over the place read.
            QWidget* cadre = CadreFenetre(*this);
            cadre->setWindowState(Qt::WindowNoState);
            plateforme::FixePlaceDocument(*cadre, gauche, haut, largeur, hauteur);
            // The state is applied after the place, so that the place read is the one the window
            // returns to when it leaves that state.
            if (etat != 0)
                cadre->setWindowState(etat == 2 ? Qt::WindowMaximized : Qt::WindowMinimized);
            dispositionDocument = true;
            break;
        }
        case Tsection::ajustement: {
            const int k = n / lignesParParametre;
            // The section must hold whole triples for 1 to NbreMaxParam parameters. A count of 6
            // gives k = 2; a count of 7 leaves a remainder of 1, and its seven lines are skipped
            // without touching the fit.
            if (n % lignesParParametre != 0 || k < 1 || k > NbreMaxParam) {
                SauteLignes(n);
                break;
            }
            TajustementGlbEcrit lu;
            lu.n = k;
            for (std::size_t i = 1; i <= static_cast<std::size_t>(k) && !finFichier; ++i) {
                LitReelLigne(lu.incert[i]);
                LitReelLigne(lu.incert95[i]);
                LitReelLigne(lu.arrondie[i]);
            }
            // The values are only set aside here. RetablitAjustementGlbLu puts them in place once
            // the global models are compiled and computed.
            ajustementGlbLu = lu;
            break;
        }
        case Tsection::inconnue:
            // Skipping by the count lets a block with sections unknown to this reader still be
            // read to its end.
            SauteLignes(n);
            break;
        }
        LitLigne();
    }
    // Done after the loop because the names and the worlds come from separate sections, and both
    // are needed to pair a quantity with its world.
    LieAxes(G);
    G.modif.fixe(gmXY, true);
    configCharge = true;
}

// ---- XML element

void TfgrapheParam::EcritConfigXML(QXmlStreamWriter& ANode)
{
    const TgrapheTav& G = *GrapheP;
    const int n = std::clamp(G.NbreOrdonnee, 1, maxOrdonnee);
    for (int i = 1; i <= n; ++i) {
        const TCoordonnee& c = G.coordonnee[i];
        // Graduation and zero belong to the world, not to the ordinate. Ordinates sharing a world
        // therefore write the same two values, and on reading the last of them wins.
        const Tmonde& monde = G.monde[static_cast<std::size_t>(MondeOrdonnee(c.iMondeC))];
        ANode.writeStartElement(QStringLiteral("COORD"));
        ANode.writeAttribute(QStringLiteral("Index"), QString::number(i));
        AjouteNoeudEntier(ANode, QStringLiteral("LIGNE"), c.Ligne);
        AjouteNoeudEntier(ANode, QStringLiteral("Couleur"), c.couleur);
        AjouteNoeudEntier(ANode, QStringLiteral("MOTIF"), c.Motif);
        AjouteNoeudTexte(ANode, QStringLiteral("X"), c.nomX);
        AjouteNoeudTexte(ANode, QStringLiteral("Y"), c.nomY);
        AjouteNoeudEntier(ANode, QStringLiteral("TRACE"), TraceVersEntier(c.Trace));
        // MONDE has to precede GRADUATION and ZERO: the reader applies those two to the world the
        // ordinate has at that moment.
        AjouteNoeudEntier(ANode, QStringLiteral("MONDE"), c.iMondeC);
        AjouteNoeudEntier(ANode, QStringLiteral("GRADUATION"), monde.Graduation);
        AjouteNoeudEntier(ANode, QStringLiteral("ZERO"), monde.zeroInclus ? 1 : 0);
        ANode.writeEndElement();
    }
    const QStringList lignes = LignesModele();
    // The element is written as soon as there is a model or some text, so that a text giving no
    // model yet is kept too.
    if (NbreModelesGlb + NbreModelesGlbDefinis > 0 || !lignes.isEmpty()) {
        ANode.writeStartElement(QStringLiteral("MODELE"));
        AjouteNoeudTexte(ANode, QStringLiteral("Modelisation"), TexteDelimite(lignes, delimiteurModele));
        AjouteNoeudEntier(ANode, QStringLiteral("OptModele"), static_cast<int>(G.OptionModele.bits()));
        // The fit is nested in MODELE, and its values carry their parameter index, so the reader
        // places them by index and not by order.
        if (const std::optional<TajustementGlbEcrit> ajustement = AjustementGlbEcrit()) {
            ANode.writeStartElement(elementAjustement);
            for (int k = 1; k <= ajustement->n; ++k) {
                const auto i = static_cast<std::size_t>(k);
                const TattributsXml index{{QStringLiteral("Index"), QString::number(k)}};
                AjouteNoeudReel(ANode, QStringLiteral("Incert"), ajustement->incert[i], index);
                AjouteNoeudReel(ANode, QStringLiteral("Incert95"), ajustement->incert95[i], index);
                AjouteNoeudReel(ANode, QStringLiteral("IncertArrondie"), ajustement->arrondie[i], index);
            }
            ANode.writeEndElement();
        }
        ANode.writeEndElement();
    }
}

// Chooses the fit to save. One read from a document and not yet put in place goes first, so saving
// before the models are computed does not lose it. Otherwise the current fit is taken, provided
// the models are defined, computed and fitted and the parameter count fits the arrays; failing
// that, nothing is written.
std::optional<TfgrapheParam::TajustementGlbEcrit> TfgrapheParam::AjustementGlbEcrit() const
{
    if (ajustementGlbLu)
        return ajustementGlbLu;
    const int n = NbreParametres[ParamGlb];
    if (!modeleGlbAjuste || !ModeleCalcule || !etatModele.contient(ModeleDefini) || n < 1 || n > NbreMaxParam)
        return std::nullopt;
    TajustementGlbEcrit ajustement;
    ajustement.n = n;
    for (int k = 1; k <= n; ++k) {
        const auto i = static_cast<std::size_t>(k);
        ajustement.incert[i] = incertParamGlb[k];
        ajustement.incert95[i] = incert95ParamGlb[k];
        const Tgrandeur* p = tabParametres[ParamGlb][k];
        // NaN marks a parameter without a quantity, which a 0 would pass off as an exact value.
        ajustement.arrondie[i] = p != nullptr ? p->IncertCourante : std::numeric_limits<double>::quiet_NaN();
    }
    return ajustement;
}

// Puts the fit read from the document in place of a new fit. While the models are not yet defined
// and computed it returns with the fit still waiting, so it can be called again later.
void TfgrapheParam::RetablitAjustementGlbLu()
{
    if (!ajustementGlbLu || !ModeleCalcule || !etatModele.contient(ModeleDefini))
        return;
    // The waiting fit is emptied before the count is compared, so it is used at most once, and one
    // that does not match is dropped for good.
    const TajustementGlbEcrit lu = *std::exchange(ajustementGlbLu, std::nullopt);
    // A fit of other parameters than those of the models read is not theirs.
    if (lu.n != NbreParametres[ParamGlb])
        return;
    // From here AjustementGlbEcrit takes the live values, since the waiting fit is gone.
    modeleGlbAjuste = true;
    for (int k = 1; k <= lu.n; ++k) {
        const auto i = static_cast<std::size_t>(k);
        incertParamGlb[k] = lu.incert[i];
        incert95ParamGlb[k] = lu.incert95[i];
        if (Tgrandeur* p = tabParametres[ParamGlb][k])
            p->IncertCourante = lu.arrondie[i];
    }
    MajPanneauxParam();
    AfficheResultat();
}

namespace {

// State carried through the recursive reading of the element: where the values go, which COORD is
// open, and the fit collected on the way. LitConfigXML hands the fit to the window only at the
// end.
struct TlectureXMLParam {
    TfgrapheParam& fenetre;
    TgrapheTav& G;
    int c = 0; // the ordinate of the current COORD element; 0 outside one or when its index is bad
    // The global fit read, when the element holds one.
    std::optional<TfgrapheParam::TajustementGlbEcrit> ajustement;

    TCoordonnee* Ordonnee() const { return c >= 1 && c <= maxOrdonnee ? &G.coordonnee[c] : nullptr; }
    // The world is looked up anew at each call from the ordinate's current iMondeC, so a MONDE
    // element read just before takes effect at once.
    Tmonde* MondeOrdonneeCourante() const
    {
        const TCoordonnee* o = Ordonnee();
        return o != nullptr ? &G.monde[static_cast<std::size_t>(MondeOrdonnee(o->iMondeC))] : nullptr;
    }
};

// Declared ahead because the two functions call each other: one walks the children, the other
// treats a single element and goes down into containers.
void LitEnfantsParam(QXmlStreamReader& ANode, TlectureXMLParam& l);

// Each branch has to consume its element up to the end tag, even when the value is of no use;
// otherwise the loop in LitEnfantsParam would lose its level. Outside a valid COORD the ordinate
// is null, and its values are read and dropped.
void LitElementParam(QXmlStreamReader& ANode, TlectureXMLParam& l)
{
    const QString nom = ANode.name().toString();
    TCoordonnee* o = l.Ordonnee();
    if (nom == u"COORD") {
        bool ok = false;
        const int index = ANode.attributes().value(QStringLiteral("Index")).toInt(&ok);
        // A missing, unreadable or out of range index gives 0, so the children of that COORD are
        // read without changing any ordinate.
        l.c = ok && index >= 1 && index <= maxOrdonnee ? index : 0;
        LitEnfantsParam(ANode, l);
        l.c = 0;
    } else if (nom == u"MODELE" || nom == u"OPTIONS") {
        LitEnfantsParam(ANode, l);
    } else if (nom == elementAjustement) {
        // A second fit element starts from an empty record instead of adding to the first.
        l.ajustement.emplace();
        LitEnfantsParam(ANode, l);
    } else if (l.ajustement && (nom == u"Incert" || nom == u"Incert95" || nom == u"IncertArrondie")) {
        bool ok = false;
        const int k = ANode.attributes().value(QStringLiteral("Index")).toInt(&ok);
        // The value is read before the index is judged, so the element is consumed in both cases.
        const double x = LitNoeudReel(ANode);
        if (ok && k >= 1 && k <= NbreMaxParam) {
            const auto i = static_cast<std::size_t>(k);
            (nom == u"Incert"     ? l.ajustement->incert
             : nom == u"Incert95" ? l.ajustement->incert95
                                  : l.ajustement->arrondie)[i] = x;
            // The count follows the highest index met, so the values may come in any order:
            // indices 3, 1, 2 give 3.
            l.ajustement->n = std::max(l.ajustement->n, k);
        }
    } else if (nom == u"X" || nom == u"Y") {
        const QString texte = ANode.readElementText(QXmlStreamReader::SkipChildElements);
        if (o != nullptr)
            (nom == u"X" ? o->nomX : o->nomY) = texte;
    } else if (nom == u"MONDE") {
        const int n = LitNoeudEntier(ANode);
        if (o != nullptr)
            o->iMondeC = MondeOrdonnee(n);
    } else if (nom == u"LIGNE") {
        // The number is checked before the cast to the enumeration; one out of range keeps the
        // style the ordinate had.
        const int n = LitNoeudEntier(ANode);
        if (o != nullptr && n >= 0 && n <= LiSinc)
            o->Ligne = static_cast<Tligne>(n);
    } else if (nom == u"MOTIF") {
        const int n = LitNoeudEntier(ANode);
        if (o != nullptr && n >= 0 && n <= motifMax)
            o->Motif = static_cast<Tmotif>(n);
    } else if (nom == u"Couleur") {
        // A colour that is none refuses the document as a damaged text does: the reader stops on
        // the error, which the document reader reports.
        try {
            const TColor couleur = LitNoeudCouleur(ANode);
            if (o != nullptr)
                o->couleur = couleur;
        } catch (const EErreur& e) {
            ANode.raiseError(e.message());
        }
    } else if (nom == u"TRACE") {
        const int n = LitNoeudEntier(ANode);
        if (o != nullptr) {
            o->Trace = EntierVersTrace(static_cast<std::uint16_t>(n));
            o->Trace.fixe(trSonagramme, false);
        }
    } else if (nom == u"GRADUATION") {
        const int n = LitNoeudEntier(ANode);
        if (Tmonde* monde = l.MondeOrdonneeCourante(); monde != nullptr && n >= gLin && n <= gBits)
            monde->Graduation = static_cast<Tgraduation>(n);
    } else if (nom == u"ZERO") {
        const bool b = LitNoeudBooleen(ANode);
        if (Tmonde* monde = l.MondeOrdonneeCourante())
            monde->zeroInclus = b;
    } else if (nom == u"OptGraphe") {
        l.G.OptionGraphe =
            TsetOptionGraphe::DepuisBits(static_cast<std::uint8_t>(LitNoeudEntier(ANode) & 0xFF));
    } else if (nom == u"OptModele") {
        // Only the three low bits are kept: 13 (binary 1101) becomes 5 (binary 101).
        l.G.OptionModele =
            TsetOptionModele::DepuisBits(static_cast<std::uint32_t>(LitNoeudEntier(ANode)) & 0x7U);
    } else if (nom == u"UseDefault") {
        l.G.useDefaut = LitNoeudBooleen(ANode);
    } else if (nom == u"TEXTE" || nom == u"SHAPE") {
        auto dessin = std::make_unique<Tdessin>(&l.G);
        dessin->LoadXML(ANode);
        l.G.Dessins.Add(std::move(dessin));
    } else if (nom == u"Modelisation") {
        const QString texte = ANode.readElementText(QXmlStreamReader::SkipChildElements);
        // The text is cut at the same delimiter that EcritConfigXML joined it with.
        l.fenetre.FixeLignesModele(DecoupeTexteDelimite(texte, delimiteurModele));
    } else {
        ANode.skipCurrentElement();
    }
}

void LitEnfantsParam(QXmlStreamReader& ANode, TlectureXMLParam& l)
{
    // The loop ends at the parent's end tag and also on a reader error, so the error raised for a
    // bad colour unwinds all the nested levels.
    while (ANode.readNextStartElement())
        LitElementParam(ANode, l);
}

} // namespace

void TfgrapheParam::LitConfigXML(QXmlStreamReader& ANode)
{
    majFichierEnCours = true;
    AffecteCurseur(curSelect);
    TgrapheTav& G = *GrapheP;
    // Axes left from the previous content would point at quantities the new names may not use;
    // LieAxes sets them again after the reading.
    for (std::size_t m = 0; m <= 3; ++m) {
        G.monde[m].Axe = nullptr;
        G.monde[m].defini = false;
    }
    // With the names cleared first, an ordinate that has no COORD element stays empty and is not
    // counted below. Its style and colour are left as they were.
    for (int i = 1; i <= maxOrdonnee; ++i) {
        TCoordonnee& c = G.coordonnee[i];
        c.nomX.clear();
        c.nomY.clear();
        c.Trace.fixe(trSonagramme, false);
    }
    configCharge = true;
    TlectureXMLParam l{*this, G, 0, std::nullopt};
    LitEnfantsParam(ANode, l);
    ajustementGlbLu.reset();
    if (l.ajustement && l.ajustement->n >= 1)
        ajustementGlbLu = l.ajustement;
    // The count is the highest ordinate with a Y name, and at least 1. Names at 1 and 3 give 3;
    // the gap is closed later by VerifCoordonnees.
    G.NbreOrdonnee = 1;
    for (int i = 1; i <= maxOrdonnee; ++i)
        if (!G.coordonnee[i].nomY.isEmpty())
            G.NbreOrdonnee = i;
    LieAxes(G);
    G.modif.fixe(gmXY, true);
}

// ---- Registration

void EnregistreBlocsGrapheParam()
{
    // Three functions are registered: whether the window exists, how to write its block, how to
    // read it. Writing never opens the window, while reading opens it if needed.
    EnregistreBlocFenetre(blocGrapheConst, TblocFenetre{[] { return fgrapheParam != nullptr; },
                                                        [] {
                                                            if (fgrapheParam != nullptr)
                                                                fgrapheParam->EcritConfig();
                                                        },
                                                        [] {
                                                            // If the window can't be had, the block is still
                                                            // read through, so that the reader stands at what
                                                            // follows it in the document.
                                                            if (TfgrapheParam* f = FenetreALire())
                                                                f->LitConfig();
                                                            else
                                                                SauteBloc();
                                                        }});
    // Same arrangement for the XML element: without a window the element is skipped whole,
    // children included, and the reader goes on after it.
    EnregistreElementFenetre(elementGrapheP, TelementFenetreXML{[] { return fgrapheParam != nullptr; },
                                                                [](QXmlStreamWriter& ANode) {
                                                                    if (fgrapheParam != nullptr)
                                                                        fgrapheParam->EcritConfigXML(ANode);
                                                                },
                                                                [](QXmlStreamReader& ANode) {
                                                                    if (TfgrapheParam* f = FenetreALire())
                                                                        f->LitConfigXML(ANode);
                                                                    else
                                                                        ANode.skipCurrentElement();
                                                                }});
}
