/*
 * Gives the colour of a pH indicator by mixing the colours of its acid and base forms, and keeps a
 * list of indicators in an ini file. The setters store each colour along with its hue, saturation
 * and luminance and bring the two hues close together; couleurph relies on this to mix along the
 * short way round the circle. The file functions go through the same setters, so the derived
 * values are never stored in the file.
 */
#include "shell/indicateur.h"

#include "util/inifile.h"
#include "util/tavutil_nombres.h"

#include <algorithm>
#include <cmath>

namespace {

const QString clePka = QStringLiteral("pka");
const QString cleDpka = QStringLiteral("dpka");
const QString cleBase = QStringLiteral("CouleurBase");
const QString cleAcide = QStringLiteral("CouleurAcide");

// A full turn of the hue circle: hue 240 is hue 0 again.
constexpr int echelleHLS = 240;

// Below this saturation and above this luminance a colour is taken for no colour at all.
bool EstIncolore(int saturation, int luminance)
{
    return saturation < 16 && luminance > 200;
}

void StockeHLS(TColor couleur, std::uint16_t& h, std::uint16_t& s, std::uint16_t& l)
{
    const THLS hls = CouleurVersHLS(couleur);
    h = static_cast<std::uint16_t>(hls.teinte);
    s = static_cast<std::uint16_t>(hls.saturation);
    l = static_cast<std::uint16_t>(hls.luminance);
}

// Weight 1 gives the acid value, weight 0 the base value.
int Melange(double w, int acide, int base)
{
    return static_cast<int>(std::nearbyint((1 - w) * base + w * acide));
}

struct IndicateurDefaut {
    const char* nom;
    double pKa;
    double dpka;
    TColor acide;
    TColor base;
};

// Colours of the acid form (low pH) and of the base form (high pH) as they are seen in the flask.
constexpr TColor rougeIndic = 0x0F45FF;
constexpr TColor rougeVifIndic = 0x4154FE;
constexpr TColor jauneIndic = 0xFFFF;
constexpr TColor bleuIndic = 0xFF0000;
constexpr TColor roseIndic = 0xFF00FF;
constexpr TColor incoloreIndic = 0xFFFFFF;

const IndicateurDefaut tableDefaut[] = {
    {"Thymol Blue A", 2.0, 0.8, rougeIndic, jauneIndic},
    {"Methyl Yellow", 3.5, 0.6, rougeIndic, jauneIndic},
    {"Helianthin", 3.8, 0.7, rougeIndic, jauneIndic},
    {"Bromophenol Blue", 3.8, 0.8, jauneIndic, bleuIndic},
    {"Bromocresol Green", 4.6, 0.8, jauneIndic, bleuIndic},
    {"Methyl Red", 5.3, 0.9, rougeIndic, jauneIndic},
    {"Bromothymol Blue", 6.8, 0.8, jauneIndic, bleuIndic},
    {"Phenol Red", 7.6, 0.8, jauneIndic, rougeVifIndic},
    {"Thymol Blue B", 8.8, 0.8, jauneIndic, bleuIndic},
    {"Phenolphthalein", 9.1, 0.9, incoloreIndic, roseIndic},
    {"Alizarin Yellow", 11.1, 0.9, jauneIndic, rougeIndic},
};

} // namespace

Tindicateur::Tindicateur() : Tindicateur(QStringLiteral("BBT"), 7, 1, jauneIndic, bleuIndic) {}

Tindicateur::Tindicateur(const QString& nom_, double pKa_, double dpka_, TColor acide, TColor base)
    : nom(nom_), pKa(pKa_), dpka(dpka_)
{
    // Each setter realigns both hues, so the second call settles the pair whichever colour comes
    // first.
    setCouleurBase(base);
    setCouleurAcide(acide);
}

void Tindicateur::RapprocheTeintes()
{
    // Both hues back on the circle first: a hue raised by an earlier colour would otherwise
    // drift a turn away from the new one.
    Ha = static_cast<std::uint16_t>(Ha % echelleHLS);
    Hb = static_cast<std::uint16_t>(Hb % echelleHLS);
    // Hues 10 and 230 are 220 apart, so 10 becomes 250. Halfway is then 240, which is hue 0,
    // instead of 120 on the far side of the circle.
    if (std::abs(Ha - Hb) <= echelleHLS / 2)
        return;
    if (Ha < Hb)
        Ha = static_cast<std::uint16_t>(Ha + echelleHLS);
    else
        Hb = static_cast<std::uint16_t>(Hb + echelleHLS);
}

void Tindicateur::setCouleurBase(TColor couleur)
{
    FcouleurBase = couleur;
    StockeHLS(couleur, Hb, Sb, Lb);
    RapprocheTeintes();
    FincoloreB = EstIncolore(Sb, Lb);
}

void Tindicateur::setCouleurAcide(TColor couleur)
{
    FcouleurAcide = couleur;
    StockeHLS(couleur, Ha, Sa, La);
    RapprocheTeintes();
    FincoloreA = EstIncolore(Sa, La);
}

// Also sets Fincolore for this pH, so that flag describes the latest call only. Outside the
// transition zone the form's own colour is returned exactly, without a conversion through hue,
// saturation and luminance.
TColor Tindicateur::couleurph(double ph)
{
    if (ph < pKa - dpka) {
        Fincolore = FincoloreA;
        return FcouleurAcide;
    }
    if (ph > pKa + dpka) {
        Fincolore = FincoloreB;
        return FcouleurBase;
    }
    // At the edges of the zone w is 2.1/2.2 and 0.1/2.2: the colour is already on its way.
    double w = (pKa + 1.1 * dpka - ph) / (2.2 * dpka);
    // A zone of no width, or a missing pH or pKa, gives the middle colour.
    w = std::isfinite(w) ? std::clamp(w, 0.0, 1.0) : 0.5;
    // With pKa 7 and dpka 1, pH 7 gives w = 1.1/2.2 = 0.5, an even mix, and pH 6.5 gives 1.6/2.2,
    // about 0.73, nearer the acid colour.
    const int h = Melange(w, Ha, Hb);
    const int s = Melange(w, Sa, Sb);
    const int l = Melange(w, La, Lb);
    Fincolore = EstIncolore(s, l);
    // The mixed hue can pass 240 because one hue may have been raised by a turn; the remainder
    // brings it back. Luminance goes before saturation in this call.
    return HLSVersCouleur(h % echelleHLS, l, s);
}

void Tindicateur::charge(const TfichierIni& ini, const QString& section)
{
    nom = section;
    pKa = LitReelIni(ini, section, clePka, 7);
    dpka = LitReelIni(ini, section, cleDpka, 1);
    // Going through the setters, rather than the fields, keeps the hues and colourless flags in
    // step with the colours read.
    setCouleurBase(ini.ReadInteger(section, cleBase, 255));
    setCouleurAcide(ini.ReadInteger(section, cleAcide, 0xFF0000));
}

void Tindicateur::sauve(TfichierIni& ini) const
{
    // The name is the section, so two indicators of one name would share it and the later one
    // would win.
    ini.WriteString(nom, clePka, ReelVersTextePoint(pKa));
    ini.WriteString(nom, cleDpka, ReelVersTextePoint(dpka));
    ini.WriteInteger(nom, cleBase, FcouleurBase);
    ini.WriteInteger(nom, cleAcide, FcouleurAcide);
}

void AjouteIndicateursDefaut(TlisteIndicateurs& liste)
{
    // Appends without looking for names already present: a second call would double the entries.
    for (const IndicateurDefaut& d : tableDefaut)
        liste.push_back(
            std::make_unique<Tindicateur>(QString::fromLatin1(d.nom), d.pKa, d.dpka, d.acide, d.base));
}

int IndexIndicateur(const TlisteIndicateurs& liste, const QString& nom)
{
    for (std::size_t i = 0; i < liste.size(); ++i)
        if (liste[i]->nom.compare(nom, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

void LitFichierIndic(const QString& fichier, TlisteIndicateurs& liste)
{
    const TfichierIni ini(fichier);
    if (!ini.FichierLu())
        return;
    for (const QString& section : ini.ReadSections()) {
        // An indicator already in the list keeps its values; the file only adds new names,
        // compared without regard to case.
        if (IndexIndicateur(liste, section) >= 0)
            continue;
        auto indicateur = std::make_unique<Tindicateur>();
        indicateur->charge(ini, section);
        liste.push_back(std::move(indicateur));
    }
}

bool ecritFichierIndic(const QString& fichier, const TlisteIndicateurs& liste)
{
    TfichierIni ini(fichier);
    // Sections are written over but not erased: one whose indicator has left the list stays in the
    // file and comes back at the next read.
    for (const auto& indicateur : liste)
        indicateur->sauve(ini);
    return ini.UpdateFile();
}
