// An equivalence point (a marker of a graph) in the documents: the input is read as the marker's
// section of the native document (from its head "&n TANGENTEp" on) and as its element of the
// XML document, by the loaders the graph windows call. Only the read error the native loader
// announces may leave it, whatever count its head claims it ends with the input; the XML loader
// raises nothing and returns on the element's end. A marker read is written, reads again and is
// written to the same bytes.
#include "graph/equivalence.h"
#include "fuzz_fenetres.h"
#include "graph/graphetav.h"

#include <memory>

namespace {

constexpr std::size_t tailleMax = 1 << 12;

TgrapheTav& Graphe()
{
    static TgrapheTav graphe;
    return graphe;
}

// The marker's section, head included, as the graph window writes it.
QByteArray Ecrit(const Tequivalence& e)
{
    return fuzz::EcritBloc("Tequivalence::Store", [&] {
        EcritEnTete(MarqueurSection, Tequivalence::NbreData(), QStringLiteral("TANGENTE1"));
        e.Store();
    });
}

bool Lit(const QByteArray& octets, Tequivalence& e)
{
    fuzz::OuvreBlocOctets(octets, QStringLiteral("equivalence.tw3"));
    const bool lu = fuzz::Appelle<EInOutError>("Tequivalence::Load", [&] { e.Load(); });
    fuzz::FermeBloc();
    return lu;
}

bool LitXML(const QByteArray& octets, Tequivalence& e)
{
    return fuzz::LitElement("Tequivalence::LoadXML", octets, [&](QXmlStreamReader& r) { e.LoadXML(r); });
}

QByteArray EcritXML(const Tequivalence& e)
{
    return fuzz::EcritElement("Tequivalence::StoreXML", QStringLiteral("Tangente"),
                              [&](QXmlStreamWriter& w) { e.StoreXML(w); });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::InitialiseFenetres(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > tailleMax)
        return 0;
    const QByteArray entree = fuzz::Octets(data, size);
    fuzz::DocumentNeuf();

    const std::unique_ptr<Tequivalence> e = Tequivalence::CreateVide(&Graphe());
    if (Lit(entree, *e)) {
        const QByteArray ecrit = Ecrit(*e);
        const std::unique_ptr<Tequivalence> relu = Tequivalence::CreateVide(&Graphe());
        fuzz::ExigeRelecture(
            ecrit, "Tequivalence::Load", QStringLiteral("a marker written does not read again"),
            [&](const QByteArray& octets) { return Lit(octets, *relu); }, "Tequivalence::Store",
            QStringLiteral("a marker read again is not written to the same bytes"),
            [&] { return Ecrit(*relu); });
    }

    const std::unique_ptr<Tequivalence> x = Tequivalence::CreateVide(&Graphe());
    if (LitXML(entree, *x)) {
        const QByteArray ecrit = EcritXML(*x);
        const std::unique_ptr<Tequivalence> relu = Tequivalence::CreateVide(&Graphe());
        fuzz::ExigeRelecture(
            ecrit, "Tequivalence::LoadXML", QStringLiteral("a marker written does not read again"),
            [&](const QByteArray& octets) { return LitXML(octets, *relu); }, "Tequivalence::StoreXML",
            QStringLiteral("a marker read again is not written to the same bytes"),
            [&] { return EcritXML(*relu); });
    }
    return 0;
}
