// An annotation of a graph in the XML document: the input is read as its element ("TEXTE" or
// "SHAPE") by the loader the graph windows call. Nothing is raised, the reader returns on the
// element's end, and an annotation read is written, reads again and is written to the same bytes.
#include "fuzz_fenetres.h"
#include "graph/dessin.h"
#include "graph/graphetav.h"

namespace {

constexpr std::size_t tailleMax = 1 << 13;

TgrapheTav& Graphe()
{
    static TgrapheTav graphe;
    return graphe;
}

QByteArray Ecrit(const Tdessin& d)
{
    return fuzz::EcritElement("Tdessin::StoreXML",
                              d.isTexte ? QStringLiteral("TEXTE") : QStringLiteral("SHAPE"),
                              [&](QXmlStreamWriter& w) { d.StoreXML(w); });
}

bool Lit(const QByteArray& octets, Tdessin& d)
{
    return fuzz::LitElement("Tdessin::LoadXML", octets, [&](QXmlStreamReader& r) { d.LoadXML(r); });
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
    fuzz::DocumentNeuf();
    Tdessin dessin(&Graphe());
    if (!Lit(fuzz::Octets(data, size), dessin))
        return 0;
    fuzz::Exige(dessin.Texte.size() <= static_cast<qsizetype>(size), "Tdessin::LoadXML",
                QStringLiteral("more text lines than the input holds"));
    const QByteArray ecrit = Ecrit(dessin);
    Tdessin relu(&Graphe());
    fuzz::ExigeRelecture(
        ecrit, "Tdessin::LoadXML", QStringLiteral("an annotation written does not read again"),
        [&](const QByteArray& octets) { return Lit(octets, relu); }, "Tdessin::StoreXML",
        QStringLiteral("an annotation read again is not written to the same bytes"),
        [&] { return Ecrit(relu); });
    return 0;
}
