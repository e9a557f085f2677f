// Graduation of a world and the labels of its ticks.
#include "graph/monde.h"

#include "model/compile_grandeur.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"
#include "util/uniteker.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

// Labelled steps of the automatic graduation, times a power of ten. Index i mod 3 tells how many
// ticks divide a labelled step: 5 for 1·10^n, 4 for 2·10^n, 5 for 5·10^n.
constexpr std::array<double, 6> pasGraduation = {0.1, 0.2, 0.5, 1, 2, 5};

// The divisions keep minor ticks on round values: 1 splits into 0.2, 2 into 0.5 and 5 into 1.
int TicksParPas(int genre)
{
    return genre == 1 ? 4 : 5;
}

// The first step of the table giving fewer than `limite` steps over r (the span divided by the
// power of ten); the largest when none does.
int IndexPas(double r, double limite)
{
    // With r = 3.7 and a limit of 5, steps 0.1, 0.2 and 0.5 give 37, 18.5 and 7.4 intervals, so
    // index 3 (step 1) is chosen; a limit of 10 stops at 0.5. The negated test lets a NaN run on
    // to the last index.
    int i = 0;
    while (i < static_cast<int>(pasGraduation.size()) - 1 &&
           !(r / pasGraduation[static_cast<std::size_t>(i)] < limite)) {
        ++i;
    }
    return i;
}

// Floor and Ceil of log10 x, held where Puissance10 stays finite and sums of them cannot
// overflow: an empty range gives a useless but harmless graduation.
int ExposantDecimal(double x)
{
    // log10 of zero is minus infinity, which PlancherEntier holds at the smallest integer and the
    // clamp brings to -300; a NaN gives 0.
    return std::clamp(PlancherEntier(std::log10(x)), -300, 300);
}

int ExposantDecimalHaut(double x)
{
    return std::clamp(PlafondEntier(std::log10(x)), -300, 300);
}

// Significant digits of the labels: from 3 to 6 as a rule, but never fewer than the step needs
// (chiffresPas), up to what a double holds: on a narrow range far from zero, such as
// 123456..123457, six digits would give neighbouring ticks the same label.
int ChiffresLabels(int chiffresPas, int chiffresValeur)
{
    // On 123456..123457 the labelled step is 0.2, which needs 7 digits: usuels stops at 6 and the
    // next line raises it to 7.
    const int usuels = std::clamp(std::max(chiffresPas, chiffresValeur), 3, 6);
    return std::max(usuels, std::min(chiffresPas, 15));
}

// Fractional part with the sign of its argument.
double Frac(double x)
{
    return x - std::trunc(x);
}

} // namespace

// Tries the graduations from the most specific to the most general: imposed unit, calendar, the
// user's own step, multiples of π or 15°, then the automatic steps. The first four may return
// early, so each must leave deltaAxe, pointDebut, Fexposant and the label width set by itself.
void Tmonde::setDelta(bool grandAxe)
{
    graduationPiActive = false;
    NbreDecimal = 0;
    int p = 0;
    Fexposant = 1;
    if (Axe == nullptr || Axe->UniteGrapheImposee) {
        setDeltaImpose();
        return;
    }
    double V;
    if (Graduation == gInv) {
        V = maxi > 0 ? std::fabs(1 / maxi) : std::fabs(1 / mini);
    } else if (Orthonorme) {
        V = std::max(std::fabs(maxiOrtho), std::fabs(miniOrtho));
    } else {
        V = std::max(std::fabs(maxi), std::fabs(mini));
    }
    switch (Axe->FormatU) {
    case fLongueDuree:
        // A false return means the range gave no usable step, and the ordinary graduation below
        // takes over.
        if (graduationDuree()) {
            Nticks = 1;
            return;
        }
        break;
    case fDateTime:
    case fDate:
    case fTime:
        if (graduationDate()) {
            Nticks = 1;
            return;
        }
        break;
    default:
        break;
    }
    int genre = 0;
    // Log and inverse scales do not accept a step chosen by the user.
    if (Graduation == gLog || Graduation == gInv) {
        autoTick = true;
    }
    if (!autoTick) {
        deltaAxe = std::fabs(deltaAxe);
        // Written as a negated test so that a zero step, giving an infinite or NaN count, is
        // refused as well. A range of 10 with a step of 0.1 gives 100 and is refused too.
        const double n = std::nearbyint((maxi - mini) / deltaAxe);
        if (!(n >= 2 && n <= 64)) {
            autoTick = true;
            AfficheErreur(QStringLiteral(
                              "The number of graduations must be from 2 to 64: back to automatic graduation"),
                          0);
        } else {
            // p follows the tick step here, raised by one when the range holds over 100 units of
            // that power: a step of 0.5 over 20 gives p = -1, then 200 units, so p = 0.
            p = ExposantDecimal(deltaAxe);
            if ((maxi - mini) * Puissance10(-p) > 100) {
                ++p;
            }
            Nticks = std::clamp(Nticks, 1, 5);
        }
    }
    if (autoTick) {
        const QString& unite = Axe->nomUnite();
        // V bounds the use of π: on very small or very large angles its multiples would give too
        // few or too many labels.
        if (avecGraduationPi && !Polaire && unite == QLatin1String("rad") && V > 0.8 && V < 100) {
            Nticks = 1;
            graduationRadian();
            return;
        }
        if (avecGraduationPi && !Polaire && unite == QStringView(u"\u00B0") && V > 45 && V < 720) {
            Nticks = 1;
            graduationDegre();
            return;
        }
        double S;
        if (Graduation == gInv) {
            S = 1 / mini - 1 / maxi;
        } else if (Orthonorme) {
            S = maxiOrtho - miniOrtho;
        } else {
            S = maxi - mini;
        }
        p = ExposantDecimal(Graduation == gInv ? V : S);
        const double r = S * Puissance10(-p);
        // For a span of 37 on a small axis, p = 1 and r = 3.7, so the labelled step is 10; genre 0
        // later splits it into 5 ticks of 2.
        const int i = IndexPas(r, grandAxe ? 10 : 5);
        deltaAxe = pasGraduation[static_cast<std::size_t>(i)] * Puissance10(p);
        genre = i % 3;
    }
    // Counted before deltaAxe is divided below, because only labelled steps need distinct texts. V
    // cancels out in NbreDecimal, which depends on the step alone: a step of 0.2 gives one
    // decimal.
    NbreChiffres = ExposantDecimalHaut(V) - ExposantDecimal(deltaAxe);
    NbreDecimal = std::max(0, NbreChiffres - ExposantDecimalHaut(V));
    if (autoTick) {
        Nticks = TicksParPas(genre);
        deltaAxe /= Nticks;
    }
    // Labels show value / 10^(3k): a tenth of the unit still reads without an exponent.
    if (p == -1) {
        p = 0;
    }
    // The real division and floor matter for negative powers: p = -2 gives k = -1 and labels in
    // thousandths, where integer division would give 0. p = 4 gives k = 1, labels in thousands.
    const int k = PlancherEntier(p / 3.0);
    Fexposant = Puissance10(3 * k);
    if (Graduation == gLog) {
        NbreChiffres = 4;
        Fexposant = 1;
    } else {
        NbreChiffres = ChiffresLabels(NbreChiffres, ExposantDecimalHaut(V / Fexposant));
    }
    // A polar world is graduated from its centre: the first tick lies one step out and so has
    // index 1.
    if (Polaire) {
        pointDebut = deltaAxe;
        TickDebut = 1;
        return;
    }
    const double L = Nticks * deltaAxe;
    if (Graduation == gInv) {
        // On an inverse scale 1 / maxi is the smallest physical value; it is rounded up to a
        // labelled step, and pointDebut is a physical value.
        pointDebut = std::ceil(1 / L / maxi) * L;
    } else {
        const double m = Orthonorme ? miniOrtho : mini;
        // Rounded down, so the first tick lies at or before the bottom of the range. With mini =
        // 3, ticks of 2 and 5 ticks per label, pointDebut is 2 and TickDebut 1, which puts the
        // next label at 10. Below zero Frac keeps the sign: mini = -3 gives -4 and index -2.
        pointDebut = std::floor(m / deltaAxe) * deltaAxe;
    }
    TickDebut = ArrondiEntierBorne(Frac(pointDebut / L) * Nticks);
}

// Same scheme as the automatic branch of setDelta, but always with the denser limit of 10 and
// without powers of a thousand: Fexposant serves only to convert units.
void Tmonde::setDeltaImpose()
{
    Fexposant = 1;
    if (Axe != nullptr) {
        Tunite affichee;
        affichee.AffecteNomUnite(Axe->UniteGraphe);
        // The ratio is taken only when UniteEgale accepts the two units; otherwise the labels keep
        // the axis's own unit. A displayed coefficient of 1000 against 1 for the axis divides the
        // labels by 1000.
        if (affichee.UniteEgale(*Axe) && Axe->coeffSI != 0) {
            Fexposant = affichee.coeffSI / Axe->coeffSI;
        }
    }
    // The larger magnitude: on a range below zero the bottom has the longest labels.
    const double V = std::max(std::fabs(maxi), std::fabs(mini));
    const int p = ExposantDecimal(maxi - mini);
    const double r = (maxi - mini) * Puissance10(-p);
    const int i = IndexPas(r, 10);
    deltaAxe = pasGraduation[static_cast<std::size_t>(i)] * Puissance10(p);
    NbreChiffres = ExposantDecimalHaut(V) - ExposantDecimal(deltaAxe);
    NbreDecimal = std::max(0, NbreChiffres - ExposantDecimalHaut(V));
    Nticks = TicksParPas(i % 3);
    deltaAxe /= Nticks;
    NbreChiffres = ChiffresLabels(NbreChiffres, ExposantDecimalHaut(V / Fexposant));
    pointDebut = std::floor(mini / deltaAxe) * deltaAxe;
    TickDebut = ArrondiEntierBorne(Frac(pointDebut / (Nticks * deltaAxe)) * Nticks);
}

// Aims at about six steps, then rounds the step to a unit people count in. An empty range gives a
// zero step and a NaN one falls to the last branch; AppliquePasCalendrier refuses both.
bool Tmonde::graduationDuree()
{
    constexpr double mois = 2629800; // 30.4375 days
    constexpr double jour = 86400;
    constexpr double heure = 3600;
    double pas = (maxi - mini) / 6;
    QString format;
    double arrondi;
    if (pas > mois) {
        pas = std::ceil(pas / mois) * mois;
        format = QStringLiteral("dd/MMM");
        arrondi = jour;
    } else if (pas > jour) {
        pas = std::ceil(pas / jour) * jour;
        format = QStringLiteral("dd'd'");
        arrondi = jour;
    } else if (pas > heure) {
        // Whole hours that divide a day, or 8.
        int h = static_cast<int>(std::trunc(pas / heure));
        if (h == 5) {
            h = 6;
        } else if (h == 7) {
            h = 8;
        } else if ((h >= 9 && h <= 11) || (h >= 13 && h <= 17)) {
            h = 12;
        } else if (h >= 18 && h <= 24) {
            h = 24;
        }
        pas = h * heure;
        format = QStringLiteral("dd'd 'HH");
        arrondi = heure;
    } else {
        // Above a quarter of an hour the step is a whole number of quarters, below it whole
        // minutes: 1000 s becomes 1800 s.
        pas = pas > 900 ? std::ceil(pas / 900) * 900 : std::ceil(pas / 60) * 60;
        format = QStringLiteral("HH:mm");
        arrondi = 60;
    }
    return AppliquePasCalendrier(pas, format, arrondi);
}

// Same idea as graduationDuree, but in days: fractions such as 1.0 / 1440 are minutes of a day,
// and arrondi is the finest unit the labels of that branch are rounded to.
bool Tmonde::graduationDate()
{
    constexpr double mois = 30.4375;
    constexpr double an = 365.25;
    const double etendue = maxi - mini;
    double pas;
    QString format;
    double arrondi = 1;
    if (etendue > 365) {
        format = QStringLiteral("dd/MMM");
        // One month of step per half year of span; beyond a year the step goes to whole years. Ten
        // years, 3652.5 days, give 20 months, then 1.67 years rounded to 2.
        pas = std::ceil(etendue / 182.625) * mois;
        if (pas > an) {
            pas = std::nearbyint(pas / an) * an;
        }
    } else if (etendue > 60) {
        format = QStringLiteral("dd/MMM");
        pas = std::ceil(etendue / 6);
        // The two roundings follow each other: a span of 300 days gives 50, which stays 50 as a
        // multiple of ten, then becomes two months, 60.875 days.
        if (pas > 10) {
            pas = std::nearbyint(pas / 10) * 10;
        }
        if (pas > mois) {
            pas = std::nearbyint(pas / mois) * mois;
        }
    } else if (etendue > 6) {
        format = QStringLiteral("dd'd' HH");
        pas = std::ceil(etendue / 6);
        arrondi = 1.0 / 24;
    } else if (etendue > 0.25) {
        // One hour of step per quarter of a day started: a full day gets steps of 4 hours. The two
        // branches below use a quarter of an hour per hour and a half, and a minute per six
        // minutes.
        pas = std::ceil(etendue / 0.25) / 24;
        format = QStringLiteral("HH:mm");
        arrondi = 1.0 / 1440;
    } else if (etendue > 1.0 / 24) {
        pas = std::ceil(etendue / 0.0625) / 96;
        format = QStringLiteral("HH:mm");
        arrondi = 1.0 / 1440;
    } else {
        pas = std::ceil(etendue / (6.0 / 1440)) / 1440;
        format = QStringLiteral("mm:ss");
        arrondi = 1.0 / 86400;
    }
    return AppliquePasCalendrier(pas, format, arrondi);
}

bool Tmonde::AppliquePasCalendrier(double pas, const QString& format, double arrondi)
{
    // An empty or endless range has no step to walk by.
    if (!(pas > 0 && std::isfinite(pas) && std::isfinite(mini))) {
        return false;
    }
    // Nothing is stored before the test above, so after a refusal the caller starts its ordinary
    // graduation from unchanged fields.
    formatDuree = format;
    ArrondiAxe = arrondi;
    deltaAxe = pas;
    // Rounded to the nearest multiple, so the first tick may lie up to half a step on either side
    // of mini.
    pointDebut = std::nearbyint(mini / pas) * pas;
    Fexposant = 1;
    NbreChiffres = static_cast<int>(formatDuree.size());
    return true;
}

void Tmonde::graduationDegre()
{
    // Aims at no more than nine steps: 360° gives k = 3, steps of 45°. Steps of 75° and 105° are
    // replaced by 90°.
    const int k = std::max(1, PlafondEntier((maxi - mini) / 9 / 15));
    const double pas = (k == 5 || k == 7) ? 90 : 15.0 * k;
    NbreChiffres = 3;
    deltaAxe = pas;
    const double m = Orthonorme ? miniOrtho : mini;
    pointDebut = std::ceil(m / pas) * pas;
    Fexposant = 1;
}

void Tmonde::graduationRadian()
{
    using std::numbers::pi;
    const double x = (maxi - mini) / 9;
    // This a counts twelfths of π and hides the member a of the pixel map, which must not change
    // here. A span of 2π gives 3, steps of π/4.
    int a = std::max(1, PlafondEntier(12 * x / pi));
    const int b = a % 12;
    // Steps of 5 or 7 twelfths make awkward labels: halves or whole multiples of π instead.
    if (b == 5 || b == 7) {
        // From 5 twelfths this gives 6, a step of π/2; from 7 it gives 12, a step of π.
        a = 6 * PlafondEntier(2 * x / pi);
    } else if (b == 10 || b == 11) {
        a = 12 * PlafondEntier(x / pi);
    }
    deltaAxe = a * pi / 12;
    NbreChiffres = 5;
    const double m = Orthonorme ? miniOrtho : mini;
    pointDebut = std::ceil(m / deltaAxe) * deltaAxe;
    Fexposant = 1;
    graduationPiActive = true;
}

// Writes labels with the settings left by setDelta (Fexposant, NbreChiffres, NbreDecimal,
// ArrondiAxe, formatDuree), which must therefore run first.
QString Tmonde::FormatMonde(double x) const
{
    if (Graduation == gLog) {
        // Decade labels: whole powers of ten, small ones written out with the user's separator,
        // as the other axes write theirs.
        const double v = std::fabs(x);
        if (!(v > 0 && std::isfinite(v))) {
            return QString();
        }
        // The value is reduced to one rounded leading figure: 200 gives e = 2 and m = 2, written
        // 200; 0.03 gives e = -2 and m = 3; 5000 takes the default form, 5·10 with exponent 3.
        const int e = PlancherEntier(std::log10(v));
        const double puissance = static_cast<float>(std::pow(10.0, e));
        const QString m = QString::number(ArrondiEntierBorne(v / puissance));
        switch (e) {
        case 0:
            return m;
        case 1:
            return m + QStringLiteral("0");
        case 2:
            return m + QStringLiteral("00");
        case -1:
            return u'0' + QString(separateurDecimal()) + m;
        case -2:
            return u'0' + QString(separateurDecimal()) + u'0' + m;
        default:
            return m + QStringLiteral("\u00B710") + EntierEnExposant(e);
        }
    }
    if (Axe == nullptr) {
        return FormatReelGeneral(x / Fexposant, NbreChiffres, 0);
    }
    switch (Axe->FormatU) {
    case fLongueDuree:
        return FormatDureeAxe(x);
    case fDateTime:
    case fDate:
    case fTime: {
        // Ticks come from repeated real steps, and the pattern drops what it does not show: a time
        // a hair under 12:00 would read 11:59 without this rounding.
        const double arrondi = ArrondiAxe > 0 ? ArrondiAxe * std::nearbyint(x / ArrondiAxe) : x;
        const QDateTime moment = JoursVersDateHeure(arrondi);
        if (!moment.isValid()) {
            return QString();
        }
        return localeUtilisateur().toString(moment, formatDuree);
    }
    default:
        // A tick meant to be zero may hold a tiny remainder of the additions, which would
        // otherwise print as a number with an exponent.
        if (std::fabs(x / deltaAxe) < 1e-5) {
            return QStringLiteral("0");
        }
        return FormatReelGeneral(x / Fexposant, NbreChiffres, NbreDecimal);
    }
}

int Tmonde::ChiffresLatex() const
{
    constexpr int chiffres = 4;
    const double grand = std::max(std::fabs(mini), std::fabs(maxi));
    const double pas = deltaAxe > 0 ? deltaAxe : maxi - mini;
    if (Graduation != gLin || !(pas > 0) || !std::isfinite(grand) || !std::isfinite(pas)) {
        return chiffres;
    }
    // With values near 45000 and a step of 1, the ratio is 4.5 million and 7 digits are kept; a
    // range up to 10 with a step of 2 needs 3 and gets the minimum of 4.
    const double utiles = std::ceil(std::log10(grand / (pas / 100)));
    return std::isfinite(utiles) ? static_cast<int>(std::clamp(utiles, double{chiffres}, 15.0)) : chiffres;
}

QString Tmonde::TexteLatex(double v) const
{
    // The digits are computed from the undivided range, which is harmless: dividing both the
    // values and the step by Fexposant leaves their ratio unchanged.
    return ReelVersTexteLatex(v / Fexposant, ChiffresLatex());
}
