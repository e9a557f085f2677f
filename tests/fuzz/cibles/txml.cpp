// The XML document: the input is a .txml file, read as the program opens one into an emptied
// document. A failure always leaves a message; a document read has a current page when it has
// pages; it is written back, reads again, and is then written to the same bytes but for the date
// of writing.
#include "io/txml.h"
#include "fuzz_document.h"
#include "fuzz_outils.h"
#include "io/tw3_fenetres.h"
#include "reglages/tavmain_etat.h"

#include <QRegularExpression>

namespace {

constexpr std::size_t tailleMax = 1 << 15;

TvueDocumentMemoire vue;

bool Lit(const QString& chemin)
{
    RazDocument();
    vue.Vide();
    bool lu = false;
    fuzz::Appelle("LitDocumentXML", [&] { lu = LitDocumentXML(chemin); });
    fuzz::ExigeNomsValides("LitDocumentXML");
    fuzz::Exige(!lectureEnCours, "LitDocumentXML", QStringLiteral("lectureEnCours is left set"));
    fuzz::Exige(lu || !erreurFichier.isEmpty(), "LitDocumentXML", QStringLiteral("a failure without a message"));
    fuzz::Exige(!lu || (NbrePages == 0 ? pageCourante == 0 : pageCourante >= 1 && pageCourante <= NbrePages),
                "LitDocumentXML", QStringLiteral("a document read without a current page"));
    fuzz::Exige(lu || (NbrePages == 0 && NbreGrandeurs == 0), "LitDocumentXML",
                QStringLiteral("a failed read left a document"));
    return lu;
}

// The document written into the copy file; its bytes without the date of writing.
QByteArray Ecrit(const QString& chemin)
{
    fuzz::Appelle("EcritDocumentXML", [&] { EcritDocumentXML(chemin); });
    QFile f(chemin);
    fuzz::Exige(f.open(QIODevice::ReadOnly), "EcritDocumentXML", chemin);
    static const QRegularExpression date(QStringLiteral("<Date>[^<]*</Date>"));
    return QString::fromUtf8(f.readAll()).remove(date).toUtf8();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::InitialiseDocument();
    FixeVueDocument(&vue);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > tailleMax)
        return 0;
    const QString chemin = fuzz::Fichier(data, size, QStringLiteral("document.txml"));
    if (!Lit(chemin))
        return 0;
    static const QString copie = fuzz::Fichier(nullptr, 0, QStringLiteral("copie.txml"));
    Ecrit(copie);
    fuzz::Exige(Lit(copie), "LitDocumentXML", QStringLiteral("a document written back does not read again: ") + erreurFichier);
    const QByteArray premiere = Ecrit(copie);
    fuzz::Exige(Lit(copie), "LitDocumentXML", QStringLiteral("a document written twice does not read again"));
    fuzz::Exige(Ecrit(copie) == premiere, "EcritDocumentXML",
                QStringLiteral("a document read again is not written to the same bytes"));
    return 0;
}
