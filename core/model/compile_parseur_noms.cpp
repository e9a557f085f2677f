// Names of the built-in functions of the expression language.
#include "model/compile_parseur.h"

#include "model/compile_arbre.h"

#include <QLatin1String>

namespace {

// Indexed by TCodeFonction.
constexpr const char* nomsFonction[] = {
    "ABS",      "SIGN",   "ECH",   "OPP",  "INV",  "ATAN",   "INT",     "CEIL",    "FLOOR",
    "FRAC",     "ROUND",  "SQR",   "SQRT", "EXP",  "LN",     "LOG",     "SIN",     "COS",
    "TAN",      "SINC",   "SC1",   "J1C",  "J1C1", "ERF",    "RAND",    "ASIN",    "ACOS",
    "GAMMA",    "FACT",   "NOISE", "CH",   "SH",   "TH",     "NOT",     "ATH",     "ACH",
    "ASH",      "RE",     "IM",    "ARG",  "",     "TODATE", "EXTMOIS", "EXTJOUR", "EXTANNEE",
    "EXTHEURE", "DEGDEC", "",      "",     "",     "",       ""};
// Only the number of entries is compared, not their order: adding a code without a name stops the
// build, but two names swapped in the table would still compile. The empty strings hold the places
// of codes without a name, so that the entries after them keep their index.
static_assert(sizeof(nomsFonction) / sizeof(nomsFonction[0]) == NbreCodesFonction);

// The two spellings of one code. They may be equal, and a pair of empty strings marks a code that
// has no name in either language.
struct NomsGlb {
    const char* francais;
    const char* anglais;
};

// Indexed by TCodeFonctionGlb.
constexpr NomsGlb nomsFonctionGlb[] = {{"MIN", "MIN"},
                                       {"POS", "POS"},
                                       {"MOYP", "AVG"},
                                       {"MOY", "MEAN"},
                                       {"MOYF", "MEANF"},
                                       {"SOMME", "SUM"},
                                       {"SOMMEF", "SUMF"},
                                       {"EFF", "RMS"},
                                       {"EFFTOUT", "RMSALL"},
                                       {"INIT", "INIT"},
                                       {"FREQ", "FREQ"},
                                       {"FREQINST", "FREQINST"},
                                       {"EFFINST", "RMSINST"},
                                       {"PHASE", "PHASE"},
                                       {"STDEV", "STDEV"},
                                       {"PENTE", "SLOPE"},
                                       {"ORIGINE", "ORIGIN"},
                                       {"CNP", "CNP"},
                                       {"CRENEAU", "CRENEAU"},
                                       {"TRIANGLE", "TRIANGLE"},
                                       {"BitRand", "BitAlea"},
                                       {"FILTRE", "FILTER"},
                                       {"FILTRE", "FILTER"},
                                       {"ENV", "ENV"},
                                       {"HARM", "HARM"},
                                       {"CORR", "CORR"},
                                       {"SOLVE", "SOLVE"},
                                       {"", ""},
                                       {"", ""},
                                       {"DIFF", "DIFF"},
                                       {"DIFF2", "DIFF2"},
                                       {"AIRE", "AREA"},
                                       {"LISSEF", "LISSEG"},
                                       {"LISSEC", "LISSE"},
                                       {"PAGE", "PAGE"},
                                       {"TCORR", "TCORR"},
                                       {"PHASEC", "PHASEC"},
                                       {"INTG", "INTG"},
                                       {"INTG", "INTG"},
                                       {"INTGD", "INTGD"},
                                       {"POISSON", "POISSON"},
                                       {"GAUSS", "GAUSS"},
                                       {"BINOM", "BINOM"},
                                       {"BESSEL", "BESSEL"},
                                       {"PEIGNE", "PEIGNE"},
                                       {"MODUL", "MODUL"},
                                       {"", ""},
                                       {"", ""},
                                       {"PYTHON", "PYVAR"},
                                       {"PYPARAM", "PYPAR"},
                                       {"", ""},
                                       {"MAX", "MAX"}};
// Maximum is taken as the last code of the enumeration, so its entry closes the table. A code
// added after it would not be counted here and would index past the end.
constexpr int NbreCodesFonctionGlb = Maximum + 1;
static_assert(sizeof(nomsFonctionGlb) / sizeof(nomsFonctionGlb[0]) == NbreCodesFonctionGlb);

// Compares without regard to case, so "sin" matches "SIN". The test on the first character keeps
// the empty table entries out: without it an empty name would match the first code that has none.
bool EgalNom(const QString& nom, const char* reference)
{
    return *reference != 0 && nom.compare(QLatin1String(reference), Qt::CaseInsensitive) == 0;
}

} // namespace

// The code is used directly as an index with no range check, so it must be below
// NbreCodesFonction. A code whose entry is empty gives an empty string.
QString NomFonction(TCodeFonction code)
{
    return QString::fromLatin1(nomsFonction[code]);
}

// Scans the table from the start and writes code only on a match, so a caller's value survives a
// failed search. For "ech" the loop stops at i = 2 and gives the third code.
bool ChercheFonction(const QString& nom, TCodeFonction& code)
{
    for (int i = 0; i < NbreCodesFonction; ++i) {
        if (EgalNom(nom, nomsFonction[i])) {
            code = static_cast<TCodeFonction>(i);
            return true;
        }
    }
    return false;
}

QString NomFonctionGlb(TCodeFonctionGlb code, bool anglais)
{
    // The reference avoids a copy of the pair. As in NomFonction, the index is not checked, and a
    // code without a name gives an empty string.
    const NomsGlb& n = nomsFonctionGlb[code];
    return QString::fromLatin1(anglais ? n.anglais : n.francais);
}

// Tries the whole French column before the English one, so a French spelling wins over an English
// one whatever their rows. When a name stands on several rows the lowest index is returned: "INTG"
// gives 37 and not 38, "FILTRE" gives 21 and not 22.
bool ChercheFonctionGlb(const QString& nom, TCodeFonctionGlb& code, bool francaisSeulement)
{
    for (int i = 0; i < NbreCodesFonctionGlb; ++i) {
        if (EgalNom(nom, nomsFonctionGlb[i].francais)) {
            code = static_cast<TCodeFonctionGlb>(i);
            return true;
        }
    }
    // With French only, an English spelling is refused: "SLOPE" returns false here, while the
    // second pass would find it at index 15, the row of "PENTE". On both failing returns code is
    // left as it was.
    if (francaisSeulement)
        return false;
    for (int i = 0; i < NbreCodesFonctionGlb; ++i) {
        if (EgalNom(nom, nomsFonctionGlb[i].anglais)) {
            code = static_cast<TCodeFonctionGlb>(i);
            return true;
        }
    }
    return false;
}

// Lists the arguments that a global function node holds, in an order fixed for each code. Each
// entry carries either a quantity or an expression. The expressions are plain pointers to operands
// the node keeps, so the list must not outlive the tree.
std::vector<TargumentGlb> ArgumentsFonctionGlb(const Telement* p)
{
    if (p == nullptr || p->TypeElement != FonctionGlb)
        return {};
    // The five candidates are prepared before the choice, and those the node does not use have
    // both pointers null. The cases then only pick and order them.
    const TargumentGlb x{p->varx, nullptr};
    const TargumentGlb y{p->vary, nullptr};
    const TargumentGlb glb{nullptr, p->OperandGlb.get()};
    const TargumentGlb debut{nullptr, p->OperandDebut.get()};
    const TargumentGlb fin{nullptr, p->OperandFin.get()};
    std::vector<TargumentGlb> arguments;
    switch (p->CodeFglb) {
    case Minimum:
    case Moyenne:
    case MoyenneAll:
    case Somme:
    case EcartType:
    case Maximum:
    case MoyenneFFT:
    case SommeFFT:
        arguments = {glb};
        break;
    case Efficace:
    // The last operand is optional in this group: when OperandFin is null the list {x, fin} is cut
    // down to {x} after the switch.
    case EfficaceAll:
    case Initial:
    case RetardCorr:
    case PhaseContinue:
    case Frequence:
    case FrequenceInstantanee:
    case RmsInstantanee:
        arguments = {x, fin};
        break;
    case Phase:
        arguments = {y, x, fin};
        break;
    case Pente:
    case Origine:
    case CodeCorrelation:
    case DeriveeSeconde:
    case Surface:
        arguments = {y, x};
        break;
    case cCnp:
    case cBessel:
    case cPeigne:
        arguments = {glb, debut};
        break;
    case cCreneau:
    case cTriangle:
    case cBitAlea:
        arguments = {glb, debut, fin};
        break;
    case Harmonique:
    case cBinomial:
    case cPhaseModulo:
    case cGauss:
        arguments = {x, glb, debut};
        break;
    case cPoisson:
        arguments = {x, glb};
        break;
    case LissageGlissant:
    case LissageCentre:
        arguments = {x, debut};
        break;
    default:
        // Codes not listed above give an empty list, the same answer as for a null pointer or a
        // node that is not a global function.
        return {};
    }
    // An optional operand left out ends the list.
    while (!arguments.empty() && arguments.back().grandeur == nullptr &&
           arguments.back().expression == nullptr)
        arguments.pop_back();
    // Only empty entries at the end have been dropped. One in the middle stays, so that positions
    // keep their meaning: for cCreneau with OperandFin set and OperandDebut null, the list still
    // has three entries, the second one empty.
    return arguments;
}
