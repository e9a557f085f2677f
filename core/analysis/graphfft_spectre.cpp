// The spectra of the spectrum window: the rebuild over the listed quantities and the pages, the
// curves of one spectrum, its peaks and its column pair of the harmonics table.
#include "analysis/graphfft_spectre.h"

#include "model/compile_document.h"
#include "model/compile_fourier.h"
#include "model/compile_grandeur.h"
#include "model/compile_page.h"
#include "util/erreurs.h"
#include "util/nan.h"
#include "util/pages_larges.h"
#include "util/tavutil_messages.h"
#include "util/uniteker_composee.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

int decalageFFT = 2;

namespace {

Tpage* PageDe(int p)
{
    return p >= 1 && p <= NbrePages ? tabPages[static_cast<std::size_t>(p)].get() : nullptr;
}

bool EstVariableDocument(TcodeGrandeur k)
{
    if (k == 0 || k == grandeurInconnue)
        return false;
    const Tgrandeur* g = tabGrandeurs[k];
    return g != nullptr && g->genreG == Variable;
}

bool EstDefinitionFiltre(const Tgrandeur& g)
{
    return g.fonct && g.fonct->genreC == g_definitionFiltre;
}

// A column of the page that a curve reads without owning it.
std::shared_ptr<TVecteur> Emprunte(TVecteur& colonne)
{
    return std::shared_ptr<TVecteur>(&colonne, [](TVecteur*) {});
}

// A curve of nbre points of Y against X, drawn whole.
TcourbeFFT NouvelleCourbe(std::shared_ptr<TVecteur> X, std::shared_ptr<TVecteur> Y, int nbre,
                          TcodeGrandeur grandeurX, TcodeGrandeur grandeurY, int page)
{
    TcourbeFFT courbe;
    courbe.X = std::move(X);
    courbe.Y = std::move(Y);
    courbe.nbre = nbre;
    courbe.finC = nbre - 1;
    courbe.grandeurX = grandeurX;
    courbe.grandeurY = grandeurY;
    courbe.page = page;
    return courbe;
}

// The ordinate of a spectrum over bins 0..n-1: the amplitudes from bin `debutReduit` on divided
// by the main peak's (reduced), or every amplitude squared (power).
// The ordinate drawn: a decibel axis shows 20·log10 of what it is given, which for the power is
// 10·log10 P only when it is given the amplitude; squared, it read 40·log10 A.
TordonneeFFT OrdonneeTracee(TordonneeFFT ordonnee, bool decibels)
{
    return ordonnee == oPuissance && decibels ? oAmplitude : ordonnee;
}

void AppliqueOrdonnee(TVecteur& a, TordonneeFFT ordonnee, double Amax, int debutReduit, int n)
{
    if (ordonnee == oReduite && Amax > 0 && std::isfinite(Amax)) {
        for (int k = debutReduit; k < n; ++k)
            a[static_cast<std::size_t>(k)] /= Amax;
    } else if (ordonnee == oPuissance) {
        for (int k = 0; k < n; ++k)
            a[static_cast<std::size_t>(k)] *= a[static_cast<std::size_t>(k)];
    }
}

double Valeur(const TVecteur& v, int i)
{
    return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)]
                                                            : std::numeric_limits<double>::quiet_NaN();
}

} // namespace

// ---- Harmonics table

void TtableauHarmoniques::dimensionne(int colonnes, int lignes)
{
    cellules_.resize(static_cast<std::size_t>(std::max(colonnes, 0)));
    lignes_ = std::max(lignes, 0);
    for (auto& colonne : cellules_)
        colonne.resize(static_cast<std::size_t>(lignes_));
}

void TtableauHarmoniques::lignesMin(int lignes)
{
    if (lignes > lignes_)
        dimensionne(colonnes(), lignes);
}

QString TtableauHarmoniques::cellule(int colonne, int ligne) const
{
    if (colonne < 0 || colonne >= colonnes() || ligne < 0 || ligne >= lignes_)
        return {};
    return cellules_[static_cast<std::size_t>(colonne)][static_cast<std::size_t>(ligne)];
}

void TtableauHarmoniques::fixe(int colonne, int ligne, const QString& texte)
{
    if (colonne < 0 || colonne >= colonnes() || ligne < 0)
        return;
    lignesMin(ligne + 1);
    cellules_[static_cast<std::size_t>(colonne)][static_cast<std::size_t>(ligne)] = texte;
}

void TtableauHarmoniques::vide()
{
    for (auto& colonne : cellules_)
        std::fill(colonne.begin(), colonne.end(), QString());
}

// ---- Services of the window

TdisponibiliteSon DisponibiliteSon(const Tpage& page)
{
    TdisponibiliteSon d;
    const int debut = page.debutFFT;
    const int fin = page.finFFT;
    const int intervalles = fin - debut;
    const TVecteur& t = page.ValeurVar[static_cast<std::size_t>(indexTri)];
    if (intervalles > 2048 && debut >= 0 && fin < page.nmes()) {
        const double duree = Valeur(t, fin) - Valeur(t, debut);
        d.frequence = duree != 0 && std::isfinite(duree) ? intervalles / duree : 0;
    }
    d.permis = d.frequence > 2000 && d.frequence < 100000;
    if (d.frequence > 100000)
        d.conseil = QStringLiteral("Unavailable: sampling frequency above 100 kHz");
    else if (d.frequence == 0)
        d.conseil = QStringLiteral("Unavailable: too few points");
    else if (d.frequence < 2000)
        d.conseil = QStringLiteral("Unavailable: sampling frequency below 2 kHz");
    else
        d.conseil = QStringLiteral("Play");
    return d;
}

void NommeFrequence()
{
    Tgrandeur* f = tabGrandeurs[cFrequence];
    if (NbreGrandeurs == 0 || !nomTri.isEmpty() || f == nullptr || f->nom != QLatin1String("f"))
        return;
    const Tgrandeur* tri = tabGrandeurs[0];
    if (tri == nullptr)
        return;
    if (tri->nom == QLatin1String("f"))
        f->nom = QStringLiteral("t");
    else if (tri->nom == QStringLiteral("\u03BB"))
        f->nom = QStringLiteral("\u03C3");
}

int FinAutomatique(const TcourbeFFT& courbe)
{
    const int dernier = courbe.nbre - 1;
    if (courbe.ligne || !courbe.Y)
        return dernier;
    // From the end back: a sampled signal of a few levels (a square wave of a whole number of
    // samples per period) has lines of exactly 0 between its harmonics, which must not end it.
    const TVecteur& y = *courbe.Y;
    for (int k = std::min(dernier, static_cast<int>(y.size()) - 1); k >= 1; --k)
        if (y[static_cast<std::size_t>(k)] != 0)
            return k;
    return 0;
}

QString TexteContinu(Tgrandeur& g, double A0, double Amax)
{
    return A0 > Amax / 128 ? QStringLiteral("DC ") + g.formatNomEtUnite(A0, false) : QString();
}

double AmplitudeLue(double y, TordonneeFFT ordonnee, bool decibels, double Amax, bool continuDeRaies)
{
    switch (OrdonneeTracee(ordonnee, decibels)) {
    case oPuissance:
        return y >= 0 ? std::sqrt(y) : y;
    case oReduite:
        return continuDeRaies || !(Amax > 0) || !std::isfinite(Amax) ? y : y * Amax;
    case oAmplitude:
        break;
    }
    return y;
}

// ---- The build

TspectresFFT::TspectresFFT() = default;
TspectresFFT::~TspectresFFT() = default;

void TspectresFFT::VideSpectres()
{
    reserve_.clear();
    for (TcourbeFFT& c : courbesFrequence) {
        if (!c.vecteursPropres)
            continue;
        for (std::shared_ptr<TVecteur>* v : {&c.X, &c.Y}) {
            if (*v && v->use_count() == 1) {
                (*v)->clear();
                reserve_.push_back(std::move(*v));
            }
        }
    }
    courbesFrequence.clear();
    courbesTemps.clear();
    for (TlistePic& l : listePic)
        l.Clear();
}

void TspectresFFT::ReprendColonnesCalcul(TcalculSpectres& calcul)
{
    auto garde = [this](TVecteur& v) {
        if (v.capacity() == 0)
            return;
        v.clear();
        reserve_.push_back(std::make_shared<TVecteur>(std::move(v)));
    };
    for (TcalculSpectres::Page& pg : calcul.pages_)
        garde(pg.temps);
    for (TcalculSpectres::Spectre& s : calcul.spectres_)
        garde(s.signal);
}

TVecteur TspectresFFT::Copie(const TVecteur& colonne)
{
    std::shared_ptr<TVecteur> v = Reprend(colonne.size());
    v->assign(colonne.begin(), colonne.end());
    return std::move(*v);
}

std::shared_ptr<TVecteur> TspectresFFT::Reprend(std::size_t n)
{
    // A vector much longer than asked for would hold its spare room as long as the curve lives.
    for (auto it = reserve_.begin(); it != reserve_.end(); ++it) {
        if ((*it)->capacity() >= n && (*it)->capacity() - n <= n / 4) {
            std::shared_ptr<TVecteur> v = std::move(*it);
            reserve_.erase(it);
            return v;
        }
    }
    // A fresh curve of a long spectrum is filled at once: its room is made ready for it.
    auto v = std::make_shared<TVecteur>();
    ReserveVecteur(*v, n);
    return v;
}

bool TspectresFFT::PrepareSpectres(const QString& defaut)
{
    AffecteVariableTri();
    if (NbreVariab < 2) {
        VideSpectres();
        AfficheErreur(QStringLiteral("At least two variables are needed"), 0);
        return false;
    }
    VerifieListeY(defaut);
    return true;
}

void TspectresFFT::VerifieListeY(const QString& defaut)
{
    for (int i = static_cast<int>(ListeY.size()) - 1; i >= 0; --i)
        if (!EstVariableDocument(IndexNom(ListeY[i])))
            ListeY.removeAt(i);
    if (!ListeY.isEmpty())
        return;
    if (!defaut.isEmpty() && EstVariableDocument(IndexNom(defaut)))
        ListeY.append(defaut);
    else if (NbreVariab >= 2 && tabGrandeurs[indexVariab[1]] != nullptr)
        ListeY.append(tabGrandeurs[indexVariab[1]]->nom);
}

void TspectresFFT::GenereSpectres()
{
    VideSpectres();
    if (calculInstalle_)
        ReprendColonnesCalcul(*calculInstalle_);
    tableau.dimensionne(2 * static_cast<int>(ListeY.size()), 3);
    tableau.vide();
    texteContinu.clear();
    CourbeCourante = 0;
    decalageCourant_ = 0;
    fmax = 0;
    AmaxPrincipal = 0;
    int Am = 1;
    NbreOrdonnee = std::min(static_cast<int>(ListeY.size()), maxSpectres);
    for (QString& nom : nomY)
        nom.clear();
    for (int i = 1; i <= NbreOrdonnee; ++i) {
        ordonnee_ = i;
        const QString& nom = ListeY[i - 1];
        const TcodeGrandeur q = IndexNom(nom);
        nomY[static_cast<std::size_t>(i)] = nom;
        if (i == 1)
            indexFonction = q;
        if (!EstVariableDocument(q))
            continue;
        const bool superpose = superposePage && NbrePages > 1;
        for (const int j : PagesSpectres()) {
            const TColor couleur =
                superpose && CouleurPage ? CouleurPage(j) : couleurOrdonnee[static_cast<std::size_t>(i)];
            const std::size_t avant = courbesFrequence.size();
            AjouteSpectre(q, couleur, j, i - 1, std::min(Am, mondesFFT));
            const bool ajoute = courbesFrequence.size() > avant;
            if (superpose && j == pageCourante && ajoute)
                CourbeCourante = static_cast<int>(courbesFrequence.size()) - 1;
            if (separeCourbes && ajoute)
                ++Am;
        }
    }
    nbreMondes = std::clamp(separeCourbes ? Am - 1 : 1, 1, mondesFFT);
    calculInstalle_.reset();
    // What the curves did not take goes, and with it what the calculation replaced: a long
    // recording's spectrum would otherwise hold copies of its columns until the next build.
    reserve_.clear();
    RendMemoireLibre();
}

std::vector<int> TspectresFFT::PagesSpectres() const
{
    if (!(superposePage && NbrePages > 1))
        return {pageCourante};
    std::vector<int> pages;
    for (int j = 1; j <= NbrePages; ++j)
        if (const Tpage* page = PageDe(j); page != nullptr && page->Active)
            pages.push_back(j);
    return pages;
}

// ---- Transforms away from the pages

struct TcalculSpectres::Tables {
    std::thread fil;
};

TcalculSpectres::TcalculSpectres() = default;

TcalculSpectres::~TcalculSpectres()
{
    if (tables_ && tables_->fil.joinable())
        tables_->fil.join();
}

std::unique_ptr<TcalculSpectres> TspectresFFT::PrepareCalcul(long long lignesMin)
{
    auto calcul = std::make_unique<TcalculSpectres>();
    const int nbre = std::min(static_cast<int>(ListeY.size()), maxSpectres);
    long long lignes = 0;
    for (int i = 0; i < nbre; ++i) {
        const TcodeGrandeur q = IndexNom(ListeY[i]);
        if (!EstVariableDocument(q))
            continue;
        if (EstDefinitionFiltre(*tabGrandeurs[q]))
            return calcul;
        for (const int p : PagesSpectres())
            if (const Tpage* page = PageDe(p); page != nullptr)
                lignes += page->nmes();
    }
    if (lignes < lignesMin)
        return calcul;
    TcalculSpectres& c = *calcul;
    c.typeFenetre_ = typeFenetreFFT;
    c.zeroPadding_ = avecZeroPadding;
    c.tri_ = indexTri;
    const auto kt = static_cast<std::size_t>(indexTri);
    try {
        for (int i = 0; i < nbre; ++i) {
            const TcodeGrandeur q = IndexNom(ListeY[i]);
            if (!EstVariableDocument(q))
                continue;
            const auto kq = static_cast<std::size_t>(q);
            for (const int p : PagesSpectres()) {
                Tpage* page = PageDe(p);
                if (page == nullptr)
                    continue;
                c.demandes_.emplace_back(p, q);
                if (p == pageCourante && page->TriAfaire && SignaleTri)
                    SignaleTri();
                page->Tri();
                if (!PrepareSpectreFourierP(*page, q))
                    continue;
                auto pg = std::find_if(c.pages_.begin(), c.pages_.end(),
                                       [p](const TcalculSpectres::Page& e) { return e.p == p; });
                if (c.pages_.empty()) {
                    // Built while the columns are copied and made: the transform finds them ready.
                    const int lignes = page->finFFT - page->debutFFT + 1;
                    const int N = c.zeroPadding_ ? PuissanceDeuxSup(lignes) : lignes;
                    const int type = c.typeFenetre_;
                    c.tables_ = std::make_unique<TcalculSpectres::Tables>();
                    try {
                        c.tables_->fil = std::thread([N, type] { PrepareTransformeeFFT(N, type); });
                    } catch (const std::system_error&) {
                        // Without a thread, the transform builds them as it always has.
                    }
                }
                if (pg == c.pages_.end()) {
                    TcalculSpectres::Page e;
                    e.p = p;
                    e.adresse = page;
                    e.nmes = page->nmes();
                    e.NmesMax = page->NmesMax;
                    e.debut = page->debutFFT;
                    e.fin = page->finFFT;
                    e.temps = Copie(page->ValeurVar[kt]);
                    e.lisseEntier = page->TempsFourier.empty();
                    e.NbreFFT = page->NbreFFT;
                    e.Periode = page->PeriodeFFT;
                    c.pages_.push_back(std::move(e));
                    pg = c.pages_.end() - 1;
                }
                TcalculSpectres::Spectre s;
                s.page = static_cast<int>(pg - c.pages_.begin());
                s.q = q;
                s.signal = Copie(page->ValeurVar[kq]);
                s.entier = page->FFTreel[kq].empty();
                c.spectres_.push_back(std::move(s));
            }
        }
    } catch (const std::bad_alloc&) {
        return std::make_unique<TcalculSpectres>();
    }
    return calcul;
}

void TcalculSpectres::Calcule(const std::atomic<bool>& arret)
{
    complet_ = false;
    for (Spectre& s : spectres_) {
        Page& pg = pages_[static_cast<std::size_t>(s.page)];
        try {
            // The columns the page would make before its transform.
            const auto taille = static_cast<std::size_t>(pg.NmesMax) + 1;
            if (s.entier) {
                for (TVecteur* v : {&s.fenetre, &s.reel, &s.imag}) {
                    v->clear();
                    DimensionneVecteur(*v, taille, 0.0);
                }
                s.ampl.clear();
                DimensionneVecteur(s.ampl, TailleAmplitudes(pg.NmesMax), 0.0);
            }
            if (pg.lisseEntier && pg.lisse.empty())
                DimensionneVecteur(pg.lisse, taille, NaN);
            if (tables_ && tables_->fil.joinable())
                tables_->fil.join();
            const std::lock_guard verrou(VerrouFourier());
            if (arret.load() || typeFenetreFFT != typeFenetre_ || avecZeroPadding != zeroPadding_)
                return;
            // The length stays -1 when the range is too short to transform: the page keeps its own.
            int N = -1;
            double periode = pg.Periode;
            CalculSpectreFFT(pg.debut, pg.fin, N, periode, pg.temps, s.signal, s.frequence,
                             pg.lisse, s.fenetre, s.reel, s.imag, s.ampl, c_spectre);
            s.NbreFFT = N;
            s.Periode = periode;
            s.etat = EtatFFT();
            if (N != -1) {
                pg.NbreFFT = N;
                pg.Periode = periode;
                pg.dernierN = N;
            }
        } catch (const std::bad_alloc&) {
            manqueMemoire_ = true;
            return;
        }
    }
    complet_ = true;
}

namespace {

// A column the page made (entier) or grew and wrote like `calcule`, when the transform wrote its
// first `ecrits` values and grew it to `taille`: swapped in when the page had none, else copied.
void RendColonne(TVecteur& page, TVecteur& calcule, bool entier, int ecrits, int taille)
{
    if (entier && page.empty()) {
        page.swap(calcule);
        return;
    }
    AgranditVecteur(page, taille);
    const auto n = static_cast<std::size_t>(std::max(ecrits, 0));
    if (n <= calcule.size() && n <= page.size())
        std::copy_n(calcule.begin(), n, page.begin());
}

} // namespace

bool TspectresFFT::InstalleCalcul(std::unique_ptr<TcalculSpectres> calcul)
{
    calculInstalle_.reset();
    AffecteVariableTri();
    if (!calcul || !calcul->complet_ || calcul->tri_ != indexTri || calcul->typeFenetre_ != typeFenetreFFT ||
        calcul->zeroPadding_ != avecZeroPadding)
        return false;
    std::vector<std::pair<int, TcodeGrandeur>> demandes;
    const int nbre = std::min(static_cast<int>(ListeY.size()), maxSpectres);
    for (int i = 0; i < nbre; ++i)
        if (const TcodeGrandeur q = IndexNom(ListeY[i]); EstVariableDocument(q))
            for (const int p : PagesSpectres())
                if (PageDe(p) != nullptr)
                    demandes.emplace_back(p, q);
    if (demandes != calcul->demandes_)
        return false;
    for (const TcalculSpectres::Page& pg : calcul->pages_) {
        const Tpage* page = PageDe(pg.p);
        if (page != pg.adresse || page->nmes() != pg.nmes || page->NmesMax != pg.NmesMax ||
            page->debutFFT != pg.debut || page->finFFT != pg.fin)
            return false;
    }
    calculInstalle_ = std::move(calcul);
    return true;
}

bool TspectresFFT::RendSpectre(Tpage& page, int p, TcodeGrandeur q)
{
    if (!calculInstalle_)
        return false;
    TcalculSpectres& c = *calculInstalle_;
    for (TcalculSpectres::Spectre& s : c.spectres_) {
        TcalculSpectres::Page& pg = c.pages_[static_cast<std::size_t>(s.page)];
        if (s.rendu || s.q != q || pg.p != p)
            continue;
        s.rendu = true;
        const auto kq = static_cast<std::size_t>(q);
        const int N = s.NbreFFT;
        // Resampled, the signal and its times run to index N; zero-padded, they stop before it.
        const int echantillons = c.zeroPadding_ ? N : N + 1;
        RendColonne(page.FenetreFourier[kq], s.fenetre, s.entier, echantillons, N + 1);
        RendColonne(page.FFTreel[kq], s.reel, s.entier, N, N);
        RendColonne(page.FFTimag[kq], s.imag, s.entier, N, N);
        RendColonne(page.FFTampl[kq], s.ampl, s.entier, N / 2 + 1, N / 2 + 1);
        page.NewFourierP(q);
        page.iRaie1[kq] = 1;
        if (!pg.lisseRendu) {
            const int n = pg.dernierN;
            RendColonne(page.TempsFourier, pg.lisse, pg.lisseEntier, c.zeroPadding_ ? n : n + 1, n + 1);
            pg.lisseRendu = true;
        }
        if (N != -1) {
            page.NbreFFT = N;
            page.PeriodeFFT = s.Periode;
            // As if computed here: the state of this spectrum, not of the last one computed.
            FixeEtatFFT(s.etat);
            RendColonne(tabGrandeurs[cFrequence]->valeurPropre, s.frequence, false, N / 2 + 1, N / 2 + 1);
        }
        return true;
    }
    return false;
}

void TspectresFFT::EtendJusquaFmax()
{
    if (!(fmax > 0))
        return;
    for (TcourbeFFT& c : courbesFrequence) {
        if (!c.X || c.nbre < 1)
            continue;
        const double f = Valeur(*c.X, c.finC);
        if (!(f > 0) || !std::isfinite(f))
            continue;
        const double fin = std::nearbyint(c.finC * fmax / f);
        // A spectrum reaching a lower frequency than the others stops at its last point.
        c.finC = fin >= c.nbre - 1 ? c.nbre - 1 : std::max(0, static_cast<int>(fin));
    }
}

Tgrandeur& TspectresFFT::GrandeurOrdonnee(TcodeGrandeur q)
{
    Tgrandeur& g = *tabGrandeurs[q];
    const TordonneeFFT ordonnee = OrdonneeTracee(ordonneeFFTgr, ordonneeDB);
    if (ordonnee == oAmplitude)
        return g;
    std::unique_ptr<Tgrandeur>& place = grandeursOrdonnee_[q];
    if (!place)
        place = std::make_unique<Tgrandeur>();
    Tgrandeur& o = *place;
    // Same name and slot: the graph finds the curve's quantity by its name, its columns by its slot.
    o.nom = g.nom;
    o.indexG = g.indexG;
    o.genreG = g.genreG;
    o.PrecisionU = g.PrecisionU;
    Tunite u;
    int puissAff = 0;
    if (ordonnee == oPuissance) {
        try {
            u.MulUnite('*', g, 2);
            // "mV²" rather than the SI base units, where the amplitude's own text squares plainly.
            UniteDesTextes(u, {{&g, 2}});
        } catch (const EUniteError&) {
            // Left incorrect: shown without a unit rather than in the amplitude's.
        }
        puissAff = std::clamp(2 * g.PuissAff, -24, 24);
    }
    o.RecopieUnite(u);
    o.PuissAff = static_cast<int8_t>(puissAff);
    o.CoeffAff = std::pow(10.0, -puissAff);
    return o;
}

void TspectresFFT::AjouteSpectre(TcodeGrandeur q, TColor couleur, int p, int c, int Am)
{
    Tpage* page = PageDe(p);
    if (page == nullptr)
        return;
    const bool courante = p == pageCourante;
    if (courante && page->TriAfaire && SignaleTri)
        SignaleTri();
    page->Tri();
    if (!RendSpectre(*page, p, q))
        GenereSpectreFourierP(*page, q);
    const int N = page->NbreFFT;
    const auto kq = static_cast<std::size_t>(q);
    if (page->FFTreel[kq].empty() || page->nmes() < 3 || N < 2 ||
        static_cast<int>(page->FFTampl[kq].size()) < N / 2)
        return;

    // The lines below half the sampling rate: N/2 of an even length (the line at half the rate
    // is left out), (N + 1)/2 of an odd one, whose last line lies below half the rate and is a
    // line of the record like the others. One more value each, 0 past what is copied.
    const int raies = (N + 1) / 2;
    const auto moitie = static_cast<std::size_t>(raies + 1);
    auto A = Reprend(moitie);
    A->reserve(moitie);
    A->assign(page->FFTampl[kq].begin(),
              page->FFTampl[kq].begin() + std::min<std::ptrdiff_t>(raies, std::ssize(page->FFTampl[kq])));
    A->resize(moitie, 0.0);
    const TVecteur& frequences = tabGrandeurs[cFrequence]->valeurPropre;
    auto F = Reprend(moitie);
    F->reserve(moitie);
    F->assign(frequences.begin(),
              frequences.begin() + static_cast<std::ptrdiff_t>(std::min(frequences.size(), moitie)));
    F->resize(moitie, 0.0);
    const double Amax = AmplitudePicPrincipal(raies, *A);

    Tgrandeur& g = *tabGrandeurs[q];
    if (c == 0 && courante) {
        texteContinu = TexteContinu(g, (*A)[0], Amax);
        AmaxPrincipal = Amax;
    }

    const bool enveloppe = enveloppeSpectre && N < enveloppeSansSpectreFin;
    int n = raies;
    AjouteCourbeSpectre(q, p, A, F, Amax, n, couleur, Am);
    AjouteCourbesTemps(q, *page, p, couleur, Am);
    if (enveloppe)
        AjouteEnveloppe(q, *page, p, Amax, couleur, Am, courante);
    else if (courante)
        ChercheRaies(q, *A, *F, n, c);
    decalageCourant_ += decalageFFT;
}

void TspectresFFT::AjouteCourbeSpectre(TcodeGrandeur q, int p, std::shared_ptr<TVecteur> A,
                                       std::shared_ptr<TVecteur> F, double Amax, int& n, TColor couleur,
                                       int Am)
{
    TVecteur& a = *A;
    const bool filtre = EstDefinitionFiltre(*tabGrandeurs[q]);
    if (!filtre) {
        if (optimiseFFT) {
            // Down to the last bin that still counts, never below the first one.
            while (n > 1 && a[static_cast<std::size_t>(n)] < precisionFFT * Amax)
                --n;
            n = std::min(PuissanceDeuxSup(n), static_cast<int>(a.size()) - 1);
        }
        const double fin = (*F)[static_cast<std::size_t>(n - 1)];
        if (fin > fmax)
            fmax = fin;
    }
    // The DC bin of a line spectrum keeps its amplitude in the reduced ordinate.
    AppliqueOrdonnee(a, OrdonneeTracee(ordonneeFFTgr, ordonneeDB), Amax, 1, n);
    TcourbeFFT courbe = NouvelleCourbe(std::move(F), std::move(A), n, cFrequence, q, p);
    courbe.monde = Am;
    courbe.couleur = couleur;
    courbe.DebutC = ContinuInclus ? 0 : 1;
    courbe.decalage = decalageCourant_;
    courbe.vecteursPropres = true;
    courbe.ligne = filtre || ordonneeDB;
    courbe.motif = courbe.ligne ? mCroix : mSpectre;
    courbesFrequence.push_back(std::move(courbe));
}

void TspectresFFT::AjouteCourbesTemps(TcodeGrandeur q, Tpage& page, int p, TColor couleur, int Am)
{
    if (EstDefinitionFiltre(*tabGrandeurs[q]))
        return;
    const auto kq = static_cast<std::size_t>(q);
    auto courbeTemps = [&](TVecteur& x, TVecteur& y, int nbre, TColor c) {
        nbre = std::min({nbre, static_cast<int>(x.size()), static_cast<int>(y.size())});
        TcourbeFFT courbe = NouvelleCourbe(Emprunte(x), Emprunte(y), nbre, indexTri, q, p);
        courbe.monde = Am;
        courbe.couleur = c;
        courbe.ligne = true;
        courbesTemps.push_back(std::move(courbe));
    };
    if (typeFenetreFFT >= 1 && typeFenetreFFT <= 3)
        courbeTemps(page.TempsFourier, page.FenetreFourier[kq], page.NbreFFT,
                    CouleurClaire ? CouleurClaire(couleur) : couleur);
    courbeTemps(page.ValeurVar[static_cast<std::size_t>(indexTri)], page.ValeurVar[kq], page.nmes(), couleur);
}

void TspectresFFT::AjouteEnveloppe(TcodeGrandeur q, Tpage& page, int p, double Amax, TColor couleur, int Am,
                                   bool courante)
{
    const int N = page.NbreFFT;
    // A power of two: the fine spectrum is the signal padded with zeros, to any length.
    const int M = std::clamp(PuissanceDeuxSup(16 * N), enveloppeMin, enveloppeMax);
    auto Fe = Reprend(static_cast<std::size_t>(M / 2 + 1));
    auto Ae = Reprend(static_cast<std::size_t>(M / 2 + 1));
    {
        const std::lock_guard verrou(VerrouFourier());
        CalculAmplitudeFFT(N, M, page.PeriodeFFT, page.FenetreFourier[static_cast<std::size_t>(q)], *Fe, *Ae);
    }
    const int nbre = M / 2;
    if (static_cast<int>(Ae->size()) < nbre || static_cast<int>(Fe->size()) < nbre)
        return;
    TVecteur& a = *Ae;
    AppliqueOrdonnee(a, OrdonneeTracee(ordonneeFFTgr, ordonneeDB), Amax, 0, nbre);
    int debut = 0;
    if (!ContinuInclus) {
        // The falling flank of the DC lobe is not drawn.
        debut = 1;
        while (debut < nbre - 1 &&
               !(debut > nbre / 64 ||
                 a[static_cast<std::size_t>(debut)] > a[static_cast<std::size_t>(debut - 1)] ||
                 a[static_cast<std::size_t>(debut)] < Amax))
            ++debut;
    }
    if (courante) {
        TlistePic& pics = listePic[static_cast<std::size_t>(ordonnee_)];
        pics.Clear();
        pics.index = q;
        pics.CherchePicEnv(a, *Fe, fmax);
    }
    TcourbeFFT courbe = NouvelleCourbe(std::move(Fe), std::move(Ae), nbre, cFrequence, q, p);
    courbe.DebutC = debut;
    courbe.monde = Am;
    courbe.couleur = couleur;
    courbe.motif = mLosange;
    courbe.ligne = true;
    courbe.enveloppe = true;
    courbe.vecteursPropres = true;
    courbe.decalage = decalageCourant_;
    courbesFrequence.push_back(std::move(courbe));
}

void TspectresFFT::PrepareTableauRaies(TcodeGrandeur q, const TVecteur& F, int n, int c)
{
    tableau.dimensionne(2 * static_cast<int>(ListeY.size()), std::max(tableau.lignes(), 3));
    Tgrandeur& f = *tabGrandeurs[cFrequence];
    Tgrandeur& g = *tabGrandeurs[q];
    const double haut = Valeur(F, n - 1);
    int puissance = 0;
    if (haut > 0 && std::isfinite(haut))
        puissance = 3 * static_cast<int>(std::floor(std::log10(haut) / 3));
    f.PuissAff = static_cast<int8_t>(std::clamp(puissance, -24, 24));
    f.CoeffAff = std::pow(10.0, -f.PuissAff);
    tableau.fixe(2 * c, 0, f.nom);
    tableau.fixe(2 * c, 1, f.NomAff(f.PuissAff));
    Tgrandeur& o = GrandeurOrdonnee(q);
    tableau.fixe(2 * c + 1, 0, g.nom);
    tableau.fixe(2 * c + 1, 1, o.NomAff(o.PuissAff));
    listePic[static_cast<std::size_t>(ordonnee_)].Clear();
}

void TspectresFFT::ChercheRaies(TcodeGrandeur q, const TVecteur& A, const TVecteur& F, int n, int c)
{
    PrepareTableauRaies(q, F, n, c);
    TlistePic& pics = listePic[static_cast<std::size_t>(ordonnee_)];
    const int k0 = ChercheFondamental(n, A);
    const double seuil = Valeur(A, k0) * precisionFFT;
    // The search starts above the DC lobe, an eighth of the fundamental's bin up; on a record of
    // a whole number of periods the fundamental is bin 1, which it keeps.
    const int debut = std::max(k0 / 8, 0);
    pics.index = q;
    // Over whole periods with the natural window the harmonics fall on bins: every bin above
    // the threshold counts.
    const bool chaqueRaie = analyseSurPeriode && typeFenetreFFT == 0;
    // The last line in use is compared with the value after it (0 past the last line).
    for (int k = debut + 1; k <= n - 1; ++k) {
        const double a = A[static_cast<std::size_t>(k)];
        if (a > seuil && (chaqueRaie ||
                          (a > A[static_cast<std::size_t>(k - 1)] && a > A[static_cast<std::size_t>(k + 1)])))
            pics.Add(F[static_cast<std::size_t>(k)], a);
    }
    pics.Nettoie(fmax);
    pics.GardeLesPlusHauts();
    tableau.lignesMin(pics.nbre() + 3);
    const Tgrandeur& f = *tabGrandeurs[cFrequence];
    Tgrandeur& g = *tabGrandeurs[q];
    const Tgrandeur& o = GrandeurOrdonnee(q);
    tableau.fixe(2 * c, 2, QStringLiteral("DC"));
    // The DC line keeps its amplitude in the reduced ordinate: written with the amplitude's unit,
    // under a column of ratios.
    tableau.fixe(2 * c + 1, 2,
                 OrdonneeTracee(ordonneeFFTgr, ordonneeDB) == oReduite ? g.formatValeurEtUnite(A[0])
                                                                       : o.formatNombre(A[0] * o.CoeffAff));
    for (int k = 0; k < pics.nbre(); ++k) {
        tableau.fixe(2 * c, 3 + k, f.formatNombre(pics.picsF[static_cast<std::size_t>(k)] * f.CoeffAff));
        tableau.fixe(2 * c + 1, 3 + k, o.formatNombre(pics.picsH[static_cast<std::size_t>(k)] * o.CoeffAff));
    }
    // The labels on the graph take the highest peaks first.
    pics.TriValeurDecroissante();
}

// ---- Sonogram

double SecondesParUnite(const Tgrandeur& t)
{
    // A time in a unit whose factor to the second is its power of ten (ms, µs...); any other
    // sort variable is taken as it is.
    constexpr TexposantsUnite seconde{0, 0, 1, 0, 0, 0, 0};
    if (!t.Correct || t.PbUnite() || t.Dimension != seconde || !(t.coeffSI > 0) || !std::isfinite(t.coeffSI))
        return 1;
    return t.coeffSI;
}

bool TspectresFFT::GenereSonagramme()
{
    calculInstalle_.reset();
    VideSpectres();
    NbreOrdonnee = ListeY.isEmpty() ? 0 : 1;
    if (NbreOrdonnee == 0)
        return false;
    nomY[1] = ListeY[0];
    const TcodeGrandeur q = IndexNom(ListeY[0]);
    Tpage* page = PageDe(pageCourante);
    if (page == nullptr || !EstVariableDocument(q) || page->nmes() < 3)
        return false;
    page->Tri();
    page->debutFFT = 0;
    page->finFFT = page->nmes() - 1;
    indexSonagramme = q;
    indexFonction = q;
    const auto kt = static_cast<std::size_t>(indexTri);
    TVecteur& t = page->ValeurVar[kt];
    const int n = page->nmes();
    const double duree = Valeur(t, n - 1) - Valeur(t, 0);
    if (!(duree > 0) || !std::isfinite(duree))
        return false;
    {
        const std::lock_guard verrou(VerrouFourier());
        secondesParUniteSon = SecondesParUnite(*tabGrandeurs[indexTri]);
        CalculSonagramme(n, page->ValeurVar[static_cast<std::size_t>(q)], (n - 1) / duree);
    }

    // The rows of the sonogram's frequency axis, ended by a zero.
    auto frequences = std::make_shared<TVecteur>(static_cast<std::size_t>(n), 0.0);
    const int lignes = std::min(n - 1, tailleSonagramme / 2 - 1);
    for (int i = 0; i <= lignes; ++i)
        (*frequences)[static_cast<std::size_t>(i)] = i * pasFreqSonagramme;
    TcourbeFFT courbe =
        NouvelleCourbe(Emprunte(t), std::move(frequences), n, indexTri, cFrequence, pageCourante);
    courbe.sonagramme = true;
    courbesFrequence.push_back(std::move(courbe));

    TcourbeFFT signal = NouvelleCourbe(Emprunte(t), Emprunte(page->ValeurVar[static_cast<std::size_t>(q)]), n,
                                       indexTri, q, pageCourante);
    signal.couleur = couleurOrdonnee[1];
    signal.ligne = true;
    courbesTemps.push_back(std::move(signal));
    return true;
}
