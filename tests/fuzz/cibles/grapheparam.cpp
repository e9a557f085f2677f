// The parameter graph window's settings in the documents: the input is read as its block of the
// native document (from its first section head on) and as its element "GrapheP" of the XML
// document, each into a new document of the main frame, through the registry the document readers
// use (which opens the window in the frame), then the frame ends the open. Only the read
// errors the native block's lines announce may leave the native reader, which returns on the
// first line after its sections; the XML reader raises nothing and returns on the element's end.
// What the window then holds is written, reads again into a new document and is written to the
// same bytes.
#include "fuzz_cadre.h"
#include "io/txml_fenetres.h"

#include <new>

namespace {

constexpr std::size_t tailleMax = 1 << 13;

bool LitBloc(const QByteArray& octets)
{
    return fuzz::LitBlocCadre<EInOutError, EFichierIncorrect, std::bad_alloc>(
        "TfgrapheParam::LitConfig", octets, QStringLiteral("grapheparam.tw3"), blocGrapheConst);
}

QByteArray EcritBloc()
{
    return fuzz::EcritBloc("TfgrapheParam::EcritConfig", [] { BlocFenetre(blocGrapheConst)->EcritConfig(); });
}

bool LitXML(const QByteArray& octets)
{
    fuzz::NouveauDocumentCadre();
    const bool lu = fuzz::LitElement("TfgrapheParam::LitConfigXML", octets, [](QXmlStreamReader& x) {
        ElementFenetre(elementGrapheP)->LitConfigXML(x);
    });
    fuzz::FinLectureCadre();
    return lu;
}

QByteArray EcritXML()
{
    return fuzz::EcritElement("TfgrapheParam::EcritConfigXML", QStringLiteral("GrapheP"),
                              [](QXmlStreamWriter& w) { ElementFenetre(elementGrapheP)->EcritConfigXML(w); });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::InitialiseCadre(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > tailleMax)
        return 0;
    const QByteArray entree = fuzz::Octets(data, size);
    if (LitBloc(entree))
        fuzz::ExigeRelecture(
            EcritBloc(), "TfgrapheParam::LitConfig", QStringLiteral("a block written does not read again"),
            LitBloc, "TfgrapheParam::EcritConfig",
            QStringLiteral("settings read again are not written to the same bytes"), EcritBloc);
    if (LitXML(entree))
        fuzz::ExigeRelecture(
            EcritXML(), "TfgrapheParam::LitConfigXML",
            QStringLiteral("an element written does not read again"), LitXML, "TfgrapheParam::EcritConfigXML",
            QStringLiteral("settings read again are not written to the same bytes"), EcritXML);
    return 0;
}
