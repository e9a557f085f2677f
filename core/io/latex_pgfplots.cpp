// Data files and mark options of the pgfplots pictures of graphs.
#include "io/latex_pgfplots.h"

#include "util/erreurs.h"
#include "util/tavutil_nombres.h"
#include "util/tavutil_texte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// Indexed by Tmotif: the markers from mIncert on are drawn otherwise than by a mark.
const std::array<const char*, 11> marquesPgf = {"+",       "x",    "o",       "square",   "diamond", "*",
                                                "square*", "star", "asterik", "pentagon", "triangle"};

// Gathers the text of a data file in memory and writes it in one go. Fields are added in order,
// FinLigne closes each row, and nothing reaches the disk until Ecrit is called.
class Tecrivain {
public:
    explicit Tecrivain(const QString& nom) : nom_(nom) {}

    void Champ(double v, int chiffres = 4)
    {
        // The tab goes before every field but the first of a row, so no row ends with a separator
        // that could be read as an empty column.
        if (!premier_)
            texte_ += '\t';
        texte_ += ReelVersTexteLatex(v, chiffres).toLatin1();
        premier_ = false;
    }
    void Texte(const char* t)
    {
        if (!premier_)
            texte_ += '\t';
        texte_ += t;
        premier_ = false;
    }
    void FinLigne()
    {
        texte_ += '\n';
        premier_ = true;
    }
    void Ecrit() const
    {
        QFile fichier(nom_);
        if (!fichier.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw EInOutError(QStringLiteral("Unable to create the file %1: %2.\nChoose a folder where you "
                                             "may write, or another name.")
                                  .arg(nom_, fichier.errorString()));
        // write may only fill QFile's buffer; flush sends it on, so that a full disk is reported
        // here instead of passing unnoticed when the file closes.
        if (fichier.write(texte_) != texte_.size() || !fichier.flush())
            throw EInOutError(
                QStringLiteral(
                    "Unable to write the file %1: %2.\nChoose a folder where you may write, or another name.")
                    .arg(nom_, fichier.errorString()));
    }

private:
    QString nom_;
    QByteArray texte_;
    bool premier_ = true;
};

// The last row of the curve that every vector it reads holds.
int FinCourbe(const TcourbePgf& c, std::initializer_list<const TVecteur*> vecteurs)
{
    // Null vectors are passed over. With c.fin at 500 and vectors of 400 and 300 values, the
    // result is 299; an empty vector gives -1, and the callers' loops from row 0 then do not run.
    qsizetype taille = std::numeric_limits<qsizetype>::max();
    for (const TVecteur* v : vecteurs)
        if (v != nullptr)
            taille = std::min<qsizetype>(taille, static_cast<qsizetype>(v->size()));
    return static_cast<int>(std::min<qsizetype>(c.fin, taille - 1));
}

// The position of an abscissa on the picture's scale.
double Echelle(double v, Tgraduation graduation)
{
    // Brings an abscissa into the space of TechellePgf's mini and maxi, so the two can be
    // compared. On the logarithmic scales, zero gives minus infinity and a negative value NaN.
    switch (graduation) {
    case gLog:
        return std::log10(v);
    case gdB:
        return 20 * std::log10(v);
    case gInv:
        return 1 / v;
    default:
        return v;
    }
}

double Valeur(const TVecteur* v, std::size_t i)
{
    return v != nullptr ? (*v)[i] : 0.0;
}

} // namespace

QString BaseFichiersPgf(const QString& NomFichier, QChar suffixe)
{
    const QFileInfo info(NomFichier);
    // Only the last extension goes: "plot.v2.tex" with the suffix 'a' gives "plot.v2a" in the same
    // folder.
    QString nom = info.completeBaseName();
    GardeAsciiImprimable(nom);
    return QDir(info.path()).filePath(nom) + suffixe;
}

TdonneesPgf EcritDonneesPgf(const QString& nomFichier, const TcourbePgf& c, const TechellePgf& echelle)
{
    Tecrivain ecrivain(nomFichier);
    // The error columns need both vectors. One given alone is not written, though its length still
    // limits the rows read. c.x and c.y are dereferenced below and must not be null.
    const bool incertitudes = c.incertX != nullptr && c.incertY != nullptr;
    const int fin = FinCourbe(c, {c.x, c.y, c.incertX, c.incertY});
    const int debut = std::max(c.debut, 0);
    const TVecteur& x = *c.x;
    const TVecteur& y = *c.y;
    auto valide = [&x, &y](int i) {
        return std::isfinite(x[static_cast<std::size_t>(i)]) && std::isfinite(y[static_cast<std::size_t>(i)]);
    };
    auto point = [&](int ligne) {
        // A missing field would shift the columns pgfplots reads: such a row is left out.
        if (!valide(ligne))
            return;
        const auto i = static_cast<std::size_t>(ligne);
        ecrivain.Champ(x[i] / c.fx, c.chiffresX);
        ecrivain.Champ(y[i] / c.fy, c.chiffresY);
        if (incertitudes) {
            const double ux = Valeur(c.incertX, i);
            const double uy = Valeur(c.incertY, i);
            // An uncertainty that is not finite is written as 0, which keeps the four columns in
            // place and the point in the picture.
            ecrivain.Champ(std::isfinite(ux) ? ux / c.fx : 0.0);
            ecrivain.Champ(std::isfinite(uy) ? uy / c.fy : 0.0);
        }
        ecrivain.FinLigne();
    };
    // The limit counts intervals: rows 0 to 256 are 257 points and still written whole, whatever
    // the range of the picture.
    if (fin - debut <= echantillonsPgf) {
        for (int i = debut; i <= fin; ++i)
            point(i);
        ecrivain.Ecrit();
        return {std::max(fin - debut, 0), false};
    }

    // As the screen draws a long line: the rows the picture shows, with one row on either side
    // when the abscissae increase, in groups that each stand for their lowest and highest point,
    // in the order of the rows, so that thinning never moves nor hides a peak.
    int premier = debut;
    int dernier = fin;
    // Other graduations skip the cut to the picture's range; on gInv, for example, 1/v reverses
    // the order that the searches below rely on.
    if (echelle.graduation == gLin || echelle.graduation == gLog || echelle.graduation == gdB) {
        bool croissante = true;
        double avant = -std::numeric_limits<double>::infinity();
        for (int i = debut; i <= fin && croissante; ++i) {
            const double xi = x[static_cast<std::size_t>(i)];
            if (std::isfinite(xi)) {
                // Equal neighbours are accepted and non-finite abscissae ignored. A single step
                // back keeps all the rows, as those in range need not be contiguous then.
                croissante = xi >= avant;
                avant = xi;
            }
        }
        auto s = [&](int i) { return Echelle(x[static_cast<std::size_t>(i)], echelle.graduation); };
        if (croissante) {
            // For abscissae 0, 1, 2, 3... and mini 2.5, this stops at row 2, the last one before
            // the range, so the line enters from the picture's edge.
            while (premier < fin && !(s(premier + 1) > echelle.mini))
                ++premier;
            // The mirror search: with maxi 7.5 it stops at abscissa 8. Stopping at premier leaves
            // at least one row, so pas below is at least 1 and the group loop advances.
            while (dernier > premier && !(s(dernier - 1) < echelle.maxi))
                --dernier;
        }
    }
    const int lignes = dernier - premier + 1;
    // Division rounded up, to stay within echantillonsPgf groups: 1000 rows give 1255 / 256 = 4,
    // hence 250 groups. Up to 256 rows give 1, and each valid row is written.
    const int pas = (lignes + echantillonsPgf - 1) / echantillonsPgf;
    // The line starts and ends where the curve does: its first and last rows go in besides each
    // group's extremes, each row once and in order.
    int ecrite = -1;
    // Drops a row that is not beyond the last one written, which is how the ends and the group
    // extremes can overlap without duplicates. It relies on being called with rising rows.
    auto ecrit = [&](int i) {
        if (i > ecrite) {
            point(i);
            ecrite = i;
        }
    };
    for (int i = premier; i <= dernier; ++i)
        if (valide(i)) {
            ecrit(i);
            break;
        }
    for (int i = premier; i <= dernier; i += pas) {
        int bas = -1;
        int haut = -1;
        for (int j = i; j <= std::min(dernier, i + pas - 1); ++j) {
            if (!valide(j))
                continue;
            const double v = y[static_cast<std::size_t>(j)];
            // Strict comparisons keep the first of equal ordinates. The first valid row sets both
            // bas and haut, so testing bas alone tells whether the group has any valid row.
            if (bas < 0 || v < y[static_cast<std::size_t>(bas)])
                bas = j;
            if (haut < 0 || v > y[static_cast<std::size_t>(haut)])
                haut = j;
        }
        if (bas < 0)
            continue;
        // The smaller row number goes first, whether it is the low or the high point. In a flat
        // group both are the same row, and the second call does nothing.
        ecrit(std::min(bas, haut));
        ecrit(std::max(bas, haut));
    }
    for (int i = dernier; i >= premier; --i)
        if (valide(i)) {
            ecrit(i);
            break;
        }
    ecrivain.Ecrit();
    return {echantillonsPgf, pas > 1};
}

void EcritVecteursPgf(const QString& nomFichier, const TcourbePgf& c, const TVecteur& u, const TVecteur& v,
                      int pas, double k)
{
    Tecrivain ecrivain(nomFichier);
    for (const char* titre : {"x", "y", "u", "v"})
        ecrivain.Texte(titre);
    ecrivain.FinLigne();
    const int fin = FinCourbe(c, {c.x, c.y, &u, &v});
    // A step of zero would make the remainder below a division by zero.
    pas = std::max(pas, 1);
    for (int r = std::max(c.debut, 0); r <= fin; ++r) {
        // Multiples are counted from row 0, not from c.debut: starting at row 3 with a step of 5,
        // the rows written are 5, 10, 15.
        if (r % pas != 0)
            continue;
        const auto i = static_cast<std::size_t>(r);
        // The test is made on the scaled values, so a row is also left out when the scaling itself
        // overflows.
        const double champs[] = {(*c.x)[i] / c.fx, (*c.y)[i] / c.fy, u[i] * k, v[i] * k};
        if (!std::all_of(std::begin(champs), std::end(champs), [](double z) { return std::isfinite(z); }))
            continue;
        for (std::size_t j = 0; j < std::size(champs); ++j)
            ecrivain.Champ(champs[j], j == 0 ? c.chiffresX : j == 1 ? c.chiffresY : 4);
        ecrivain.FinLigne();
    }
    ecrivain.Ecrit();
}

QString MarquePgf(Tmotif motif)
{
    // The marker's rank is the index into marquesPgf; one past the end of the table gives an empty
    // text.
    const auto i = static_cast<std::size_t>(motif);
    return i < marquesPgf.size() ? QString::fromLatin1(marquesPgf[i]) : QString();
}

QString OptionsMarquePgf(Tmotif mk, const QString& couleur)
{
    // Each text starts with a comma, as it is meant to be appended to options already written.
    switch (mk) {
    case mCerclePlein:
    case mCarrePlein:
        return QStringLiteral(",mark=") + MarquePgf(mk) + QStringLiteral(",mark options={fill=") + couleur +
               u'}';
    case mPixel:
        // pgfplots has no mark of one pixel: a small dot stands for it.
        return QStringLiteral(",mark=*,mark options={scale=0.2}");
    // "explicit" makes pgfplots take the error sizes from the data, where EcritDonneesPgf puts
    // them after x and y. The /.cd moves the key path to the error bars for the keys that follow
    // it.
    case mIncert:
        return QStringLiteral(
            ",error bars/.cd,y dir=both, y explicit,x dir=both, x explicit,error mark=none");
    case mEchantillon:
        return QStringLiteral(",ycomb,mark=*");
    case mHisto:
        return QStringLiteral(",ybar,bar width=5pt,ybar interval=0");
    case mSpectre:
        return QStringLiteral(",ycomb");
    default:
        // Depends on the order of Tmotif: markers up to mCarrePlein take their name from
        // marquesPgf, later ones without a case above become a dot.
        if (mk <= mCarrePlein)
            return QStringLiteral(",mark=") + MarquePgf(mk);
        return QStringLiteral(",mark=*");
    }
}
