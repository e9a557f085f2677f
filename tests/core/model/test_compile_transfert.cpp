// A filter's transfer function over blocks of frequency bins against the walk of its tree bin by
// bin: the same bits at every bin, and no value for a block where the walk raises at some bin.
#include "model/compile_transfert.h"

#include "test_compile_eval_outils.h"

#include <bit>
#include <cstdint>
#include <functional>
#include <random>

namespace {

constexpr int nbreBins = 700; // two whole blocks and a part of one

// Fixture for the two evaluators of one tree. f and i are the document's own frequency and row
// index, which the walk reads through valeurCourante, so Compare has to set both before each bin.
class TransfertBlocs : public Evaluation {
protected:
    Tgrandeur* f = nullptr;
    Tgrandeur* i = nullptr;
    Tgrandeur* h = nullptr; // a complex constant
    TVecteur frequences;

    void SetUp() override
    {
        Evaluation::SetUp();
        f = tabGrandeurs[cFrequence];
        i = tabGrandeurs[cIndiceLigne];
        h = Ajoute("h", ConstanteGlb);
        h->valeurCourante = 1.5;
        h->valeurCouranteIm = -0.25;
        // The seed is constant, so a failing bin comes back under the same number at the next run.
        std::mt19937_64 generateur(20261215);
        std::uniform_real_distribution<double> loi(-2000, 2000);
        frequences.resize(nbreBins);
        for (double& v : frequences)
            v = loi(generateur);
        // Values that random draws would miss: both zeros, 1e±300 whose squares leave the range of
        // a double (1e600 overflows, 1e-600 becomes 0), NaN and the infinities. A step of 53
        // spreads them out, the last one landing at bin 11 * 53 = 583, below nbreBins.
        const double bords[] = {0.0, -0.0, 1e-300, -1e-300, 1e300, -1e300, NaN, Inf, -Inf, 1000, -1000, 3};
        for (std::size_t k = 0; k < std::size(bords); ++k)
            frequences[k * 53] = bords[k];
    }

    // Comparing the bits tells 0.0 from -0.0, which == takes as equal, and lets a NaN match the
    // same NaN, which == refuses.
    static std::uint64_t Bits(double x) { return std::bit_cast<std::uint64_t>(x); }

    // Evaluates the tree twice over each block, first by the walk, which gives the expected
    // values, then by the compiled program. The tree is only borrowed and must be one that
    // Possible accepts.
    void Compare(const Telement* arbre, const std::string& nom)
    {
        SCOPED_TRACE(nom);
        TtransfertBlocs programme(arbre, f, i);
        ASSERT_TRUE(programme.Possible());
        int differences = 0;
        for (int debut = 0; debut < nbreBins; debut += TtransfertBlocs::tailleBloc) {
            const int nombre = std::min(TtransfertBlocs::tailleBloc, nbreBins - debut);
            std::vector<Tcomplexe> attendu(static_cast<std::size_t>(nombre));
            bool echec = false;
            for (int k = 0; k < nombre; ++k) {
                f->valeurCourante = frequences[static_cast<std::size_t>(debut + k)];
                // The row index is the absolute bin, debut + k, so a program that restarted its
                // count at each block would differ from the second block on.
                i->valeurCourante = debut + k;
                try {
                    ValeurElementComplexe(const_cast<Telement*>(arbre), attendu[static_cast<std::size_t>(k)]);
                } catch (...) {
                    // One raising bin is enough to make nullptr the expected answer for the whole
                    // block, whatever its other bins give.
                    echec = true;
                }
            }
            // At this point f and i still hold the last bin of the block, so a program that read
            // them instead of the frequencies and debut would give the same value everywhere.
            const Tcomplexe* H = programme.Evalue(frequences, debut, nombre);
            if (echec) {
                EXPECT_EQ(H, nullptr) << "block " << debut;
                // There is nothing to compare here, but the next blocks are still run, which shows
                // that a failed block does not spoil those after it.
                continue;
            }
            ASSERT_NE(H, nullptr) << "block " << debut;
            // differences is counted over all the blocks, so a wrong tree reports five bins at
            // most and not hundreds.
            for (int k = 0; k < nombre && differences < 5; ++k) {
                const Tcomplexe& a = attendu[static_cast<std::size_t>(k)];
                if (Bits(H[k].re) != Bits(a.re) || Bits(H[k].im) != Bits(a.im)) {
                    ++differences;
                    ADD_FAILURE() << "bin " << debut + k << ": blocks " << H[k].re << "+j" << H[k].im
                                  << ", walk " << a.re << "+j" << a.im;
                }
            }
        }
    }
};

Pelement UniteJ()
{
    return Pelement(elementJ);
}

Pelement NombreT(double x)
{
    return NouveauNombre(x);
}

// Both subtrees are moved into the new node. An operand that appears twice in a formula therefore
// has to be built twice, as jf(50) is below.
Pelement OperationT(char16_t op, Pelement a, Pelement b)
{
    return NouvelOperateur(op, std::move(a), std::move(b));
}

Pelement FonctionT(TCodeFonction code, Pelement a)
{
    return NouvelleFonction(code, std::move(a));
}

TEST_F(TransfertBlocs, ChaqueBinGardeLesBitsDuParcours)
{
    const auto F = [this] { return NouvelleGrandeur(f); };
    const auto I = [this] { return NouvelleGrandeur(i); };
    const auto Hc = [this] { return NouvelleGrandeur(h); };
    // Builds j*f/f0 afresh at each call. With f0 = 1000, the bin where f is 1000 gives j, and the
    // first formula is then 1/(1+j) = 0.5 - 0.5j.
    const auto jf = [&](double f0) { return OperationT(u'/', OperationT(u'*', UniteJ(), F()), NombreT(f0)); };
    const std::pair<const char*, Pelement> cas[] = {
        {"1/(1+j*f/1000)", OperationT(u'/', NombreT(1), OperationT(u'+', NombreT(1), jf(1000)))},
        {"(j*f/50)^2/(1+(j*f/50)^2)",
         OperationT(u'/', OperationT(u'^', jf(50), NombreT(2)),
                    OperationT(u'+', NombreT(1), OperationT(u'^', jf(50), NombreT(2))))},
        {"exp(-j*f/100)*abs(1+j*f)", OperationT(u'*', FonctionT(exponentielle, FonctionT(oppose, jf(100))),
                                                FonctionT(absolue, OperationT(u'+', NombreT(1), F())))},
        {"sqrt(1+j*f/7)-inv(f-3*j)",
         OperationT(u'-', FonctionT(racine, OperationT(u'+', NombreT(1), jf(7))),
                    FonctionT(inverse, OperationT(u'-', F(), OperationT(u'*', NombreT(3), UniteJ()))))},
        {"im(h*f)+re(j*i)+sqr(h)*i",
         OperationT(u'+',
                    OperationT(u'+', FonctionT(imaginaire, OperationT(u'*', Hc(), F())),
                               FonctionT(reelle, OperationT(u'*', UniteJ(), I()))),
                    OperationT(u'*', FonctionT(Carre, Hc()), I()))},
        {"h=f", OperationT(u'=', Hc(), F())},
        {"u(h)*f", OperationT(u'*', NouvelleIncert(h), F())},
        {"h^f (raises off the integers)", OperationT(u'^', Hc(), F())},
        {"(j*f)^0.3 (raises)", OperationT(u'^', OperationT(u'*', UniteJ(), F()), NombreT(0.3))},
    };
    for (const auto& [nom, arbre] : cas)
        Compare(arbre.get(), nom);
}

// A high-pass of order 20 far above its cut-off passes everything: (j·f)^20 and 1 + (j·f)^20 are
// both 1e160 at f = 1e8, and their quotient is 1, not the NaN of two infinite squared moduli.
TEST_F(TransfertBlocs, UnOrdreEleveLoinDeLaCoupureGardeSonGain)
{
    const auto jf20 = [this] {
        return OperationT(u'^', OperationT(u'*', UniteJ(), NouvelleGrandeur(f)), NombreT(20));
    };
    // j^20 is 1, so both terms are real, and the added 1 is lost beside 1e160. A squared modulus
    // would be 1e320, above the largest double, near 1.8e308.
    const Pelement arbre = OperationT(u'/', jf20(), OperationT(u'+', NombreT(1), jf20()));
    f->valeurCourante = 1e8;
    Tcomplexe H{};
    ValeurElementComplexe(const_cast<Telement*>(arbre.get()), H);
    // The walk is held to the known gain first: agreement between the two evaluators alone would
    // also accept the same NaN from both.
    EXPECT_NEAR(H.re, 1, 1e-12);
    EXPECT_NEAR(H.im, 0, 1e-12);
    frequences.assign(1, 1e8);
    TtransfertBlocs programme(arbre.get(), f, i);
    ASSERT_TRUE(programme.Possible());
    const Tcomplexe* blocs = programme.Evalue(frequences, 0, 1);
    ASSERT_NE(blocs, nullptr);
    EXPECT_NEAR(blocs[0].re, 1, 1e-12);
    EXPECT_NEAR(blocs[0].im, 0, 1e-12);
}

// These trees must be refused by Possible, which leaves them to the walk. Equality is accepted in
// the bin by bin test above, whereas the order relation < is refused here, both alone and as a
// condition.
TEST_F(TransfertBlocs, LeParcoursRestePourLesConditionsEtLaDroiteReelle)
{
    const Pelement cas[] = {
        NouveauSiAlorsSinon(OperationT(u'<', NouvelleGrandeur(f), NombreT(100)), NombreT(1), NombreT(0)),
        OperationT(u'<', NouvelleGrandeur(f), NombreT(100)),
        FonctionT(sinus, NouvelleGrandeur(f)),
        FonctionT(argument, OperationT(u'+', NombreT(1), UniteJ())),
    };
    for (const Pelement& arbre : cas)
        EXPECT_FALSE(TtransfertBlocs(arbre.get(), f, i).Possible());
}

} // namespace
