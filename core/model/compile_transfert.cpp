/*
 * Turns an expression tree into a flat list of complex operations and runs that list over up to
 * 256 frequency bins at a time. Building a TtransfertBlocs walks the tree depth first and gives
 * each node a slot, a stretch of 256 complex values in one shared buffer. A node that cannot be
 * run yields -1, which climbs through the recursion to the root; the program is then dropped and
 * Possible answers false. Otherwise the buffer is allocated and its constants filled in once, and
 * each later evaluation rewrites only the two bin slots and the results.
 */
#include "model/compile_transfert.h"

#include "model/compile_arbre.h"
#include "model/compile_grandeur.h"
#include "util/nan.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr int blocTransfert = TtransfertBlocs::tailleBloc;

} // namespace

// The program's types have the linkage of the program, which the header names.
enum class TcodeTransfert : std::uint8_t {
    Plus,
    Moins,
    Fois,
    Divise,
    Puissance,
    Module,
    Oppose,
    Inverse,
    Carre,
    Racine,
    Exponentielle,
    PartieReelle,
    PartieImaginaire
};

// a and b are the slots read, resultat the slot written. A result slot is numbered after its
// operands, so resultat is greater than both, and running the list in order finds each operand
// ready.
struct TinstructionTransfert {
    TcodeTransfert code;
    int a = 0;
    int b = 0;
    int resultat = 0;
};

class TprogrammeTransfert {
public:
    // Slot 0 holds the frequency and slot 1 the bin number of each bin of the block.
    static constexpr int slotFrequence = 0;
    static constexpr int slotIndice = 1;

    TprogrammeTransfert(const Tgrandeur* f, const Tgrandeur* i) : frequence(f), indice(i) {}

    // The slot of the value of p; -1 when p cannot be run by blocks.
    int Compile(const Telement* p)
    {
        if (p == nullptr)
            return -1;
        switch (p->TypeElement) {
        case Nombre:
            return Constante({p->Valeur, 0});
        case RacineMoinsUn:
            return Constante(complexeJ);
        case Grandeur:
            if (p->Pvar == nullptr)
                return -1;
            // The two bin quantities are recognised by address, and before the general case below,
            // which would freeze them at their current value for every bin.
            if (p->Pvar == frequence) {
                // Only the real part follows the bins; the imaginary part is read here once and
                // repeated in each of them.
                imFrequence = p->Pvar->valeurCouranteIm;
                return slotFrequence;
            }
            if (p->Pvar == indice) {
                imIndice = p->Pvar->valeurCouranteIm;
                return slotIndice;
            }
            return Constante({p->Pvar->valeurCourante, p->Pvar->valeurCouranteIm});
        case Incert:
            if (p->Pvar == nullptr)
                return -1;
            return Constante({p->Pvar->IncertCourante, 0});
        case Operateur:
            return Operation(p);
        case Fonction:
            return FonctionComplexe(p);
        default:
            return -1;
        }
    }

    // Prepare must have run, and nombre may not exceed blocTransfert: slots lie end to end, so a
    // longer block would spill into the next one. Entries past nombre keep values from earlier
    // blocks.
    void Evalue(const TVecteur& frequences, int debut, int nombre)
    {
        Tcomplexe* f = Slot(slotFrequence);
        Tcomplexe* i = Slot(slotIndice);
        for (int k = 0; k < nombre; ++k) {
            f[k] = {frequences[static_cast<std::size_t>(debut + k)], imFrequence};
            // The number counts from the start of the column, not of the block: with debut 256,
            // entry 3 holds 259.
            i[k] = {static_cast<double>(debut + k), imIndice};
        }
        for (const TinstructionTransfert& ins : instructions)
            Execute(ins, nombre);
    }

    Tcomplexe* Slot(int s) { return memoire.data() + static_cast<std::size_t>(s) * blocTransfert; }

    // Runs after Compile, when the number of slots is final. Constants fill their whole slot, so
    // they serve blocks of any length, and no instruction writes over them later.
    void Prepare()
    {
        memoire.assign(static_cast<std::size_t>(nbreSlots) * blocTransfert, Tcomplexe{0, 0});
        for (const auto& [slot, valeur] : constantes)
            std::fill_n(Slot(slot), blocTransfert, valeur);
    }

    // Can be 0 when the tree is the frequency alone, so only a negative value means failure.
    int slotRacine = -1;

private:
    const Tgrandeur* frequence;
    const Tgrandeur* indice;
    double imFrequence = 0;
    double imIndice = 0;
    // Slots 0 and 1 are reserved for the bins, so constants and results start at 2.
    int nbreSlots = 2;
    std::vector<std::pair<int, Tcomplexe>> constantes;
    std::vector<TinstructionTransfert> instructions;
    std::vector<Tcomplexe> memoire;

    // The value waits in a list because the buffer has no size yet during compilation.
    int Constante(Tcomplexe valeur)
    {
        constantes.emplace_back(nbreSlots, valeur);
        return nbreSlots++;
    }

    // For 2*f+1, the constant 2 takes slot 2, the product of slots 2 and 0 goes to slot 3, the
    // constant 1 takes slot 4 and the sum of slots 3 and 4 goes to slot 5.
    int Emet(TcodeTransfert code, int a, int b)
    {
        instructions.push_back({code, a, b, nbreSlots});
        return nbreSlots++;
    }

    // The operators the walk computes in the complex plane; the others read the real parts.
    int Operation(const Telement* p)
    {
        TcodeTransfert code;
        switch (p->CodeOp) {
        case u'+':
            code = TcodeTransfert::Plus;
            break;
        case u'-':
        // An equality is computed as left side minus right side: 5 = 3 gives 2.
        case u'=':
            code = TcodeTransfert::Moins;
            break;
        case u'*':
            code = TcodeTransfert::Fois;
            break;
        case u'/':
            code = TcodeTransfert::Divise;
            break;
        case u'^':
            code = TcodeTransfert::Puissance;
            break;
        default:
            return -1;
        }
        const int a = Compile(p->OperG.get());
        if (a < 0)
            return -1;
        const int b = Compile(p->OperD.get());
        if (b < 0)
            return -1;
        return Emet(code, a, b);
    }

    int FonctionComplexe(const Telement* p)
    {
        TcodeTransfert code;
        switch (p->CodeF) {
        case absolue:
            code = TcodeTransfert::Module;
            break;
        case oppose:
            code = TcodeTransfert::Oppose;
            break;
        case inverse:
            code = TcodeTransfert::Inverse;
            break;
        case Carre:
            code = TcodeTransfert::Carre;
            break;
        case racine:
            code = TcodeTransfert::Racine;
            break;
        case exponentielle:
            code = TcodeTransfert::Exponentielle;
            break;
        case reelle:
            code = TcodeTransfert::PartieReelle;
            break;
        case imaginaire:
            code = TcodeTransfert::PartieImaginaire;
            break;
        default:
            return -1;
        }
        const int a = Compile(p->Operand.get());
        if (a < 0)
            return -1;
        // A function has one operand; its slot is given twice and Unaire reads only the first.
        return Emet(code, a, a);
    }

    template <typename F> void Binaire(const TinstructionTransfert& ins, int nombre, F f)
    {
        const Tcomplexe* a = Slot(ins.a);
        const Tcomplexe* b = Slot(ins.b);
        Tcomplexe* r = Slot(ins.resultat);
        for (int k = 0; k < nombre; ++k)
            f(a[k], b[k], r[k]);
    }

    template <typename F> void Unaire(const TinstructionTransfert& ins, int nombre, F f)
    {
        const Tcomplexe* a = Slot(ins.a);
        Tcomplexe* r = Slot(ins.resultat);
        for (int k = 0; k < nombre; ++k)
            f(a[k], r[k]);
    }

    // The results of each node as the walk's OperateurComplexe and FonctionComplexe make them.
    void Execute(const TinstructionTransfert& ins, int nombre)
    {
        switch (ins.code) {
        case TcodeTransfert::Plus:
            Binaire(ins, nombre, SommeComplexe);
            break;
        case TcodeTransfert::Moins:
            Binaire(ins, nombre, DifferenceComplexe);
            break;
        case TcodeTransfert::Fois:
            Binaire(ins, nombre, ProduitComplexe);
            break;
        case TcodeTransfert::Divise:
            Binaire(ins, nombre, QuotientComplexe);
            break;
        case TcodeTransfert::Puissance:
            Binaire(ins, nombre, PuissanceComplexe);
            break;
        case TcodeTransfert::Module:
            Unaire(ins, nombre, [](const Tcomplexe& u, Tcomplexe& z) { z = {ModuleComplexe(u), 0}; });
            break;
        case TcodeTransfert::Oppose:
            Unaire(ins, nombre, [](const Tcomplexe& u, Tcomplexe& z) { z = {-u.re, -u.im}; });
            break;
        case TcodeTransfert::Inverse:
            Unaire(ins, nombre, [](const Tcomplexe& u, Tcomplexe& z) { QuotientComplexe(complexeUn, u, z); });
            break;
        case TcodeTransfert::Carre:
            Unaire(ins, nombre, [](const Tcomplexe& u, Tcomplexe& z) { ProduitComplexe(u, u, z); });
            break;
        case TcodeTransfert::Racine:
            Unaire(ins, nombre, RacineComplexe);
            break;
        case TcodeTransfert::Exponentielle:
            Unaire(ins, nombre, ExpComplexe);
            break;
        case TcodeTransfert::PartieReelle:
            Unaire(ins, nombre, [](const Tcomplexe& u, Tcomplexe& z) { z = {u.re, 0}; });
            break;
        case TcodeTransfert::PartieImaginaire:
            Unaire(ins, nombre, [](const Tcomplexe& u, Tcomplexe& z) { z = {0, u.im}; });
            break;
        }
    }
};

// The program stays local until it is compiled and prepared, so programme_ is either null or ready
// to run.
TtransfertBlocs::TtransfertBlocs(const Telement* arbre, const Tgrandeur* frequence, const Tgrandeur* indice)
{
    auto p = std::make_unique<TprogrammeTransfert>(frequence, indice);
    p->slotRacine = p->Compile(arbre);
    if (p->slotRacine < 0)
        return;
    p->Prepare();
    programme_ = std::move(p);
}

// Defined here because unique_ptr needs the complete TprogrammeTransfert to delete it, and the
// header only declares that type.
TtransfertBlocs::~TtransfertBlocs() = default;

// Call only when Possible is true, since programme_ is dereferenced untested. The result points
// into the program's own buffer: a later call may overwrite it, and it dies with this object.
const Tcomplexe* TtransfertBlocs::Evalue(const TVecteur& frequences, int debut, int nombre)
{
    TprogrammeTransfert& p = *programme_;
    try {
        p.Evalue(frequences, debut, nombre);
    } catch (...) {
        // Result slots may be half written at this point; the next call recomputes them from the
        // bins, so nothing needs restoring.
        return nullptr;
    }
    return p.Slot(p.slotRacine);
}
