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
    char16_t caractere;
    const char* math;
    const char* texte;
};

// Math forms end with a blank so that a following letter does not join the command; text
// forms are inline math or end with "{}" for the same reason.
const TformeLatex formesLatex[] = {
    {u'#', "\\#", "\\#"},
    {u'%', "\\%", "\\%"},
    {u'&', "\\&", "\\&"},
    {u'§', "\\S ", "\\S{}"},
    {u'±', "\\pm ", "$\\pm$"},
    {u'·', "\\cdot ", "$\\cdot$"},
    {u'⋅', "\\cdot ", "$\\cdot$"},
    {u'‰', "\\textperthousand ", "\\textperthousand{}"},
    {u'≤', "\\leq ", "$\\leq$"},
    {u'≥', "\\geq ", "$\\geq$"},
    {u'α', "\\alpha ", "$\\alpha$"},
    {u'β', "\\beta ", "$\\beta$"},
    {u'γ', "\\gamma ", "$\\gamma$"},
    {u'δ', "\\delta ", "$\\delta$"},
    {u'ε', "\\epsilon ", "$\\epsilon$"},
    {u'ζ', "\\zeta ", "$\\zeta$"},
    {u'η', "\\eta ", "$\\eta$"},
    {u'θ', "\\theta ", "$\\theta$"},
    {u'κ', "\\kappa ", "$\\kappa$"},
    {u'λ', "\\lambda ", "$\\lambda$"},
    {u'μ', "\\mu ", "$\\mu$"},
    {u'ν', "\\nu ", "$\\nu$"},
    {u'ξ', "\\xi ", "$\\xi$"},
    {u'π', "\\pi ", "$\\pi$"},
    {u'ρ', "\\rho ", "$\\rho$"},
    {u'σ', "\\sigma ", "$\\sigma$"},
    {u'τ', "\\tau ", "$\\tau$"},
    {u'φ', "\\phi ", "$\\phi$"},
    {u'χ', "\\chi ", "$\\chi$"},
    {u'ψ', "\\psi ", "$\\psi$"},
    {u'ω', "\\omega ", "$\\omega$"},
    {u'Γ', "\\Gamma ", "$\\Gamma$"},
    {u'Δ', "\\Delta ", "$\\Delta$"},
    {u'Θ', "\\Theta ", "$\\Theta$"},
    {u'Λ', "\\Lambda ", "$\\Lambda$"},
    {u'Ξ', "\\Xi ", "$\\Xi$"},
    {u'Π', "\\Pi ", "$\\Pi$"},
    {u'Σ', "\\Sigma ", "$\\Sigma$"},
    {u'Φ', "\\Phi ", "$\\Phi$"},
    {u'Ψ', "\\Psi ", "$\\Psi$"},
    {u'Ω', "\\Omega ", "$\\Omega$"},
};

const TformeLatex* formeLatex(QChar c)
{
    for (const auto& f : formesLatex) {
        if (c.unicode() == f.caractere) {
            return &f;
        }
    }
    return nullptr;
}

// The ordinary character of a superscript digit or sign, or a null character.
QChar exposantOrdinaire(QChar c)
{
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
const QString caracteresNombre = QStringLiteral("+,-./0123456789:Ee");
const QString prefixesSI = QStringLiteral("EGMPTYZafkmnpyzµ");
const QString separateursLigne = QStringLiteral("\t ,;");

bool estChiffre(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool estBlanc(QChar c)
{
    return c.unicode() <= 32;
}

// ---- Colours by name, as documents have always stored them

struct TnomCouleur {
    TColor couleur;
    const char* nom;
};

constexpr TColor couleurSysteme = static_cast<TColor>(0xFF000000u);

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
    return QStringLiteral("$%1").arg(static_cast<std::uint32_t>(c), 8, 16, QChar(u'0')).toUpper();
}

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
    const QDateTime moment = JoursVersDateHeure(valeur);
    if (!moment.isValid()) {
        return {};
    }
    const QDate date = moment.date();
    const QTime heure = moment.time();
    const QLocale& locale = localeUtilisateur();
    QString formatDate = locale.dateFormat(QLocale::ShortFormat);
    if (!formatDate.contains(QLatin1String("yyyy"))) {
        formatDate.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    }
    QString texte = locale.toString(date, formatDate);
    if (heure.msecsSinceStartOfDay() != 0) {
        QString formatHeure = locale.timeFormat(QLocale::ShortFormat);
        if (!formatHeure.contains(QLatin1String("ss"))) {
            formatHeure.replace(QLatin1String("mm"), QLatin1String("mm:ss"));
        }
        texte += u' ' + locale.toString(heure, formatHeure);
    }
    return texte;
}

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
    if (const QChar o = exposantOrdinaire(c); !o.isNull()) {
        return QString(o);
    }
    return QString(c);
}

QString CaractereVersLatexTexte(QChar c, bool& exposant)
{
    exposant = false;
    if (const auto* f = formeLatex(c)) {
        return QString::fromLatin1(f->texte);
    }
    if (const QChar o = exposantOrdinaire(c); !o.isNull()) {
        exposant = true;
        return QString(o);
    }
    return QString(c);
}

QString ChaineVersLatexMath(const QString& s)
{
    QString resultat;
    for (const QChar c : s) {
        resultat += CaractereVersLatexMath(c);
    }
    return resultat;
}

namespace {

// The text form of the characters that only a text shown as it stands may hold; null for the
// others.
const char* formeTexteBrut(QChar c)
{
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
    case u'\u2212':
        return "$-$";
    case u'\u00A0':
        return "~";
    case u'\u202F':
        return "\\,";
    default:
        return nullptr;
    }
}

QString VersLatexTexte(const QString& s, bool brut)
{
    QString resultat;
    bool dansExposant = false;
    for (const QChar c : s) {
        bool exposant = false;
        const char* formeBrute = brut ? formeTexteBrut(c) : nullptr;
        const QString forme =
            formeBrute != nullptr ? QString::fromLatin1(formeBrute) : CaractereVersLatexTexte(c, exposant);
        if (dansExposant && !exposant) {
            resultat += QLatin1String("}$");
            dansExposant = false;
        } else if (!dansExposant && exposant) {
            resultat += QLatin1String("$^{");
            dansExposant = true;
        }
        resultat += forme;
    }
    if (dansExposant) {
        resultat += QLatin1String("}$");
    }
    return resultat;
}

} // namespace

QString ChaineVersLatexTexte(const QString& s)
{
    return VersLatexTexte(s, false);
}

QString TexteBrutVersLatex(const QString& s)
{
    return VersLatexTexte(s, true);
}

bool IsLettre(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || lettresGrecques.contains(c);
}

bool IsCaractereNom(QChar c)
{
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
        if (caracteresNombre.contains(c) || (i > 0 && prefixesSI.contains(c) && estChiffre(ligne[i - 1]))) {
            nombreVu = true;
        } else if (!separateursLigne.contains(c)) {
            return false;
        }
    }
    return nombreVu;
}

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
    s.removeIf([](QChar c) { return estBlanc(c) || c > u'z'; });
}

int CompteOccurrences(const QString& s, const QString& motif)
{
    if (motif.isEmpty()) {
        return 0;
    }
    int n = 0;
    for (qsizetype i = s.indexOf(motif); i >= 0; i = s.indexOf(motif, i + motif.size())) {
        ++n;
    }
    return n;
}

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
    if (Item == separateurListe) {
        const qsizetype i = indexOf(separateurListe);
        return i < 0 ? -1 : static_cast<int>(i) - 1;
    }
    for (qsizetype i = 0; i < size(); ++i) {
        if (SansPrefixeCte(at(i)) == Item) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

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
            double_.replace(u'"', QStringLiteral("\"\""));
            parties.append(u'"' + double_ + u'"');
        } else {
            parties.append(item);
        }
    }
    return parties.join(delimiteur);
}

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
            while (p < n && texte[p].unicode() > u' ' && texte[p] != delimiteur) {
                ++p;
            }
            item = texte.mid(debut, p - debut);
        }
        items.append(item);
        sauteBlancs();
        if (p < n && texte[p] == delimiteur) {
            if (p + 1 == n) {
                items.append(QString());
            }
            ++p;
            sauteBlancs();
        }
    }
    return items;
}

QString TexteXmlValide(const QString& texte)
{
    const auto valide = [](char32_t c) {
        return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
               (c >= 0x10000 && c <= 0x10FFFF);
    };
    // Most texts are clean: they are given back without a copy.
    bool propre = true;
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

void AjouteNoeudReel(QXmlStreamWriter& parent, const QString& nom, double valeur,
                     const TattributsXml& attributs)
{
    AjouteNoeudTexte(parent, nom, ReelVersTextePoint(valeur), attributs);
}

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

bool LitNoeudBooleen(QXmlStreamReader& noeud)
{
    return texteNoeud(noeud) != QLatin1String("0");
}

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

TColor LitNoeudCouleur(QXmlStreamReader& noeud)
{
    return texteVersCouleur(texteNoeud(noeud));
}
