// The variables graph window's element "Graphe" of the XML document: the input is read by the
// window itself (made once, not shown) as a document open hands the element to it, between the
// notices of the document's start and end. Nothing is raised and the reader returns on the
// element's end; what the window then holds is written, reads again into the window and is
// written to the same bytes.
#include "fuzz_fenetres.h"
#include "fuzz_graphevariab.h"

namespace {

constexpr std::size_t tailleMax = 1 << 14;

bool Lit(const QByteArray& octets)
{
    TFgrapheVariab& fenetre = fuzz::NouvelleFenetreGraphe();
    const bool lu = fuzz::LitElement("TFgrapheVariab::LitConfigXML", octets,
                                     [&](QXmlStreamReader& x) { fenetre.LitConfigXML(x); });
    fuzz::Appelle("MajFinFichier", [&] { EnvoieMajDirect(&fenetre, MajFinFichier); });
    return lu;
}

QByteArray Ecrit()
{
    return fuzz::EcritElement("TFgrapheVariab::EcritConfigXML", QStringLiteral("Graphe"),
                              [](QXmlStreamWriter& w) { fuzz::FenetreGrapheCourante()->EcritConfigXML(w); });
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
    if (!Lit(fuzz::Octets(data, size)))
        return 0;
    fuzz::ExigeRelecture(Ecrit(), "TFgrapheVariab::LitConfigXML",
                         QStringLiteral("an element written does not read again"), Lit,
                         "TFgrapheVariab::EcritConfigXML",
                         QStringLiteral("settings read again are not written to the same bytes"), Ecrit);
    return 0;
}
