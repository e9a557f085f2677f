#pragma once
// Acid/base indicators: the colour a titrated solution shows at a given pH, the built-in table of
// usual indicators and the indicator files ("indicateur.ini", one section per indicator).
#include "util/tavutil_couleurs.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TfichierIni;

class Tindicateur {
public:
    // A new indicator: "BBT", pKa 7, dpka 1, yellow in acid and blue in base.
    Tindicateur();
    Tindicateur(const QString& nom, double pKa, double dpka, TColor acide, TColor base);

    // The colours are set through these, which keep the HLS values used for blending.
    TColor couleurBase() const { return FcouleurBase; }
    TColor couleurAcide() const { return FcouleurAcide; }
    void setCouleurBase(TColor couleur);
    void setCouleurAcide(TColor couleur);
    // The colour last returned by couleurph counts as colourless.
    bool incolore() const { return Fincolore; }
    bool AcideBaseIncolore() const { return FincoloreA || FincoloreB; }

    // The colour at that pH: the acid colour below the change zone, the base colour above it,
    // blended in hue, luminance and saturation inside it.
    TColor couleurph(double ph);

    // One section of an indicator file: "pka", "dpka", "CouleurBase", "CouleurAcide".
    void charge(const TfichierIni& ini, const QString& section);
    void sauve(TfichierIni& ini) const;

    TColor FcouleurBase = 0;
    TColor FcouleurAcide = 0;
    bool FincoloreA = false;
    bool FincoloreB = false;
    bool Fincolore = false;
    // Hue, saturation and luminance on the 0..240 scale; a hue may exceed 240 so that blending
    // goes the short way round the hue circle.
    std::uint16_t Ha = 0, Sa = 0, La = 0;
    std::uint16_t Hb = 0, Sb = 0, Lb = 0;
    QString nom;
    double pKa = 7;
    double dpka = 1;

private:
    // A hue more than half the circle away from the other one takes a turn more.
    void RapprocheTeintes();
};

using TlisteIndicateurs = std::vector<std::unique_ptr<Tindicateur>>;

// The built-in indicators, "Thymol Blue A" first.
void AjouteIndicateursDefaut(TlisteIndicateurs& liste);
// Position of the indicator of that name (letter case ignored); -1 when none.
int IndexIndicateur(const TlisteIndicateurs& liste, const QString& nom);
// Appends every section of the file as an indicator, in file order, except the names already in
// the list. A missing file adds nothing.
void LitFichierIndic(const QString& fichier, TlisteIndicateurs& liste);
// Writes every indicator of the list into the file, keeping the sections already there; false
// when the file could not be written.
bool ecritFichierIndic(const QString& fichier, const TlisteIndicateurs& liste);
