/*
 * Converts characters, lists, colours and dates to and from the texts used in LaTeX output,
 * delimited lines and XML documents, and classifies the characters of typed names, units and
 * number lines. The LaTeX writers go through each string one UTF-16 unit at a time and try the
 * special forms and the symbol table before the plain font characters, so the order of these tests
 * decides the result. The XML writers turn their value into text and all end in AjouteNoeudTexte,
 * which removes what XML forbids. The XML readers take the element's text through texteNoeud,
 * which consumes the element, then parse it with their own rule for bad input.
 */
#include "util/tavutil_texte.h"

#include "util/erreurs.h"
#include "util/tavutil_nombres.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// ---- LaTeX

struct TformeLatex {
    // A single UTF-16 unit, so a character beyond U+FFFF cannot have an entry.
    char16_t caractere;
    // Both forms are read as Latin-1, so they must be kept to plain ASCII commands.
    const char* math;
    const char* texte; // null: the character as it is, which the text fonts carry
};

// Math forms end with a blank so that a following letter does not join the command; text
// forms are inline math or end with "{}" for the same reason. The Greek letters take the
// commands whose glyphs they are ("ε" \varepsilon, "ϵ" \epsilon). The Greek capitals that look like
// Latin ones have no command of their own: they are written as those letters.
const TformeLatex formesLatex[] = {
    {u'#', "\\#", "\\#"},
    {u'%', "\\%", "\\%"},
    {u'&', "\\&", "\\&"},
    {u'§', "\\S ", "\\S{}"},
    {u'±', "\\pm ", "$\\pm$"},
    {u'·', "\\cdot ", "$\\cdot$"},
    {u'⋅', "\\cdot ", "$\\cdot$"},
    {u'°', "^{\\circ}", nullptr},
    {u'µ', "\\mu ", nullptr},
    {u'×', "\\times ", nullptr},
    {u'÷', "\\div ", nullptr},
    {u'¬', "\\neg ", nullptr},
    {u'‰', "\\text{\\textperthousand}", "\\textperthousand{}"},
    {u'≤', "\\leq ", "$\\leq$"},
    {u'≥', "\\geq ", "$\\geq$"},
    {u'≠', "\\neq ", "$\\neq$"},
    {u'≈', "\\approx ", "$\\approx$"},
    {u'≡', "\\equiv ", "$\\equiv$"},
    {u'∼', "\\sim ", "$\\sim$"},
    {u'∝', "\\propto ", "$\\propto$"},
    {u'∞', "\\infty ", "$\\infty$"},
    {u'√', "\\surd ", "$\\surd$"},
    {u'∂', "\\partial ", "$\\partial$"},
    {u'∇', "\\nabla ", "$\\nabla$"},
    {u'∆', "\\Delta ", "$\\Delta$"},
    {u'∫', "\\int ", "$\\int$"},
    {u'∑', "\\sum ", "$\\sum$"},
    {u'∏', "\\prod ", "$\\prod$"},
    {u'∈', "\\in ", "$\\in$"},
    {u'∓', "\\mp ", "$\\mp$"},
    {u'−', "-", "$-$"},
    {u'′', "'", "$'$"},
    {u'″', "''", "$''$"},
    {u'→', "\\rightarrow ", "$\\rightarrow$"},
    {u'←', "\\leftarrow ", "$\\leftarrow$"},
    {u'↔', "\\leftrightarrow ", "$\\leftrightarrow$"},
    {u'⇒', "\\Rightarrow ", "$\\Rightarrow$"},
    {u'ℏ', "\\hbar ", "$\\hbar$"},
    {u'α', "\\alpha ", "$\\alpha$"},
    {u'β', "\\beta ", "$\\beta$"},
    {u'γ', "\\gamma ", "$\\gamma$"},
    {u'δ', "\\delta ", "$\\delta$"},
    {u'ε', "\\varepsilon ", "$\\varepsilon$"},
    {u'ϵ', "\\epsilon ", "$\\epsilon$"},
    {u'ζ', "\\zeta ", "$\\zeta$"},
    {u'η', "\\eta ", "$\\eta$"},
    {u'θ', "\\theta ", "$\\theta$"},
    {u'ϑ', "\\vartheta ", "$\\vartheta$"},
    {u'ι', "\\iota ", "$\\iota$"},
    {u'κ', "\\kappa ", "$\\kappa$"},
    {u'λ', "\\lambda ", "$\\lambda$"},
    {u'μ', "\\mu ", "$\\mu$"},
    {u'ν', "\\nu ", "$\\nu$"},
    {u'ξ', "\\xi ", "$\\xi$"},
    {u'ο', "o", "o"},
    {u'π', "\\pi ", "$\\pi$"},
    {u'ϖ', "\\varpi ", "$\\varpi$"},
    {u'ρ', "\\rho ", "$\\rho$"},
    {u'ϱ', "\\varrho ", "$\\varrho$"},
    {u'ς', "\\varsigma ", "$\\varsigma$"},
    {u'σ', "\\sigma ", "$\\sigma$"},
    {u'τ', "\\tau ", "$\\tau$"},
    {u'υ', "\\upsilon ", "$\\upsilon$"},
    {u'φ', "\\varphi ", "$\\varphi$"},
    {u'ϕ', "\\phi ", "$\\phi$"},
    {u'χ', "\\chi ", "$\\chi$"},
    {u'ψ', "\\psi ", "$\\psi$"},
    {u'ω', "\\omega ", "$\\omega$"},
    {u'Α', "\\mathrm{A}", "A"},
    {u'Β', "\\mathrm{B}", "B"},
    {u'Γ', "\\Gamma ", "$\\Gamma$"},
    {u'Δ', "\\Delta ", "$\\Delta$"},
    {u'Ε', "\\mathrm{E}", "E"},
    {u'Ζ', "\\mathrm{Z}", "Z"},
    {u'Η', "\\mathrm{H}", "H"},
    {u'Θ', "\\Theta ", "$\\Theta$"},
    {u'Ι', "\\mathrm{I}", "I"},
    {u'Κ', "\\mathrm{K}", "K"},
    {u'Λ', "\\Lambda ", "$\\Lambda$"},
    {u'Μ', "\\mathrm{M}", "M"},
    {u'Ν', "\\mathrm{N}", "N"},
    {u'Ξ', "\\Xi ", "$\\Xi$"},
    {u'Ο', "\\mathrm{O}", "O"},
    {u'Π', "\\Pi ", "$\\Pi$"},
    {u'Ρ', "\\mathrm{P}", "P"},
    {u'Σ', "\\Sigma ", "$\\Sigma$"},
    {u'Τ', "\\mathrm{T}", "T"},
    {u'Υ', "\\Upsilon ", "$\\Upsilon$"},
    {u'Φ', "\\Phi ", "$\\Phi$"},
    {u'Χ', "\\mathrm{X}", "X"},
    {u'Ψ', "\\Psi ", "$\\Psi$"},
    {u'Ω', "\\Omega ", "$\\Omega$"},
    {u'Ω', "\\Omega ", "$\\Omega$"},
};

// The first matching entry wins. Callers look here before estCaractereFonte, because some
// characters, such as the arrows → and ←, are both in the table and in the font ranges.
const TformeLatex* formeLatex(QChar c)
{
    for (const auto& f : formesLatex) {
        if (c.unicode() == f.caractere) {
            return &f;
        }
    }
    return nullptr;
}

// The characters beyond Latin-1 that the T1 and TS1 text fonts carry, which the LaTeX input
// reads as they are; any other is written as "?", as it would stop pdflatex.
struct TplageCaracteres {
    // Both bounds are included; a single character has the same value twice.
    char16_t debut, fin;
};
constexpr TplageCaracteres caracteresFontes[] = {
    {0x0100, 0x0125}, {0x0128, 0x0137}, {0x0139, 0x013E}, {0x0141, 0x0148}, {0x014A, 0x0165},
    {0x0168, 0x017E}, {0x0192, 0x0192}, {0x01C4, 0x01D4}, {0x01E2, 0x01E3}, {0x01E6, 0x01EB},
    {0x01F0, 0x01F0}, {0x01F4, 0x01F5}, {0x0218, 0x021B}, {0x0232, 0x0233}, {0x0237, 0x0237},
    {0x02C7, 0x02C7}, {0x02D8, 0x02D9}, {0x02DB, 0x02DB}, {0x02DD, 0x02DD}, {0x0E3F, 0x0E3F},
    {0x1E02, 0x1E03}, {0x1E0D, 0x1E0D}, {0x1E1E, 0x1E21}, {0x1E25, 0x1E25}, {0x1E30, 0x1E31},
    {0x1E37, 0x1E37}, {0x1E43, 0x1E43}, {0x1E45, 0x1E45}, {0x1E47, 0x1E47}, {0x1E5B, 0x1E5B},
    {0x1E63, 0x1E63}, {0x1E6D, 0x1E6D}, {0x1E8E, 0x1E91}, {0x1E9E, 0x1E9E}, {0x1EF2, 0x1EF3},
    {0x2010, 0x2016}, {0x2018, 0x201A}, {0x201C, 0x201E}, {0x2020, 0x2022}, {0x2030, 0x2031},
    {0x2039, 0x203B}, {0x203D, 0x203D}, {0x2044, 0x2044}, {0x204E, 0x204E}, {0x2052, 0x2052},
    {0x20A1, 0x20A1}, {0x20A4, 0x20A4}, {0x20A6, 0x20A6}, {0x20A9, 0x20A9}, {0x20AB, 0x20AC},
    {0x20B1, 0x20B1}, {0x2103, 0x2103}, {0x2116, 0x2117}, {0x211E, 0x211E}, {0x2120, 0x2120},
    {0x2122, 0x2122}, {0x2127, 0x2127}, {0x212E, 0x212E}, {0x2190, 0x2193}, {0x2329, 0x232A},
    {0x2422, 0x2423}, {0x25E6, 0x25E6}, {0x25EF, 0x25EF}, {0x266A, 0x266A}, {0x27E8, 0x27E9},
    {0x3008, 0x3009}, {0xFB00, 0xFB06},
};

// A control character, which prints nothing.
bool estControle(QChar c)
{
    // Tab and line feed count as control characters; the no-break space, 0xA0, does not.
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u < 0xA0);
}

// A character that the text fonts carry and the LaTeX input reads as it is (the ASCII ones that
// are commands apart).
bool estCaractereFonte(QChar c)
{
    const char16_t u = c.unicode();
    if (estControle(c))
        return false;
    // Latin-1 is accepted whole, which is how "°" or "×" pass unchanged in text when their entry
    // has no text form. The halves of a surrogate pair are in no range, so a character beyond
    // U+FFFF is written as two question marks.
    if (u < 0x100)
        return true;
    return std::any_of(std::begin(caracteresFontes), std::end(caracteresFontes),
                       [u](const TplageCaracteres& p) { return u >= p.debut && u <= p.fin; });
}

// The ordinary character of a superscript digit or sign, or a null character.
QChar exposantOrdinaire(QChar c)
{
    // The superscripts 1, 2 and 3 belong to Latin-1, apart from the others, and need their own
    // cases. From ⁴ to ⁹ the codes follow one another: ⁷ is three past ⁴ and gives "4" + 3 = "7".
    switch (c.unicode()) {
    case u'⁰':
        return u'0';
    case u'¹':
        return u'1';
    case u'²':
        return u'2';
    case u'³':
        return u'3';
    case u'⁺':
        return u'+';
    case u'⁻':
        return u'-';
    default:
        if (c.unicode() >= u'⁴' && c.unicode() <= u'⁹') {
            return QChar(u'4' + (c.unicode() - u'⁴'));
        }
        return QChar();
    }
}

// ---- Character classes

const QString lettresGrecques = QStringLiteral("αβγΓδΔεχζηθΘκλΛμνξΞπΠρσΣτφΦχψΨωΩ");
// Besides letters and digits: the signs of exponents and the caret, superscript exponents, the
// division, the separators of factors (point, star, dot operator, blank) and the signs that are
// units themselves.
const QString signesUnite = QStringLiteral("+-^⁰¹²³⁴⁵⁶⁷⁸⁹⁺⁻/.*\u22C5 °%'");
// The colon admits times and E the exponents. The comma is also in separateursLigne, but
// IsLigneNombres tests this list first.
const QString caracteresNombre = QStringLiteral("+,-./0123456789:Ee");
// Accepted by IsLigneNombres only right after a digit.
const QString prefixesSI = QStringLiteral("EGMPTYZafkmnpyzµ");
const QString separateursLigne = QStringLiteral("\t ,;");

// ASCII digits only, unlike QChar::isDigit, which also accepts the digits of other scripts.
bool estChiffre(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Control characters count as blanks; the no-break space does not.
bool estBlanc(QChar c)
{
    return c.unicode() <= 32;
}

// ---- Colours by name, as documents have always stored them

struct TnomCouleur {
    TColor couleur;
    const char* nom;
};

// System colours carry FF in the high byte and their index in the low one: index 5 is 0xFF000005.
constexpr TColor couleurSysteme = static_cast<TColor>(0xFF000000u);

// Read in both directions, by value when writing and by name when reading, so changing a name
// makes documents that hold it unreadable. A value without an entry, such as system index 25, is
// written in hexadecimal as "$FF000019".
const TnomCouleur nomsCouleurs[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {couleurSysteme | 0, "clScrollBar"},
    {couleurSysteme | 1, "clBackground"},
    {couleurSysteme | 2, "clActiveCaption"},
    {couleurSysteme | 3, "clInactiveCaption"},
    {couleurSysteme | 4, "clMenu"},
    {couleurSysteme | 5, "clWindow"},
    {couleurSysteme | 6, "clWindowFrame"},
    {couleurSysteme | 7, "clMenuText"},
    {couleurSysteme | 8, "clWindowText"},
    {couleurSysteme | 9, "clCaptionText"},
    {couleurSysteme | 10, "clActiveBorder"},
    {couleurSysteme | 11, "clInactiveBorder"},
    {couleurSysteme | 12, "clAppWorkSpace"},
    {couleurSysteme | 13, "clHighlight"},
    {couleurSysteme | 14, "clHighlightText"},
    {couleurSysteme | 15, "clBtnFace"},
    {couleurSysteme | 16, "clBtnShadow"},
    {couleurSysteme | 17, "clGrayText"},
    {couleurSysteme | 18, "clBtnText"},
    {couleurSysteme | 19, "clInactiveCaptionText"},
    {couleurSysteme | 20, "clBtnHighlight"},
    {couleurSysteme | 21, "cl3DDkShadow"},
    {couleurSysteme | 22, "cl3DLight"},
    {couleurSysteme | 23, "clInfoText"},
    {couleurSysteme | 24, "clInfoBk"},
    {couleurSysteme | 26, "clHotLight"},
    {couleurSysteme | 27, "clGradientActiveCaption"},
    {couleurSysteme | 28, "clGradientInactiveCaption"},
    {couleurSysteme | 29, "clMenuHighlight"},
    {couleurSysteme | 30, "clMenuBar"},
    {0x1FFFFFFF, "clNone"},
    {0x20000000, "clDefault"},
};

QString couleurVersTexte(TColor c)
{
    for (const auto& n : nomsCouleurs) {
        if (n.couleur == c) {
            return QString::fromLatin1(n.nom);
        }
    }
    // Eight digits padded with zeros, in capitals: 0x123ABC gives "$00123ABC". The unsigned cast
    // keeps a value with its high bit set from being written with a minus sign.
    return QStringLiteral("$%1").arg(static_cast<std::uint32_t>(c), 8, 16, QChar(u'0')).toUpper();
}

// Inverse of couleurVersTexte, more tolerant on input: names in any case, hexadecimal after "$" or
// "0x", or a signed decimal number. Anything else raises EErreur, an empty text or a number beyond
// 32 bits included.
TColor texteVersCouleur(const QString& texte)
{
    const QString t = texte.trimmed();
    for (const auto& n : nomsCouleurs) {
        if (t.compare(QLatin1String(n.nom), Qt::CaseInsensitive) == 0) {
            return n.couleur;
        }
    }
    bool ok = false;
    TColor c = 0;
    // The marker is cut before the conversion, one character for "$" and two for "0x".
    if (t.startsWith(u'$') || t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        // Hexadecimal texts cover the whole 32 bits, system colours included.
        const uint valeur = t.mid(t.startsWith(u'$') ? 1 : 2).toUInt(&ok, 16);
        c = static_cast<TColor>(valeur);
    } else {
        c = t.toInt(&ok, 10);
    }
    if (!ok) {
        throw EErreur(QStringLiteral("'%1' is not a valid color").arg(texte));
    }
    return c;
}

// ---- Dates of the XML texts

QString dateVersTexte(double valeur)
{
    // A value that makes no valid date gives an empty text, and so an empty element in the
    // document.
    const QDateTime moment = JoursVersDateHeure(valeur);
    if (!moment.isValid()) {
        return {};
    }
    const QDate date = moment.date();
    const QTime heure = moment.time();
    const QLocale& locale = localeUtilisateur();
    QString formatDate = locale.dateFormat(QLocale::ShortFormat);
    // A two-digit year would lose the century. The test is needed because the replacement would
    // also double a "yyyy" already there.
    if (!formatDate.contains(QLatin1String("yyyy"))) {
        formatDate.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    }
    QString texte = locale.toString(date, formatDate);
    // Midnight is taken as a date without a time, and only the date is written.
    if (heure.msecsSinceStartOfDay() != 0) {
        QString formatHeure = locale.timeFormat(QLocale::ShortFormat);
        // Short time formats often stop at the minutes; "HH:mm" becomes "HH:mm:ss" so that the
        // seconds are kept.
        if (!formatHeure.contains(QLatin1String("ss"))) {
            formatHeure.replace(QLatin1String("mm"), QLatin1String("mm:ss"));
        }
        texte += u' ' + locale.toString(heure, formatHeure);
    }
    return texte;
}

// The reader must stand on the start of the element. It ends on the matching end tag, so the text
// can be taken only once; child elements are skipped with their content instead of raising an
// error.
QString texteNoeud(QXmlStreamReader& noeud)
{
    return noeud.readElementText(QXmlStreamReader::SkipChildElements);
}

} // namespace

QString CaractereVersLatexMath(QChar c)
{
    if (const auto* f = formeLatex(c)) {
        return QString::fromLatin1(f->math);
    }
    // Only the plain digit or sign is given, without a caret: raising it is left to the caller.
    if (const QChar o = exposantOrdinaire(c); !o.isNull()) {
        return QString(o);
    }
    // ASCII passes as it is, so braces, "_", "^" and backslashes keep their LaTeX meaning in a
    // formula. The exceptions are "#", "%" and "&", already escaped through the table.
    if (c.unicode() < 0x80 && !estControle(c)) {
        return QString(c);
    }
    // Accented letters and the other characters of the text fonts are text inside formulas.
    if (estCaractereFonte(c)) {
        return QStringLiteral("\\text{") + c + u'}';
    }
    return estControle(c) ? QString() : QStringLiteral("?");
}

// Each character is converted without regard to its neighbours, unlike in TexteBrutVersLatex.
QString ChaineVersLatexMath(const QString& s)
{
    QString resultat;
    for (const QChar c : s) {
        resultat += CaractereVersLatexMath(c);
    }
    return resultat;
}

namespace {

// The form of the ASCII characters that LaTeX reads as commands, and of the blanks it would
// not keep; null for the others.
const char* formeSpeciale(QChar c)
{
    // Must be asked before the other tests of TexteBrutVersLatex: the tab would otherwise be
    // dropped as a control character, and the narrow no-break space, which is in no font range,
    // would become "?".
    switch (c.unicode()) {
    case u'\\':
        return "\\textbackslash{}";
    case u'{':
        return "\\{";
    case u'}':
        return "\\}";
    case u'$':
        return "\\$";
    case u'_':
        return "\\_";
    case u'~':
        return "\\textasciitilde{}";
    case u'^':
        return "\\textasciicircum{}";
    case u'`':
        return "\\textasciigrave{}";
    case u'\'':
        return "\\textquotesingle{}";
    case u'\t':
        return " ";
    case u'\u00A0':
        return "~";
    case u'\u202F':
        return "\\,";
    default:
        return nullptr;
    }
}

bool estLettreOuChiffre(QChar c)
{
    // Qt counts superscript digits as numbers but not the superscript signs; the second test adds
    // these.
    return c.isLetterOrNumber() || exposantOrdinaire(c) != QChar();
}

// A hyphen that starts a number is its minus sign: "-5", "x=-5", "(-2)", "1.5E-3"; not "run-1"
// nor the hyphens of a date.
bool estSigneMoins(const QString& s, qsizetype i)
{
    // The digit has to follow at once: the hyphen of "-x" or "-.5" stays a hyphen.
    if (i + 1 >= s.size() || !estChiffre(s[i + 1]))
        return false;
    if (i == 0)
        return true;
    const QChar avant = s[i - 1];
    // The exponent of a number. Without this case the E would count as a letter and the minus of
    // "1.5E-3" would stay a hyphen; the digit required before the E excludes words.
    if ((avant == u'E' || avant == u'e') && i >= 2 && estChiffre(s[i - 2]))
        return true;
    // In "2024-05-01" a digit comes before each hyphen, so none is a sign. In "--5" the second
    // hyphen follows another one and both remain hyphens.
    return !estLettreOuChiffre(avant) && avant != u'-';
}

// Pairs of characters that the fonts join into another one ("--" a dash, "<<" a guillemet,
// ",," a low quote): the first is kept apart from the second.
bool estLigature(QChar c, QChar suivant)
{
    return c == suivant && (c == u'-' || c == u'<' || c == u'>' || c == u',');
}

} // namespace

// Writes plain text so that LaTeX prints it literally. Neighbouring superscripts share one group,
// opened at the first and closed at the first ordinary character or at the end: "10⁻³" gives
// "10$^{-3}$".
QString TexteBrutVersLatex(const QString& s)
{
    QString resultat;
    bool dansExposant = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        const QChar o = exposantOrdinaire(c);
        // The group is closed before the current character is written; otherwise that character
        // would be raised too.
        if (dansExposant && o.isNull()) {
            resultat += QLatin1String("}$");
            dansExposant = false;
        } else if (!dansExposant && !o.isNull()) {
            resultat += QLatin1String("$^{");
            dansExposant = true;
        }
        if (!o.isNull()) {
            resultat += o;
        } else if (const char* speciale = formeSpeciale(c)) {
            resultat += QLatin1String(speciale);
        } else if (c == u'-' && estSigneMoins(s, i)) {
            // In math mode the hyphen is printed as a true minus sign.
            resultat += QLatin1String("$-$");
        } else if (const auto* f = formeLatex(c); f != nullptr && f->texte != nullptr) {
            // Entries without a text form fall through to the font test below, which keeps the
            // character itself.
            resultat += QLatin1String(f->texte);
        } else if (estControle(c)) {
            continue;
        } else if (estCaractereFonte(c)) {
            resultat += c;
            // The empty group separates the pair: "--" becomes "-{}-".
            if (i + 1 < s.size() && estLigature(c, s[i + 1]))
                resultat += QLatin1String("{}");
        } else {
            resultat += u'?';
        }
    }
    // A text that ends on a superscript still has its group open.
    if (dansExposant) {
        resultat += QLatin1String("}$");
    }
    return resultat;
}

// ASCII letters and the listed Greek ones only: accented letters are refused, though
// IsCaractereUnite accepts them.
bool IsLettre(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || lettresGrecques.contains(c);
}

bool IsCaractereNom(QChar c)
{
    // Judges one character without its position, so it does not prevent a name from starting with
    // a digit.
    return IsLettre(c) || estChiffre(c) || c == u'\'' || c == u'"' || c == u'%';
}

bool IsCaractereUnite(QChar c)
{
    // Any letter: a unit's name, a prefix, or a unit of the user's own that the reader keeps
    // once confirmed ("furlong").
    return c.isLetter() || estChiffre(c) || signesUnite.contains(c);
}

bool IsLigneNombres(const QString& ligne)
{
    bool nombreVu = false;
    for (qsizetype i = 0; i < ligne.size(); ++i) {
        const QChar c = ligne[i];
        // A prefix letter counts only right after a digit: "10k" passes, while "k10" and "10km"
        // make the whole line refused.
        if (caracteresNombre.contains(c) || (i > 0 && prefixesSI.contains(c) && estChiffre(ligne[i - 1]))) {
            nombreVu = true;
        } else if (!separateursLigne.contains(c)) {
            return false;
        }
    }
    // A line that is empty or holds only blanks, tabs and semicolons is not a line of numbers.
    return nombreVu;
}

// The first character that is not blank decides: an apostrophe or a semicolon makes a comment. An
// empty or blank line counts as one too.
bool IsLigneCommentaire(const QString& ligne)
{
    for (const QChar c : ligne) {
        if (!estBlanc(c)) {
            return c == u'\'' || c == u';';
        }
    }
    return true;
}

void SupprimeEspaces(QString& s)
{
    s.removeIf(estBlanc);
}

void GardeAsciiImprimable(QString& s)
{
    // Keeps the codes from "!" to "z", so the braces, the bar and the tilde, which come after "z",
    // are removed as well.
    s.removeIf([](QChar c) { return estBlanc(c) || c > u'z'; });
}

int CompteOccurrences(const QString& s, const QString& motif)
{
    // An empty pattern is found everywhere and would not move the search forward: the loop below
    // would not end.
    if (motif.isEmpty()) {
        return 0;
    }
    int n = 0;
    // The search resumes after the whole match, so overlaps are not counted: "aa" is found once in
    // "aaa".
    for (qsizetype i = s.indexOf(motif); i >= 0; i = s.indexOf(motif, i + motif.size())) {
        ++n;
    }
    return n;
}

// The result has exactly the width asked for, a longer text being cut: "abc" gives "ab" at 2 and
// "abc" plus two fillers at 5. A zero or negative width gives an empty text.
QString CompleteCaracteres(const QString& s, int largeur, QChar c)
{
    if (largeur <= 0) {
        return {};
    }
    if (s.size() >= largeur) {
        return s.left(largeur);
    }
    return s + QString(largeur - s.size(), c);
}

QString CompleteEspaces(const QString& s, int largeur)
{
    return CompleteCaracteres(s, largeur, u' ');
}

QString SansPrefixeCte(const QString& s)
{
    return s.contains(prefixeCte) ? s.mid(prefixeCte.size()) : s;
}

int TstrListe::MyIndexOf(const QString& Item) const
{
    // For the separator itself, the answer is the index of the entry just before it. It is -1 both
    // when there is no separator and when it comes first.
    if (Item == separateurListe) {
        const qsizetype i = indexOf(separateurListe);
        return i < 0 ? -1 : static_cast<int>(i) - 1;
    }
    for (qsizetype i = 0; i < size(); ++i) {
        // Stored entries may carry the prefix, but Item is compared as given and has to come
        // without it.
        if (SansPrefixeCte(at(i)) == Item) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Writes a line that DecoupeTexteDelimite splits back into the same items. An item is quoted when
// it is empty or holds a blank, a quote or the delimiter. A list of one empty item gives two
// quotes, which tells it from an empty list.
QString TexteDelimite(const QStringList& items, QChar delimiteur)
{
    QStringList parties;
    parties.reserve(items.size());
    for (const QString& item : items) {
        // Blanks between items are skipped on reading: an empty item keeps its place between
        // quotes.
        const bool entreGuillemets =
            item.isEmpty() || std::any_of(item.cbegin(), item.cend(), [delimiteur](QChar c) {
                return c.unicode() <= u' ' || c == u'"' || c == delimiteur;
            });
        if (entreGuillemets) {
            QString double_ = item;
            // Quotes inside an item are doubled, which is how the reader tells them from the
            // closing one.
            double_.replace(u'"', QStringLiteral("\"\""));
            parties.append(u'"' + double_ + u'"');
        } else {
            parties.append(item);
        }
    }
    return parties.join(delimiteur);
}

// Splits on the delimiter, but blanks outside quotes also end an item: "a b" gives two items. Each
// turn of the loop starts on a character that is not blank and consumes at least one, so it always
// ends.
QStringList DecoupeTexteDelimite(const QString& texte, QChar delimiteur)
{
    QStringList items;
    const qsizetype n = texte.size();
    qsizetype p = 0;
    auto sauteBlancs = [&texte, n, &p] {
        while (p < n && texte[p].unicode() <= u' ') {
            ++p;
        }
    };
    sauteBlancs();
    while (p < n) {
        QString item;
        if (texte[p] == u'"') {
            ++p;
            // A doubled quote stands for one quote in the item; a single one closes it. Without a
            // closing quote, the item runs to the end of the text.
            while (p < n) {
                if (texte[p] != u'"') {
                    item += texte[p++];
                } else if (p + 1 < n && texte[p + 1] == u'"') {
                    item += u'"';
                    p += 2;
                } else {
                    ++p;
                    break;
                }
            }
        } else {
            const qsizetype debut = p;
            // Standing directly on a delimiter reads nothing, which gives the empty item in the
            // middle of "a,,b".
            while (p < n && texte[p].unicode() > u' ' && texte[p] != delimiteur) {
                ++p;
            }
            item = texte.mid(debut, p - debut);
        }
        items.append(item);
        sauteBlancs();
        if (p < n && texte[p] == delimiteur) {
            // The loop would stop before reading what follows a final delimiter, so the last empty
            // item is added here: "a," gives "a" and an empty text.
            if (p + 1 == n) {
                items.append(QString());
            }
            ++p;
            sauteBlancs();
        }
    }
    return items;
}

// Drops the characters that XML 1.0 forbids even when escaped, such as most control characters,
// since a parser would reject the whole document for one of them. Surrogate pairs are kept
// together and lone halves removed.
QString TexteXmlValide(const QString& texte)
{
    const auto valide = [](char32_t c) {
        return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
               (c >= 0x10000 && c <= 0x10FFFF);
    };
    // Most texts are clean: they are given back without a copy.
    bool propre = true;
    // Stops at the first forbidden character; the copy below then starts again from the beginning.
    for (qsizetype i = 0; i < texte.size() && propre; ++i) {
        const QChar c = texte[i];
        if (c.isHighSurrogate() && i + 1 < texte.size() && texte[i + 1].isLowSurrogate())
            ++i;
        else
            propre = valide(c.unicode()) && !c.isSurrogate();
    }
    if (propre) {
        return texte;
    }
    QString resultat;
    resultat.reserve(texte.size());
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte[i];
        if (c.isHighSurrogate() && i + 1 < texte.size() && texte[i + 1].isLowSurrogate()) {
            resultat.append(c).append(texte[i + 1]);
            ++i;
        } else if (valide(c.unicode()) && !c.isSurrogate()) {
            resultat.append(c);
        }
    }
    return resultat;
}

// Writes one complete element. The attributes must come right after the start tag, before any
// text, or the writer can no longer attach them. Only the values are filtered: nom and the
// attribute names must already be valid XML names.
void AjouteNoeudTexte(QXmlStreamWriter& parent, const QString& nom, const QString& valeur,
                      const TattributsXml& attributs)
{
    parent.writeStartElement(nom);
    for (const auto& [cle, texte] : attributs) {
        parent.writeAttribute(cle, TexteXmlValide(texte));
    }
    parent.writeCharacters(TexteXmlValide(valeur));
    parent.writeEndElement();
}

void AjouteNoeudEntier(QXmlStreamWriter& parent, const QString& nom, int valeur,
                       const TattributsXml& attributs)
{
    AjouteNoeudTexte(parent, nom, QString::number(valeur), attributs);
}

// Written with a point whatever the user's locale, with at most 15 significant digits.
void AjouteNoeudReel(QXmlStreamWriter& parent, const QString& nom, double valeur,
                     const TattributsXml& attributs)
{
    AjouteNoeudTexte(parent, nom, ReelVersTextePoint(valeur), attributs);
}

// The text follows the short date format of the user's locale, so the same date may be written
// differently on another machine.
void AjouteNoeudDate(QXmlStreamWriter& parent, const QString& nom, double valeur,
                     const TattributsXml& attributs)
{
    AjouteNoeudTexte(parent, nom, dateVersTexte(valeur), attributs);
}

void AjouteNoeudBooleen(QXmlStreamWriter& parent, const QString& nom, bool valeur,
                        const TattributsXml& attributs)
{
    AjouteNoeudTexte(parent, nom, valeur ? QStringLiteral("1") : QStringLiteral("0"), attributs);
}

void AjouteNoeudCouleur(QXmlStreamWriter& parent, const QString& nom, TColor valeur,
                        const TattributsXml& attributs)
{
    AjouteNoeudTexte(parent, nom, couleurVersTexte(valeur), attributs);
}

// Only the exact text "0" is false: an empty element or "false" reads as true, and so does a zero
// surrounded by blanks.
bool LitNoeudBooleen(QXmlStreamReader& noeud)
{
    return texteNoeud(noeud) != QLatin1String("0");
}

// Surrounding blanks are ignored. A text that is no integer, or one too large for an int, gives 0
// without an error.
int LitNoeudEntier(QXmlStreamReader& noeud)
{
    bool ok = false;
    const int n = texteNoeud(noeud).trimmed().toInt(&ok, 10);
    return ok ? n : 0;
}

double LitNoeudReel(QXmlStreamReader& noeud)
{
    return TexteVersReel(texteNoeud(noeud));
}

// Unlike LitNoeudEntier, an unreadable text, even an empty one, raises EErreur; the caller has to
// expect it.
TColor LitNoeudCouleur(QXmlStreamReader& noeud)
{
    return texteVersCouleur(texteNoeud(noeud));
}
