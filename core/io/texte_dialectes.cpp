// The instrument dialects of the hand-over text: the oscilloscope listing with its time and
// voltage steps, the export of "Vernier Format 2", the pointing table whose second line holds
// "t;x;y;" and the weather station's two-line header. Every test reads the lines through Ligne,
// which gives an empty line past the end of the text.
#include "io/texte_echange.h"

#include "model/compile_document.h"
#include "model/compile_pages.h"
#include "model/nom_lu.h"
#include "reglages/tavmain_etat.h"
#include "util/tavutil_nombres.h"
#include "util/tavutil_nombres_interne.h"
#include "util/tavutil_texte.h"

#include <algorithm>
#include <array>

namespace {

// The lines among which the oscilloscope listing names its steps.
constexpr int lignesEnteteVellman = 8;

bool EstCaractereValeur(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.' || c == u'E' || c == u'e';
}

// A header word of the weather station as a piece of a name, and the unit it stands for.
struct TmotMeteo {
    const char* mot;
    const char* traduction;
};
constexpr std::array<TmotMeteo, 9> motsMeteo = {{{"TEMPERATURE", "T"},
                                                 {"HAUT", "max"},
                                                 {"BAS", "min"},
                                                 {"VITESSE", "V"},
                                                 {"BAROMETRE", "P"},
                                                 {"HUMIDITE", "Hum"},
                                                 {"EXTERIEURE", "ext"},
                                                 {"INTERIEURE", "int"},
                                                 {"REFROIDISSEMENT", "Refr"}}};

QString TraduitMotMeteo(const QString& mot)
{
    QString s;
    for (const QChar c : mot)
        if (IsCaractereNom(c))
            s += c;
    const QString majuscules = s.toUpper();
    for (const TmotMeteo& m : motsMeteo)
        if (majuscules == QLatin1String(m.mot))
            return QLatin1String(m.traduction);
    return s;
}

QString UniteMeteo(const QString& mot)
{
    if (mot == QLatin1String("V"))
        return QStringLiteral("m/s");
    if (mot == QLatin1String("T"))
        return QStringLiteral("\u00B0C");
    if (mot == QLatin1String("P"))
        return QStringLiteral("hPa");
    if (mot == QLatin1String("Hum"))
        return QStringLiteral("%");
    return {};
}

} // namespace

// ---- Oscilloscope listing

bool TechangeTexte::TestVellman()
{
    ZeroVellman = 0;
    int ligneTemps = -1;
    int ligneTension = -1;
    for (int i = 0; i < lignesEnteteVellman && i < donnees.size(); ++i) {
        if (ligneTemps >= 0 && ligneTension >= 0)
            break;
        if (donnees[i].contains(QLatin1String("TIME STEP:")))
            ligneTemps = i + 1;
        if (donnees[i].contains(QLatin1String("VOLTAGE STEP:")))
            ligneTension = i + 1;
    }
    if (ligneTemps < 0 || ligneTension < 0)
        return false;
    CoeffTempsVellman = PasVellman(Ligne(ligneTemps), false);
    CoeffCH1Vellman = PasVellman(Ligne(ligneTension), true);
    CoeffCH2Vellman = PasVellman(Ligne(ligneTension + 1), false);
    return true;
}

// "label: n = value unit": the value of one of the n divisions, its unit's prefix applied. 1 when
// the line gives no value; a division count that is no integer, or zero, raises.
double TechangeTexte::PasVellman(const QString& s, bool voie1)
{
    QString texte = s;
    texte.removeIf([](QChar c) { return c.unicode() <= u' '; });
    if (const qsizetype deuxPoints = texte.indexOf(u':'); deuxPoints >= 0)
        texte.remove(0, deuxPoints + 1);
    const qsizetype egal = texte.indexOf(u'=');
    if (egal < 0 || egal == texte.size() - 1)
        return 1;
    const QString division = texte.left(egal);
    const int n = nombres_interne::EntierStrict(division);
    // Every value would become infinite.
    if (n == 0)
        throw EConversionError(QStringLiteral("'%1' is not a valid division count").arg(division));
    if (voie1)
        ZeroVellman = 4 * n;
    qsizetype fin = egal + 1;
    while (fin < texte.size() && EstCaractereValeur(texte[fin]))
        ++fin;
    double valeur = TexteVersReel(texte.mid(egal + 1, fin - egal - 1));
    if (fin < texte.size()) {
        const QChar prefixe = texte[fin];
        if (prefixe == u'm')
            valeur /= 1000;
        else if (prefixe == u'k')
            valeur *= 1000;
        else if (prefixe == u'\u00B5' || prefixe == u'\u03BC')
            valeur /= 1000000;
    }
    return valeur / n;
}

void TechangeTexte::ChargeVellman()
{
    for (int j = 0; j <= 100; ++j) {
        DecodeVariab[j] = indexVariabExp[j];
        DecodeConst[j] = indexConstExp[j];
        isPrecVariab[j] = false;
        isPrecConst[j] = false;
    }
    NbrePrecVariab = 0;
    NbrePrecConst = 0;
    ligne = 1;
    while (ligne < donnees.size() && !IsLigneNombres(donnees[ligne]))
        ++ligne;
    modifDonnees = true;
    LitLignes(NbreVariab);
    if (pageCourante < 1 || pageCourante > NbrePages)
        return;
    Tpage& page = *tabPages[pageCourante];
    page.CommentaireP = Ligne(0);
    // The columns the rows were read into: time, then the two channels from their raw zero.
    const std::array<double, 3> coefficients = {CoeffTempsVellman, CoeffCH1Vellman, CoeffCH2Vellman};
    const std::array<double, 3> zeros = {0.0, static_cast<double>(ZeroVellman),
                                         static_cast<double>(ZeroVellman)};
    for (std::size_t c = 0; c < coefficients.size(); ++c) {
        const int index = DecodeVariab[c];
        if (index < 0 || index >= NbreGrandeurs || tabGrandeurs[index]->genreG != Variable)
            continue;
        TVecteur& colonne = page.ValeurVar[index];
        const auto n = std::min(colonne.size(), static_cast<std::size_t>(page.nmes()));
        for (std::size_t r = 0; r < n; ++r)
            colonne[r] = (colonne[r] - zeros[c]) * coefficients[c];
    }
}

// ---- Vernier export and pointing table

bool TechangeTexte::TestVernier()
{
    if (!Ligne(0).contains(QLatin1String("Vernier Format 2")))
        return false;
    AjouteCommentaire(Ligne(1));
    AjouteCommentaire(Ligne(2));
    LitNoms(Ligne(3), Variable);
    LitUnites(Ligne(5), false);
    LitSignifications(Ligne(4), false);
    ligne = 7;
    // Without a names line there is no column to read into.
    return NbreVariab > 0;
}

bool TechangeTexte::TestPointages()
{
    if (!Ligne(1).contains(QLatin1String("t;x;y;")))
        return false;
    AjouteCommentaire(Ligne(0));
    LitNoms(Ligne(1), Variable);
    if (IsLigneNombres(Ligne(2))) {
        ligne = 2;
        const std::array<const char*, 3> unites = {"s", "m", "m"};
        for (int k = 0; k < NbreVariab && k < static_cast<int>(unites.size()); ++k)
            tabGrandeurs[indexVariab[k]]->AffecteNomUnite(QLatin1String(unites[static_cast<std::size_t>(k)]));
    } else {
        // The units line is separated as the names line is, whatever the rows' decimal marks
        // made of the separator.
        LitChampsUnites(Ligne(2).split(u';'), false);
        ligne = 3;
    }
    return NbreVariab > 0;
}

// ---- Weather station

void TechangeTexte::LitNomsMeteo(const QString& s)
{
    QStringList seconds, unites;
    DecoupeNoms(s, seconds, unites, false);
    const int n =
        std::min({static_cast<int>(seconds.size()), NbreVariab, static_cast<int>(nomsEntete.size())});
    for (int k = 0; k < n; ++k) {
        Tgrandeur& g = *tabGrandeurs[indexVariab[k]];
        g.fonct->expression = (nomsEntete[k] + u' ' + seconds[k]).trimmed();
        const QString premier = TraduitMotMeteo(nomsEntete[k]);
        const QString second = TraduitMotMeteo(seconds[k]);
        if (g.nomUnite().isEmpty()) {
            QString unite = UniteMeteo(premier);
            if (unite.isEmpty())
                unite = UniteMeteo(second);
            if (!unite.isEmpty())
                g.AffecteNomUnite(unite);
        }
        constexpr int longueurNom = 32;
        QString nom = premier.size() + second.size() <= longueurNom
                          ? premier + second
                          : premier.left(longueurNom / 2) + second.left(longueurNom / 2);
        // Two columns of the same words would name two quantities alike.
        const int autre = IndexNom(nom);
        if (autre != grandeurInconnue && autre != indexVariab[k])
            nom += QString::number(k);
        if (!nom.isEmpty()) {
            // The header's words may hold what no name does.
            g.nom.clear();
            g.nom = NomGrandeurLue(nom);
        }
    }
    AffecteNoms();
}
