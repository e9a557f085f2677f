// Evaluation by blocks of rows: the compiler from tree to program, the binding of its leaves to
// the page, and the loops of its instructions.
//
// Built with -fno-math-errno and -fno-trapping-math, so that the loops vectorise (the square
// root need not set errno, an operation computed on a row whose operand is invalid need not be
// skipped); the values are the same, and floating-point exceptions stay masked throughout.
#include "model/compile_eval_bloc.h"

#include "model/compile_arbre.h"
#include "model/compile_document.h"
#include "model/compile_eval_interne.h"
#include "model/compile_grandeur.h"
#include "model/compile_recalcul_interne.h"
#include "util/maths_fonctions.h"
#include "util/nan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <utility>
#include <vector>

namespace {

constexpr int B = TevaluationBloc::tailleBloc;
constexpr double plusGrand = std::numeric_limits<double>::max();

// Finite, written so that it compiles to one mask in the vector loops.
inline bool Fini(double x)
{
    return std::fabs(x) <= plusGrand;
}

enum class Tcode : std::uint8_t {
    // Operators computed in the loop.
    Plus,
    Moins,
    Fois,
    Divise,
    Inferieur,
    Superieur,
    InferieurEgal,
    SuperieurEgal,
    Egal,
    // Any other operator, through the evaluator's own routine, row by row; it may raise.
    OperationAppelee,
    // Functions computed in the loop.
    Absolue,
    Oppose,
    Carre,
    Racine,
    Inverse,
    Identique,
    Signe,
    Echelon,
    // Any other function, through its routine, row by row.
    FonctionAppelee,
    // The value of a condition: a where the test is positive, else b.
    Choix
};

// The operators computed in the loop, by their code in the tree.
constexpr std::pair<char16_t, Tcode> operateursEnLigne[] = {{u'+', Tcode::Plus},
                                                            {u'-', Tcode::Moins},
                                                            {u'*', Tcode::Fois},
                                                            {u'/', Tcode::Divise},
                                                            {u'<', Tcode::Inferieur},
                                                            {u'>', Tcode::Superieur},
                                                            {u'\u2264', Tcode::InferieurEgal},
                                                            {u'\u2265', Tcode::SuperieurEgal},
                                                            {u'=', Tcode::Egal}};

struct Tinstruction {
    Tcode code;
    char16_t op = 0;
    TFonctionMath fonction = nullptr;
    int resultat = 0;
    int a = 0;
    int b = 0;
    int c = 0;
};

// What a leaf of the tree reads. A quantity's value or uncertainty is a column of the page when
// AffecteLigne loads it, the row number for "i", else a value that does not change from row to
// row; that choice is made when the program is bound.
enum class Tsource : std::uint8_t { Nombre, Valeur, Incertitude, ValeurGlb };

struct Tfeuille {
    Tsource source;
    double nombre = 0;
    const Tgrandeur* grandeur = nullptr;
    const Telement* noeud = nullptr;
    int slot = 0;
};

// A leaf whose rows differ, read again for each block.
enum class Tlecture : std::uint8_t { Ligne, Colonne, ColonneEchelle };

struct TfeuilleLiee {
    Tlecture lecture;
    const TVecteur* colonne = nullptr;
    double echelle = 1;
    int slot = 0;
};

bool FonctionPure(TFonctionMath f)
{
    // The random functions draw from one generator: drawn by blocks they would come in another
    // order than row by row.
    if (f == nullptr || f == FoncAleatoire || f == FoncBruit)
        return false;
    return std::find(std::begin(tabFonctionsMath), std::end(tabFonctionsMath), f) !=
           std::end(tabFonctionsMath);
}

// Column functions whose value at every row but row 0 is the page-wide value left in the node.
bool FonctionGlbPageEntiere(TCodeFonctionGlb code)
{
    switch (code) {
    case Minimum:
    case Maximum:
    case Position:
    case Moyenne:
    case MoyenneAll:
    case MoyenneFFT:
    case Somme:
    case SommeFFT:
    case Efficace:
    case EfficaceAll:
    case Initial:
    case Frequence:
    case Phase:
    case EcartType:
    case Pente:
    case Origine:
    case Surface:
        return true;
    default:
        return false;
    }
}

} // namespace

class TprogrammeBloc {
public:
    std::vector<Tfeuille> feuilles;
    std::vector<Tinstruction> instructions;
    int nbreSlots = 0;
    int racine = 0;

    std::vector<double> memoire;
    std::vector<const double*> lecture;
    std::vector<TfeuilleLiee> liees;
    std::array<std::uint8_t, B> echecs{};
    bool echec = false;
    // The value is NaN on every row whatever the rows read: the program needs no running.
    bool toujoursNaN = false;
    // Every leaf bound reads a number, a column or the row number: nothing but the rows.
    bool lignesSeules = true;
    QStringList messages;
    int debut = 0;

    double* Tampon(int slot) { return memoire.data() + static_cast<std::size_t>(slot) * B; }

    void Remplit(int slot, double valeur)
    {
        double* t = Tampon(slot);
        std::fill(t, t + B, valeur);
        lecture[static_cast<std::size_t>(slot)] = t;
    }

    void Lie();
    void NoteToujoursNaN();
    void LitFeuilles();
    void Execute(const Tinstruction& i, int nombre);
    void Echoue(int k);
};

namespace {

class Tcompilateur {
public:
    explicit Tcompilateur(TprogrammeBloc& p) : prog(p) {}

    bool ligneZero = false;

    // The slot of the value of p; -1 when p cannot be run by blocks. conditionnel: p is only
    // evaluated on some rows by the walk of the tree, so nothing in it may raise.
    int Compile(const Telement* p, bool conditionnel)
    {
        if (p == nullptr)
            return -1;
        switch (p->TypeElement) {
        case Nombre:
            return Feuille({Tsource::Nombre, p->Valeur});
        case RacineMoinsUn:
            return Feuille({Tsource::Nombre, 0});
        case BoucleFor:
        case Texte:
            return Feuille({Tsource::Nombre, NaN});
        case Grandeur:
        case Incert:
            if (p->Pvar == nullptr)
                return -1;
            return Feuille({p->TypeElement == Grandeur ? Tsource::Valeur : Tsource::Incertitude, 0, p->Pvar});
        case FonctionGlb:
            if (!FonctionGlbPageEntiere(p->CodeFglb))
                return -1;
            ligneZero = true;
            return Feuille({Tsource::ValeurGlb, 0, nullptr, p});
        case Operateur:
            return Operation(p, conditionnel);
        case Fonction:
            return FonctionScalaire(p, conditionnel);
        case IfThenElse:
            return Condition(p, conditionnel);
        case PieceWise:
            return Morceaux(p, conditionnel);
        default:
            return -1;
        }
    }

private:
    TprogrammeBloc& prog;
    std::vector<int> libres;
    std::vector<bool> slotFeuille;

    int Feuille(Tfeuille f)
    {
        for (const Tfeuille& g : prog.feuilles)
            if (g.source == f.source && g.grandeur == f.grandeur && g.noeud == f.noeud &&
                std::bit_cast<std::uint64_t>(g.nombre) == std::bit_cast<std::uint64_t>(f.nombre))
                return g.slot;
        f.slot = prog.nbreSlots++;
        slotFeuille.push_back(true);
        prog.feuilles.push_back(f);
        return f.slot;
    }

    int Nouveau()
    {
        if (!libres.empty()) {
            const int s = libres.back();
            libres.pop_back();
            return s;
        }
        slotFeuille.push_back(false);
        return prog.nbreSlots++;
    }

    void Libere(int slot)
    {
        if (!slotFeuille[static_cast<std::size_t>(slot)] &&
            std::find(libres.begin(), libres.end(), slot) == libres.end())
            libres.push_back(slot);
    }

    // The result gets a slot of its own, so that no loop writes over its operands.
    int Emet(Tinstruction i, std::initializer_list<int> operandes)
    {
        i.resultat = Nouveau();
        for (int s : operandes)
            Libere(s);
        prog.instructions.push_back(i);
        return i.resultat;
    }

    int Operation(const Telement* p, bool conditionnel)
    {
        const int a = Compile(p->OperG.get(), conditionnel);
        if (a < 0)
            return -1;
        const int b = Compile(p->OperD.get(), conditionnel);
        if (b < 0)
            return -1;
        Tinstruction i{Tcode::OperationAppelee, p->CodeOp};
        for (const auto& [op, code] : operateursEnLigne)
            if (op == p->CodeOp)
                i.code = code;
        // The remainder raises on a zero divisor: the walk would skip it on the rows where the
        // condition chooses the other branch.
        if (p->CodeOp == u'M' && conditionnel)
            return -1;
        i.a = a;
        i.b = b;
        return Emet(i, {a, b});
    }

    int FonctionScalaire(const Telement* p, bool conditionnel)
    {
        if (!FonctionPure(p->AdresseF))
            return -1;
        const int a = Compile(p->Operand.get(), conditionnel);
        if (a < 0)
            return -1;
        Tinstruction i{Tcode::FonctionAppelee};
        i.fonction = p->AdresseF;
        const TFonctionMath f = p->AdresseF;
        if (f == FoncAbsolue)
            i.code = Tcode::Absolue;
        else if (f == FoncOppose)
            i.code = Tcode::Oppose;
        else if (f == FoncCarre)
            i.code = Tcode::Carre;
        else if (f == FoncRacine)
            i.code = Tcode::Racine;
        else if (f == FoncInverse)
            i.code = Tcode::Inverse;
        else if (f == FoncReelle)
            i.code = Tcode::Identique;
        else if (f == FoncSigne)
            i.code = Tcode::Signe;
        else if (f == FoncEchelon)
            i.code = Tcode::Echelon;
        i.a = a;
        return Emet(i, {a});
    }

    int Choix(int test, int positif, int negatif)
    {
        Tinstruction i{Tcode::Choix};
        i.a = positif;
        i.b = negatif;
        i.c = test;
        return Emet(i, {test, positif, negatif});
    }

    int Condition(const Telement* p, bool conditionnel)
    {
        const int t = Compile(p->test.get(), conditionnel);
        if (t < 0)
            return -1;
        const int a = Compile(p->positif.get(), true);
        if (a < 0)
            return -1;
        const int b = Compile(p->negatif.get(), true);
        if (b < 0)
            return -1;
        return Choix(t, a, b);
    }

    // A chain of conditions: the walk tests them in turn and takes the value of the first that
    // holds, else the final value.
    int Morceaux(const Telement* p, bool conditionnel)
    {
        std::vector<std::pair<int, int>> liens;
        const Telement* q = p;
        while (q != nullptr && q->TypeElement == PieceWise) {
            if (!q->PWtest) {
                q = q->PWtestElse.get();
                break;
            }
            const int t = Compile(q->PWtest.get(), conditionnel || !liens.empty());
            if (t < 0)
                return -1;
            const int v = Compile(q->PWthen.get(), true);
            if (v < 0)
                return -1;
            liens.emplace_back(t, v);
            q = q->PWtestElse.get();
        }
        int resultat = Compile(q, conditionnel || !liens.empty());
        if (resultat < 0)
            return -1;
        for (auto l = liens.rbegin(); l != liens.rend(); ++l)
            resultat = Choix(l->first, l->second, resultat);
        return resultat;
    }
};

// The loops. The results never share a slot with the operands (restrict), and run over whole
// blocks so that the compiler vectorises them without a remainder.
template <typename F>
[[gnu::always_inline]] inline void Binaire(const double* __restrict a, const double* __restrict b,
                                           double* __restrict r, F f)
{
    for (int k = 0; k < B; ++k) {
        const double x = a[k];
        const double y = b[k];
        const double v = f(x, y);
        const bool xFini = Fini(x);
        const bool yFini = Fini(y);
        r[k] = (xFini & yFini) ? v : NaN;
    }
}

template <typename F>
[[gnu::always_inline]] inline void Unaire(const double* __restrict a, double* __restrict r, F f)
{
    for (int k = 0; k < B; ++k) {
        const double x = a[k];
        const double v = f(x);
        r[k] = Fini(x) ? v : NaN;
    }
}

void Selection(const double* __restrict t, const double* __restrict a, const double* __restrict b,
               double* __restrict r)
{
    for (int k = 0; k < B; ++k) {
        const double x = a[k];
        const double y = b[k];
        r[k] = t[k] > 0 ? x : y;
    }
}

} // namespace

void TprogrammeBloc::Lie()
{
    memoire.assign(static_cast<std::size_t>(nbreSlots) * B, 0.0);
    lecture.assign(static_cast<std::size_t>(nbreSlots), nullptr);
    for (int s = 0; s < nbreSlots; ++s)
        lecture[static_cast<std::size_t>(s)] = Tampon(s);
    liees.clear();
    lignesSeules = true;
    // The quantities AffecteLigne loads, as it loads them.
    std::vector<const Tgrandeur*> chargees;
    for (int j = 0; j < NbreVariab; ++j)
        if (const Tgrandeur* g = tabGrandeurs[indexVariab[static_cast<std::size_t>(j)]])
            chargees.push_back(g);
    const Tgrandeur* indiceLigne = tabGrandeurs[cIndiceLigne];
    const bool si = uniteSIActive;
    for (const Tfeuille& f : feuilles) {
        switch (f.source) {
        case Tsource::Nombre:
            Remplit(f.slot, f.nombre);
            break;
        case Tsource::ValeurGlb:
            Remplit(f.slot, f.noeud->valeurGlb);
            lignesSeules = false;
            break;
        case Tsource::Valeur:
        case Tsource::Incertitude: {
            const bool valeur = f.source == Tsource::Valeur;
            const Tgrandeur* g = f.grandeur;
            if (g == indiceLigne) {
                if (valeur)
                    liees.push_back({Tlecture::Ligne, nullptr, 1, f.slot});
                else
                    Remplit(f.slot, 0);
            } else if (std::find(chargees.begin(), chargees.end(), g) != chargees.end()) {
                // An uncertainty column without storage reads NaN on every row.
                const TVecteur* colonne =
                    valeur ? g->valeur : (g->ValIncert ? g->ValIncert->Stockage() : nullptr);
                const bool echelle = si && g->puissance != 0;
                if (colonne == nullptr)
                    Remplit(f.slot, echelle ? NaN * g->coeffSI : NaN);
                else
                    liees.push_back({echelle ? Tlecture::ColonneEchelle : Tlecture::Colonne, colonne,
                                     g->coeffSI, f.slot});
            } else {
                Remplit(f.slot, valeur ? g->valeurCourante : g->IncertCourante);
                lignesSeules = false;
            }
            break;
        }
        }
    }
    NoteToujoursNaN();
}

// A missing uncertainty reads NaN on every row, and so does what propagates it: the loops give
// NaN wherever an operand is not finite, and a choice where both sides are NaN. An operator
// called row by row may give a number from NaN, or fail with a message of its own: a program
// holding one is always run.
void TprogrammeBloc::NoteToujoursNaN()
{
    toujoursNaN = false;
    if (std::any_of(instructions.begin(), instructions.end(),
                    [](const Tinstruction& i) { return i.code == Tcode::OperationAppelee; }))
        return;
    std::vector<bool> nan(static_cast<std::size_t>(nbreSlots), false);
    for (const Tfeuille& f : feuilles)
        nan[static_cast<std::size_t>(f.slot)] =
            std::none_of(liees.begin(), liees.end(),
                         [&](const TfeuilleLiee& l) { return l.slot == f.slot; }) &&
            std::isnan(Tampon(f.slot)[0]);
    const auto estNaN = [&](int slot) { return static_cast<bool>(nan[static_cast<std::size_t>(slot)]); };
    for (const Tinstruction& i : instructions) {
        bool r = estNaN(i.a);
        switch (i.code) {
        case Tcode::Plus:
        case Tcode::Moins:
        case Tcode::Fois:
        case Tcode::Divise:
        case Tcode::Inferieur:
        case Tcode::Superieur:
        case Tcode::InferieurEgal:
        case Tcode::SuperieurEgal:
        case Tcode::Egal:
            r = r || estNaN(i.b);
            break;
        case Tcode::Choix:
            r = r && estNaN(i.b);
            break;
        default:
            break;
        }
        nan[static_cast<std::size_t>(i.resultat)] = r;
    }
    if (!estNaN(racine))
        return;
    toujoursNaN = true;
    Remplit(racine, NaN);
}

void TprogrammeBloc::LitFeuilles()
{
    for (const TfeuilleLiee& f : liees) {
        double* t = Tampon(f.slot);
        const auto s = static_cast<std::size_t>(f.slot);
        switch (f.lecture) {
        case Tlecture::Ligne:
            for (int k = 0; k < B; ++k)
                t[k] = debut + k;
            lecture[s] = t;
            break;
        case Tlecture::Colonne: {
            const TVecteur& v = *f.colonne;
            const auto d = static_cast<std::size_t>(debut);
            if (d + B <= v.size()) {
                // Read in place.
                lecture[s] = v.data() + d;
                break;
            }
            for (int k = 0; k < B; ++k)
                t[k] = d + k < v.size() ? v[d + k] : NaN;
            lecture[s] = t;
            break;
        }
        case Tlecture::ColonneEchelle: {
            const TVecteur& v = *f.colonne;
            const auto d = static_cast<std::size_t>(debut);
            const double e = f.echelle;
            if (d + B <= v.size()) {
                const double* c = v.data() + d;
                for (int k = 0; k < B; ++k)
                    t[k] = c[k] * e;
            } else {
                for (int k = 0; k < B; ++k)
                    t[k] = (d + k < v.size() ? v[d + k] : NaN) * e;
            }
            lecture[s] = t;
            break;
        }
        }
    }
}

void TprogrammeBloc::Echoue(int k)
{
    const auto r = static_cast<std::size_t>(k);
    if (echecs[r] != 0)
        return;
    const QString message = recalcul::MessageException(std::current_exception());
    qsizetype n = messages.indexOf(message);
    if (n < 0) {
        if (messages.size() < 255)
            messages.append(message);
        n = messages.size() - 1;
    }
    echecs[r] = static_cast<std::uint8_t>(n + 1);
    echec = true;
}

void TprogrammeBloc::Execute(const Tinstruction& i, int nombre)
{
    const double* a = lecture[static_cast<std::size_t>(i.a)];
    const double* b = lecture[static_cast<std::size_t>(i.b)];
    double* r = Tampon(i.resultat);
    lecture[static_cast<std::size_t>(i.resultat)] = r;
    switch (i.code) {
    case Tcode::Plus:
        Binaire(a, b, r, [](double x, double y) { return x + y; });
        break;
    case Tcode::Moins:
        Binaire(a, b, r, [](double x, double y) { return x - y; });
        break;
    case Tcode::Fois:
        Binaire(a, b, r, [](double x, double y) { return x * y; });
        break;
    case Tcode::Divise:
        Binaire(a, b, r, [](double x, double y) { return x / y; });
        break;
    case Tcode::Inferieur:
        Binaire(a, b, r, [](double x, double y) { return x < y ? 1.0 : 0.0; });
        break;
    case Tcode::Superieur:
        Binaire(a, b, r, [](double x, double y) { return x > y ? 1.0 : 0.0; });
        break;
    case Tcode::InferieurEgal:
        Binaire(a, b, r, [](double x, double y) { return x <= y ? 1.0 : 0.0; });
        break;
    case Tcode::SuperieurEgal:
        Binaire(a, b, r, [](double x, double y) { return x >= y ? 1.0 : 0.0; });
        break;
    case Tcode::Egal:
        Binaire(a, b, r, [](double x, double y) { return x == y ? 1.0 : -1.0; });
        break;
    case Tcode::OperationAppelee:
        for (int k = 0; k < nombre; ++k) {
            try {
                r[k] = evaluation::OperationReelle(i.op, a[k], b[k]);
            } catch (...) {
                r[k] = NaN;
                Echoue(k);
            }
        }
        break;
    case Tcode::Absolue:
        Unaire(a, r, [](double x) { return std::fabs(x); });
        break;
    case Tcode::Oppose:
        Unaire(a, r, [](double x) { return -x; });
        break;
    case Tcode::Carre:
        Unaire(a, r, [](double x) { return x * x; });
        break;
    case Tcode::Racine:
        Unaire(a, r, [](double x) { return std::sqrt(x); });
        break;
    case Tcode::Inverse:
        Unaire(a, r, [](double x) { return 1 / x; });
        break;
    case Tcode::Identique:
        Unaire(a, r, [](double x) { return x; });
        break;
    case Tcode::Signe:
        Unaire(a, r, [](double x) { return x >= 0 ? 1.0 : -1.0; });
        break;
    case Tcode::Echelon:
        Unaire(a, r, [](double x) { return x >= 0 ? 1.0 : 0.0; });
        break;
    case Tcode::FonctionAppelee:
        for (int k = 0; k < nombre; ++k) {
            const double x = a[k];
            r[k] = Fini(x) ? i.fonction(x) : NaN;
        }
        break;
    case Tcode::Choix:
        Selection(lecture[static_cast<std::size_t>(i.c)], a, b, r);
        break;
    }
}

TevaluationBloc::TevaluationBloc(Telement* arbre)
{
    auto p = std::make_unique<TprogrammeBloc>();
    Tcompilateur compilateur(*p);
    const int racine = compilateur.Compile(arbre, false);
    if (racine < 0)
        return;
    p->racine = racine;
    ligneZero = compilateur.ligneZero;
    programme = std::move(p);
}

TevaluationBloc::~TevaluationBloc() = default;

void TevaluationBloc::Lie()
{
    programme->Lie();
}

bool TevaluationBloc::LitLignesSeules() const
{
    return programme->lignesSeules;
}

const double* TevaluationBloc::Evalue(int debut, int nombre)
{
    TprogrammeBloc& p = *programme;
    if (p.echec) {
        p.echecs.fill(0);
        p.echec = false;
    }
    p.debut = debut;
    if (p.toujoursNaN)
        return p.lecture[static_cast<std::size_t>(p.racine)];
    p.LitFeuilles();
    for (const Tinstruction& i : p.instructions)
        p.Execute(i, nombre);
    return p.lecture[static_cast<std::size_t>(p.racine)];
}

const std::uint8_t* TevaluationBloc::Echecs() const
{
    return programme->echec ? programme->echecs.data() : nullptr;
}

const QStringList& TevaluationBloc::Messages() const
{
    return programme->messages;
}

namespace {

template <typename F> [[gnu::always_inline]] inline void ParLigne(int nombre, F f)
{
    // A whole block in one loop of known length, which the compiler vectorises.
    if (nombre == B)
        for (int k = 0; k < B; ++k)
            f(k);
    else
        for (int k = 0; k < nombre; ++k)
            f(k);
}

} // namespace

void RangeBloc(double* __restrict destination, const TevaluationBloc& programme,
               const double* __restrict valeurs, int debut, int nombre, const double* diviseur,
               TdernierEchec& echec, const std::uint8_t* exclus)
{
    const std::uint8_t* echecs = programme.Echecs();
    if (echecs == nullptr && exclus == nullptr) {
        if (diviseur != nullptr) {
            const double d = *diviseur;
            ParLigne(nombre, [&](int k) { destination[k] = valeurs[k] / d; });
        } else {
            ParLigne(nombre, [&](int k) { destination[k] = valeurs[k]; });
        }
        return;
    }
    for (int k = 0; k < nombre; ++k) {
        double v = valeurs[k];
        if (exclus != nullptr && exclus[k] != 0) {
            v = NaN;
        } else if (echecs != nullptr && echecs[k] != 0) {
            echec.Note(programme, echecs[k], debut + k);
            v = NaN;
        } else if (diviseur != nullptr) {
            v /= *diviseur;
        }
        destination[k] = v;
    }
}

void RangeBlocIncertitudes(TcolonneDifferee& colonne, const TevaluationBloc& programme, const double* valeurs,
                           int debut, int nombre, const double* diviseur, TdernierEchec& echec,
                           const std::uint8_t* exclus)
{
    if (colonne.alloue() || !std::isnan(colonne.remplissage())) {
        RangeBloc(colonne.data() + debut, programme, valeurs, debut, nombre, diviseur, echec, exclus);
        return;
    }
    std::array<double, TevaluationBloc::tailleBloc> bloc;
    RangeBloc(bloc.data(), programme, valeurs, debut, nombre, diviseur, echec, exclus);
    if (std::any_of(bloc.begin(), bloc.begin() + nombre, [](double u) { return !std::isnan(u); }))
        std::copy_n(bloc.begin(), nombre, colonne.data() + debut);
}

void RemplitBloc(double* __restrict destination, int nombre, double valeur)
{
    ParLigne(nombre, [&](int k) { destination[k] = valeur; });
}

void TdernierEchec::Publie() const
{
    if (source != nullptr && message >= 1 && message <= source->Messages().size())
        texteErreurCalcul = source->Messages()[message - 1];
}
