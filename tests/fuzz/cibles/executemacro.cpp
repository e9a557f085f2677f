// Running the macro lines that outside programs send: the input's first line is the macro, the
// rest is both the text on the clipboard and the content of the files a.txt, a.tw3, a.ttt and
// a.csv that a macro may name. Each line runs on a small measured document just opened from its
// file in the main frame, through the exchange form as the macro server runs it. Nothing leaves it, the state
// flags of a read are down again, the document has a current page and valid names, and a macro that adds no
// page (an unknown one, a grid copy, an add that added nothing) leaves the document as it was.
#include "fuzz_cadre.h"
#include "io/formdde.h"
#include "io/macrodde.h"

#include <QClipboard>

namespace {

constexpr std::size_t tailleMax = 1 << 13;

QString DossierMacros()
{
    static const QString dossier = [] {
        const QString d = fuzz::DossierCadre() + QStringLiteral("/macros");
        QDir().mkpath(d);
        return d;
    }();
    return dossier;
}

void EcritFichiers(const QByteArray& contenu)
{
    for (const char* nom : {"a.txt", "a.tw3", "a.ttt", "a.csv"}) {
        QFile f(DossierMacros() + u'/' + QLatin1String(nom));
        fuzz::Exige(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(contenu) == contenu.size(),
                    "EcritFichiers", f.fileName());
    }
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
    const qsizetype fin = entree.indexOf('\n');
    QString ligne = QString::fromUtf8(fin < 0 ? entree : entree.left(fin));
    if (ligne.endsWith(u'\r'))
        ligne.chop(1);
    const QByteArray reste = fin < 0 ? QByteArray() : entree.mid(fin + 1);
    EcritFichiers(reste);
    QApplication::clipboard()->setText(QString::fromUtf8(reste));

    fuzz::OuvreDocumentCadre();
    const int pages = NbrePages;
    const QByteArray avant = fuzz::OctetsDocument("ExecuteMacro");
    // The names the macros give are relative to the folder the program runs in.
    const QString ici = QDir::currentPath();
    QDir::setCurrent(DossierMacros());
    fuzz::Appelle("ExecuteMacro", [&] { FormDDE->ExecuteMacro({ligne}); });
    QCoreApplication::sendPostedEvents();
    QDir::setCurrent(ici);

    fuzz::Exige(!lectureEnCours && !ajoutEnCours, "ExecuteMacro",
                QStringLiteral("a state flag of a read is left set"));
    fuzz::ExigeDocumentSain("ExecuteMacro");
    fuzz::ExigeNomsValides("ExecuteMacro");
    const TcommandeMacro commande = CommandeMacro(DecoupeMacro(ligne).commande);
    const bool ajout = commande == TcommandeMacro::fileAdd || commande == TcommandeMacro::clipAdd;
    // A focus takes the acquisition program from the clipboard, which the document keeps.
    const bool neutre = commande == TcommandeMacro::inconnue || commande == TcommandeMacro::getGrid;
    if (neutre || (ajout && NbrePages == pages))
        fuzz::ExigeMemesOctets(avant, fuzz::OctetsDocument("ExecuteMacro"), "ExecuteMacro",
                               QStringLiteral("a macro that added nothing changed the document"));
    erreurFichier.clear();
    programmeAcquisition.clear();
    return 0;
}
