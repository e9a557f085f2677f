#pragma once
// Units of measure: the unit of a quantity, of an axis, of a slope or of a parameter.
//
// A unit holds the text the user typed (or one the program built), its power of ten relative to
// coherent SI, the seven SI dimension exponents and the exponents of the non-SI "part" units
// (day, hour, minute, turn, degree, astronomical unit, year) whose ratio to SI is no power of ten.
// It reads unit texts against two tables of known units, combines and compares units, and writes
// them with the values they go with, in plain text or, while modeLatex is set, for siunitx.
#include "util/enumerations.h"
#include "util/erreurs.h"

#include <QString>
#include <array>
#include <cstdint>

// Kind of a dimensionless unit. Degree, radian, decibel and turn survive products.
enum TuniteSansDim { tuVide, tuDegre, tuRadian, tuDecibel, tuTour, tuPourCent, tuppm };

// Exponents of length, mass, time, electric current, temperature, amount of substance and
// luminous intensity; or, for the part units, of day, hour, minute, turn, degree, astronomical
// unit and year.
using TexposantsUnite = std::array<int8_t, 7>;

class Tunite {
public:
    // The empty unit (Init), with no imposed graph unit.
    Tunite();
    virtual ~Tunite() = default;
    Tunite(const Tunite&) = default;
    Tunite& operator=(const Tunite&) = default;

    QString FnomUnite;   // unit text; exponents and their signs are superscript characters
    QString FUniteLatex; // siunitx form when known
    TexposantsUnite Dimension{};
    int8_t puissance = 0; // power of ten relative to coherent SI (the gram has -3)
    double coeffSI = 1;   // 10^puissance
    TuniteSansDim sansDim = tuVide;
    QString nom; // name of the quantity, used by the display texts
    int8_t PuissAff = 0;
    double CoeffAff = 1; // display factor of slope texts
    bool Correct = true;
    bool Adaptable = false;    // may take the unit of the other operand when two must agree
    bool UniteDonnee = false;  // comes from a non-empty text rather than from a computation
    bool UnitePart = false;    // the last display was built from the part units
    bool UniteImposee = false; // shown as written although a table unit of its dimension exists
    TnombreFormat FormatU = fDefaut;
    int PrecisionU = 4;
    TexposantsUnite DimensionPart{};
    bool isCelsius = false;
    QString FnomComplet; // full English name of a table unit
    bool UniteGrapheImposee = false;
    QString UniteGraphe;

    // ---- Units and their texts

    void Init();
    // Fills an entry of the tables: in nu, "-" and "+" become superscript signs and every digit
    // after another character a superscript digit.
    void setUniteComplet(const QString& nu, const QString& nc, const QString& nl, int8_t p, int8_t d1,
                         int8_t d2, int8_t d3, int8_t d4, int8_t d5, int8_t d6, int8_t d7);
    // Copies what makes the unit (text, powers, exponents, flags) but not the name, the full
    // name, the display settings nor the graph unit.
    void RecopieUnite(const Tunite& U);
    // RecopieUnite, then the name.
    void Assign(const Tunite& U);

    const QString& nomUnite() const { return FnomUnite; }
    // Reads a unit text. A text that cannot be read leaves the unit incorrect with power 0;
    // nothing is raised.
    void AffecteNomUnite(const QString& valeur);
    void imposeNomUnite(const QString& nu) { FnomUnite = nu; }
    QString LitUniteLatex() const;
    QString UniteLatex() const { return LitUniteLatex(); }

    // Marks the unit incorrect and raises EUniteError "Incorrect unit".
    [[noreturn]] void setErreurUnite();
    // The degree or the radian, by the angle mode.
    void assignAngle();
    bool isAngle() const;
    // Follows the angle mode: "rad" becomes "°" in degree mode and the reverse.
    void setRadianDegre();
    // Units whose factor to SI is not carried by coeffSI ("h", "min", "j", "ua"...).
    bool PbUnite() const;

    // ---- Algebra

    void InverseUnite();
    // Self := Self × U0.
    void PlusUnite(const Tunite& U0);
    // Self := Self / U0.
    void MoinsUnite(const Tunite& U0);
    // Self := Ug × Ud (op '+') or Ug / Ud (op '-').
    void AdUnite(char op, const Tunite& Ug, const Tunite& Ud);
    // Self to the power puiss (op '*') or its puiss-th root (op '/').
    void PuissUnite(char op, int8_t puiss);
    // Self := U0 to the power puiss (op '*') or U0's puiss-th root (op '/').
    void MulUnite(char op, const Tunite& U0, int8_t puiss);
    // Same kind and same seven SI exponents.
    bool UniteEgale(const Tunite& U) const;
    // Both correct, same power of ten and same seven SI exponents (two curves on one axis).
    bool MemeDimension(const Tunite& U) const;
    // Units of two operands that must agree: an adaptable one takes the other's unit, two fixed
    // ones that differ raise EUniteError.
    void VerifUniteEgale(Tunite& u1, Tunite& u2);
    void VerifUniteDonnee(const Tunite& grandeurY);
    // Self holds the unit of y/x: gives it the text "unit of y/unit of x" when that reads well.
    void VerifTaux(Tunite& grandeurY, const Tunite& grandeurX);
    // Unit and name of the slope dy/dx of a graph; never raises. The units of the axes are read,
    // never changed: they are most often the document's quantities.
    void UniteDerivee(const Tunite& axeX, const Tunite& axeY, Tgraduation gx, Tgraduation gy);

    // ---- Display texts

    // The unit written for a value that has been divided by 10^puissValeur.
    QString NomAff(int8_t puissValeur);
    // Unit part of an axis title: "/m" or "(m/s)".
    QString UniteAxe(double exposant, double Arrondi);
    QString formatNombre(double Anombre) const;
    // The digits formatNombre shows, written as the expression language and the files read them
    // whatever the user's separator ("1.985", "2.5E-3"); a date, duration or angle in its
    // general form.
    QString formatNombrePoint(double Anombre) const;
    // With chiffresEntiers a whole value in the engineering range also shows its significant
    // digits (7.000 s rather than 7 s), for read-outs whose values stand side by side.
    QString formatValeurEtUnite(double Anombre, bool chiffresEntiers = false);
    QString formatNomEtUnite(double Anombre, bool ecart);
    // An uncertainty with two significant digits.
    QString formatIncert(double Anombre) const;
    // "x=(1.235 ±0.012)km": the value with the digits its 95 % uncertainty justifies.
    QString formatNomPrecisionUnite(double Anombre, double U95);
    QString nomIncertitude() const;
    QString FormatNomPente(double x) const;
    QString FormatValeurPente(double x);
    QString FormatNomPenteUnite(double x);

private:
    void litFacteurs();
    QString NomPartiel();
};

// The tables of known units, filled at start and read-only afterwards.
extern const std::array<Tunite, 37>& tabUnitesSI;
extern const std::array<Tunite, 17>& tabUnitesSpeciales;
extern const Tunite& uniteVide;
extern const Tunite& uniteDegre;
extern const Tunite& uniteRadian;
extern const Tunite& uniteCelsius;
extern const Tunite& uniteKelvin;

// Values are held in SI units; relaxes the power-of-ten checks of the algebra.
extern bool uniteSIActive;
// The unit of an axis title is written in parentheses rather than after a slash.
extern bool avecUnitePar;

// An exponent in superscript characters, or "^n" / "^{n}" in LaTeX mode; empty for 0.
QString TexteExposant(int n);
// A power of ten in front of a unit text: "10³ m", "10 m", or "10^3\cdot m" in LaTeX mode.
QString PrefixePuissance10(const QString& unite, int8_t p);
// Superscript exponents of a unit text as LaTeX exponent groups: "m/s²" gives "m/s^{2}".
QString ExposantsVersLatex(const QString& s);
// A value alone in a display format; empty for NaN and the infinities.
QString FormatNombreU(double x, TnombreFormat format, int precision);
