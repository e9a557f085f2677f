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

namespace {

// Indexed by Tmotif: the markers from mIncert on are drawn otherwise than by a mark.
const std::array<const char*, 11> marquesPgf = {"+", "x", "o", "square", "diamond", "*", "square*",
                                                "star", "asterik", "pentagon", "triangle"};

class Tecrivain {
public:
    explicit Tecrivain(const QString& nom) : nom_(nom) {}

    void Champ(double v)
    {
        if (!premier_)
            texte_ += '\t';
        texte_ += ReelVersTexteLatex(v).toLatin1();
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
    qsizetype taille = std::numeric_limits<qsizetype>::max();
    for (const TVecteur* v : vecteurs)
        if (v != nullptr)
            taille = std::min<qsizetype>(taille, static_cast<qsizetype>(v->size()));
    return static_cast<int>(std::min<qsizetype>(c.fin, taille - 1));
}

// The position of an abscissa on the picture's scale.
double Echelle(double v, Tgraduation graduation)
{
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
    QString nom = info.completeBaseName();
    GardeAsciiImprimable(nom);
    return QDir(info.path()).filePath(nom) + suffixe;
}

int EcritDonneesPgf(const QString& nomFichier, const TcourbePgf& c, const TechellePgf& echelle)
{
    Tecrivain ecrivain(nomFichier);
    const bool incertitudes = c.incertX != nullptr && c.incertY != nullptr;
    const int fin = FinCourbe(c, {c.x, c.y, c.incertX, c.incertY});
    const int debut = std::max(c.debut, 0);
    const TVecteur& x = *c.x;
    const TVecteur& y = *c.y;
    auto point = [&](std::size_t i) {
        // A missing field would shift the columns pgfplots reads: such a row is left out.
        if (!std::isfinite(x[i]) || !std::isfinite(y[i]))
            return;
        ecrivain.Champ(x[i] / c.fx);
        ecrivain.Champ(y[i] / c.fy);
        if (incertitudes) {
            const double ux = Valeur(c.incertX, i);
            const double uy = Valeur(c.incertY, i);
            ecrivain.Champ(std::isfinite(ux) ? ux / c.fx : 0.0);
            ecrivain.Champ(std::isfinite(uy) ? uy / c.fy : 0.0);
        }
        ecrivain.FinLigne();
    };
    if (fin - debut <= echantillonsPgf) {
        for (int i = debut; i <= fin; ++i)
            point(static_cast<std::size_t>(i));
        ecrivain.Ecrit();
        return std::max(fin - debut, 0);
    }

    // Chunks of a hundred and twenty-eighth of the range: the first point, the extremes that
    // stand out from both ends, the last point. Extremes go in the order of their abscissae so
    // that the line does not turn back.
    const double largeur = (echelle.maxi - echelle.mini) * 2 / echantillonsPgf;
    const bool croissante = echelle.graduation != gInv;
    auto s = [&echelle, &x](int i) { return Echelle(x[static_cast<std::size_t>(i)], echelle.graduation); };
    int j = debut;
    while (true) {
        const std::size_t uj = static_cast<std::size_t>(j);
        double yMin = y[uj], yMax = y[uj];
        int iMin = j, iMax = j;
        const double sj = s(j);
        int i = j;
        do {
            ++i;
            const double yi = y[static_cast<std::size_t>(i)];
            if (yi > yMax || (std::isnan(yMax) && !std::isnan(yi))) {
                yMax = yi;
                iMax = i;
            }
            if (yi < yMin || (std::isnan(yMin) && !std::isnan(yi))) {
                yMin = yi;
                iMin = i;
            }
        } while (i < fin && !(std::fabs(s(i) - sj) > largeur));
        const int e = std::min(i + 1, fin);
        const double ye = y[static_cast<std::size_t>(e)];
        point(uj);
        const bool basRetenu = (yMin - y[uj]) * (yMin - ye) > 0;
        const bool hautRetenu = (yMax - y[uj]) * (yMax - ye) > 0;
        const bool basAvant = iMin <= iMax;
        if (basAvant && basRetenu)
            point(static_cast<std::size_t>(iMin));
        if (hautRetenu)
            point(static_cast<std::size_t>(iMax));
        if (!basAvant && basRetenu)
            point(static_cast<std::size_t>(iMin));
        point(static_cast<std::size_t>(e));
        j = e + 1;
        if (j >= fin || (croissante && s(j) > echelle.maxi))
            break;
    }
    // The last point, when the chunks stopped just short of it.
    if (j == fin)
        point(static_cast<std::size_t>(fin));
    ecrivain.Ecrit();
    return echantillonsPgf;
}

void EcritVecteursPgf(const QString& nomFichier, const TcourbePgf& c, const TVecteur& u, const TVecteur& v, int pas,
                      double k)
{
    Tecrivain ecrivain(nomFichier);
    for (const char* titre : {"x", "y", "u", "v"})
        ecrivain.Texte(titre);
    ecrivain.FinLigne();
    const int fin = FinCourbe(c, {c.x, c.y, &u, &v});
    pas = std::max(pas, 1);
    for (int r = std::max(c.debut, 0); r <= fin; ++r) {
        if (r % pas != 0)
            continue;
        const auto i = static_cast<std::size_t>(r);
        const double champs[] = {(*c.x)[i] / c.fx, (*c.y)[i] / c.fy, u[i] * k, v[i] * k};
        if (!std::all_of(std::begin(champs), std::end(champs), [](double z) { return std::isfinite(z); }))
            continue;
        for (const double z : champs)
            ecrivain.Champ(z);
        ecrivain.FinLigne();
    }
    ecrivain.Ecrit();
}

QString MarquePgf(Tmotif motif)
{
    const auto i = static_cast<std::size_t>(motif);
    return i < marquesPgf.size() ? QString::fromLatin1(marquesPgf[i]) : QString();
}

QString OptionsMarquePgf(Tmotif mk, const QString& couleur)
{
    switch (mk) {
    case mCerclePlein:
    case mCarrePlein:
        return QStringLiteral(",mark=") + MarquePgf(mk) + QStringLiteral(",mark options={fill=") + couleur + u'}';
    case mPixel:
        // pgfplots has no mark of one pixel: a small dot stands for it.
        return QStringLiteral(",mark=*,mark options={scale=0.2}");
    case mIncert:
        return QStringLiteral(",error bars/.cd,y dir=both, y explicit,x dir=both, x explicit,error mark=none");
    case mEchantillon:
        return QStringLiteral(",ycomb,mark=*");
    case mHisto:
        return QStringLiteral(",ybar,bar width=5pt,ybar interval=0");
    case mSpectre:
        return QStringLiteral(",ycomb");
    default:
        if (mk <= mCarrePlein)
            return QStringLiteral(",mark=") + MarquePgf(mk);
        return QStringLiteral(",mark=*");
    }
}
