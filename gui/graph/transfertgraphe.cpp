/*
 * Carries the settings of a graph between the graph object and a text file. For saving,
 * AssignEntree copies the graph into the carrier and Ecrit writes it; for loading, Lit fills the
 * carrier and AssignSortie applies it to a graph. The text is a run of sections, each a head line
 * with a count followed by its values, closed by a FIN section. Some settings, such as
 * ordreBSpline, are shared by the graphs, so Ecrit and Lit use them directly instead of through
 * the carrier. The last functions convert plot modes to and from their XML number and lend out the
 * checks used here.
 */
#include "graph/transfertgraphe.h"

#include "graph/graphetav.h"
#include "graph/reglagesgraphe.h"
#include "io/tw3_fenetres.h"
#include "io/tw3_lecture_interne.h"
#include "model/compile_document.h"
#include "model/compile_page.h"
#include "util/erreurs.h"
#include "util/tavutil_fichier.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The plot modes stored in XML, in the order of their bits there.
constexpr Ttrace tracesXML[] = {trLigne,   trPoint,        trResidus,    trStat,       trIntensite,
                                trVitesse, trAcceleration, trSonagramme, trIndicateur, trCouleursSpectre};

// Bits of the members of Ttrace.
constexpr std::uint32_t masqueTrace = (1U << (trCouleursSpectre + 1)) - 1;

// What a section holds, as told by its head. The value inconnue is not an error: Lit reads past
// such a section by its count.
enum class Tsection {
    inconnue,
    X,
    Y,
    monde,
    graduation,
    pointCl,
    options,
    zero,
    trace,
    couleur,
    ligne,
    motif,
    inverse,
    plume,
    fin
};

// The section a head line opens: the last keyword of the list found in it wins, so that a head
// holding two keywords is read as the later one.
Tsection SectionDe(const QString& entete)
{
    // The order matters: X and Y are single letters that could turn up in a longer head, so they
    // come first and a later keyword overrides them. A head holding both "X" and "MONDE" is read
    // as monde.
    static const std::pair<QLatin1String, Tsection> motsCles[] = {
        {QLatin1String("X"), Tsection::X},
        {QLatin1String("Y"), Tsection::Y},
        {QLatin1String("MONDE"), Tsection::monde},
        {QLatin1String("GRADUATION"), Tsection::graduation},
        {QLatin1String("PointCl"), Tsection::pointCl},
        {QLatin1String("OPTIONS"), Tsection::options},
        {QLatin1String("ZERO"), Tsection::zero},
        {QLatin1String("TRACE"), Tsection::trace},
        {QLatin1String("Couleur"), Tsection::couleur},
        {QLatin1String("LIGNE"), Tsection::ligne},
        {QLatin1String("MOTIF"), Tsection::motif},
        {QLatin1String("INVERSE"), Tsection::inverse},
        {QLatin1String("PLUME"), Tsection::plume},
        {QLatin1String("FIN"), Tsection::fin},
    };
    Tsection section = Tsection::inconnue;
    for (const auto& [motCle, s] : motsCles) {
        if (entete.contains(motCle)) {
            section = s;
        }
    }
    return section;
}

// The integer a line read as text holds.
int EntierTexte(const QString& ligne)
{
    // Spaces around the number are accepted; an empty line, "1.5" or a number too large for an int
    // is refused.
    bool ok = false;
    const int n = ligne.trimmed().toInt(&ok);
    if (!ok) {
        throw EInOutError(QStringLiteral("Invalid numeric format"));
    }
    return n;
}

// A value read for an enumeration: it indexes fixed tables, so one outside is refused.
template <typename E> E Enumeration(int valeur, int maximum)
{
    // The maximum is itself allowed: with a maximum of 2, the values 0 to 2 pass and 3 throws.
    if (valeur < 0 || valeur > maximum) {
        throw EInOutError(QStringLiteral("Invalid value %1").arg(valeur));
    }
    return static_cast<E>(valeur);
}

// Lets Lit notice a head that arrives where a value was expected, whether it opens a section or a
// file part.
bool EstEnTete(const QString& ligne)
{
    return ligne.startsWith(MarqueurSection) || ligne.startsWith(MarqueurFichier);
}

// The name names a quantity a curve of the graph can plot: a variable, or a constant of the page
// or of the document.
bool GrandeurPourCourbe(const QString& nom)
{
    // An unknown name must not index tabGrandeurs, and the entry found may itself be null; both
    // cases count as not plottable.
    const TcodeGrandeur index = IndexNom(nom);
    const Tgrandeur* g = index != grandeurInconnue ? tabGrandeurs[index] : nullptr;
    return g != nullptr && (g->genreG == Variable || g->genreG == Constante || g->genreG == ConstanteGlb);
}

} // namespace

// Takes a snapshot and leaves the graph unchanged. Worlds are counted from 0 and curves from 1, in
// the carrier as in the graph.
void TtransfertGraphe::AssignEntree(const TgrapheTav& Agraphe)
{
    for (std::size_t w = 0; w < nbreMondes; ++w) {
        const Tmonde& m = Agraphe.monde[w];
        Grad[w] = m.Graduation;
        Zero[w] = m.zeroInclus;
        MinidB[w] = m.MinidB;
        AxeInverse[w] = m.axeInverse;
    }
    for (int i = 1; i <= maxOrdonnee; ++i) {
        const TCoordonnee& c = Agraphe.coordonnee[i];
        Trace[i] = c.Trace;
        Ligne[i] = c.Ligne;
        nomX[i] = c.nomX;
        nomY[i] = c.nomY;
        iMonde[i] = c.iMondeC;
        Couleur[i] = c.couleur;
        Style[i] = c.styleT;
        Motif[i] = c.Motif;
        couleurPoint[i] = c.couleurPoint;
        codeCouleur[i] = c.codeCouleur;
    }
    optionGr = Agraphe.OptionGraphe;
    optionModele = Agraphe.OptionModele;
    SuperposePage = Agraphe.superposePage;
    ZeroPolaire = Agraphe.zeroPolaire;
    FilDeFer = Agraphe.FilDeFer;
    UseDefaut = Agraphe.useDefaut;
    UseDefautX = Agraphe.useDefautX;
    useZoom = Agraphe.useZoom;
    PasPoint = Agraphe.PasPoint;
    AutoTick = Agraphe.AutoTick;
    indicateur = Agraphe.indicateur;
}

// Applies the carrier to the graph, correcting combinations that cannot be drawn. The correction
// of Zero is also kept in the carrier, which is why this method is not const.
void TtransfertGraphe::AssignSortie(TgrapheTav& Agraphe)
{
    // Orthonormal axes and a common zero both rule out reversed axes.
    const bool sansInversion = optionGr.contient(OgOrthonorme) || optionGr.contient(OgMemeZero);
    for (std::size_t w = 0; w < nbreMondes; ++w) {
        Tmonde& m = Agraphe.monde[w];
        // Only a linear scale can reach zero.
        Zero[w] = Zero[w] && Grad[w] == gLin;
        m.Graduation = Grad[w];
        m.zeroInclus = Zero[w];
        m.MinidB = MinidB[w];
        // Only the graph's flag is forced off; the carrier keeps the reversal that was asked for.
        m.axeInverse = AxeInverse[w] && !sansInversion;
    }
    for (int i = 1; i <= maxOrdonnee; ++i) {
        TCoordonnee& c = Agraphe.coordonnee[i];
        c.Trace = Trace[i];
        c.Ligne = Ligne[i];
        c.nomX = nomX[i];
        c.nomY = nomY[i];
        c.iMondeC = iMonde[i];
        c.couleur = Couleur[i];
        c.styleT = Style[i];
        c.Motif = Motif[i];
        c.couleurPoint = couleurPoint[i];
        c.codeCouleur = codeCouleur[i];
    }
    Agraphe.OptionGraphe = optionGr;
    Agraphe.OptionModele = optionModele;
    Agraphe.superposePage = SuperposePage;
    Agraphe.zeroPolaire = ZeroPolaire;
    Agraphe.FilDeFer = FilDeFer;
    Agraphe.useDefaut = UseDefaut;
    Agraphe.useDefautX = UseDefautX;
    Agraphe.useZoom = useZoom;
    Agraphe.PasPoint = PasPoint;
    Agraphe.AutoTick = AutoTick;
    Agraphe.indicateur = indicateur;
    // The indicator is recorded in the current page too, once the page number is known to be in
    // range and the page to exist.
    if (pageCourante >= 1 && pageCourante <= NbreMaxPages &&
        tabPages[static_cast<std::size_t>(pageCourante)]) {
        tabPages[static_cast<std::size_t>(pageCourante)]->indicateurP = indicateur;
    }
}

// Writes one block for the graph, numbered by the caller. The sections about curves all list the
// same curves in the same order, so line k of each one describes the same curve.
void TtransfertGraphe::Ecrit(int numero)
{
    // The curves the graph plots, in their order: a slot left without a curve before others (a
    // quantity deleted since) is passed over, so that the curves after it are the ones kept.
    std::vector<int> courbes;
    for (int i = 1; i <= maxOrdonnee; ++i) {
        // Both names must be plottable. With curves in slots 1 and 3 only, two lines are written
        // per section, and Lit puts them back in slots 1 and 2.
        if (GrandeurPourCourbe(nomY[i]) && GrandeurPourCourbe(nomX[i])) {
            courbes.push_back(i);
        }
    }
    // Without a curve nothing is written, not even the opening or closing head.
    if (courbes.empty()) {
        return;
    }
    const int n = static_cast<int>(courbes.size());
    // Writes a head with the number of kept curves, then one line for each; the callback gets the
    // slot number in the carrier, not the position in the file.
    auto section = [n, &courbes](const char* motCle, auto ecrit) {
        EcritEnTete(MarqueurSection, n, QLatin1String(motCle));
        for (const int i : courbes) {
            ecrit(i);
        }
    };
    EcritEnTete(MarqueurSection, 1, QStringLiteral("DEBUT PAGE") + QString::number(numero));
    EcritEntierLigne(numero);
    section("LIGNE", [this](int i) { EcritEntierLigne(Ligne[i]); });
    section("Couleur", [this](int i) { EcritEntierLigne(Couleur[i]); });
    section("MOTIF", [this](int i) { EcritEntierLigne(Motif[i]); });
    section("PointCl", [this](int i) { EcritLigneAnsi(couleurPoint[i]); });
    section("X", [this](int i) { EcritLigne(nomX[i]); });
    section("Y", [this](int i) { EcritLigne(nomY[i]); });
    // Only the low 16 bits of the set are stored.
    section("TRACE", [this](int i) { EcritEntierLigne(static_cast<int>(Trace[i].bits() & 0xFFFFU)); });
    section("MONDE", [this](int i) { EcritEntierLigne(iMonde[i]); });
    // The pen styles, only when a curve is not drawn solid: an older reader skips the section.
    if (std::any_of(courbes.begin(), courbes.end(), [this](int i) { return Style[i] != psSolid; })) {
        section("PLUME", [this](int i) { EcritEntierLigne(Style[i]); });
    }
    EcritEnTete(MarqueurSection, 3, QStringLiteral("GRADUATION"));
    for (std::size_t w = 0; w < 3; ++w) {
        EcritEntierLigne(Grad[w]);
    }
    EcritEnTete(MarqueurSection, 3, QStringLiteral("ZERO"));
    for (std::size_t w = 0; w < 3; ++w) {
        EcritBooleenLigne(Zero[w]);
    }
    EcritEnTete(MarqueurSection, 3, QStringLiteral("INVERSE"));
    for (std::size_t w = 0; w < 3; ++w) {
        EcritBooleenLigne(AxeInverse[w]);
    }
    // The count must match the lines that follow, and their order must match Lit, which reads them
    // by position. A new option belongs after the thirteenth line, with the count raised; Lit
    // passes over lines from the fourteenth on until it is taught to use them.
    EcritEnTete(MarqueurSection, 13, QStringLiteral("OPTIONS"));
    EcritEntierLigne(optionGr.bits());
    EcritEntierLigne(static_cast<int>(optionModele.bits()));
    EcritEntierLigne(traceDefaut);
    EcritEntierLigne(ordreBSpline);
    EcritEntierLigne(dimPointBase);
    EcritBooleenLigne(UseDefaut);
    EcritBooleenLigne(UseDefautX);
    EcritBooleenLigne(SuperposePage);
    EcritBooleenLigne(avecEllipse);
    // A pointer means nothing in a file, so the indicator is stored as its position in the
    // document, -1 for none.
    EcritEntierLigne(indicateur != nullptr ? VueDocument().PositionIndicateur(indicateur) : -1);
    EcritBooleenLigne(FilDeFer);
    // Holds the twelfth place, which Lit reads and ignores, so that the point step stays
    // thirteenth.
    EcritEntierLigne(0);
    EcritEntierLigne(PasPoint);
    EcritEnTete(MarqueurSection, 1, QStringLiteral("FIN"));
    EcritEntierLigne(numero);
}

// Expects ligneCourante to hold a section head already, and each turn of the loop leaves the next
// head there. Sections may come in a different order or be absent; what an absent one would have
// set keeps its value in the carrier.
void TtransfertGraphe::Lit()
{
    bool finBloc = false;
    // Besides FIN, an empty line or one that does not open a section ends the block, and that line
    // stays in ligneCourante for the caller.
    while (!finBloc && !ligneCourante.isEmpty() && ligneCourante.startsWith(MarqueurSection)) {
        // The count comes from the file: bounded, and the end of the file stops the block.
        const int nombre = CompteSection(ligneCourante);
        // Tells whether the next head still has to be read once the section is done.
        bool suivante = true;
        // Lines past the slots the carrier has are read and left.
        auto pourChaque = [nombre](auto lit) {
            for (int i = 1; i <= nombre; ++i) {
                // Checked before each read, so that a count larger than what the file holds cannot
                // run on past its end.
                ExigeLigne();
                lit(i);
            }
        };
        switch (SectionDe(ligneCourante)) {
        case Tsection::X:
        case Tsection::Y: {
            // The target is chosen before the first value is read, because reading replaces
            // ligneCourante and the head is then lost.
            auto& noms = SectionDe(ligneCourante) == Tsection::X ? nomX : nomY;
            pourChaque([&noms](int i) {
                const QString nom = LitLigneOctets();
                if (i <= maxOrdonnee) {
                    noms[i] = nom;
                }
            });
            break;
        }
        case Tsection::monde:
        case Tsection::graduation: {
            const bool mondes = SectionDe(ligneCourante) == Tsection::monde;
            // A plain loop rather than pourChaque, since it must be able to stop early. With a
            // count of 3 but only two values before the next head, Grad[0] and Grad[1] are set and
            // Grad[2] keeps its value.
            for (int i = 1; i <= nombre; ++i) {
                ExigeLigne();
                // Read as text first: a head has to be recognised before the line is converted, or
                // it would be refused as a bad number.
                const QString ligne = LitLigne();
                // A section cut short: this head opens the next one.
                if (EstEnTete(ligne)) {
                    suivante = false;
                    break;
                }
                const int valeur = EntierTexte(ligne);
                if (mondes && i <= maxOrdonnee) {
                    iMonde[i] = Enumeration<TindiceMonde>(valeur, maxMonde);
                } else if (!mondes && i <= nbreMondes) {
                    // Lines are counted from 1 and the array from 0, so the third line goes to
                    // Grad[2].
                    Grad[static_cast<std::size_t>(i - 1)] = Enumeration<Tgraduation>(valeur, gBits);
                }
            }
            break;
        }
        case Tsection::pointCl:
            pourChaque([this](int i) {
                const QString expression = LitLigne();
                if (i <= maxOrdonnee) {
                    couleurPoint[i] = expression;
                }
            });
            break;
        case Tsection::options: {
            // The options are taken by position, in the order Ecrit writes them; the count serves
            // only for lines beyond the thirteenth. The first value is cut to its low 8 bits, the
            // next to its low 3.
            optionGr = TsetOptionGraphe::DepuisBits(static_cast<std::uint8_t>(LitEntierLigne()));
            optionModele = TsetOptionModele::DepuisBits(static_cast<std::uint32_t>(LitEntierLigne()) & 0x7U);
            // The settings shared by every graph, within what the window's own section and the
            // dialogs give them: a size from a file is not drawn far past the screen.
            bool ok = false;
            // Read as text so that a malformed value is not an error here: "abc" and "7" both give
            // 1.
            const int trace = LitLigne().trimmed().toInt(&ok);
            traceDefaut = static_cast<std::uint8_t>(ok && trace >= 0 && trace <= 2 ? trace : 1);
            // Out of range values are brought to the nearest limit: 9 becomes 7, and 1 becomes 3.
            ordreBSpline = std::clamp(LitEntierLigne(), 3, 7);
            dimPointBase = std::clamp(LitEntierLigne(), 1, 20);
            UseDefaut = LitBooleenLigne();
            UseDefautX = LitBooleenLigne();
            SuperposePage = LitBooleenLigne();
            avecEllipse = LitBooleenLigne();
            indicateur = VueDocument().Indicateur(LitEntierLigne());
            FilDeFer = LitBooleenLigne();
            // Skips the twelfth line, which carries no setting.
            LitLigne();
            // Every point is drawn rather than none when the step is not usable.
            PasPoint = std::max(LitEntierLigne(), 1);
            // Passes over options added after the thirteenth; with a count of 13 the loop does not
            // run.
            for (int i = 14; i <= nombre; ++i) {
                ExigeLigne();
                LitLigne();
            }
            break;
        }
        case Tsection::zero:
        case Tsection::inverse: {
            // As for the names, the head is looked at before the values replace it.
            auto& drapeaux = SectionDe(ligneCourante) == Tsection::zero ? Zero : AxeInverse;
            pourChaque([&drapeaux](int i) {
                const bool b = LitBooleenLigne();
                if (i <= nbreMondes) {
                    drapeaux[static_cast<std::size_t>(i - 1)] = b;
                }
            });
            break;
        }
        case Tsection::trace:
            pourChaque([this](int i) {
                const int bits = LitEntierLigne();
                if (i <= maxOrdonnee) {
                    // Bits above the last member of Ttrace stand for no plot mode and are dropped
                    // rather than refused.
                    Trace[i] = TsetTrace::DepuisBits(static_cast<std::uint32_t>(bits) & masqueTrace);
                }
            });
            break;
        case Tsection::couleur:
            pourChaque([this](int i) {
                const int couleur = LitEntierLigne();
                if (i <= maxOrdonnee) {
                    Couleur[i] = couleur;
                }
            });
            break;
        case Tsection::ligne:
            pourChaque([this](int i) {
                // The range check comes before the slot check, so a bad value throws even on a
                // line past the last slot. The MOTIF and PLUME sections behave the same way.
                const auto ligne = Enumeration<Tligne>(LitEntierLigne(), LiSinc);
                if (i <= maxOrdonnee) {
                    Ligne[i] = ligne;
                }
            });
            break;
        case Tsection::motif:
            pourChaque([this](int i) {
                const auto motif = Enumeration<Tmotif>(LitEntierLigne(), motifMax);
                if (i <= maxOrdonnee) {
                    Motif[i] = motif;
                }
            });
            break;
        // Ecrit leaves this section out when the curves are all solid, so the styles already in
        // the carrier then stay as they are.
        case Tsection::plume:
            pourChaque([this](int i) {
                const auto style = Enumeration<TPenStyle>(LitEntierLigne(), psDashDotDot);
                if (i <= maxOrdonnee) {
                    Style[i] = style;
                }
            });
            break;
        // The page number is read and not compared with the one at the start. The read after the
        // switch still takes place, so ligneCourante ends up on the line following the block.
        case Tsection::fin:
            LitLigne();
            finBloc = true;
            break;
        // The count alone is enough to step over a section with an unfamiliar head. The opening
        // "DEBUT PAGE" head takes this path when Lit meets it, and its single line is dropped.
        case Tsection::inconnue:
            pourChaque([](int) { LitLigne(); });
            break;
        }
        // After a section cut short, ligneCourante already holds the next head; reading again
        // would lose it.
        if (suivante) {
            LitLigne();
        }
    }
}

// Bit b stands for entry b of tracesXML, not for the value of the Ttrace member, so reordering
// that table would change the meaning of stored numbers. A set of trLigne and trResidus gives 1 +
// 4 = 5. A mode absent from the table is left out.
std::uint16_t TraceVersEntier(TsetTrace t)
{
    std::uint16_t n = 0;
    for (std::size_t b = 0; b < std::size(tracesXML); ++b) {
        if (t.contient(tracesXML[b])) {
            n = static_cast<std::uint16_t>(n | (1U << b));
        }
    }
    return n;
}

// The reverse of TraceVersEntier: 5 gives back trLigne and trResidus. The table has ten entries,
// so bits 10 to 15 are ignored.
TsetTrace EntierVersTrace(std::uint16_t n)
{
    TsetTrace t;
    for (std::size_t b = 0; b < std::size(tracesXML); ++b) {
        if ((n & (1U << b)) != 0) {
            t.fixe(tracesXML[b], true);
        }
    }
    return t;
}

// Gives code outside this file the same strict conversion, including the EInOutError on text that
// is not an integer.
int EntierLigneTexte(const QString& ligne)
{
    return EntierTexte(ligne);
}

// Gives other files the range check of Enumeration without its type: the value comes back as an
// int once it is known to lie between 0 and the maximum, and the caller makes the cast.
int ValeurEnumeration(int valeur, int maximum)
{
    return Enumeration<int>(valeur, maximum);
}
