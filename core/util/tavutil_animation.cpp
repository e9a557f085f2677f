/*
 * Keeps the table of animated constants and fits each one to a slider: a start, an end and a step,
 * added or multiplied, that give a limited number of positions. normalise repairs a range the user
 * set; sliderMaxValue derives the number of steps and may change the range while doing so, so the
 * fields should be read after it. The text block and the XML elements carry the same seven values,
 * and codeA and Ainitialiser are in neither. A missing number is NaN, which fails every ordering
 * test.
 */
#include "util/tavutil_animation.h"
#include "util/tavutil_nombres.h"

#include "util/maths_vecteur.h"
#include "util/tavutil_fichier.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

std::array<TparamAnimation, MaxParamAnimation> tabParamAnimation;
int nbreParamAnimation = 0;

int NbreParamAnimationEcrits()
{
    // The count is a plain global, so it is held within the table before it bounds an index.
    const int n = std::clamp(nbreParamAnimation, 0, MaxParamAnimation);
    int ecrits = 0;
    // Stops at the first empty name: names "a", "", "c" with a count of 3 give 1.
    while (ecrits < n && !tabParamAnimation[static_cast<std::size_t>(ecrits)].nomA.isEmpty())
        ++ecrits;
    return ecrits;
}

namespace {

constexpr double valeurManquante = std::numeric_limits<double>::quiet_NaN();
constexpr int maxPas = 8192;

// The nearest integer (ties to even), or nothing when q is no number or beyond the integers.
std::optional<int> EntierProche(double q)
{
    const double r = std::nearbyint(q);
    // The negated test refuses NaN along with the infinities; converting either to int would be
    // undefined.
    if (!(std::abs(r) <= std::numeric_limits<int>::max()))
        return std::nullopt;
    return static_cast<int>(r);
}

// A number line of the block; an infinite, missing or unreadable value there takes the field's
// default, as the "Nan" it would be written as would on the next read: two saves agree.
double LitReelDefaut(double defaut)
{
    const double valeur = TexteVersReel(LitLigne().trimmed());
    return std::isfinite(valeur) ? valeur : defaut;
}

} // namespace

TparamAnimation::TparamAnimation()
{
    init();
}

// Leaves the control pointers alone, so a slot can be reset while the window's controls exist.
void TparamAnimation::init()
{
    nomA.clear();
    codeA = codeAucuneGrandeur;
    ValeurA = valeurManquante;
    DebutA = valeurManquante;
    FinA = valeurManquante;
    PasA = valeurManquante;
    Active = false;
    VariationLog = false;
    Ainitialiser = false;
}

int TparamAnimation::sliderMaxValue()
{
    int n;
    if (VariationLog) {
        const double decades = std::log10(FinA / DebutA);
        // From 1 to 1000 by a ratio of 10 gives 3 steps; a ratio of 1 has logarithm 0 and ends in
        // the 16-step fallback.
        if (const auto pas = EntierProche(decades / std::log10(PasA))) {
            n = *pas;
        } else {
            n = 16;
            PasA = std::pow(10.0, decades / 16);
            // A start of 0 makes the decades, and so the ratio, infinite: 1 to 10 in 16 steps
            // replaces the range.
            if (!std::isfinite(PasA)) {
                DebutA = 1;
                FinA = 10;
                PasA = std::pow(10.0, 0.0625);
            }
        }
        if (n > maxPas) {
            n = maxPas;
            PasA = std::pow(10.0, std::log10(FinA / DebutA) / maxPas);
        }
        return n;
    }
    // From 0 to 10 by 0.5 gives 20; a step of 0 gives infinity, or NaN when the ends are equal
    // too.
    if (const auto pas = EntierProche((FinA - DebutA) / PasA)) {
        n = *pas;
    } else {
        n = 16;
        PasA = (FinA - DebutA) / 16;
        if (PasA == 0) {
            FinA = DebutA + 1;
            PasA = 0.0625;
        }
    }
    if (n < 2) {
        n = 2;
        // The step is taken from the size of the start, so a start at or near 0 is moved away from
        // it.
        if (std::abs(DebutA) < 1e-9)
            DebutA = 1e-9;
        PasA = std::abs(DebutA);
        FinA = DebutA + PasA;
    }
    if (n > maxPas) {
        n = maxPas;
        // From 0 to 10000 by 1 would need 10000 steps; the step becomes 10000 / 8192, about 1.22,
        // and the end is still reached.
        PasA = (FinA - DebutA) / maxPas;
    }
    return n;
}

bool TparamAnimation::normalise()
{
    PasA = std::abs(PasA);
    bool valide = true;
    if (VariationLog) {
        DebutA = std::abs(DebutA);
        FinA = std::abs(FinA);
        OrdonneReels(DebutA, FinA);
        if (!(PasA > 1))
            PasA = 1.05;
        if (DebutA == 0 && FinA == 0) {
            // No geometric run can start at 0 and end there: the range runs linearly instead.
            VariationLog = false;
            valide = false;
        } else if (DebutA == 0) {
            // From end / 100 to end is two decades, which at 4096 steps a decade makes the 8192
            // allowed.
            PasA = std::pow(10.0, 1.0 / 4096);
            DebutA = FinA / 100;
            valide = false;
        } else {
            if (FinA == DebutA)
                FinA = DebutA + 1;
            const double decades = std::log10(FinA / DebutA);
            if (decades / std::log10(PasA) > maxPas)
                PasA = std::pow(10.0, decades / maxPas);
            // From 1 to 10 by a ratio of 5 is about 1.4 steps, so the ratio becomes the fourth
            // root of 10, about 1.78.
            if (decades / std::log10(PasA) < 4)
                PasA = std::pow(10.0, decades / 4);
        }
    }
    // Not an else: the 0..0 case above clears VariationLog and goes on here. It becomes 0..1,
    // where a step of 1.05 is too long and turns into 0.2.
    if (!VariationLog) {
        OrdonneReels(DebutA, FinA);
        if (FinA == DebutA)
            FinA = DebutA + 1;
        const double d = FinA - DebutA;
        if (d / PasA > maxPas)
            PasA = d / maxPas;
        if (d / PasA < 2)
            PasA = d / 5;
    }
    // NaN fails both tests, so a missing value stays missing.
    if (ValeurA > FinA)
        ValeurA = FinA;
    if (ValeurA < DebutA)
        ValeurA = DebutA;
    return valide;
}

void TparamAnimation::ecritFichier() const
{
    EcritReelLigne(PasA);
    EcritLigne(nomA);
    EcritReelLigne(DebutA);
    EcritReelLigne(FinA);
    EcritBooleenLigne(Active);
    EcritBooleenLigne(VariationLog);
    EcritReelLigne(ValeurA);
}

void TparamAnimation::litFichier(int NbreItem)
{
    PasA = LitReelDefaut(1);
    // EcritLigne codes the name with the program's byte table, so it is read back with that table;
    // LitLigne would take the bytes for Windows-1252.
    nomA = LitLigneOctets();
    DebutA = LitReelDefaut(0);
    // Uses the step before its sign is dropped: step -1, start 0 and no end give -16, and the swap
    // below makes that -16..0.
    FinA = LitReelDefaut(PasA * 16 + DebutA);
    Active = LitEntierLigne() > 0;
    VariationLog = LitEntierLigne() > 0;
    if (std::isfinite(DebutA) && std::isfinite(FinA) && DebutA > FinA)
        std::swap(DebutA, FinA);
    // Comes after the swap, so the default is the lower end.
    ValeurA = NbreItem >= 7 ? LitReelDefaut(DebutA) : DebutA;
    PasA = std::abs(PasA);
    // Lines beyond the seventh are read and dropped, which leaves the reader at the line after the
    // block.
    for (int i = 7; i < NbreItem; ++i)
        LitLigne();
}

void TparamAnimation::storeXML(QXmlStreamWriter& Anode) const
{
    Anode.writeTextElement(QStringLiteral("valeur"), ReelVersTextePoint(ValeurA));
    Anode.writeTextElement(QStringLiteral("debut"), ReelVersTextePoint(DebutA));
    Anode.writeTextElement(QStringLiteral("fin"), ReelVersTextePoint(FinA));
    Anode.writeTextElement(QStringLiteral("pas"), ReelVersTextePoint(PasA));
    Anode.writeTextElement(QStringLiteral("Log"), VariationLog ? QStringLiteral("1") : QStringLiteral("0"));
    Anode.writeTextElement(QStringLiteral("active"), Active ? QStringLiteral("1") : QStringLiteral("0"));
    Anode.writeTextElement(QStringLiteral("Nom"), nomA);
}

void TparamAnimation::loadXML(QXmlStreamReader& Anode)
{
    // Each branch must consume its element up to its end, or the loop would lose its place. Order
    // is free, and an absent element leaves its field unchanged.
    while (Anode.readNextStartElement()) {
        const QString nom = Anode.name().toString();
        double* reel = nom == u"valeur"  ? &ValeurA
                       : nom == u"debut" ? &DebutA
                       : nom == u"fin"   ? &FinA
                       : nom == u"pas"   ? &PasA
                                         : nullptr;
        bool* booleen = nom == u"active" ? &Active : nom == u"Log" ? &VariationLog : nullptr;
        if (reel) {
            *reel = TexteVersReel(Anode.readElementText(QXmlStreamReader::SkipChildElements).trimmed());
        } else if (booleen) {
            *booleen = Anode.readElementText(QXmlStreamReader::SkipChildElements) != u"0";
        } else if (nom == u"Nom") {
            nomA = Anode.readElementText(QXmlStreamReader::SkipChildElements);
        } else {
            Anode.skipCurrentElement();
        }
    }
}
