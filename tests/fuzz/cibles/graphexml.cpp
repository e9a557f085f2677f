// The variables graph window's element "Graphe" of the XML document: the input is read by the
// window itself (made once, not shown) as a document open hands the element to it, between the
// notices of the document's start and end. Nothing is raised and the reader returns on the
// element's end; what the window then holds is written, reads again into the window and is
// written to the same bytes.
#include "fuzz_fenetres.h"
#include "graphwin/graphvar.h"
#include "model/notification.h"
#include "util/tavutil_animation.h"

namespace {

constexpr std::size_t tailleMax = 1 << 14;

// The window as a start of the program makes it: each document is read into a new one, so that
// nothing of the inputs before counts. The last one lives as long as the process, whose end
// destroys the registries it would leave.
TFgrapheVariab* fenetre = nullptr;

TFgrapheVariab& Fenetre()
{
    return *fenetre;
}

bool Lit(const QByteArray& octets)
{
    delete fenetre;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    fenetre = new TFgrapheVariab();
    TFgrapheVariab& fenetre = Fenetre();
    EnvoieMajDirect(&fenetre, MajDebutFichier);
    for (TparamAnimation& parametre : tabParamAnimation)
        parametre.init();
    const bool lu = fuzz::LitElement("TFgrapheVariab::LitConfigXML", octets,
                                     [&](QXmlStreamReader& x) { fenetre.LitConfigXML(x); });
    fuzz::Appelle("MajFinFichier", [&] { EnvoieMajDirect(&fenetre, MajFinFichier); });
    return lu;
}

QByteArray Ecrit()
{
    return fuzz::EcritElement("TFgrapheVariab::EcritConfigXML", QStringLiteral("Graphe"),
                              [](QXmlStreamWriter& w) { Fenetre().EcritConfigXML(w); });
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
    const QByteArray ecrit = Ecrit();
    fuzz::Exige(Lit(ecrit), "TFgrapheVariab::LitConfigXML",
                QStringLiteral("an element written does not read again:\n") + fuzz::Montre(ecrit));
    fuzz::ExigeMemesOctets(ecrit, Ecrit(), "TFgrapheVariab::EcritConfigXML",
                           QStringLiteral("settings read again are not written to the same bytes"));
    return 0;
}
